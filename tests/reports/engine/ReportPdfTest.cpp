// PDFs of a known database read back with the poppler tools, as a user's
// viewer would see them: every row in order, the headings and page numbers
// on each page, the named values, and every font embedded.

#include "reports/ReportFixture.h"

#include "reports/engine/CreateReportTable.h"
#include "reports/engine/ReportFiles.h"
#include "reports/engine/ReportJob.h"
#include "reports/engine/ReportLayout.h"
#include "reports/engine/ReportStatements.h"

#include <QProcess>
#include <QRegularExpression>

namespace {

using ovtest::ReportTest;

// The output of a poppler tool; fails the test when it cannot run.
QString run(const QString& program, const QStringList& args)
{
    // The expectations do not stop the test, so the caller still gets whatever text arrived. Only
    // standard output is returned; what the tool writes to its error channel appears in the
    // failure message and never mixes with the text being searched.
    QProcess p;
    p.start(program, args);
    EXPECT_TRUE(p.waitForFinished(30000)) << qPrintable(program) << " (poppler-utils, installed by scripts/setup)";
    EXPECT_EQ(p.exitCode(), 0) << qPrintable(QString::fromUtf8(p.readAllStandardError()));
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Takes a report through all its stages, from statement to table, loaded report, laid-out pages
// and PDF file, so that the tests below only compare what the poppler tools read back.
class ReportPdfTest : public ReportTest {
protected:
    // Runs the report's statement and template into a PDF; its pages.
    int writePdf(ov::clsQuery q, const QString& templateName, const QStringList& formulas, const QString& pdf)
    {
        // The job below takes its data from the report database, so the table has to be made
        // before the report is loaded.
        EXPECT_TRUE(ov::CreateReportTable(q));
        ov::ReportJob job;
        job.ReportFileName = ov::ReportTemplatePath(templateName);
        job.DataFile = ov::ReportDatabasePath();
        job.Formulas = formulas;
        ov::LoadedReport report;
        QString error;
        // LoadReport reports success as 0, while the calls around it return true.
        EXPECT_EQ(ov::LoadReport(job, report, error), 0) << qPrintable(error);
        ov::ReportPages pages;
        // The same layout object goes to LayoutReport and WriteReportPdf: pages broken for one
        // paper size must not be drawn on another.
        const QPageLayout layout(QPageSize(QPageSize::Letter), QPageLayout::Portrait, QMarginsF());
        // The date is fixed, so the pages do not depend on the day the test runs.
        EXPECT_TRUE(ov::LayoutReport(report.tpl, report.data, report.values, layout, QDate(2026, 12, 21), pages, error))
            << qPrintable(error);
        EXPECT_TRUE(ov::WriteReportPdf(pdf, pages, layout, QStringLiteral("Report")));
        // This is the layout's own count. The callers hold it against what they expect or what the
        // PDF tools find, so a page lost while writing shows up.
        return int(pages.pages.size());
    }
};

TEST_F(ReportPdfTest, ItemListReadsBackRowByRowWithHeadingsOnEachPage)
{
    // The quotation marks in the name have to survive the table and the PDF, and 140 containers
    // give enough rows to fill several pages.
    const int big = makeLocation(QStringLiteral("Archive \"West\""), 140);
    // A status other than 0 is needed because the query below leaves out rows with Status 0. The
    // '000' format makes every number three digits wide, so container 7 becomes "Folder 007" and
    // fits the pattern used for reading back.
    exec(QStringLiteral("UPDATE Items SET Status=1, ItemName='Folder ' & Format(NumItemID, '000') WHERE LocID=%1")
             .arg(big));
    const QString pdf = dir.filePath(QStringLiteral("item list.pdf"));
    const int pageCount = writePdf(ov::ItemReportQuery(big, -1, "", "", "", "", false, false),
                                   QStringLiteral("itemlist.rpt"), {QStringLiteral("DATABASE=\"filing.ovd\"")}, pdf);
    // With at least three pages there is a first, a last and one in between, so headings and
    // breaks are tested beyond the first page.
    ASSERT_GE(pageCount, 3);

    // The "-" sends the text to standard output, and -layout keeps the cells of a row side by
    // side, which the heading pattern below relies on.
    const QString text = run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    QStringList pages = text.split(QLatin1Char('\f'));
    // pdftotext ends each page with a form feed, so three pages split into four parts with an
    // empty last one. It is dropped before the parts are counted as pages.
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    // The loop checks "Page x of y" for each part, which has meaning only when parts and pages
    // agree, so the test stops here if they do not.
    ASSERT_EQ(pages.size(), pageCount);
    const QRegularExpression folder(QStringLiteral("Folder (\\d{3})"));
    // The counter runs on across pages, so a row dropped or repeated at a page break is noticed.
    // "007" is read in base ten and gives 7.
    int expected = 1;
    for (int p = 0; p < pages.size(); ++p) {
        SCOPED_TRACE(p + 1);
        const QString& page = pages[p];
        EXPECT_TRUE(page.contains(QStringLiteral("Item List")));
        EXPECT_TRUE(page.contains(QStringLiteral("Database: filing.ovd")));
        EXPECT_TRUE(QRegularExpression(QStringLiteral("Item\\s+Container\\s+Category\\s+Action Date\\s+Keywords"))
                        .match(page)
                        .hasMatch())
            << qPrintable(page.left(600));
        EXPECT_TRUE(page.contains(QStringLiteral("Page %1 of %2").arg(p + 1).arg(pageCount)));
        // The counter moves on for each match whether or not it was equal. If Folder 051 were
        // missing, 052 would be compared with 51, every later row would be off by one and the
        // counter would end at 140.
        for (auto it = folder.globalMatch(page); it.hasNext();)
            EXPECT_EQ(it.next().captured(1).toInt(), expected++);
    }
    // Rows 1 to 140 leave the counter at 141. Without this check, a PDF with no rows or with its
    // tail cut off would pass the loop.
    EXPECT_EQ(expected, 141);
    EXPECT_TRUE(text.contains(QStringLiteral("Archive \"West\" 1")));
    const QString info = run(QStringLiteral("pdfinfo"), {pdf});
    EXPECT_TRUE(QRegularExpression(QStringLiteral("Pages:\\s+%1\\n").arg(pageCount)).match(info).hasMatch())
        << qPrintable(info);

    // Every font embedded: the "emb" column of each font line says yes.
    const QStringList fonts = run(QStringLiteral("pdffonts"), {pdf}).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // pdffonts prints a heading line and a line of dashes before the fonts, so three lines mean at
    // least one font. With fewer, the loop below would have nothing to check.
    ASSERT_GE(fonts.size(), 3) << qPrintable(fonts.join(QLatin1Char('\n')));
    // The column is found by the position of its heading, not by splitting at blanks, because a
    // font type such as "CID TrueType" contains a blank itself.
    const int emb = int(fonts[0].indexOf(QLatin1String("emb")));
    for (int i = 2; i < fonts.size(); ++i)
        EXPECT_EQ(fonts[i].mid(emb, 3), QStringLiteral("yes")) << qPrintable(fonts[i]);
}

TEST_F(ReportPdfTest, BrowserReportShowsDatabaseAndSubtitle)
{
    // This query is put together clause by clause instead of coming from one of the report query
    // functions. Each clause carries its own keyword, such as FROM or WHERE, while the order
    // fields and their directions go into two lists, one direction per field.
    ov::clsQuery q;
    q.SelectClause = QStringLiteral(
        "SELECT Items.ID, Items.NumItemID, Items.TextItemID, Items.ItemName, Items.Status, Categories.CatName,"
        "Items.Keywords,  Items.ActionDate, Items.CatID, Locations.LocName, Locations.LocName + "
        "Format(Items.TextItemID, \"@@@@@@@@@@\" ) As Loc");
    q.FromClause = QStringLiteral("FROM (Items LEFT JOIN Categories ON Items.CatID = Categories.CatID) INNER JOIN "
                                  "Locations ON Items.LocID = Locations.LocID");
    q.WhereClause = QStringLiteral("WHERE Items.LocID = %1").arg(drawer);
    q.OrderList << QStringLiteral("Items.NumItemID");
    q.OrderDirList << QStringLiteral("ASC");
    const QString pdf = dir.filePath(QStringLiteral("browser.pdf"));
    // The formulas are given as NAME="value" and supply the database name and subtitle looked for
    // below. The rows of this one drawer must fit on a single page.
    ASSERT_EQ(
        writePdf(q, QStringLiteral("browser.rpt"),
                 {QStringLiteral("DATABASE=\"Home Files.ovd\""), QStringLiteral("SUBTITLE=\"Locations - Drawer\"")},
                 pdf),
        1);
    const QString text = run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    EXPECT_TRUE(text.contains(QStringLiteral("Locations - Drawer")));
    EXPECT_TRUE(text.contains(QStringLiteral("Database: Home Files.ovd")));
    QStringList order;
    for (const char* name : {"Tax 2024", "Electricity", "(open)", "Apartment lease"})
        order << QString::number(text.indexOf(QLatin1String(name)));
    // Positions in the extracted text stand for the order of the rows: the page is written out
    // from top to bottom, so a smaller position means a row higher up.
    EXPECT_TRUE(text.indexOf(QLatin1String("Tax 2024")) < text.indexOf(QLatin1String("Electricity")));
    EXPECT_TRUE(text.indexOf(QLatin1String("Electricity")) < text.indexOf(QLatin1String("Apartment lease")));
    // The statement selects Items.Status and Items.ActionDate as stored, so the words "In Use" and
    // the short form of the date are made on the way to the page.
    EXPECT_TRUE(text.contains(QStringLiteral("In Use")));
    EXPECT_TRUE(text.contains(QStringLiteral("3/1/98")));
}

} // namespace
