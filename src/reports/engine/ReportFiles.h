#pragma once
// Where the report templates and the report database live.

#include <QString>

namespace ov {

inline constexpr const char* kReportDatabaseName = "RTable.mdb";

// The report directory ([Files] ReportDir, else the program directory),
// always ending with a slash.
QString ReportDirectory();
// The full path of a template in the report directory.
QString ReportTemplatePath(const QString& templateName);
// The full path of the report database: in the report directory, or, when
// that cannot be written, in this user's cache folder (orvane/ in it).
QString ReportDatabasePath();

// Restricts a new report database to this user (0600) before any row is
// written into it: its rows are copied out of a protected filing file.
bool MakeReportFilePrivate(const QString& path);

} // namespace ov
