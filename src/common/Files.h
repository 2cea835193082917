#pragma once
// Small file routines shared by the whole program, and the safe handling of
// work files: a private folder per run, new files that are never an existing
// file or a link, syncing, and the one rename that puts a finished file in
// place.

#include "platform/DurableFiles.h"

#include <QString>

namespace ov {

// The full path of a new, empty file in the temporary folder whose name
// begins with "~ov"; never the same twice. Empty when none could be made.
QString TempFileName();
// The path is not empty and the file can be opened for reading.
bool FileExists(const QString& path);
// The part behind the last "/" or "\" (the whole text when there is none).
QString FileNamePart(const QString& path);
// directory + base + n + extension for the smallest n from 1 on that names
// no existing file (nor a link, dangling or not). A "/" is put between when
// the directory lacks one.
QString NextFreeFileName(const QString& directory, const QString& base, const QString& extension);
// Deletes the file when FileExists.
void DeleteFileIfExists(const QString& path);

// The size in bytes of a database file with what its write-ahead log still
// holds: the size it has once the log is written back (the page count of the
// log's last valid commit), else the file's own size.
qint64 DatabaseFileSize(const QString& path);

// The report database (RTable.mdb in the report folder) holds rows of the
// database while a report is made, so it is the user's alone: its path, with
// a file that an earlier release left readable by others narrowed to 0600.
// Make a missing one with CreateNewPrivateFile.
QString PrivateReportDatabasePath();

// The work files (private work folders, new files that are never a link,
// syncing, the one rename that puts a finished file in place) are the
// platform's durable-file routines, declared there.

} // namespace ov
