#pragma once
// Opening a filing database: validation of the closed file (repair and
// compaction, unless [AppOptions] SkipOpenRepair is -1), the shared open with
// the database password, the check that it is a filing database, the upgrade
// of older files and the upkeep of every open.

#include <QString>

namespace ov {

// True when the file is open and valid: currentDatabase() and
// CurrentDatabasePath() are set, and unless an engine error was left by the
// upkeep, the caption is set and [Files] LastDB written. False leaves no
// database open and CurrentDatabasePath() empty. administration changes
// nothing.
bool OpenDatabaseFile(const QString& path, bool administration = false);

// The repair and compaction run before the open (busy text "Validating
// database...").
void ValidateDatabaseFile(const QString& path);

} // namespace ov
