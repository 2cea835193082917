#pragma once
// The two ways the data layer ends the program when the user gives up on a
// database that cannot be read. The application installs the real handlers;
// tests install recording ones, and the routines return normally after the
// call so that a test can look at what happened.

#include <functional>

namespace ov {

// Exit code when the user chose to end the program after a failed read.
inline constexpr int kExitDatabaseUnreadable = 3;

// Ends the program at once: no window is closed and the database is left as
// it is. Without a handler the process exits with the code.
void requestProgramExit(int code);
void setProgramExitHandler(std::function<void(int code)> handler);

// The orderly way out (windows closed, the database closed with its backup
// question). Without a handler: requestProgramExit(0).
void requestShutDown();
void setShutDownHandler(std::function<void()> handler);

} // namespace ov
