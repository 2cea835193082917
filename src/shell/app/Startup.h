#pragma once
// Start-up and shut-down of orvdesk: the process-wide state they set up and
// the one orderly way out.

#include <QString>
#include <QStringList>

namespace ov {

inline constexpr char ProductName[] = "Orvane";
inline constexpr char ApplicationTitle[] = "The Orvane";
inline constexpr char MakeEmptySwitch[] = "/MakeEmpty";
inline constexpr char EmptyDatabaseName[] = "empty.ovd";

// Full path of the open filing database; empty while none is open.
QString& CurrentDatabasePath();
// [StartUp] FirstTime as read at the start of this run (empty on a first run).
QString& FirstRunMarker();
// The item name shown for an empty container.
const QString& OpenContainerText();

// The command line taken whole as one text: the arguments after the program
// name joined by single blanks, nothing removed.
QString CommandLineText(const QStringList& arguments);

// The settings file beside the program, named after it; when the program
// folder cannot be written, the same name under the user's config folder.
QString DefaultIniFilePath(const QString& programDirectory, const QString& programBaseName);

// Builds "empty.ovd" in the given folder (replacing an older one). 0 on
// success, non-zero when the file could not be made.
int MakeEmptyDatabase(const QString& folder);

// The entry of orvdesk: returns the process exit code.
int Main(int argc, char** argv);

// Ends the program in order: remembers and unloads the child windows, closes
// the database and quits the event loop. Safe to call more than once.
void ShutDown();
bool isShuttingDown();

} // namespace ov
