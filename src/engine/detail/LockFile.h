#pragma once
// The advisory lock that makes an exclusive open exclusive between processes.
// A lock file beside the database (its name with ".ldb") is locked shared by
// each shared open and exclusively by an exclusive one (flock on POSIX,
// LockFileEx on Windows). A separate file, so that closing it never touches
// the locks SQLite holds on the database file.
//
// A lock file this program makes starts with a line of its own, so that only
// such a file is ever removed: a file of that name made by another program (or
// planted by another user) is used for locking but left where it is. The lock
// file is never opened through a symbolic link.

#include "engine/EngineFiles.h"
#include "platform/LockFiles.h"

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
    // exclusive lock is asked for and others hold it. Where no lock file can
    // be made or used (a folder that cannot be written, a link or a file that
    // cannot be opened at the lock file's name) it gives 0 without a lock:
    // held() tells.
    int acquire(const QString& databasePath, bool exclusive);
    // Unlocks; the last user removes a lock file this program made.
    void release();
    bool held() const { return m_file.isOpen(); }

private:
    friend class ExclusiveHold;
    ov::HostLockFile m_file;
    bool m_exclusive = false;
    bool m_ours = false; // made by this program: removed by its last user
};

using dao::LockFileState;
LockFileState inspectLockFile(const QString& databasePath);

// Keeps a database locked exclusively by this process across steps that
// open, close and replace the file, so that no other user can open it between
// a check and the last rename.
class ExclusiveHold {
public:
    ExclusiveHold() = default;
    ~ExclusiveHold();
    ExclusiveHold(const ExclusiveHold&) = delete;
    ExclusiveHold& operator=(const ExclusiveHold&) = delete;

    // Locks now: 0, or 3356 / 3045 as LockFile::acquire. A folder without a
    // usable lock file gives 3051 (nothing can be held there).
    int take(const QString& databasePath);
    // The next exclusive open of the database in this process hands its lock
    // over to this hold when it closes, instead of unlocking: the file is not
    // free for a moment in between. Call before that open.
    void adoptOnClose(const QString& databasePath);
    void cancelAdoption();
    bool held() const { return m_lock.held(); }
    void release();

private:
    friend class LockFile;
    LockFile m_lock;
    QString m_waitingFor; // lock file path while an adoption is pending
};

} // namespace dao::detail
