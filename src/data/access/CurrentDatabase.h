#pragma once
// The one open filing database of the program and its full path. Both are
// program-wide: set by the open and emptied by the close, read by every
// window and rule. The path is empty and the handle null while none is open.

#include <QString>
#include <memory>

namespace dao { class Database; }

namespace ov {

std::shared_ptr<dao::Database>& currentDatabase();
QString& CurrentDatabasePath();

// A handle is set and the engine still has it open.
bool isDatabaseOpen();

} // namespace ov
