#pragma once
// The database commands of the File menu, below their windows.

#include <QString>

namespace ov {

// Create New Database: asks for a name (proposed: the data folder + "db" + n
// + ".ovd"), makes and initialises the file, closes the current database and
// opens the new one; then the database-open menus and the location list.
void CreateNewDatabase();
// The same from the name on (no dialog); true when the new file is open.
bool CreateNewDatabaseAt(const QString& path);

// The database part of Open Existing Database: a missing file is reported;
// otherwise the current database is closed (with its backup question), the
// browser's remembered views are cleared and the file opened. True when it
// is open; on failure CurrentDatabasePath is empty.
bool OpenExistingDatabaseFile(const QString& path, bool administration = false);

// Check and Repair Database: asks for a file, repairs and compacts it.
void CheckAndRepairDatabase();
// The same for a chosen file; true when the repair succeeded.
bool RepairDatabaseFile(const QString& path);

} // namespace ov
