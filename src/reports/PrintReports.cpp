/*
 * Runs the program's reports through one sequence: fill the report database from a query, set up
 * the shared report control, open the preview, then blank the formulas. The public report routines
 * differ in query, template, title and window ownership, and hand these to runReport, mostly by
 * way of runFixedReport. PrintAReport is the last step and is also open to callers that prepare
 * the control themselves. It expects the report database to be filled already and turns the error
 * number left by the run into a message.
 */
#include "reports/PrintReports.h"

#include "common/Files.h"
#include "common/Hourglass.h"
#include "common/Messages.h"
#include "common/ScreenUnits.h"
#include "data/access/CurrentDatabase.h"
#include "reports/ReportControl.h"
#include "reports/engine/CreateReportTable.h"
#include "reports/engine/ReportFiles.h"
#include "reports/engine/ReportStatements.h"
#include "ui/MainWindowParts.h"

#include <QWidget>

#include <cmath>

namespace ov {
namespace {

constexpr int kNoPrinterText = 10053;
constexpr double kInchTwips = 1440;

QString quoted(const QString& text)
{
    return QLatin1Char('"') + text + QLatin1Char('"');
}

// Gives the template the file name of the open filing database without its directory: a path
// ending in /data/home.mdb becomes DATABASE="home.mdb".
QString databaseFormula()
{
    return QStringLiteral("DATABASE=") + quoted(FileNamePart(CurrentDatabasePath()));
}

// The steps every report routine shares.
void runReport(clsQuery& query, const QString& templateName, const QString& title, const QStringList& formulas,
               bool freeStanding)
{
    // Without a fresh report database the template would print an earlier
    // report's rows.
    if (!CreateReportTable(query))
        return;
    // From here on there is no early return, so the Pop below always matches this Push.
    HourglassStack().Push(kHourglassPointer, QStringLiteral("Building report..."));
    ReportControl& control = reportControl();
    control.ReportFileName = ReportTemplatePath(templateName);
    control.WindowTitle = title;
    control.Formulas = formulas;
    PrintAReport(control, freeStanding);
    // The texts are blanked but the list keeps its length. The control outlives this report, and
    // its values must not reach the next one.
    for (QString& f : control.Formulas)
        f.clear();
    HourglassStack().Pop();
}

// Takes the query by value because runReport needs one it can modify, while the callers pass
// temporaries.
void runFixedReport(clsQuery query, const QString& templateName, const QString& title, bool freeStanding)
{
    runReport(query, templateName, title, {databaseFormula()}, freeStanding);
}

} // namespace

// Both files are checked before the control is touched, so a missing template or report database
// gives a message that names the file. ReportFileName, WindowTitle and Formulas must be set by the
// caller; the parent, data file and placement are set here for every run.
void PrintAReport(ReportControl& control, bool freeStanding)
{
    if (!FileExists(control.ReportFileName)) {
        ShowMessage(QStringLiteral("Could not find the report file '<%>'"), {control.ReportFileName});
        return;
    }
    const QString dataFile = ReportDatabasePath();
    if (!FileExists(dataFile)) {
        ShowMessage(QStringLiteral("Could not find the temporary report database '<%>'"), {dataFile});
        return;
    }
    QWidget* mainWindow = mainWindowParts().window;
    control.Destination = 0;
    control.WindowParent = freeStanding ? nullptr : mainWindow;
    control.DataFile = dataFile;
    // One inch clear of every edge of the screen.
    const QSize screen = screenSizePixels();
    const double tx = twipsPerPixelX();
    const double ty = twipsPerPixelY();
    // Left, top, width and height in pixels. At 15 twips to the pixel an inch is 96 pixels, so a
    // 1920 by 1080 screen gives a window at 96, 96 of 1728 by 888. A screen of two inches or less
    // would give an invalid rectangle, which Run ignores.
    control.Window = QRect(int(std::lround(kInchTwips / tx)), int(std::lround(kInchTwips / ty)),
                           int(std::lround((screen.width() * tx - 2 * kInchTwips) / tx)),
                           int(std::lround((screen.height() * ty - 2 * kInchTwips) / ty)));

    // The main window takes no input while the report is built. Run returns once the preview is
    // shown, not when it is closed, so the window is enabled again with the preview still open.
    if (mainWindow)
        mainWindow->setEnabled(false);
    const bool ran = control.Run();
    if (mainWindow)
        mainWindow->setEnabled(true);
    if (!ran) {
        InternalError(QStringLiteral("An error occured in PrintAReport()."));
        return;
    }
    // A true result from Run only means that it came to an end; whether a preview was opened shows
    // in LastErrorNumber.
    switch (control.LastErrorNumber) {
    case 0: break;
    case kReportFileNotFound:
        ShowMessage(QStringLiteral("The report failed because the file '<%>' could not be found."),
                    {control.ReportFileName});
        break;
    case kReportNoPrinter: ShowMessage(kNoPrinterText); break;
    default:
        ShowMessage(QStringLiteral("The Orvane Report Error <%>: <%>"),
                    {control.LastErrorNumber, control.LastErrorText});
        break;
    }
}

void PrintBrowserReport(const QString& subtitle, const clsQuery& query)
{
    // A copy: the browser's own query stays exactly as it was.
    clsQuery copy;
    copy.CopyFrom(query);
    runReport(copy, QStringLiteral("browser.rpt"), QStringLiteral("Orvane Browser Report"),
              {databaseFormula(), QStringLiteral("SUBTITLE=") + quoted(subtitle.trimmed())}, false);
}

void PrintCategoryReport()
{
    runFixedReport(CategoryReportQuery(), QStringLiteral("catlist.rpt"), QStringLiteral("Orvane Report - Categories"),
                   false);
}

void PrintLocationReport()
{
    runFixedReport(LocationReportQuery(), QStringLiteral("loclist.rpt"), QStringLiteral("Orvane Report - Locations"),
                   false);
}

void PrintTransferReport()
{
    runFixedReport(TransferReportQuery(), QStringLiteral("transfer.rpt"), QStringLiteral("Orvane Report - Transfers"),
                   false);
}

void PrintFileIndexReport(int locID, int catID, const QString& after, const QString& before, const QString& first,
                          const QString& last, bool sortByName, bool showEmpty)
{
    // The template name depends on the location, unlike the fixed names of the other reports.
    runFixedReport(ItemReportQuery(locID, catID, after, before, first, last, sortByName, showEmpty),
                   FileIndexTemplateName(locID), QStringLiteral("Orvane Report - File Index"), true);
}

void PrintItemListReport(int locID, int catID, const QString& after, const QString& before, const QString& first,
                         const QString& last, bool sortByName, bool showEmpty)
{
    // Same rows as the file index; only the template and the title differ.
    runFixedReport(ItemReportQuery(locID, catID, after, before, first, last, sortByName, showEmpty),
                   QStringLiteral("itemlist.rpt"), QStringLiteral("Orvane Report - Item List"), true);
}

void PrintRetentionReport(int locID, const QString& after, const QString& before, const QString& first,
                          const QString& last, bool sortByName, bool showEmpty)
{
    runFixedReport(RetentionReportQuery(locID, after, before, first, last, sortByName, showEmpty),
                   QStringLiteral("retent.rpt"), QStringLiteral("Orvane Report - Retention Worksheet"), true);
}

} // namespace ov
