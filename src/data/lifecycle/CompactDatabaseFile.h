#pragma once
// Checking and compacting a closed database file.
//
// One run holds the file exclusively from its first look to its last rename,
// so that no other user opens it in between. Its work files live in a private
// folder made beside the file (mode 0700; removed at the end, and by the next
// run when a run was killed). The file is replaced only by a whole, synced
// copy that has the original's permissions, group and access list, in one
// rename, and its folder is synced after it. A file that another process
// still has open is left exactly as it is, and so are the journal files
// beside it.

#include <QDateTime>
#include <QString>

namespace ov {

enum class CompactOutcome {
    Compacted, // the file was replaced by its compacted copy
    SkippedInUse, // another user holds the file: nothing done, no message
    NotCompacted, // the password did not fit: the file stays as it was
    Failed, // a message was shown; the file stays as it was
};

struct FileRunResult {
    bool uncleanEnd = false; // a log or lock file showed that the file was not closed
    bool checked = false; // the check ran
    bool fullCheck = false; // ... as the full integrity check
    bool damaged = false; // it found damage, and the file now holds what could be saved
    QString keptOriginal; // where the damaged original is kept (mode 0600)
    bool repairNotApplied = false; // damage was found and rebuilt, but the file was left as it was
    int checkError = 0; // engine error of a check that could not run
    qint64 pages = 0; // the file's pages when it was checked
    qint64 freePages = 0; // ... and those of them that were free
    CompactOutcome compaction = CompactOutcome::NotCompacted;
};

enum class CheckDepth {
    None,
    ByLastClose, // the quick check after a clean close, the full one after an unclean end
    Full,
};
enum class Compaction {
    Never,
    WhenWorthIt, // only when the free pages are a real share of the file
    Always,
};

// Checks and compacts a closed filing database. The check reads the file
// where it lies; only a damaged file or one to be compacted is copied. A
// damaged file is rebuilt from what can be read, and the damaged original is
// kept beside it under a dated name. A file in use is skipped silently.
FileRunResult CheckAndCompactDatabaseFile(const QString& path, CheckDepth depth, Compaction compaction);

// The compaction alone.
CompactOutcome CompactDatabaseFile(const QString& path);

// The engine's lock file of a database or temporary file: the name with its
// extension replaced by ".ldb".
QString LockFileName(const QString& path);

// The first of the names beside a database where the engine keeps its logs
// (NAME-wal, NAME-shm, NAME-journal) at which something other than a plain
// file lies (a FIFO, a device, a folder, a link): opening the database
// would wait on it or follow it. Empty when there is none.
QString NameInTheWayOfTheLog(const QString& path);
// The message for that name: what is in the way, whose it is, the way out.
void ShowNameInTheWayOfTheLog(const QString& path, const QString& inTheWay);

// The name the damaged original of path is kept under, beside it:
// "filing damaged 2026-12-21 09-30-15.ovd"; from the second on, with " (n)"
// before the extension.
QString DamagedOriginalName(const QString& path, const QDateTime& when, int n = 1);

} // namespace ov
