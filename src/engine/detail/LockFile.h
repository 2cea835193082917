#pragma once
// The advisory lock that makes an exclusive open exclusive between processes.
// A lock file beside the database (its name with ".ldb") is locked shared by
// each shared open and exclusively by an exclusive one (flock on POSIX,
// LockFileEx on Windows). A separate file, so that closing it never touches
// the locks SQLite holds on the database file.

#include <QString>

namespace dao::detail {

class LockFile {
public:
    LockFile() = default;
    ~LockFile() { release(); }
    LockFile(const LockFile&) = delete;
    LockFile& operator=(const LockFile&) = delete;

    static QString lockPathFor(const QString& databasePath);

    // 0 when locked; 3356 when another holds it exclusively; 3045 when an
    // exclusive lock is asked for and others hold it. A folder where no lock
    // file can be made gives 0 without a lock (read-only media).
    int acquire(const QString& databasePath, bool exclusive);
    // Unlocks; the last user removes the file.
    void release();

private:
    int m_fd = -1;              // POSIX descriptor; on Windows 1 while m_handle is held
    void* m_handle = nullptr;   // Windows file handle
    QString m_path;
};

} // namespace dao::detail
