/*
 * Turns a choice of label fields and options into a report run. A label query fills the report
 * database, the shared report control gets the template, title and formulas, and PrintAReport
 * opens the preview. Start position, offsets and outlines travel as formulas, because the table
 * rows hold nothing but container data. The alignment page takes the same path with a query that
 * finds no rows.
 */
#include "reports/PrintLabels.h"

#include "common/Hourglass.h"
#include "common/Messages.h"
#include "reports/PrintReports.h"
#include "reports/ReportControl.h"
#include "reports/engine/CreateReportTable.h"
#include "reports/engine/ReportFiles.h"

namespace ov {
namespace {

constexpr int kNoLabelFieldsText = 10026;
const QString kLabelsTitle = QStringLiteral("Orvane Report - Labels");

} // namespace

void PrintLabels(int locID, const QString& templateName, bool withLocation, bool withNumber, bool withName,
                 bool allContainers, int first, int last, int nameLength, const LabelOptions& options)
{
    if (!withLocation && !withNumber && !withName) {
        ShowMessage(kNoLabelFieldsText);
        return;
    }
    clsQuery query = LabelQuery(locID, withLocation, withNumber, withName, allContainers, first, last, nameLength);
    // Without a fresh report database the sheet would print an earlier
    // report's rows.
    if (!CreateReportTable(query))
        return;
    // Pushed only after the last early return, so that the Pop at the end matches it.
    HourglassStack().Push(kHourglassPointer, QStringLiteral("Building report..."));
    ReportControl& control = reportControl();
    control.ReportFileName = ReportTemplatePath(templateName);
    control.WindowTitle = kLabelsTitle;
    control.Formulas = QStringList{QString(), QString()} + LabelFormulas(options);
    PrintAReport(control, true);
    // The control is shared, so the label values are taken out again before another report runs
    // with it.
    control.Formulas = QStringList{QString(), QString()};
    HourglassStack().Pop();
}

void PrintLabelAlignmentPage(const QString& templateName, const LabelOptions& options)
{
    // The sheet of a location without containers, every outline drawn.
    LabelOptions o = options;
    o.outlines = true;
    // The range 1 to 0 matches no container number, so the table comes out empty.
    clsQuery query = LabelQuery(0, true, true, true, false, 1, 0, kWholeItemName);
    if (!CreateReportTable(query))
        return;
    ReportControl& control = reportControl();
    control.ReportFileName = ReportTemplatePath(templateName);
    control.WindowTitle = kLabelsTitle;
    control.Formulas = QStringList{QString(), QString()} + LabelFormulas(o);
    PrintAReport(control, true);
    control.Formulas = QStringList{QString(), QString()};
}

} // namespace ov
