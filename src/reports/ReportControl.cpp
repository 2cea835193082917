/*
 * Carries out one report run: load the template and rows, lay out the pages for the current page
 * layout, and hand both to a new preview window. Each stage needs the result of the one before,
 * and a failure ends the run with a number and text on the control.
 */
#include "reports/ReportControl.h"

#include "base/DateText.h"
#include "reports/ReportPrinter.h"
#include "reports/frmReportPreview.h"

namespace ov {

bool ReportControl::Run()
{
    // Results of the previous run are cleared first, since the control is reused.
    LastErrorNumber = 0;
    LastErrorText.clear();
    LastPreview = nullptr;
    if (Destination != 0) {
        LastErrorNumber = kReportBadTemplate;
        LastErrorText = QStringLiteral("Only the preview window is available as destination");
        return true;
    }
    LoadedReport report;
    LastErrorNumber = LoadReport(*this, report, LastErrorText);
    if (LastErrorNumber != 0)
        return true;
    ReportPages pages;
    const QPageLayout layout = ReportPageLayout();
    if (!LayoutReport(report.tpl, report.data, report.values, layout, today(), pages, LastErrorText)) {
        LastErrorNumber = kReportBadTemplate;
        return true;
    }
    // The report is moved only now, because the layout above still reads it.
    auto* preview = new frmReportPreview(std::move(report), std::move(pages), layout, WindowTitle, WindowParent);
    if (Window.isValid())
        preview->setGeometry(Window);
    preview->show();
    preview->raise();
    preview->activateWindow();
    LastPreview = preview;
    return true;
}

ReportControl& reportControl()
{
    static ReportControl control;
    return control;
}

} // namespace ov
