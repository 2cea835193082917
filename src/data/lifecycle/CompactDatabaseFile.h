#pragma once
// Compaction of a closed database file through a safety copy: the file is
// copied aside, the copy compacted into a second temporary file, and that
// put in place of the file. The file is never touched until a compacted copy
// exists, and it is replaced in one rename.

#include <QString>

namespace ov {

enum class CompactOutcome {
    Compacted,      // the file was replaced by its compacted copy
    SkippedInUse,   // another user holds the file: nothing done, no message
    NotCompacted,   // the password did not fit: the file stays as it was
    Failed,         // a message was shown; the file stays as it was
};

CompactOutcome CompactDatabaseFile(const QString& path);

// The engine's lock file of a database or temporary file: the name with its
// extension replaced by ".ldb".
QString LockFileName(const QString& path);

} // namespace ov
