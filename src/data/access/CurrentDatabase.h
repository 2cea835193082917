#pragma once
// The one open filing database of the program and its full path. Both are
// program-wide: set by the open and emptied by the close, read by every
// window and rule. The path is empty and the handle null while none is open.

#include <QString>
#include <memory>

namespace dao {
class Database;
}

namespace ov {

std::shared_ptr<dao::Database>& currentDatabase();
QString& CurrentDatabasePath();

// A handle is set and the engine still has it open.
bool isDatabaseOpen();

// The open database can only be read (a read-only file, a folder that cannot
// be written, no lock file to be had): commands that write stay disabled.
// False while none is open.
bool CurrentDatabaseIsReadOnly();
void setCurrentDatabaseReadOnly(bool readOnly);

} // namespace ov
