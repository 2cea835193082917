// The report routines and the preview window: what each opens, every check
// of PrintAReport, and the window's commands.

#include "reports/ReportFixture.h"

#include "common/Hourglass.h"
#include "common/ScreenUnits.h"
#include "common/Settings.h"
#include "data/query/clsQuery.h"
#include "reports/PrintReports.h"
#include "reports/ReportControl.h"
#include "reports/ReportPrinter.h"
#include "reports/frmReportPreview.h"
#include "ui/MainWindowParts.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProcess>
#include <QTest>
#include <QWidget>

#include <cmath>
#include <memory>

namespace {

using ov::frmReportPreview;
using ov::reportControl;

// Every test starts from the filing data of ReportTest, with a bare QWidget registered as the main
// window and the printer answer pinned to "none". What a report did is read back from three
// places: LastPreview for the window it opened, the recorded prompts for its messages, and the
// pages the preview holds.
class PrintReportsTest : public ovtest::ReportTest {
protected:
    void SetUp() override
    {
        ReportTest::SetUp();
        mainWindow = std::make_unique<QWidget>();
        mainWindow->setWindowTitle(QStringLiteral("Main"));
        ov::mainWindowParts().window = mainWindow.get();
        // Pinned so that the outcome does not depend on the printers of the machine;
        // PreviewCommands counts on the message about the missing default printer.
        ov::setReportPrinterAvailableForTests(false);
    }
    void TearDown() override
    {
        // The windows are collected first and deleted afterwards. If deleting one preview takes
        // another along, its QPointer turns null and the delete does nothing, where a plain
        // pointer would be deleted twice.
        QList<QPointer<frmReportPreview>> previews;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* p = qobject_cast<frmReportPreview*>(w))
                previews << p;
        for (const QPointer<frmReportPreview>& p : previews)
            delete p.data();
        ov::setReportPrinterAvailableForTests(std::nullopt);
        // Cleared before the widget dies, so that nothing running during its destruction or in the
        // base TearDown finds a dangling pointer. The previews it owns are gone by now.
        ov::mainWindowParts().window = nullptr;
        mainWindow.reset();
        ReportTest::TearDown();
    }

    // The preview the last run opened; null (and a failure) when none.
    frmReportPreview* preview()
    {
        // EXPECT does not end the test, so callers still need an ASSERT_TRUE before they use the
        // pointer. The prompt texts go into the failure, since a report that opens no window may
        // have said why there.
        frmReportPreview* p = reportControl().LastPreview;
        EXPECT_TRUE(p) << qPrintable(prompts->texts().join(QLatin1Char('\n')));
        return p;
    }
    // Looks through allWidgets, so hidden previews and those owned by the main window count too. A
    // closed preview that still waits for its deferred deletion is counted as well.
    int previewCount() const
    {
        int n = 0;
        for (QWidget* w : QApplication::allWidgets())
            n += qobject_cast<frmReportPreview*>(w) != nullptr;
        return n;
    }
    // Pages count from 0 here, while currentPage() and goToPage() count from 1. An index past the
    // end gives an empty list, because value() then returns an empty page.
    QStringList pageTexts(frmReportPreview* p, int page)
    {
        QStringList t;
        for (const ov::ReportText& x : p->pages().pages.value(page).texts)
            t << x.text;
        return t;
    }
    // A query of the kind the browser shows. OrderList and OrderDirList run in parallel, so each
    // field needs its direction at the same position, and BuildSQL comes last, once the parts are
    // filled in.
    static ov::clsQuery searchQuery(const QString& where)
    {
        ov::clsQuery q;
        q.SelectClause = QStringLiteral(
            "SELECT Items.ID, Items.NumItemID, Items.TextItemID, Items.ItemName, Items.Status, Categories.CatName,"
            "Items.Keywords,  Items.ActionDate, Items.CatID, Locations.LocName, Locations.LocName + "
            "Format(Items.TextItemID, \"@@@@@@@@@@\" ) As Loc");
        q.FromClause = QStringLiteral("FROM (Items LEFT JOIN Categories ON Items.CatID = Categories.CatID) INNER JOIN "
                                      "Locations ON Items.LocID = Locations.LocID");
        q.WhereList << where;
        q.OrderList << QStringLiteral("Items.ItemName");
        q.OrderDirList << QStringLiteral("ASC");
        q.BuildSQL();
        return q;
    }

    std::unique_ptr<QWidget> mainWindow;
};

TEST_F(PrintReportsTest, EachReportOpensItsPreview)
{
    // owned says whether the preview must have the main window as its parent. firstRow is looked
    // for anywhere among the texts of the first page, so it need not be the topmost row.
    struct Case {
        const char* what;
        std::function<void()> print;
        const char* title;
        const char* templateName;
        bool owned;
        const char* firstRow;
    };
    // A location of -1 means all of them and turns the file index from index.rpt to bigindex.rpt.
    // The fixture makes no transfer, so that report has to show its sentence for an empty table.
    const Case cases[] = {
        {"categories", [] { ov::PrintCategoryReport(); }, "Orvane Report - Categories", "catlist.rpt", true, "Bills"},
        {"locations", [] { ov::PrintLocationReport(); }, "Orvane Report - Locations", "loclist.rpt", true, "Box"},
        {"transfers", [] { ov::PrintTransferReport(); }, "Orvane Report - Transfers", "transfer.rpt", true,
         "There are no pending transfers."},
        {"file index, one location", [this] { ov::PrintFileIndexReport(drawer, -1, "", "", "", "", false, false); },
         "Orvane Report - File Index", "index.rpt", false, "Tax 2024"},
        {"file index, all locations", [] { ov::PrintFileIndexReport(-1, -1, "", "", "", "", true, false); },
         "Orvane Report - File Index", "bigindex.rpt", false, "Tax 2023"},
        {"item list", [] { ov::PrintItemListReport(-1, -1, "", "", "", "", true, false); }, "Orvane Report - Item List",
         "itemlist.rpt", false, "Apartment lease"},
        {"retention worksheet", [] { ov::PrintRetentionReport(-1, "", "", "", "", true, false); },
         "Orvane Report - Retention Worksheet", "retent.rpt", false, "Tax 2023"},
    };
    const QSize screen = ov::screenSizePixels();
    // An inch is 1440 twips, so these are one inch in pixels: at 15 twips per pixel, 1440 / 15 =
    // 96. The preview must leave an inch free on each side, so a screen 1920 pixels wide gives a
    // window of 1920 - 2 * 96 = 1728.
    const int inchX = int(std::lround(1440 / ov::twipsPerPixelX()));
    const int inchY = int(std::lround(1440 / ov::twipsPerPixelY()));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.print();
        frmReportPreview* p = preview();
        ASSERT_TRUE(p);
        EXPECT_EQ(p->windowTitle(), QLatin1String(c.title));
        EXPECT_EQ(reportControl().ReportFileName, reportDir() + QLatin1String(c.templateName));
        EXPECT_EQ(p->parentWidget(), c.owned ? mainWindow.get() : nullptr);
        // A parent alone would also fit a widget embedded in the main window; this makes sure that
        // an owned preview is still a window of its own.
        EXPECT_TRUE(p->isWindow());
        EXPECT_EQ(p->geometry(), QRect(inchX, inchY, screen.width() - 2 * inchX, screen.height() - 2 * inchY));
        EXPECT_TRUE(pageTexts(p, 0).contains(QLatin1String(c.firstRow)))
            << qPrintable(pageTexts(p, 0).join(QLatin1Char('|')));
        EXPECT_TRUE(pageTexts(p, 0).contains(QStringLiteral("Database: filing.ovd")));
        // Afterwards: the main window usable, the hourglass gone, the formulas cleared.
        EXPECT_TRUE(mainWindow->isEnabled());
        EXPECT_EQ(ov::HourglassStack().depth(), 0);
        for (const QString& f : reportControl().Formulas)
            EXPECT_TRUE(f.isEmpty());
    }
    EXPECT_EQ(previewCount(), 7); // they all stay open
    EXPECT_EQ(prompts->count(), 0) << qPrintable(prompts->texts().join(QLatin1Char('\n')));
}

// Printing the browser while it shows a search prints the searched rows and
// leaves the browser's query exactly as it was.
TEST_F(PrintReportsTest, BrowserReportLeavesTheBrowserQueryAlone)
{
    const ov::clsQuery search = searchQuery(QStringLiteral("Items.ItemName LIKE '*Tax*'"));
    const ov::clsQuery before = search;
    ov::PrintBrowserReport(QStringLiteral("  Search Results  "), search);
    frmReportPreview* p = preview();
    ASSERT_TRUE(p);
    EXPECT_EQ(p->windowTitle(), QStringLiteral("Orvane Browser Report"));
    EXPECT_EQ(p->parentWidget(), mainWindow.get());
    // The pattern matches two of the five filed items, one in the drawer and one in the cabinet.
    // The column is read without an order of its own, so the query's ORDER BY must have reached
    // the table.
    EXPECT_EQ(reportColumn(QStringLiteral("ItemName")), (QStringList{"Tax 2023", "Tax 2024"}));
    // contains() compares whole strings, so this also checks that the blanks around the title were
    // trimmed.
    EXPECT_TRUE(pageTexts(p, 0).contains(QStringLiteral("Search Results")));
    EXPECT_EQ(search.SQLStatement, before.SQLStatement);
    EXPECT_EQ(search.WhereList, before.WhereList);
    // The report table is made by a SELECT ... INTO ... IN statement. Either clause showing up
    // here would mean that it was put together in the caller's query instead of in a copy.
    EXPECT_TRUE(search.IntoClause.isEmpty() && search.InClause.isEmpty());
    EXPECT_EQ(reportControl().Formulas.size(), 2);
}

// The steps build on each other: the category template is removed, then the report database, then
// the template comes back malformed. Each expected message is announced before the call that
// raises it.
TEST_F(PrintReportsTest, PrintAReportChecksAndErrors)
{
    // A missing template: its full path, nothing run.
    const QString catlist = reportDir() + QStringLiteral("catlist.rpt");
    // Only the copy in the test's folder goes; SetUp put it there from the shipped templates.
    QFile::remove(catlist);
    prompts->expectMessage();
    ov::PrintCategoryReport();
    EXPECT_EQ(prompts->last().text, QStringLiteral("Could not find the report file '%1'").arg(catlist));
    EXPECT_EQ(previewCount(), 0);
    EXPECT_EQ(ov::HourglassStack().depth(), 0);

    // A missing report database.
    ov::ReportControl& c = reportControl();
    // catlist.rpt is gone by now, so a template that exists is named, which leaves the database as
    // the only thing missing. PrintAReport is called directly, because PrintCategoryReport would
    // make the database anew first.
    c.ReportFileName = reportDir() + QStringLiteral("loclist.rpt");
    QFile::remove(reportDb());
    prompts->expectMessage();
    ov::PrintAReport(c, false);
    EXPECT_EQ(prompts->last().text,
              QStringLiteral("Could not find the temporary report database '%1'").arg(reportDb()));

    // A malformed template: the report error names the file and the line.
    ASSERT_TRUE(
        dir.write(QStringLiteral("Reports/catlist.rpt"), "<report title=\"x\">\n<columns>\n<column width=\"1\"/>\n"));
    prompts->expectMessage();
    ov::PrintCategoryReport();
    EXPECT_EQ(
        prompts->last().text,
        QStringLiteral("The Orvane Report Error 507: The report file '%1' cannot be used: line 3: <column> needs the "
                       "attribute 'field'")
            .arg(catlist));
    EXPECT_EQ(previewCount(), 0);
    EXPECT_TRUE(mainWindow->isEnabled());

    // The template gone between the check and the run.
    c.ReportFileName = reportDir() + QStringLiteral("gone.rpt");
    // Run() is called without PrintAReport, whose own check would stop at the missing file. A true
    // result means that the run failed, with the reason in LastErrorNumber.
    ASSERT_TRUE(c.Run());
    EXPECT_EQ(c.LastErrorNumber, ov::kReportFileNotFound);
}

TEST_F(PrintReportsTest, PreviewCommands)
{
    // 120 containers fill at least three pages, so that the page after the first is not yet the
    // last and the two commands can be told apart.
    const int big = makeLocation(QStringLiteral("Archive"), 120);
    // The last argument of the report below leaves empty containers out, so the new ones are
    // turned into filed items first, each named after its number.
    exec(QStringLiteral("UPDATE Items SET Status=1, ItemName='Folder ' & NumItemID WHERE LocID=%1").arg(big));
    ov::PrintFileIndexReport(big, -1, "", "", "", "", false, false);
    frmReportPreview* p = preview();
    ASSERT_TRUE(p);
    const int n = p->pageCount();
    ASSERT_GE(n, 3);
    EXPECT_EQ(p->previewWidget()->pageCount(), n);
    auto* label = p->findChild<QLabel*>(QStringLiteral("lblPage"));
    ASSERT_TRUE(label);
    EXPECT_EQ(label->text(), QStringLiteral("Page 1 of %1").arg(n));
    p->action(QStringLiteral("actNextPage"))->trigger();
    EXPECT_EQ(p->currentPage(), 2);
    p->action(QStringLiteral("actLastPage"))->trigger();
    // One arg() is enough, since it replaces every place that holds the same marker.
    EXPECT_EQ(label->text(), QStringLiteral("Page %1 of %1").arg(n));
    // Next on the last page has to stay there, neither running past n nor going round to page 1.
    p->action(QStringLiteral("actNextPage"))->trigger();
    EXPECT_EQ(p->currentPage(), n);
    p->action(QStringLiteral("actFirstPage"))->trigger();
    EXPECT_EQ(p->currentPage(), 1);
    // Only growth is checked, so the size of a zoom step and the zoom at opening are free to
    // change.
    const qreal zoom = p->previewWidget()->zoomFactor();
    p->action(QStringLiteral("actZoomIn"))->trigger();
    EXPECT_GT(p->previewWidget()->zoomFactor(), zoom);

    // No printer on this desktop: Print tells so; the preview stays.
    prompts->expectMessage();
    p->action(QStringLiteral("actPrint"))->trigger();
    EXPECT_EQ(prompts->last().text,
              QStringLiteral("There is no default printer defined.  You cannot create reports unless "
                             "you have specified a default printer."));

    // Save as PDF through the file prompt.
    const QString pdf = dir.filePath(QStringLiteral("index ü.pdf"));
    // The queued path is the answer the file prompt will give; the ü in it takes the saving
    // through a name beyond ASCII.
    prompts->expectFile(pdf);
    p->action(QStringLiteral("actSavePdf"))->trigger();
    EXPECT_EQ(prompts->last().file.mode, ov::FilePrompt::Mode::Save);
    // The name offered is the window's title with ".pdf" added.
    EXPECT_EQ(prompts->last().file.defaultName, QStringLiteral("Orvane Report - File Index.pdf"));
    QFile f(pdf);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.read(5) == "%PDF-");
    // A file that cannot be written: said so.
    prompts->expectFile(dir.filePath(QStringLiteral("no such folder/index.pdf")));
    // Two prompts follow from one command: first the file prompt, answered with a path in a folder
    // that does not exist, then the message about the failed saving.
    prompts->expectMessage();
    p->action(QStringLiteral("actSavePdf"))->trigger();
    EXPECT_TRUE(prompts->last().text.startsWith(QStringLiteral("The report could not be saved in the file")));
    prompts->expectFile(QString()); // cancelled
    p->action(QStringLiteral("actSavePdf"))->trigger();

    p->action(QStringLiteral("actClose"))->trigger();
    // The closed window is deleted by a posted event, which would otherwise wait for the event
    // loop. Sending the events of that type now makes it go before the count.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(previewCount(), 0);
}

// The preview by keyboard alone: pages, zoom and Close.
TEST_F(PrintReportsTest, PreviewByKeyboard)
{
    const int big = makeLocation(QStringLiteral("Archive"), 120);
    exec(QStringLiteral("UPDATE Items SET Status=1, ItemName='Folder ' & NumItemID WHERE LocID=%1").arg(big));
    ov::PrintFileIndexReport(big, -1, "", "", "", "", false, false);
    // A QPointer, because the last check asks whether Escape destroyed the window: it turns null
    // when that happens.
    QPointer<frmReportPreview> p = preview();
    ASSERT_TRUE(p);
    QApplication::setActiveWindow(p);
    // focusWidget() is null as long as no window of the application is active, so the keys can
    // only be sent once this wait has succeeded.
    ASSERT_TRUE(QTest::qWaitForWindowActive(p));
    QWidget* focus = QApplication::focusWidget();
    ASSERT_TRUE(focus && p->isAncestorOf(focus));
    QTest::keyClick(focus, Qt::Key_PageDown);
    EXPECT_EQ(p->currentPage(), 2);
    // The focus is asked for again before each key, as the command before may have moved it.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(p->currentPage(), p->pageCount());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageUp);
    // With three pages or more, one step back from the end cannot be mistaken for a jump to page
    // 1.
    EXPECT_EQ(p->currentPage(), p->pageCount() - 1);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(p->currentPage(), 1);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(p);
}

// A printer draws the same pages as the PDF file, whether it keeps margins of
// its own or draws from the paper's corner.
TEST_F(PrintReportsTest, PrinterGetsThePagesOfThePreview)
{
    ov::PrintLocationReport();
    frmReportPreview* p = preview();
    ASSERT_TRUE(p);
    // The printer has the other of the two papers: the pages follow it.
    const bool letter = qAbs(p->pages().paper.height() - 11 * 1200) < 1;
    const QPageSize paper(letter ? QPageSize::A4 : QPageSize::Letter);
    // A point is 1/72 inch, so the factor turns points into the same dots: Letter's 792 points
    // become 13200, A4's 842 about 14033.
    const QSizeF paperDots = paper.size(QPageSize::Point) * (1200.0 / 72);
    for (const bool fullPage : {true, false}) {
        SCOPED_TRACE(fullPage);
        QPrinter printer(QPrinter::HighResolution);
        // Printing into a PDF file needs no real printer, and the text can be read back from it.
        printer.setOutputFormat(QPrinter::PdfFormat);
        const QString file = dir.filePath(QStringLiteral("printed.pdf"));
        printer.setOutputFileName(file);
        // The margins are in points, half an inch each. With setFullPage(true) painting starts at
        // the corner of the paper, otherwise at the corner inside these margins.
        printer.setPageLayout(QPageLayout(paper, QPageLayout::Portrait, QMarginsF(36, 36, 36, 36)));
        printer.setFullPage(fullPage);
        ASSERT_TRUE(p->printTo(printer));
        // printTo lays the pages out anew for the printer's paper, so the preview's own pages now
        // have that height.
        EXPECT_NEAR(p->pages().paper.height(), paperDots.height(), 1);
        QProcess text;
        // Needs pdftotext on the machine: if it cannot be started, waitForFinished returns false
        // and the test fails. "-layout" keeps cells of a row side by side, and "-" sends the text
        // to standard output.
        text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")});
        ASSERT_TRUE(text.waitForFinished(30000));
        const QString out = QString::fromUtf8(text.readAllStandardOutput());
        for (const char* s :
             {"Location List", "Database: filing.ovd", "Cabinet", "Drawer", "Printed 12/21/26", "Page 1 of 1"})
            EXPECT_TRUE(out.contains(QLatin1String(s))) << s << "\n" << qPrintable(out);
    }
}

// The preview holds its own pages: closing the database (and the next report
// making the report file anew) leaves it working.
TEST_F(PrintReportsTest, DatabaseClosedWhileAPreviewIsOpen)
{
    ov::PrintItemListReport(-1, -1, "", "", "", "", true, false);
    frmReportPreview* p = preview();
    ASSERT_TRUE(p);
    const QStringList before = pageTexts(p, 0);
    closeCurrent();
    p->goToPage(1);
    // Makes the widget paint its pages again, which could not work if they still drew on the
    // closed database.
    p->previewWidget()->updatePreview();
    EXPECT_EQ(pageTexts(p, 0), before);
    EXPECT_TRUE(p->writePdf(dir.filePath(QStringLiteral("after close.pdf"))));

    // A report with no database open: the statement fails, then the report
    // says it has no table.
    prompts->expectMessage();
    prompts->expectMessage();
    ov::PrintCategoryReport();
    // ASSERT, because the lines below index both prompts. There are two since CreateReportTable
    // returns true even when its statement is refused: the report then runs on a file without the
    // table and fails there.
    ASSERT_EQ(prompts->count(), 2);
    EXPECT_TRUE(prompts->prompts()[0].text.startsWith(QStringLiteral("The Execute statement failed: ")));
    EXPECT_TRUE(prompts->prompts()[1].text.startsWith(QStringLiteral("The Orvane Report Error 599: The report table "
                                                                     "cannot be read")))
        << qPrintable(prompts->prompts()[1].text);
    // The one from before the closing; the failed report opened none.
    EXPECT_EQ(previewCount(), 1);
    EXPECT_TRUE(mainWindow->isEnabled());
}

} // namespace
