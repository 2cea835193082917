#pragma once
// What the engine offers about database files as files, for those who open,
// check, repair and replace them: the lock file beside a database and a hold
// that keeps it locked across steps, a first look at a file, and a check of
// a closed file.

#include <QString>

#include <memory>

namespace dao {

namespace detail {
class ExclusiveHold;
}

// The lock file of a database: its name with ".ldb" beside it.
QString LockFilePathFor(const QString& databasePath);

// The lock file of a database as someone about to open it finds it.
struct LockFileState {
    QString path;
    bool exists = false;
    bool usable = false; // can be locked: an openable file, or none yet and a folder to make it in
    bool ours = false; // made by this program
    bool heldExclusively = false;
    qint64 ownerId = -1; // user id of its owner, -1 when there is none
    QString ownerName; // the owner's login name, else the number
};
LockFileState InspectLockFile(const QString& databasePath);

// Keeps a database locked exclusively by this process across steps that
// open, close and replace the file, so that no other user can open it between
// a check and the last rename.
class FileHold {
public:
    FileHold();
    ~FileHold();
    FileHold(const FileHold&) = delete;
    FileHold& operator=(const FileHold&) = delete;

    // Locks now: 0; 3356 when another holds it exclusively; 3045 when others
    // have it open; 3051 for a folder without a usable lock file (nothing can
    // be held there).
    int take(const QString& databasePath);
    // The next exclusive open of the database in this process hands its lock
    // over to this hold when it closes, instead of unlocking: the file is not
    // free for a moment in between. Call before that open.
    void adoptOnClose(const QString& databasePath);
    void cancelAdoption();
    bool held() const;
    void release();

private:
    std::unique_ptr<detail::ExclusiveHold> m_hold;
};

// A first look at a file before it is opened: plain SQLite, something that
// may be an encrypted file, or nothing a database can be.
enum class FileKind { Missing, Plain, MaybeEncrypted, NotADatabase };
FileKind ProbeFile(const QString& path);

// For a plain SQLite file: whether it holds a table of exactly that name. The
// file is read as it lies, without its write-ahead log and without any lock:
// nothing beside it is made, nothing in it is changed. False when it cannot
// be read.
bool PlainFileHasTable(const QString& path, const QString& table);

struct FileHealth {
    int error = 0; // engine error when the file could not be opened (3031, 3343, ...)
    bool healthy = false; // the check found nothing wrong
    qint64 pages = 0;
    qint64 freePages = 0; // pages on the free list: what a compaction gives back
};

// Checks a database file that the caller holds exclusively: SQLite's quick
// check (every page of every table and index read once) or, with full, its
// integrity check (index entries compared with their rows as well). Nothing is
// written.
FileHealth CheckDatabaseFile(const QString& path, const QString& password, bool full);

} // namespace dao
