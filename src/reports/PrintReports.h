#pragma once
// The report routines: each builds its statement into the report database,
// sets the template, the window title and the named values on the report
// control, and opens the preview through PrintAReport.

#include "data/query/clsQuery.h"

#include <QString>

namespace ov {

struct ReportControl;

// Runs the template set on the control in a preview window: owned by the main
// window, or a top-level window when freeStanding. Shows every failure.
void PrintAReport(ReportControl& control, bool freeStanding);

// The browser's rows: its caption and its query (left as it is).
void PrintBrowserReport(const QString& subtitle, const clsQuery& query);
void PrintCategoryReport();
void PrintLocationReport();
void PrintTransferReport();
// locID and catID: -1 for all; after and before: date texts; first and
// last: container numbers, empty for no bound.
void PrintFileIndexReport(int locID, int catID, const QString& after, const QString& before, const QString& first,
                          const QString& last, bool sortByName, bool showEmpty);
void PrintItemListReport(int locID, int catID, const QString& after, const QString& before, const QString& first,
                         const QString& last, bool sortByName, bool showEmpty);
void PrintRetentionReport(int locID, const QString& after, const QString& before, const QString& first,
                          const QString& last, bool sortByName, bool showEmpty);

} // namespace ov
