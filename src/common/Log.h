#pragma once
// The audit log: one line per entry, "date time,text" with CRLF. The file is
// opened and closed for every entry and only grows.

#include <QString>

namespace ov {

// Appends one entry to directories().LogFile. An empty path shows message
// 10032, a file that cannot be opened message 10033; the caller goes on.
// The text is written through LogLineText, so an entry is always one line.
void WriteLog(const QString& text);

// The text as it goes into the log: line breaks, tabs and other control
// characters (and the Unicode line and paragraph separators) written as
// escapes ("\r", "\n", "\t", "\x1b", "\u2028"), so that an item or location
// name cannot start a line of its own and pass for another entry.
QString LogLineText(const QString& text);

} // namespace ov
