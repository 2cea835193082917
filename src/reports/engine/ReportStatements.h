#pragma once
// The statement of each fixed report, assembled in a query object. The
// browser report prints the browser's own query instead.

#include "data/query/clsQuery.h"

#include <QString>

namespace ov {

// Location or category number meaning "all".
inline constexpr int kAllRecords = -1;

clsQuery CategoryReportQuery();
clsQuery LocationReportQuery();
clsQuery TransferReportQuery();

// The file index and the item list share their statement. after and before
// are date texts, taken only when they are dates; first and last are
// container numbers, taken only when they are whole numbers (empty: no
// bound).
clsQuery ItemReportQuery(int locID, int catID, const QString& after, const QString& before, const QString& first,
                         const QString& last, bool sortByName, bool showEmpty);
clsQuery RetentionReportQuery(int locID, const QString& after, const QString& before, const QString& first,
                              const QString& last, bool sortByName, bool showEmpty);

// "bigindex.rpt" for every location, else "index.rpt".
QString FileIndexTemplateName(int locID);

} // namespace ov
