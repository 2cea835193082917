#pragma once
// The report database: RTable.mdb in the report directory, a plain engine
// file made anew for every report, holding one table, ReportTable, filled by
// one SELECT ... INTO over the open filing database. Templates read this
// file and never the filing file.

#include "data/query/clsQuery.h"

namespace ov {

// Makes the report database and fills ReportTable from the query; the query
// is left describing its own statement again. False when no fresh report
// database could be made (the message has been shown): the report must not
// run, or it would print an earlier report's rows. A statement the engine
// refuses is shown, and gives true: the report runs and reports the missing
// table itself.
bool CreateReportTable(clsQuery& query);

// The statement CreateReportTable runs for the query and the report
// database path (the path in double quotes, any quote in it doubled).
QString ReportTableStatement(clsQuery query, const QString& reportDatabasePath);

} // namespace ov
