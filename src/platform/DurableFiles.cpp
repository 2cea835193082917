// Durable files: the host's file calls behind one set of routines.

#include "platform/DurableFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#ifdef _WIN32
#include <windows.h>
#else
#include <cerrno>
#include <csignal>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>
#endif

namespace ov {

namespace {

// The kinds of run whose work folders lie beside a file.
const QRegularExpression& workFolderPattern()
{
    // Anchored at the end only, so it matches both ".data.db.ovwork-a1B2c3" and the shortened
    // ".ovwork-a1B2c3" that WorkFolder uses for long names. A folder of a kind not listed here
    // would not be recognised by RemoveLeftoverWorkFolders and would stay.
    static const QRegularExpression re(QStringLiteral("\\.ov(work|rekey)-[^/]{6}$"));
    return re;
}

qint64 processId();
// A process of that id is running.
bool ProcessRuns(qint64 pid);

} // namespace

bool IsWorkFolderName(const QString& name)
{
    return workFolderPattern().match(name).hasMatch();
}

bool IsSymbolicLink(const QString& path)
{
    return QFileInfo(path).isSymLink();
}

bool NameExists(const QString& path)
{
    // exists() follows a link and reports false for a dangling one, hence the second test.
    return QFileInfo::exists(path) || IsSymbolicLink(path);
}

bool LinkOrCopy(const QString& from, const QString& to)
{
#ifndef _WIN32
    // Fails across file systems and when the name is taken. The copy below refuses a taken name as
    // well, so an existing file at to is not overwritten either way. After a successful link both
    // names share one set of data: a write in place through one shows under the other.
    if (::link(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0)
        return true;
#endif
    return CopyToNewFile(from, to);
}

PlaceResult PutFileInPlace(const QString& work, const QString& target)
{
    // Missing and PlainFile are the only kinds that go on to the rename. On any other result work
    // stays where it is, and the caller has to remove it.
    switch (KindOfName(target)) {
    case NameKind::Link: return PlaceResult::TargetIsLink;
    case NameKind::Folder:
    case NameKind::Other: return PlaceResult::TargetNotAFile;
    case NameKind::Missing:
    case NameKind::PlainFile: break;
    }
    return RenameReplacing(work, target) ? PlaceResult::Placed : PlaceResult::Failed;
}

bool ReplaceFileContents(const QString& path, const QByteArray& contents, FileAccess access)
{
    const QFileInfo fi(path);
    const NameKind kind = KindOfName(path);
    if (kind != NameKind::Missing && kind != NameKind::PlainFile)
        return false;
    // What a killed replacement of this file left: this user's, of a process
    // that has ended.
    const QString prefix = QStringLiteral(".") + fi.fileName() + QStringLiteral(".ovnew-");
    // Leftovers are named ".NAME.ovnew-PID-N". For ".a.ini.ovnew-4711-0" the text after the prefix
    // is "4711-0" and its first section gives process 4711.
    for (const QString& name : fi.absoluteDir().entryList({prefix + QStringLiteral("*")}, QDir::Files | QDir::Hidden)) {
        // Text that is no number gives 0, which the pid > 0 test below drops. That test also keeps
        // 0 and negative values from ProcessRuns, where kill would take them for process groups.
        const qint64 pid = name.mid(prefix.size()).section(QLatin1Char('-'), 0, 0).toLongLong();
        const QString left = fi.absoluteDir().filePath(name);
        if (pid > 0 && !ProcessRuns(pid) && IsOwnPlainFile(left))
            QFile::remove(left);
    }
    QString temp;
    // CreateNewPrivateFile fails on a taken name, so each try moves on to the next number. After
    // 100 failures, as in a folder that cannot be written, the replacement gives up with path
    // untouched.
    for (int n = 0; n < 100 && temp.isEmpty(); ++n) {
        const QString candidate = fi.absolutePath() + QStringLiteral("/.") + fi.fileName() + QStringLiteral(".ovnew-")
                                  + QString::number(processId()) + QLatin1Char('-') + QString::number(n);
        if (CreateNewPrivateFile(candidate))
            temp = candidate;
    }
    if (temp.isEmpty())
        return false;
    QFile out(temp);
    // Unbuffered, so that a full disk shows in the result of write itself; a short write counts as
    // a failure.
    bool ok = out.open(QIODevice::WriteOnly | QIODevice::Unbuffered) && out.write(contents) == contents.size();
    out.close();
    ok = ok && SyncFile(temp);
    // The access is set before the rename, so the new contents never stand at path with the wrong
    // permissions. For a missing file or FileAccess::Private the temporary file keeps the access
    // it was created with.
    if (ok && kind == NameKind::PlainFile && access == FileAccess::KeepReplaced)
        ok = CopyFileAccess(path, temp);
    // The only step that touches path. Whatever failed before it leaves the old contents in place,
    // and only the temporary file has to go.
    ok = ok && PutFileInPlace(temp, path) == PlaceResult::Placed;
    if (!ok)
        QFile::remove(temp);
    return ok;
}

#ifdef _WIN32

namespace {

std::wstring wide(const QString& path)
{
    return QDir::toNativeSeparators(path).toStdWString();
}

} // namespace

namespace {
qint64 processId()
{
    return qint64(GetCurrentProcessId());
}
bool ProcessRuns(qint64 pid)
{
    HANDLE h = OpenProcess(SYNCHRONIZE, FALSE, DWORD(pid));
    // Being refused access proves that the process exists; other errors are taken to mean that it
    // does not.
    if (!h)
        return GetLastError() == ERROR_ACCESS_DENIED;
    // A process handle is signalled once the process has ended, so a timeout after no wait at all
    // means it still runs. Opening it is no proof by itself: an ended process can still be opened
    // while someone holds a handle to it.
    const bool running = WaitForSingleObject(h, 0) == WAIT_TIMEOUT;
    CloseHandle(h);
    return running;
}
} // namespace

bool CreateNewPrivateFile(const QString& path)
{
    QFile empty(path);
    // NewOnly refuses an existing file; NameExists adds the case of a dangling link.
    if (NameExists(path) || !empty.open(QIODevice::NewOnly | QIODevice::WriteOnly))
        return false;
    empty.close();
    return true;
}

bool SyncFile(const QString& path)
{
    if (IsSymbolicLink(path))
        return false;
    // Opened for writing although nothing is written, because FlushFileBuffers needs write access.
    // CreateFileW would follow a link, which is why links are turned away by name first.
    HANDLE h = CreateFileW(wide(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                           OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    const bool ok = FlushFileBuffers(h);
    CloseHandle(h);
    return ok;
}

bool HostRenamesOverOpenFiles()
{
    return false;
}

// Windows writes a folder's entries through with the rename itself.
bool SyncFolder(const QString&)
{
    return true;
}

bool RenameReplacing(const QString& from, const QString& to)
{
    // MOVEFILE_COPY_ALLOWED is left out, so a move to another volume fails instead of turning into
    // a copy that could stop halfway.
    return MoveFileExW(wide(from).c_str(), wide(to).c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
}

bool CopyToNewFile(const QString& from, const QString& to)
{
    if (NameExists(to) || !QFile::copy(from, to))
        return false;
    return SyncFile(to);
}

bool CopyFileAccess(const QString& from, const QString& to)
{
    return QFile::setPermissions(to, QFileInfo(from).permissions());
}

bool MakePrivate(const QString& path)
{
    return !IsSymbolicLink(path) && QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

bool NarrowToPrivate(const QString& path)
{
    return !QFileInfo::exists(path) || MakePrivate(path);
}

bool IsOwnPlainFile(const QString& path)
{
    const QFileInfo fi(path);
    return fi.isFile() && !fi.isSymLink();
}

QString FileIdentity(const QString& path)
{
    const QFileInfo fi(path);
    // Size and modification time stand in for device and inode here, so a change of contents in
    // place alters this identity too, unlike on the other hosts.
    return fi.exists() ? QString::number(fi.size()) + QLatin1Char(':')
                             + QString::number(fi.fileTime(QFileDevice::FileModificationTime).toMSecsSinceEpoch())
                       : QString();
}

FileStamp StampOf(const QString& path)
{
    FileStamp s;
    const QFileInfo fi(path);
    if (fi.exists()) {
        s.size = fi.size();
        // Milliseconds scaled to the nanosecond unit of the field; inode keeps its default 0 on
        // this host.
        s.changedNs = fi.lastModified().toMSecsSinceEpoch() * 1000000;
    }
    return s;
}

NameKind KindOfName(const QString& path)
{
    const QFileInfo fi(path);
    // Asked first, because exists, isDir and isFile all answer for the target of a link.
    if (fi.isSymLink())
        return NameKind::Link;
    if (!fi.exists())
        return NameKind::Missing;
    return fi.isDir() ? NameKind::Folder : fi.isFile() ? NameKind::PlainFile : NameKind::Other;
}

bool CanWrite(const QString& path)
{
    return QFileInfo(path).isWritable();
}

bool FileOpenElsewhere(const QString&)
{
    // False means only that nothing is known here, not that nobody has the file open.
    return false;
}

bool SharedMemoryInUse(const QString&)
{
    return false;
}

QString FileOwnerName(const QString& path)
{
    return QFileInfo(path).owner();
}

qint64 FileOwnerId(const QString&)
{
    return -1;
}

qint64 CurrentUserId()
{
    return -1;
}

WorkFolder::WorkFolder(const QString& besideFile, const QString& kind)
{
    const QFileInfo fi(besideFile);
    for (int n = 0; n < 100 && m_path.isEmpty(); ++n) {
        // The last six characters are four digits of the process id and two of the try, to fit
        // workFolderPattern: process 81234 on its third try (n = 2) gives "123402". The limit of
        // 100 tries keeps n within two digits.
        const QString candidate = fi.absolutePath() + QStringLiteral("/.") + fi.fileName() + QStringLiteral(".ov")
                                  + kind + QLatin1Char('-')
                                  + QString::number(GetCurrentProcessId() % 10000).rightJustified(4, QLatin1Char('0'))
                                  + QString::number(n).rightJustified(2, QLatin1Char('0'));
        if (QDir().mkdir(candidate))
            m_path = candidate;
    }
    // No descriptor is held on this host, so files are reached by the plain name.
    m_through = m_path;
    if (m_path.isEmpty())
        m_error = QStringLiteral("The folder cannot be written.");
}

WorkFolder::~WorkFolder()
{
    // Without this test a folder that was never made would be fatal: QDir takes an empty path for
    // the current directory.
    if (!m_path.isEmpty())
        QDir(m_path).removeRecursively();
}

QString WorkFolder::filePath(const QString& name) const
{
    return m_through + QLatin1Char('/') + name;
}

int RemoveLeftoverWorkFolders(const QString&)
{
    // No lock is taken on work folders here, so a leftover cannot be told from one in use, and
    // none is removed.
    return 0;
}

#else

namespace {

QByteArray native(const QString& path)
{
    return QFile::encodeName(path);
}

QString errorText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

bool syncDescriptorOf(const QByteArray& path, int flags)
{
    // O_NONBLOCK keeps the open from waiting when a FIFO is at the name. The callers add what the
    // name must be: O_NOFOLLOW for a file, O_DIRECTORY for a folder.
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | flags);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

// Empties the folder open at fd: files and links are unlinked, folders
// inside are opened without following a link, emptied and removed. Nothing
// outside the folder is ever reached.
bool emptyFolder(int fd, int depth = 0)
{
    // Limits recursion to nine levels, 0 to 8. Anything deeper makes the whole removal report
    // failure.
    if (depth > 8)
        return false;
    // closedir closes the descriptor it was given, so the scan runs on a duplicate and fd stays
    // usable for the unlinkat calls and for the caller. The duplicate shares its read position
    // with fd, hence the rewind.
    const int scan = ::dup(fd);
    if (scan < 0)
        return false;
    DIR* d = ::fdopendir(scan);
    if (!d) {
        ::close(scan);
        return false;
    }
    ::rewinddir(d);
    bool ok = true;
    while (const dirent* e = ::readdir(d)) {
        const char* name = e->d_name;
        if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0)
            continue;
        // Tried on every entry without asking its type first: a link is removed itself, and a
        // folder fails with EISDIR or EPERM, which leads to the branch below.
        if (::unlinkat(fd, name, 0) == 0)
            continue;
        if (errno != EISDIR && errno != EPERM) {
            ok = false;
            continue;
        }
        // If the name has become a link since the unlink failed, O_NOFOLLOW makes this open fail
        // rather than lead outside.
        const int sub = ::openat(fd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (sub < 0) {
            ok = false;
            continue;
        }
        // The call stands before "&& ok" so that it still runs after an earlier failure; as much
        // as possible is removed.
        ok = emptyFolder(sub, depth + 1) && ok;
        ::close(sub);
        ok = ::unlinkat(fd, name, AT_REMOVEDIR) == 0 && ok;
    }
    ::closedir(d);
    return ok;
}

// Removes the folder at name in parent when it is still the one open at fd.
bool removeFolderAt(int parent, const QByteArray& name, int fd)
{
    struct stat held {
    }, there{};
    // Emptying goes through the descriptor and so hits the right folder whatever its name leads to
    // now. Only the last step needs the name, and it is taken only if device and inode still match
    // those held.
    if (::fstat(fd, &held) != 0 || !emptyFolder(fd))
        return false;
    if (::fstatat(parent, name.constData(), &there, AT_SYMLINK_NOFOLLOW) != 0 || there.st_dev != held.st_dev
        || there.st_ino != held.st_ino)
        return false;
    return ::unlinkat(parent, name.constData(), AT_REMOVEDIR) == 0;
}

// A folder of this user that no other user may enter or change.
bool privateFolder(int fd)
{
    struct stat st { };
    // 077 covers all bits of group and others: 0700 passes, 0750 leaves 050 and fails.
    return ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() && (st.st_mode & 077) == 0;
}

// How the files of the folder open at fd are reached through it.
QString pathThrough(int fd, const QString& fallback)
{
    const QString proc = QStringLiteral("/proc/self/fd/%1").arg(fd);
    struct stat a {
    }, b{};
    // stat follows the /proc entry to the folder itself. Where /proc is absent or leads elsewhere
    // the comparison fails, and the ordinary path is used.
    if (::stat(native(proc).constData(), &a) == 0 && ::fstat(fd, &b) == 0 && a.st_dev == b.st_dev
        && a.st_ino == b.st_ino)
        return proc;
    return fallback;
}

} // namespace

namespace {
qint64 processId()
{
    return qint64(::getpid());
}
bool ProcessRuns(qint64 pid)
{
    // Signal 0 delivers nothing and only checks the target. EPERM means the process exists but
    // belongs to another user. pid must be positive.
    return ::kill(pid_t(pid), 0) == 0 || errno == EPERM;
}
} // namespace

bool CreateNewPrivateFile(const QString& path)
{
    // O_CREAT with O_EXCL fails on any existing name, a dangling link included. The umask can only
    // narrow 0600.
    const int fd =
        ::open(native(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0600);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

bool HostRenamesOverOpenFiles()
{
    // A rename changes only the name; whoever has the old file open goes on using its data.
    return true;
}

bool SyncFile(const QString& path)
{
    return syncDescriptorOf(native(path), O_NOFOLLOW);
}

bool SyncFolder(const QString& folder)
{
    return syncDescriptorOf(native(folder), O_DIRECTORY);
}

bool RenameReplacing(const QString& from, const QString& to)
{
    if (::rename(native(from).constData(), native(to).constData()) != 0)
        return false;
    // The result tells whether the rename took place, and by now it has, so the outcome of the
    // sync does not change it.
    SyncFolder(QFileInfo(to).absolutePath());
    return true;
}

bool CopyToNewFile(const QString& from, const QString& to)
{
    const int in = ::open(native(from).constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (in < 0)
        return false;
    struct stat st { };
    // Checked on the descriptor, so a folder, FIFO or device at from is refused before anything is
    // created at to.
    if (::fstat(in, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(in);
        return false;
    }
    // Since this open is exclusive, the unlink at the end can only concern a file made by this
    // call; an existing to returns early.
    const int out =
        ::open(native(to).constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0600);
    if (out < 0) {
        ::close(in);
        return false;
    }
    bool ok = true;
    char buffer[1 << 16];
    for (;;) {
        const ssize_t n = ::read(in, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        // Zero is the end of the file and counts as success; a negative count is a read error.
        if (n <= 0) {
            ok = n == 0;
            break;
        }
        // write may take less than it was offered: of 65536 bytes read it may accept 40000, and
        // the next round then offers the remaining 25536.
        for (ssize_t done = 0; done < n;) {
            const ssize_t w = ::write(out, buffer + done, size_t(n - done));
            if (w < 0 && errno == EINTR)
                continue;
            if (w <= 0) {
                ok = false;
                break;
            }
            done += w;
        }
        if (!ok)
            break;
    }
    ok = ok && ::fsync(out) == 0;
    // close can report a late write error, so its result counts. It stands first so that the
    // descriptor is closed even when ok is already false.
    ok = ::close(out) == 0 && ok;
    ::close(in);
    if (!ok)
        ::unlink(native(to).constData());
    return ok;
}

bool CopyFileAccess(const QString& from, const QString& to)
{
    struct stat src { };
    // A link at from is followed to the file whose access counts, while the open of to below
    // refuses one.
    if (::stat(native(from).constData(), &src) != 0)
        return false;
    const int fd = ::open(native(to).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0)
        return false;
    // Private first: whatever fails below leaves the file narrower, never wider.
    if (::fchmod(fd, 0600) != 0) {
        ::close(fd);
        return false;
    }
    // Only the read, write and execute bits are carried over; set-id and sticky bits are dropped.
    mode_t mode = src.st_mode & 0777;
    // Tries owner and group, then the group alone (uid -1 leaves the owner as it is). If both fail
    // the group bits go, so 0640 becomes 0600. This must come before the mode is widened, or the
    // wrong group could read the file in between.
    if (::fchown(fd, src.st_uid, src.st_gid) != 0 && ::fchown(fd, uid_t(-1), src.st_gid) != 0)
        mode &= ~mode_t(0070);
    bool ok = ::fchmod(fd, mode) == 0;
    static const char* const kAccessAcl = "system.posix_acl_access";
    char acl[4096];
    const ssize_t size = ::getxattr(native(from).constData(), kAccessAcl, acl, sizeof acl);
    if (size > 0) {
        // Storing an access list also sets the mode's group bits from its mask, so it is skipped
        // when those bits were dropped above; otherwise they would come back.
        if ((mode & 0070) == (src.st_mode & 0070))
            ok = ::fsetxattr(fd, kAccessAcl, acl, size_t(size), 0) == 0 && ok;
    } else if (::fremovexattr(fd, kAccessAcl) != 0 && errno != ENODATA && errno != ENOTSUP) {
        // Without a list to copy, one that to took over from its folder's defaults is removed.
        // ENODATA (there is none) and ENOTSUP (the file system has no lists) are no failures.
        ok = false;
    }
    ::close(fd);
    return ok;
}

bool MakePrivate(const QString& path)
{
    const int fd = ::open(native(path).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        // A file of ours that we may not read: by name, once it is known to be no link.
        struct stat st { };
        // An owner may change the mode of a file it cannot read, such as one of mode 0200. errno
        // is tested first because lstat may overwrite it. lstat is needed because chmod would
        // follow a link.
        return errno == EACCES && ::lstat(native(path).constData(), &st) == 0 && S_ISREG(st.st_mode)
               && ::chmod(native(path).constData(), 0600) == 0;
    }
    const bool ok = ::fchmod(fd, 0600) == 0;
    ::close(fd);
    return ok;
}

bool NarrowToPrivate(const QString& path)
{
    const int fd = ::open(native(path).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    // A missing file has nothing to narrow and counts as success; a link or an unreadable file
    // does not.
    if (fd < 0)
        return errno == ENOENT;
    struct stat st { };
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    // Bits are only taken away: 0644 becomes 0600, and 0755 becomes 0700, as the owner's execute
    // bit stays.
    if (ok && (st.st_mode & 077) != 0)
        ok = st.st_uid == ::geteuid() && ::fchmod(fd, st.st_mode & 0700) == 0;
    ::close(fd);
    return ok;
}

bool IsOwnPlainFile(const QString& path)
{
    struct stat st { };
    // lstat describes a link itself, so a link to a file of this user is not accepted.
    return ::lstat(native(path).constData(), &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid();
}

QString FileIdentity(const QString& path)
{
    struct stat st { };
    if (::lstat(native(path).constData(), &st) != 0)
        return QString();
    // A file renamed over the name brings another inode, while writing into the same file leaves
    // this text unchanged.
    return QString::number(st.st_dev) + QLatin1Char(':') + QString::number(st.st_ino);
}

FileStamp StampOf(const QString& path)
{
    FileStamp s;
    struct stat st { };
    // Follows a link, unlike FileIdentity and KindOfName. When it fails the defaults stay, and
    // their size of -1 matches no existing file.
    if (::stat(native(path).constData(), &st) == 0) {
        s.inode = qint64(st.st_ino);
        s.size = qint64(st.st_size);
        s.changedNs = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    }
    return s;
}

NameKind KindOfName(const QString& path)
{
    struct stat st { };
    // Any failure of lstat counts as Missing, for example a folder on the way that may not be
    // searched.
    if (::lstat(native(path).constData(), &st) != 0)
        return NameKind::Missing;
    if (S_ISLNK(st.st_mode))
        return NameKind::Link;
    if (S_ISDIR(st.st_mode))
        return NameKind::Folder;
    return S_ISREG(st.st_mode) ? NameKind::PlainFile : NameKind::Other;
}

bool CanWrite(const QString& path)
{
    const bool folder = QFileInfo(path).isDir();
    // Making files in a folder takes the right to enter it as well as to write it. AT_EACCESS
    // checks the effective user rather than the real one.
    return ::faccessat(AT_FDCWD, native(path).constData(), folder ? W_OK | X_OK : W_OK, AT_EACCESS) == 0;
}

bool FileOpenElsewhere(const QString& path)
{
    const int fd = ::open(native(path).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0)
        return false;
    struct stat st { };
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return false;
    }
    // Stays false when the lease is refused for another reason than EAGAIN; the lock probe below
    // then decides alone.
    bool open = false;
#ifdef F_SETLEASE
    // A write lease is granted only while no other descriptor has the file
    // open for writing; it is given back at once.
    if (::fcntl(fd, F_SETLEASE, F_WRLCK) == 0)
        ::fcntl(fd, F_SETLEASE, F_UNLCK);
    else if (errno == EAGAIN)
        open = true;
#endif
    // SQLite's locks live in the bytes from 2^30 on.
    struct flock probe { };
    // A write lock is asked about because it conflicts with read and write locks alike. The 512
    // bytes from 0x40000000 (2^30) span SQLite's pending byte, its reserved byte and the 510 bytes
    // of its shared range.
    probe.l_type = F_WRLCK;
    probe.l_whence = SEEK_SET;
    probe.l_start = 0x40000000;
    probe.l_len = 512;
    // F_GETLK takes no lock: it fills probe with a conflicting one or sets its type to F_UNLCK.
    // Locks of this process itself do not show.
    if (!open && ::fcntl(fd, F_GETLK, &probe) == 0 && probe.l_type != F_UNLCK)
        open = true;
    ::close(fd);
    return open;
}

bool SharedMemoryInUse(const QString& shm)
{
    const int fd = ::open(native(shm).constData(), O_RDWR | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    // Without the shared-memory file no connection can be holding its lock.
    if (fd < 0)
        return false;
    struct flock lock { };
    // The lock looked for is a read lock, and only a write request conflicts with that; asking for
    // a read lock would miss it.
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = 128;
    lock.l_len = 1;
    const bool held = ::fcntl(fd, F_GETLK, &lock) == 0 && lock.l_type != F_UNLCK;
    ::close(fd);
    return held;
}

QString FileOwnerName(const QString& path)
{
    struct stat st { };
    if (::lstat(native(path).constData(), &st) != 0)
        return QString();
    // The entry lies in storage that a later lookup may overwrite, so the name is copied out at
    // once. A user without an entry, say 1005, is returned as "1005".
    if (const passwd* pw = ::getpwuid(st.st_uid))
        return QString::fromLocal8Bit(pw->pw_name);
    return QString::number(st.st_uid);
}

qint64 FileOwnerId(const QString& path)
{
    struct stat st { };
    return ::lstat(native(path).constData(), &st) == 0 ? qint64(st.st_uid) : -1;
}

qint64 CurrentUserId()
{
    return qint64(::geteuid());
}

WorkFolder::WorkFolder(const QString& besideFile, const QString& kind)
{
    const QFileInfo fi(besideFile);
    const QString tail = QStringLiteral(".ov") + kind + QStringLiteral("-XXXXXX");
    QString name = QStringLiteral(".") + fi.fileName() + tail;
    // File names are limited to 255 bytes, not characters, so the encoded form is measured. The
    // short form drops the file's name but still fits workFolderPattern.
    if (native(name).size() > 255)
        name = tail;
    // Kept open for the life of the object: the new folder is opened and later removed relative to
    // this descriptor, even if the parent is renamed meanwhile.
    m_parentFd = ::open(native(fi.absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (m_parentFd < 0) {
        m_error = errorText(errno);
        return;
    }
    QByteArray pattern = native(fi.absolutePath() + QLatin1Char('/') + name);
    // mkdtemp makes a new name exclusively, mode 0700.
    if (!::mkdtemp(pattern.data())) {
        m_error = errorText(errno);
        return;
    }
    // mkdtemp has written the chosen characters over the X's in pattern; this is the last part of
    // that path.
    const QByteArray made = pattern.mid(pattern.lastIndexOf('/') + 1);
    // Someone who may rename names in this folder could have put something
    // else at the new name already: what is opened must be a folder of ours
    // that nobody else may enter.
    m_fd = ::openat(m_parentFd, made.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (m_fd < 0 || !privateFolder(m_fd)) {
        m_error =
            QStringLiteral("The new work folder '%1' was replaced by someone else.").arg(QFile::decodeName(pattern));
        if (m_fd >= 0)
            ::close(m_fd);
        // Keeps the destructor away from a folder that failed the check; m_path is still empty, so
        // isValid reports false.
        m_fd = -1;
        return;
    }
    ::flock(m_fd, LOCK_EX | LOCK_NB);
    // Set only after every check, which is what isValid relies on. The lock taken above belongs to
    // the open descriptor, so the system drops it even when the process is killed, and
    // RemoveLeftoverWorkFolders can then take the folder.
    m_path = QFile::decodeName(pattern);
    m_through = pathThrough(m_fd, m_path);
}

WorkFolder::~WorkFolder()
{
    if (m_fd >= 0) {
        // Runs while the descriptor, and with it the lock, is still held, so a cleanup in another
        // process does not start on the same folder.
        removeFolderAt(m_parentFd, native(QFileInfo(m_path).fileName()), m_fd);
        ::close(m_fd);
    }
    if (m_parentFd >= 0)
        ::close(m_parentFd);
}

QString WorkFolder::filePath(const QString& name) const
{
    return m_through + QLatin1Char('/') + name;
}

int RemoveLeftoverWorkFolders(const QString& besideFile)
{
    const QString folder = QFileInfo(besideFile).absolutePath();
    const int parent = ::open(native(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (parent < 0)
        return 0;
    // QDir::Hidden is needed because work folders begin with a dot.
    const QStringList names = QDir(folder).entryList(QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    int removed = 0;
    for (const QString& name : names) {
        if (!IsWorkFolderName(name))
            continue;
        const QByteArray n = native(name);
        const int fd = ::openat(parent, n.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0)
            continue;
        // flock conflicts between separate opens even within one process, so a WorkFolder still
        // alive in this program is skipped too. The lock is held during the removal and ends with
        // the close.
        struct stat st { };
        // Only this user's; locked by nobody: the run that made it has ended
        // without removing it.
        if (::fstat(fd, &st) == 0 && st.st_uid == ::geteuid() && ::flock(fd, LOCK_EX | LOCK_NB) == 0
            && removeFolderAt(parent, n, fd))
            ++removed;
        ::close(fd);
    }
    ::close(parent);
    return removed;
}

#endif

} // namespace ov
