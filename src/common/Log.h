#pragma once
// The audit log: one line per entry, "date time,text" with CRLF. The file is
// opened and closed for every entry and only grows.

#include <QString>

namespace ov {

// Appends one entry to directories().LogFile. An empty path shows message
// 10032, a file that cannot be opened message 10033; the caller goes on.
void WriteLog(const QString& text);

} // namespace ov
