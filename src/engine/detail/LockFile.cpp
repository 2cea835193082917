#include "engine/detail/LockFile.h"

#include "engine/Constants.h"

#include <QDir>
#include <QFileInfo>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace dao::detail {

QString LockFile::lockPathFor(const QString& databasePath)
{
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
    HANDLE h = CreateFileW(reinterpret_cast<LPCWSTR>(QDir::toNativeSeparators(path).utf16()), GENERIC_READ | GENERIC_WRITE,
                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return 0;
    OVERLAPPED ov {};
    const DWORD flags = LOCKFILE_FAIL_IMMEDIATELY | (exclusive ? LOCKFILE_EXCLUSIVE_LOCK : 0);
    if (!LockFileEx(h, flags, 0, 1, 0, &ov)) {
        int result = errOpenedExclusively;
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
    m_fd = 1;
    m_handle = h;
    m_path = path;
    return 0;
}

void LockFile::release()
{
    if (m_fd < 0)
        return;
    HANDLE h = static_cast<HANDLE>(m_handle);
    OVERLAPPED ov {};
    UnlockFileEx(h, 0, 1, 0, &ov);
    OVERLAPPED ex {};
    if (LockFileEx(h, LOCKFILE_FAIL_IMMEDIATELY | LOCKFILE_EXCLUSIVE_LOCK, 0, 1, 0, &ex)) {
        UnlockFileEx(h, 0, 1, 0, &ex);
        CloseHandle(h);
        DeleteFileW(reinterpret_cast<LPCWSTR>(QDir::toNativeSeparators(m_path).utf16()));
    } else {
        CloseHandle(h);
    }
    m_fd = -1;
    m_handle = nullptr;
    m_path.clear();
}

#else

int LockFile::acquire(const QString& databasePath, bool exclusive)
{
    release();
    const QString path = lockPathFor(databasePath);
    const QByteArray native = QFile::encodeName(path);
    // The last user may remove the file between our open and our lock; lock
    // again until the locked file is the one at the path.
    for (int attempt = 0; attempt < 50; ++attempt) {
        int fd = ::open(native.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        if (fd < 0)
            fd = ::open(native.constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            return 0;
        if (::flock(fd, (exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB) != 0) {
            ::close(fd);
            if (exclusive) {
                // Tell "held exclusively" from "in use by others".
                int probe = ::open(native.constData(), O_RDONLY | O_CLOEXEC);
                bool heldExclusively = false;
                if (probe >= 0) {
                    heldExclusively = ::flock(probe, LOCK_SH | LOCK_NB) != 0;
                    ::close(probe);
                }
                return heldExclusively ? errOpenedExclusively : errFileInUse;
            }
            return errOpenedExclusively;
        }
        struct stat a {}, b {};
        if (::fstat(fd, &a) == 0 && ::stat(native.constData(), &b) == 0 && a.st_ino == b.st_ino
            && a.st_dev == b.st_dev) {
            m_fd = fd;
            m_path = path;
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
    // Whoever can take the lock exclusively is the last user.
    if (::flock(m_fd, LOCK_EX | LOCK_NB) == 0)
        ::unlink(QFile::encodeName(m_path).constData());
    ::close(m_fd);
    m_fd = -1;
    m_path.clear();
}

#endif

} // namespace dao::detail
