#pragma once
// ovtool's commands: the routines of the windows, run from a script. Every
// message goes to standard error through the installed prompter; tables go
// to standard output.

#include <QStringList>

namespace ov::tool {

inline constexpr int kExitOk = 0;
inline constexpr int kExitFailure = 1;
inline constexpr int kExitUsage = 2;

// The arguments after the program name; the exit status.
int RunTool(const QStringList& arguments);

// Reads a table cell as written: a date as yyyy-MM-dd (with the time when it
// has one), everything else as its text.
QString CellText(const QVariant& value);

// One CSV field: quoted when it holds a comma, a quote or a line break,
// quotes doubled.
QString CsvField(const QString& text);

} // namespace ov::tool
