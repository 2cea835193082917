#pragma once
// The one report control of the program, shared by every report: the report
// routines set its template, title and formulas, PrintAReport its parent,
// data file and placement, and a run opens the preview window and returns.

#include "reports/engine/ReportJob.h"

#include <QPointer>
#include <QRect>
#include <QString>

class QWidget;

namespace ov {

class frmReportPreview;

struct ReportControl : ReportJob {
    int Destination = 0; // 0: a preview window
    QPointer<QWidget> WindowParent; // null: free-standing
    QRect Window; // left, top, width, height in pixels
    int LastErrorNumber = 0;
    QString LastErrorText;
    QPointer<frmReportPreview> LastPreview; // the window of the last run

    // Runs the report: reads the template and the rows, lays out the pages
    // and opens the preview; the outcome is in LastErrorNumber and
    // LastErrorText. False only when the run itself broke down.
    bool Run();
};

ReportControl& reportControl();

} // namespace ov
