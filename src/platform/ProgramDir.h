#pragma once
// The program directory: the folder of the running executable. Tests (and
// the OV_PROGRAM_DIR environment variable) may point it elsewhere.

#include <QString>

namespace ov {

QString programDir();
void setProgramDir(const QString& dir); // empty restores the default

// The two layouts a program may run from. The portable tree: programs in a
// folder named Program (any case) whose parent holds Reports/, Help/,
// Database/ and the rest. A system install: programs in <prefix>/bin and the
// support files in <prefix>/share/orvane/.
bool isSystemInstall(const QString& programDirectory);
// Where the shipped support folders (Reports/, Help/, Sounds/, Bitmaps/)
// are: <prefix>/share/orvane for a system install, else the parent of a
// Program folder, else the program folder itself. No trailing "/".
QString supportRoot(const QString& programDirectory);
// Where the user's own files (Database/, Audit/) go by default: the XDG data
// folder ($XDG_DATA_HOME/orvane) for a system install, else supportRoot().
QString userDataRoot(const QString& programDirectory);
// Where the libraries the programs load at run time (ovres, orvane-sqlite)
// are: <prefix>/lib/orvane for a system install, else the program folder.
QString privateLibraryDir(const QString& programDirectory);
// Where the files that ship beside the programs live (the tips file): the
// program folder, or the support root of a system install.
QString besideProgramsDir(const QString& programDirectory);

} // namespace ov
