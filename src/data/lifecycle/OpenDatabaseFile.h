#pragma once
// Opening a filing database: validation of the closed file (repair and
// compaction, unless [AppOptions] SkipOpenRepair is -1), the shared open with
// the database password, the check that it is a filing database, the upgrade
// of older files and the upkeep of every open.

#include "data/lifecycle/CompactDatabaseFile.h"

#include <QString>

#include <memory>

namespace dao {
class Database;
}

namespace ov {

// True when the file is open and valid: currentDatabase() and
// CurrentDatabasePath() (the absolute path) are set, and unless an engine
// error was left by the upkeep, the caption is set and [Files] LastDB
// written (the absolute path). False leaves no database open and
// CurrentDatabasePath() empty. administration changes nothing.
//
// A plain SQLite file is only read until it is known to be a filing
// database. A file that cannot be written (a read-only file, a folder that
// cannot be written, no lock file to be had) is opened read-only without
// validation or upgrade, and a message says so; one that would need the
// upgrade is refused.
bool OpenDatabaseFile(const QString& path, bool administration = false);

// The check and compaction before the open (busy text "Validating
// database..."): SQLite's quick check after a clean close, its full integrity
// check after an unclean end (a log or a lock file of this program left
// beside the file); a compaction only when the free pages are a real share of
// the file. A damaged file is rebuilt from what can be read; the damaged
// original is kept beside it, and a message says where.
FileRunResult ValidateDatabaseFile(const QString& path);

// A plain SQLite file without a DBInfo table: a database of another program,
// found out by reading it only.
bool IsForeignDatabaseFile(const QString& path);

// Opens a filing database for a program beside the main window (the find
// utility, the command line): by the password rule, only read when the user
// may not change it, its stored queries kept when it may. Null with the
// reason in whyNot when the file is missing, not a filing database or has
// another password.
std::shared_ptr<dao::Database> OpenFilingDatabaseFile(const QString& file, QString& whyNot);

// The password that opened the current database (a copy made from it, such
// as a backup, takes the same one).
QString CurrentDatabasePassword();

} // namespace ov
