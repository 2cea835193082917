#include "HostileSupport.h"

#include <QDir>
#include <QFile>

#include <fcntl.h>
#include <linux/capability.h>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace lifecycletest {

bool runningAsRoot()
{
    return ::geteuid() == 0;
}

namespace {

constexpr unsigned kOverrides = (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH) | (1u << CAP_FOWNER);

// Version 3 passes two structs, so data must point to an array of two; pid 0 means the calling
// thread.
bool capabilities(bool set, __user_cap_data_struct* data)
{
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    return ::syscall(set ? SYS_capset : SYS_capget, &header, data) == 0;
}

} // namespace

PermissionChecksOn::PermissionChecksOn()
{
    __user_cap_data_struct data[2]{};
    if (!capabilities(false, data))
        return;
    m_saved[0] = data[0].effective;
    m_saved[1] = data[1].effective;
    data[0].effective &= ~kOverrides;
    m_dropped = capabilities(true, data);
}

PermissionChecksOn::~PermissionChecksOn()
{
    if (!m_dropped)
        return;
    __user_cap_data_struct data[2]{};
    if (!capabilities(false, data))
        return;
    data[0].effective = m_saved[0];
    data[1].effective = m_saved[1];
    capabilities(true, data);
}

QString childProgram()
{
    return QStringLiteral(OV_LIFECYCLE_CHILD);
}

// The caller owns the returned Child. Without --clear-groups the command would keep the caller's
// supplementary groups and their rights.
Child* runAsOtherUser(const QStringList& command)
{
    QStringList args{QStringLiteral("--reuid=%1").arg(kOtherUid), QStringLiteral("--regid=%1").arg(kOtherGid),
                     QStringLiteral("--clear-groups")};
    args += command;
    return new Child(QStringLiteral("setpriv"), args);
}

unsigned maskMade()
{
    return IN_CREATE | IN_MOVED_TO;
}
unsigned maskGone()
{
    return IN_DELETE | IN_MOVED_FROM;
}
unsigned maskWritten()
{
    return IN_MODIFY | IN_CLOSE_WRITE;
}
unsigned maskFolder()
{
    return IN_ISDIR;
}

FolderWatcher::FolderWatcher(const QStringList& folders, Handler handler, bool intoNewFolders)
    : m_handler(std::move(handler)), m_deep(intoNewFolders)
{
    m_fd = ::inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
    if (::pipe2(m_stop, O_CLOEXEC) != 0)
        m_stop[0] = m_stop[1] = -1;
    for (const QString& f : folders)
        watch(f);
    m_thread = std::thread([this] { loop(); });
}

FolderWatcher::~FolderWatcher()
{
    if (m_stop[1] >= 0)
        (void)::write(m_stop[1], "x", 1);
    // The loop uses the descriptors until it returns, so they are closed after the join.
    if (m_thread.joinable())
        m_thread.join();
    for (int fd : {m_fd, m_stop[0], m_stop[1]})
        if (fd >= 0)
            ::close(fd);
}

void FolderWatcher::watch(const QString& folder)
{
    const int wd =
        ::inotify_add_watch(m_fd, QFile::encodeName(folder).constData(),
                            IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_MODIFY | IN_CLOSE_WRITE);
    if (wd < 0)
        return;
    std::lock_guard<std::mutex> lock(m_mutex);
    m_watches.emplace_back(wd, folder);
}

void FolderWatcher::loop()
{
    alignas(inotify_event) char buffer[64 * 1024];
    for (;;) {
        pollfd fds[2] = {{m_fd, POLLIN, 0}, {m_stop[0], POLLIN, 0}};
        if (::poll(fds, 2, 1000) < 0)
            continue;
        if (fds[1].revents)
            return;
        // The descriptor is non-blocking, so after a poll that timed out this returns -1 and the
        // loop goes round again.
        const ssize_t n = ::read(m_fd, buffer, sizeof buffer);
        for (ssize_t at = 0; n > 0 && at < n;) {
            const auto* e = reinterpret_cast<const inotify_event*>(buffer + at);
            at += ssize_t(sizeof(inotify_event) + e->len);
            QString folder;
            {
                // The lock ends with this block because watch() takes the same non-recursive mutex
                // further down.
                std::lock_guard<std::mutex> lock(m_mutex);
                for (const auto& [wd, path] : m_watches)
                    if (wd == e->wd)
                        folder = path;
            }
            if (folder.isEmpty() || e->len == 0)
                continue;
            const QString name = QFile::decodeName(e->name);
            if (m_deep && (e->mask & IN_ISDIR) && (e->mask & IN_CREATE))
                watch(folder + QLatin1Char('/') + name);
            // Runs on the watcher's thread, so what a handler shares with the test needs its own
            // synchronisation.
            m_handler(folder, name, e->mask);
        }
    }
}

QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool sameBytes(const QString& a, const QString& b)
{
    return QProcess::execute(QStringLiteral("cmp"), {QStringLiteral("-s"), a, b}) == 0;
}

QStringList folderEntries(const QString& folder)
{
    QStringList names = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    names.sort();
    return names;
}

void damageTail(const QString& path, int bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadWrite))
        return;
    // With 100000 bytes and the default 2000 this overwrites 97000 to 98999; the last 1000 bytes
    // and the size stay as they were.
    f.seek(f.size() - bytes - 1000);
    f.write(QByteArray(bytes, '\x5a'));
}

} // namespace lifecycletest
