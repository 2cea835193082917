#pragma once
// Start-up and shut-down of orvdesk: the process-wide state they set up and
// the one orderly way out.

#include <QString>
#include <QStringList>

#include "ui/OpenWindows.h"

#include <functional>

namespace ov {

class QtPrompter;

class frmMain;

inline constexpr char ProductName[] = "Orvane";
inline constexpr char ApplicationTitle[] = "The Orvane";
inline constexpr char MakeEmptySwitch[] = "/MakeEmpty";
inline constexpr char EmptyDatabaseName[] = "empty.ovd";

// [StartUp] FirstTime as read at the start of this run (empty on a first run).
QString& FirstRunMarker();
// The item name shown for an empty container.
const QString& OpenContainerText();
// Set while the first-run tutorial plays from the start sequence.
bool& TutorialAutoplay();

// The command line taken whole as one text: the arguments after the program
// name joined by single blanks, nothing removed.
QString CommandLineText(const QStringList& arguments);

// The settings file beside the program, named after it; when the program
// folder cannot be written, the same name under the user's config folder.
QString DefaultIniFilePath(const QString& programDirectory, const QString& programBaseName);

// Builds "empty.ovd" in the given folder (replacing an older one). 0 on
// success, non-zero when the file could not be made.
int MakeEmptyDatabase(const QString& folder);

struct StartupOptions {
    // Tests run several start-ups side by side and turn the guard off.
    bool singleInstance = true;
};

// The start sequence, up to the main window's event loop. False when the
// program must end now; exitCode then holds the process exit code. Needs a
// QApplication and an installed Prompter.
bool StartUp(const QString& commandLine, const StartupOptions& options, int& exitCode);

// The entry of orvdesk: returns the process exit code.
int Main(int argc, char** argv);

// Ends the program in order: remembers and unloads the child windows, closes
// the database and quits the event loop. Safe to call more than once.
void ShutDown();
bool isShuttingDown();
// Windows is going away: restart at the next log-on when AutoReStart is on,
// never hold the shut-down up with the backup question, and end.
void SessionEnding();
// SIGTERM, SIGINT or SIGHUP: the program ends as File > Exit ends it, with
// nobody there to answer. Every box is answered at once without being shown
// (No, Cancel); the modal windows go as their Cancel makes them go, a
// wizard's entries given up without its question; no backup question is
// asked. The start sequence and a command at work are let finish; then the
// main window closes, which saves its place and the settings and closes the
// database cleanly. Windows that will not go are shut down over after a few
// seconds. Runs from the event loop; a second signal changes nothing.
void EndOnSignal(int signalNumber);
// Forgets the state of a finished run (tests start several in one process).
void ResetStartupState();

// The file a later instance hands over to the running one: the command line
// as an absolute path when it names an existing regular file, else empty.
QString HandOverPath(const QString& commandLine);
// A file handed over by a later instance: the main window comes forward; a
// file that is not the open one is opened, after the user agreed to close
// the open database. Kept until the start sequence has finished.
void OpenHandedOverFile(const QString& path);

// What the program's entry installs before its start sequence: the Qt
// prompter with its date and folder pickers, the widget services, the
// window services and the splash's. Tests of the whole program install the
// same, so they cannot drift from the program.
void InstallProgramServices(QtPrompter& qtPrompter);
// The window services alone: the help viewer, the Find dialog's place above
// message boxes, the event loop during long filing rules (for tests that
// answer boxes themselves).
void InstallWindowServices();

// Every child window the start reopens, by caption.
RestorableWindows programRestorableWindows();

// The application's name and quit rule, set once its object exists. No
// display name is set, so window titles are shown as the windows give them.
void ConfigureApplication();

} // namespace ov
