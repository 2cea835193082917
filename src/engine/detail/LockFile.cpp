/*
 * Takes, hands over and gives up the lock file beside a database, with one implementation for
 * Windows and one for POSIX. acquire() first lets go of what the object held, then opens or makes
 * the file and locks it with non-blocking calls. release() either passes an exclusive lock to a
 * hold registered in adoptions(), or unlocks and, as last user, removes a file bearing the
 * signature. An ExclusiveHold must register before the exclusive open it takes over from, because
 * the hand-over happens inside that lock's release(). inspectLockFile() reports on the file and
 * keeps no lock.
 */
#include "engine/detail/LockFile.h"

#include "engine/Constants.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QThread>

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

namespace dao::detail {

namespace {

constexpr char kSignature[] = "Orvane lock file\n";
// The terminating zero is left out, so the file holds the line alone and the comparisons cover
// just that.
constexpr int kSignatureLength = int(sizeof kSignature - 1);
constexpr int kNoLockPossible = 3051;

// Holds waiting to take over the lock of an exclusive open when it closes,
// by lock file path.
QHash<QString, ExclusiveHold*>& adoptions()
{
    // The pointers are not owned: a hold takes its own entry out in cancelAdoption(), which its
    // destructor reaches through release().
    static QHash<QString, ExclusiveHold*> pending;
    return pending;
}

} // namespace

QString LockFile::lockPathFor(const QString& databasePath)
{
    // completeBaseName() drops the last suffix alone, so "orders.v2.db" is locked through
    // "orders.v2.ldb".
    const QFileInfo fi(databasePath);
    return fi.absoluteDir().filePath(fi.completeBaseName() + QStringLiteral(".ldb"));
}

#ifdef _WIN32

// Windows: a byte-range lock on the lock file (shared or exclusive), taken
// without waiting; the file is opened with full sharing so that others can
// try their own lock.
int LockFile::acquire(const QString& databasePath, bool exclusive)
{
    release();
    const QString path = lockPathFor(databasePath);
    // Asked before the open, because OPEN_ALWAYS makes a missing file and the question could not
    // be answered afterwards.
    const bool existed = QFileInfo::exists(path);
    HANDLE h = CreateFileW(reinterpret_cast<LPCWSTR>(QDir::toNativeSeparators(path).utf16()), GENERIC_READ | GENERIC_WRITE,
                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return 0;
    OVERLAPPED ov {};
    const DWORD flags = LOCKFILE_FAIL_IMMEDIATELY | (exclusive ? LOCKFILE_EXCLUSIVE_LOCK : 0);
    if (!LockFileEx(h, flags, 0, 1, 0, &ov)) {
        int result = errOpenedExclusively;
        // A refused shared request means an exclusive holder. A refused exclusive one may be due
        // to either kind, so a shared lock is tried: if it is granted, the others hold shared
        // locks and the answer is errFileInUse.
        if (exclusive) {
            OVERLAPPED probe {};
            if (LockFileEx(h, LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &probe)) {
                UnlockFileEx(h, 0, 1, 0, &probe);
                result = errFileInUse;
            }
        }
        CloseHandle(h);
        return result;
    }
    if (!existed) {
        DWORD written = 0;
        WriteFile(h, kSignature, DWORD(kSignatureLength), &written, nullptr);
    } else {
        char head[kSignatureLength] {};
        DWORD read = 0;
        m_ours = ReadFile(h, head, DWORD(kSignatureLength), &read, nullptr) && int(read) == kSignatureLength
            && std::memcmp(head, kSignature, kSignatureLength) == 0;
    }
    if (!existed)
        m_ours = true;
    m_fd = 1;
    m_handle = h;
    m_path = path;
    m_exclusive = exclusive;
    return 0;
}

void LockFile::release()
{
    if (m_fd < 0)
        return;
    // The open handle moves to the waiting hold with its lock still on it, so the file is not
    // unlocked in between. Setting m_fd to -1 afterwards makes a later release() of this object do
    // nothing.
    if (ExclusiveHold* hold = adoptions().value(m_path); hold && m_exclusive && !hold->m_lock.held()) {
        adoptions().remove(m_path);
        hold->m_waitingFor.clear();
        hold->m_lock.m_fd = m_fd;
        hold->m_lock.m_handle = m_handle;
        hold->m_lock.m_path = m_path;
        hold->m_lock.m_exclusive = true;
        hold->m_lock.m_ours = m_ours;
        m_fd = -1;
        m_handle = nullptr;
        m_path.clear();
        return;
    }
    HANDLE h = static_cast<HANDLE>(m_handle);
    OVERLAPPED ov {};
    UnlockFileEx(h, 0, 1, 0, &ov);
    OVERLAPPED ex {};
    if (m_ours && LockFileEx(h, LOCKFILE_FAIL_IMMEDIATELY | LOCKFILE_EXCLUSIVE_LOCK, 0, 1, 0, &ex)) {
        UnlockFileEx(h, 0, 1, 0, &ex);
        CloseHandle(h);
        DeleteFileW(reinterpret_cast<LPCWSTR>(QDir::toNativeSeparators(m_path).utf16()));
    } else {
        CloseHandle(h);
    }
    m_fd = -1;
    m_handle = nullptr;
    m_path.clear();
    m_ours = false;
}

LockFileState inspectLockFile(const QString& databasePath)
{
    LockFileState s;
    s.path = LockFile::lockPathFor(databasePath);
    const QFileInfo fi(s.path);
    // exists() follows a link and is false for a dangling one, so isSymLink() is asked as well; a
    // link counts as present but not usable.
    s.exists = fi.exists() || fi.isSymLink();
    s.usable = s.exists ? fi.isFile() && !fi.isSymLink() : QFileInfo(fi.absolutePath()).isWritable();
    s.ownerName = fi.owner();
    return s;
}

#else

namespace {

// Tells whether the descriptor still is the file at the name. Inode and device are compared
// together, as an inode number is unique only within its device; lstat() makes a link count as
// itself. False when the name is gone.
bool sameFile(int fd, const QByteArray& native)
{
    struct stat a {}, b {};
    return ::fstat(fd, &a) == 0 && ::lstat(native.constData(), &b) == 0 && a.st_ino == b.st_ino
        && a.st_dev == b.st_dev;
}

bool hasSignature(int fd)
{
    char head[kSignatureLength];
    return ::pread(fd, head, kSignatureLength, 0) == kSignatureLength
        && std::memcmp(head, kSignature, kSignatureLength) == 0;
}

enum class Opened { Existing, Made, Vanished, Impossible };

// Opens the lock file at its name, never through a link and only when it is a
// plain file; makes it (with the signature) when there is none.
Opened openLockFile(const QByteArray& native, int& fd)
{
    // O_CLOEXEC matters for the lock: flock() belongs to the open file description, so a program
    // started from here would otherwise inherit it and keep the file locked.
    fd = ::open(native.constData(), O_RDWR | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY);
    // flock() needs no write access, so a lock file owned by another user can still be locked
    // through a read-only descriptor.
    if (fd < 0 && errno == EACCES)
        fd = ::open(native.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY);
    if (fd >= 0) {
        struct stat st {};
        if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
            ::close(fd);
            fd = -1;
            return Opened::Impossible;
        }
        return Opened::Existing;
    }
    if (errno != ENOENT)
        return Opened::Impossible;
    // O_EXCL lets one of several processes make the file. The others get EEXIST, reported as
    // Vanished, and acquire() starts over and finds the file existing.
    fd = ::open(native.constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0644);
    if (fd < 0)
        return errno == EEXIST ? Opened::Vanished : Opened::Impossible;
    if (::write(fd, kSignature, kSignatureLength) != kSignatureLength) {
        // A full disk: a lock file without its line would never be removed.
        ::unlink(native.constData());
        ::close(fd);
        fd = -1;
        return Opened::Impossible;
    }
    return Opened::Made;
}

bool heldExclusivelyBySomeone(const QByteArray& native)
{
    const int probe = ::open(native.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY);
    if (probe < 0)
        return false;
    // Through a descriptor of its own, a shared lock is refused while someone holds an exclusive
    // one; shared holders do not hinder it. If granted, it ends with the close.
    const bool held = ::flock(probe, LOCK_SH | LOCK_NB) != 0;
    ::close(probe);
    return held;
}

QString userName(uid_t uid)
{
    if (const passwd* pw = ::getpwuid(uid))
        return QString::fromLocal8Bit(pw->pw_name);
    return QString::number(uid);
}

} // namespace

int LockFile::acquire(const QString& databasePath, bool exclusive)
{
    release();
    const QString path = lockPathFor(databasePath);
    const QByteArray native = QFile::encodeName(path);
    // The last user may remove the file between our open and our lock; lock
    // again until the locked file is the one at the path. A lock that is
    // refused may be that last user's, held for the moment of its removal.
    int refusals = 0;
    for (int attempt = 0; attempt < 50; ++attempt) {
        int fd = -1;
        const Opened opened = openLockFile(native, fd);
        if (opened == Opened::Impossible)
            return 0;
        if (opened == Opened::Vanished)
            continue;
        if (::flock(fd, (exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB) != 0) {
            // Compared before the descriptor is closed. If the name now leads elsewhere, the
            // refusal concerned a removed file and does not count towards the refusals.
            const bool stillThere = sameFile(fd, native);
            ::close(fd);
            if (!stillThere)
                continue;
            // Three refusals are each followed by a 2 ms pause and the fourth is reported, so a
            // real holder is noticed after about 6 ms.
            if (++refusals < 4) {
                QThread::msleep(2);
                continue;
            }
            if (exclusive)
                return heldExclusivelyBySomeone(native) ? errOpenedExclusively : errFileInUse;
            return errOpenedExclusively;
        }
        // The members are set only once the locked file is known to be the one at the path.
        // Otherwise the lock is on a removed file that newcomers will not see, and it is dropped
        // for another attempt.
        if (sameFile(fd, native)) {
            m_fd = fd;
            m_path = path;
            m_exclusive = exclusive;
            m_ours = opened == Opened::Made || hasSignature(fd);
            return 0;
        }
        ::close(fd);
    }
    return errFileInUse;
}

void LockFile::release()
{
    if (m_fd < 0)
        return;
    if (ExclusiveHold* hold = adoptions().value(m_path); hold && m_exclusive && !hold->m_lock.held()) {
        adoptions().remove(m_path);
        hold->m_waitingFor.clear();
        hold->m_lock.m_fd = m_fd;
        hold->m_lock.m_path = m_path;
        hold->m_lock.m_exclusive = true;
        hold->m_lock.m_ours = m_ours;
        m_fd = -1;
        m_path.clear();
        return;
    }
    // Whoever can take the lock exclusively is the last user. Only a file of
    // this program is removed, and only the one this descriptor locks.
    const QByteArray native = QFile::encodeName(m_path);
    // flock() turns a shared lock into an exclusive one only when nobody else has one. The name is
    // removed before the close, while the lock is still held, so a process that opened the same
    // file finds in sameFile() that it must start over.
    if (m_ours && ::flock(m_fd, LOCK_EX | LOCK_NB) == 0 && sameFile(m_fd, native))
        ::unlink(native.constData());
    ::close(m_fd);
    m_fd = -1;
    m_path.clear();
    m_ours = false;
    m_exclusive = false;
}

LockFileState inspectLockFile(const QString& databasePath)
{
    LockFileState s;
    s.path = LockFile::lockPathFor(databasePath);
    const QByteArray native = QFile::encodeName(s.path);
    struct stat st {};
    if (::lstat(native.constData(), &st) != 0) {
        const QByteArray folder = QFile::encodeName(QFileInfo(s.path).absolutePath());
        // Making a file in a folder takes both write and search permission, asked here for the
        // effective user.
        s.usable = errno == ENOENT && ::faccessat(AT_FDCWD, folder.constData(), W_OK | X_OK, AT_EACCESS) == 0;
        return s;
    }
    s.exists = true;
    s.ownerId = qint64(st.st_uid);
    s.ownerName = userName(st.st_uid);
    if (!S_ISREG(st.st_mode))
        return s;
    const int fd = ::open(native.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return s;
    s.usable = true;
    s.ours = hasSignature(fd);
    // The trial lock lasts until the close; an exclusive acquire() meeting it in that moment gets
    // past it by its retries. A lock held by this very process is reported too, since this
    // descriptor is a separate open.
    s.heldExclusively = ::flock(fd, LOCK_SH | LOCK_NB) != 0;
    ::close(fd);
    return s;
}

#endif

ExclusiveHold::~ExclusiveHold() { release(); }

int ExclusiveHold::take(const QString& databasePath)
{
    release();
    const int rc = m_lock.acquire(databasePath, true);
    if (rc != 0)
        return rc;
    // acquire() also gives 0 where no lock could be made, so held() decides whether there is
    // something to rely on.
    return m_lock.held() ? 0 : kNoLockPossible;
}

void ExclusiveHold::adoptOnClose(const QString& databasePath)
{
    // A lock still held by this hold would make the coming exclusive open fail, so it goes first.
    release();
    m_waitingFor = LockFile::lockPathFor(databasePath);
    adoptions().insert(m_waitingFor, this);
}

void ExclusiveHold::cancelAdoption()
{
    if (m_waitingFor.isEmpty())
        return;
    // Another hold may have registered for the same path since and replaced this entry; that one
    // must stay.
    if (adoptions().value(m_waitingFor) == this)
        adoptions().remove(m_waitingFor);
    m_waitingFor.clear();
}

void ExclusiveHold::release()
{
    cancelAdoption();
    m_lock.release();
}

} // namespace dao::detail
