/*
 * Keeps an advisory lock through an open file, with separate bodies for Windows and POSIX. The
 * usual path is open(), which finds the file or makes it with its signature, then tryLock(), then
 * closeRemovingIfLast(), which deletes the file if an exclusive lock can be had. On POSIX another
 * user may delete the file between open() and tryLock(), so stillAtItsName() gives a dependable
 * answer only once the lock is held. LockHeldExclusively() and LookAtLockFile() examine a path
 * without needing a HostLockFile.
 */
#include "platform/LockFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstring>

#ifdef _WIN32
#include <windows.h>
#else
#include <cerrno>
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace ov {

void HostLockFile::takeFrom(HostLockFile& other)
{
    // The assignments below would otherwise lose the descriptor open here, along with its lock.
    close();
    m_fd = other.m_fd;
    m_handle = other.m_handle;
    m_path = other.m_path;
    // The other object must forget the file, or its destructor would close what now belongs here.
    // The lock itself moves along, since it hangs on the open file and not on this object.
    other.m_fd = -1;
    other.m_handle = nullptr;
    other.m_path.clear();
}

void HostLockFile::close()
{
    closeRemovingIfLast(false);
}

#ifdef _WIN32

namespace {

std::wstring wide(const QString& path)
{
    return QDir::toNativeSeparators(path).toStdWString();
}

HANDLE openShared(const QString& path)
{
    return CreateFileW(wide(path).c_str(), GENERIC_READ | GENERIC_WRITE,
                       FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
}

} // namespace

// The file is opened with full sharing so that others can try their own lock.
HostLockFile::Opened HostLockFile::open(const QString& path, const QByteArray& signature)
{
    close();
    const bool existed = QFileInfo::exists(path);
    HANDLE h = openShared(path);
    if (h == INVALID_HANDLE_VALUE)
        return Opened::Impossible;
    if (!existed) {
        DWORD written = 0;
        WriteFile(h, signature.constData(), DWORD(signature.size()), &written, nullptr);
    }
    // isOpen() and the guards test m_fd alone, so it has to be non-negative while the handle is
    // open.
    m_fd = 1;
    m_handle = h;
    m_path = path;
    return existed ? Opened::Existing : Opened::Made;
}

bool HostLockFile::tryLock(bool exclusive)
{
    OVERLAPPED ov{};
    const DWORD flags = LOCKFILE_FAIL_IMMEDIATELY | (exclusive ? LOCKFILE_EXCLUSIVE_LOCK : 0);
    // The range is one byte at offset 0, taken from the zeroed OVERLAPPED. The unlocking and
    // probing calls use the same range and must keep doing so, as locks on different bytes do not
    // conflict.
    return LockFileEx(static_cast<HANDLE>(m_handle), flags, 0, 1, 0, &ov);
}

bool HostLockFile::stillAtItsName() const
{
    return m_fd >= 0;
}

bool HostLockFile::hasSignature(const QByteArray& signature) const
{
    QByteArray head(signature.size(), '\0');
    DWORD read = 0;
    // The zero offset reads from the start of the file, wherever the file pointer stands after the
    // signature was written.
    OVERLAPPED at{};
    return ReadFile(static_cast<HANDLE>(m_handle), head.data(), DWORD(head.size()), &read, &at)
           && int(read) == head.size() && head == signature;
}

void HostLockFile::closeRemovingIfLast(bool remove)
{
    if (m_fd < 0)
        return;
    HANDLE h = static_cast<HANDLE>(m_handle);
    OVERLAPPED ov{};
    // Windows does not turn a shared lock into an exclusive one: this handle's own lock would make
    // the exclusive request below fail.
    UnlockFileEx(h, 0, 1, 0, &ov);
    OVERLAPPED ex{};
    if (remove && LockFileEx(h, LOCKFILE_FAIL_IMMEDIATELY | LOCKFILE_EXCLUSIVE_LOCK, 0, 1, 0, &ex)) {
        UnlockFileEx(h, 0, 1, 0, &ex);
        CloseHandle(h);
        DeleteFileW(wide(m_path).c_str());
    } else {
        CloseHandle(h);
    }
    m_fd = -1;
    m_handle = nullptr;
    m_path.clear();
}

bool LockHeldExclusively(const QString& path)
{
    HANDLE h = openShared(path);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    OVERLAPPED probe{};
    // A shared request is refused when someone holds the byte exclusively, while other shared
    // holders let it through.
    const bool free = LockFileEx(h, LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &probe);
    if (free)
        UnlockFileEx(h, 0, 1, 0, &probe);
    CloseHandle(h);
    return !free;
}

LockFileLook LookAtLockFile(const QString& path, const QByteArray&)
{
    LockFileLook s;
    const QFileInfo fi(path);
    // exists() follows links, so a link with a missing target is noticed by the second test.
    s.exists = fi.exists() || fi.isSymLink();
    s.usable = s.exists ? fi.isFile() && !fi.isSymLink() : QFileInfo(fi.absolutePath()).isWritable();
    s.ownerName = fi.owner();
    return s;
}

#else

namespace {

// Inode numbers are unique only within one device, so both are compared. lstat does not follow a
// link put at the name, which therefore counts as a different file.
bool sameFile(int fd, const QByteArray& native)
{
    struct stat a {
    }, b{};
    return ::fstat(fd, &a) == 0 && ::lstat(native.constData(), &b) == 0 && a.st_ino == b.st_ino && a.st_dev == b.st_dev;
}

bool startsWith(int fd, const QByteArray& signature)
{
    QByteArray head(signature.size(), '\0');
    // pread leaves the descriptor's offset alone, and a file shorter than the signature fails the
    // length test.
    return ::pread(fd, head.data(), size_t(head.size()), 0) == head.size() && head == signature;
}

// Opens a name that must be a plain file: O_NONBLOCK, so that a FIFO put at
// the name does not wait for a writer, and fstat tells what it is.
int openPlain(const QByteArray& native, int flags, bool& notPlain)
{
    // Tells a file that opened but is not plain from a failed open. Only after a failed open does
    // errno give the reason, so callers look at notPlain first.
    notPlain = false;
    const int fd = ::open(native.constData(), flags | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0)
        return -1;
    struct stat st { };
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        notPlain = true;
        return -1;
    }
    return fd;
}

QString userName(uid_t uid)
{
    // The record lies in storage that the next lookup may overwrite, so the name is copied at
    // once.
    if (const passwd* pw = ::getpwuid(uid))
        return QString::fromLocal8Bit(pw->pw_name);
    return QString::number(uid);
}

} // namespace

HostLockFile::Opened HostLockFile::open(const QString& path, const QByteArray& signature)
{
    close();
    const QByteArray native = QFile::encodeName(path);
    bool notPlain = false;
    int fd = openPlain(native, O_RDWR, notPlain);
    // A file made by another user may be readable but not writable; flock on a local file system
    // is content with a read-only descriptor.
    if (fd < 0 && !notPlain && errno == EACCES)
        fd = openPlain(native, O_RDONLY, notPlain);
    if (fd >= 0) {
        m_fd = fd;
        m_path = path;
        return Opened::Existing;
    }
    if (notPlain || errno != ENOENT)
        return Opened::Impossible;
    // O_EXCL lets exactly one of several simultaneous makers succeed. The others get EEXIST,
    // reported as Vanished, and can call open() again to find the file.
    fd = ::open(native.constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0644);
    if (fd < 0)
        return errno == EEXIST ? Opened::Vanished : Opened::Impossible;
    if (::write(fd, signature.constData(), size_t(signature.size())) != signature.size()) {
        // A full disk: a lock file without its line would never be removed.
        ::unlink(native.constData());
        ::close(fd);
        return Opened::Impossible;
    }
    m_fd = fd;
    m_path = path;
    return Opened::Made;
}

bool HostLockFile::tryLock(bool exclusive)
{
    // A call in the other mode converts the lock already held. The conversion is not atomic: flock
    // may drop the old lock even when the new one is refused.
    return ::flock(m_fd, (exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB) == 0;
}

bool HostLockFile::stillAtItsName() const
{
    // Example: B opens the file, A removes it and closes, then B locks an inode that no longer has
    // a name. C can now make and lock a new file at the path, so both hold a lock; B learns from
    // the differing inode that its own is worthless.
    return m_fd >= 0 && sameFile(m_fd, QFile::encodeName(m_path));
}

bool HostLockFile::hasSignature(const QByteArray& signature) const
{
    return startsWith(m_fd, signature);
}

void HostLockFile::closeRemovingIfLast(bool remove)
{
    if (m_fd < 0)
        return;
    // Whoever can take the lock exclusively is the last user; only the file
    // this descriptor locks is removed.
    const QByteArray native = QFile::encodeName(m_path);
    // The order matters: the name is checked and removed while the exclusive lock is held, so
    // whoever opened the file meanwhile cannot lock it until it is gone from the path.
    if (remove && ::flock(m_fd, LOCK_EX | LOCK_NB) == 0 && sameFile(m_fd, native))
        ::unlink(native.constData());
    ::close(m_fd);
    m_fd = -1;
    m_path.clear();
}

bool LockHeldExclusively(const QString& path)
{
    bool notPlain = false;
    const int probe = openPlain(QFile::encodeName(path), O_RDONLY, notPlain);
    if (probe < 0)
        return false;
    // Shared holders do not stop this request, an exclusive one does. Closing the probe gives up
    // the lock it may have gained.
    const bool held = ::flock(probe, LOCK_SH | LOCK_NB) != 0;
    ::close(probe);
    return held;
}

LockFileLook LookAtLockFile(const QString& path, const QByteArray& signature)
{
    LockFileLook s;
    const QByteArray native = QFile::encodeName(path);
    struct stat st { };
    if (::lstat(native.constData(), &st) != 0) {
        const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
        // Making a file takes write and search permission on the folder, tested with the effective
        // ids because open() uses those.
        s.usable = errno == ENOENT && ::faccessat(AT_FDCWD, folder.constData(), W_OK | X_OK, AT_EACCESS) == 0;
        return s;
    }
    s.exists = true;
    s.ownerId = qint64(st.st_uid);
    s.ownerName = userName(st.st_uid);
    // Something else at the name, such as a folder or a link, is reported with its owner but stays
    // unusable.
    if (!S_ISREG(st.st_mode))
        return s;
    bool notPlain = false;
    const int fd = openPlain(native, O_RDONLY, notPlain);
    if (fd < 0)
        return s;
    s.usable = true;
    s.ours = startsWith(fd, signature);
    s.heldExclusively = ::flock(fd, LOCK_SH | LOCK_NB) != 0;
    ::close(fd);
    return s;
}

#endif

} // namespace ov
