// The page layout: headings and page numbers on every page, rows in order,
// groups, and texts kept to their columns.

#include "reports/engine/ReportLayout.h"

#include <QFile>
#include <QFontMetricsF>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using ov::ReportData;
using ov::ReportPages;
using ov::ReportTemplate;

// The build supplies the source folder as a string literal, so the tests read the templates that
// are shipped and not copies of them.
const QString kSource = QStringLiteral(OV_TEST_SOURCE_DIR "/resources/reports/");
// A fixed print date makes the "Printed 12/21/26" line predictable.
const QDate kPrinted(2026, 12, 21);

// A template that cannot be read is recorded as a failure, but the test goes on with whatever was
// filled in.
ReportTemplate shipped(const char* name)
{
    ReportTemplate tpl;
    QString error;
    EXPECT_TRUE(ov::ReadReportTemplate(kSource + QLatin1String(name), tpl, error)) << qPrintable(error);
    return tpl;
}

// Rows of the file index: location, number, name, keywords, date.
ReportData indexRows(const QList<std::pair<QString, int>>& locations, const QString& longName = QString())
{
    ReportData d;
    // The values of each row below must keep this order; a test that changes keywords relies on
    // them being at index 3.
    d.columns = QStringList{"NumItemID", "TextItemID", "ItemName", "Keywords", "ActionDate",
                            "CatID",     "LocName",    "CatName",  "Loc"};
    for (const auto& [loc, count] : locations)
        for (int i = 1; i <= count; ++i) {
            // Only the second row of each location takes the long name, so its neighbours show
            // whether it pushes into them.
            const QString name = (i == 2 && !longName.isEmpty())
                                     ? longName
                                     : QStringLiteral("%1 paper %2").arg(loc).arg(i, 3, 10, QLatin1Char('0'));
            // The day 1 + i % 28 stays between 1 and 28, valid in any month however many rows are
            // made. The last value pads the number to ten places, so that as text container 2
            // sorts before container 10.
            d.rows << QVariantList{i,
                                   QString::number(i),
                                   name,
                                   QStringLiteral("kw"),
                                   QDateTime(QDate(1998, 1, 1 + i % 28), QTime()),
                                   1,
                                   loc,
                                   QStringLiteral("Bills"),
                                   loc + QString::number(i).rightJustified(10)};
        }
    return d;
}

// Lays out with a fixed database name and print date, on Letter paper without margins unless a
// test passes its own page.
ReportPages layOut(const ReportTemplate& tpl, const ReportData& data,
                   const QPageLayout& page = QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait,
                                                         QMarginsF()))
{
    ReportPages pages;
    QString error;
    const QHash<QString, QString> values{{QStringLiteral("DATABASE"), QStringLiteral("home.ovd")}};
    EXPECT_TRUE(ov::LayoutReport(tpl, data, values, page, kPrinted, pages, error)) << qPrintable(error);
    return pages;
}

QStringList textsOf(const ov::ReportPage& page)
{
    QStringList t;
    for (const ov::ReportText& x : page.texts)
        t << x.text;
    return t;
}

// No two texts of a page share any space, and all stay within the paper.
void expectNoOverlap(const ReportPages& pages)
{
    for (int p = 0; p < pages.pages.size(); ++p) {
        const QList<ov::ReportText>& texts = pages.pages[p].texts;
        QList<QRectF> boxes;
        for (const ov::ReportText& t : texts) {
            // A text is stored by its baseline. Its box starts one ascent above that and is ascent
            // plus descent high, measured with the font the layout itself used.
            const QFontMetricsF fm(ov::ReportFontOf(t.font));
            boxes << QRectF(t.baseline.x(), t.baseline.y() - fm.ascent(), ov::ReportTextWidth(t),
                            fm.ascent() + fm.descent());
            EXPECT_GE(boxes.last().left(), 0);
            EXPECT_LE(boxes.last().right(), pages.paper.width());
            EXPECT_LE(boxes.last().bottom(), pages.paper.height());
        }
        // Each pair is compared once. The boxes are first drawn in by half a unit on each side, so
        // that texts which merely touch do not count as overlapping.
        for (int i = 0; i < boxes.size(); ++i)
            for (int j = i + 1; j < boxes.size(); ++j)
                ASSERT_FALSE(boxes[i].adjusted(0.5, 0.5, -0.5, -0.5).intersects(boxes[j]))
                    << "page " << p + 1 << ": '" << qPrintable(texts[i].text) << "' and '" << qPrintable(texts[j].text)
                    << "'";
    }
}

TEST(ReportLayout, EveryPageHasHeadingsNumberAndDatabase)
{
    const ReportPages pages = layOut(shipped("index.rpt"), indexRows({{QStringLiteral("Drawer"), 180}}));
    ASSERT_GE(pages.pages.size(), 3);
    // Each page prints this total, so the footer of page 1 already depends on how many pages
    // follow.
    const int n = int(pages.pages.size());
    QStringList rows;
    for (int p = 0; p < n; ++p) {
        SCOPED_TRACE(p + 1);
        const QStringList t = textsOf(pages.pages[p]);
        EXPECT_TRUE(t.contains(QStringLiteral("File Index")));
        EXPECT_TRUE(t.contains(QStringLiteral("Database: home.ovd")));
        for (const char* heading : {"No.", "Item", "Category", "Keywords", "Action Date"})
            EXPECT_TRUE(t.contains(QLatin1String(heading))) << heading;
        EXPECT_TRUE(t.contains(QStringLiteral("Page %1 of %2").arg(p + 1).arg(n)));
        EXPECT_TRUE(t.contains(QStringLiteral("Printed 12/21/26")));
        // There is one location, so the "continued" heading belongs on each page but the first.
        EXPECT_EQ(t.contains(QStringLiteral("Location: Drawer (continued)")), p > 0);
        for (const QString& s : t)
            if (s.startsWith(QLatin1String("Drawer paper")))
                rows << s;
    }
    // Collected across the pages, the rows must be all 180 in order: a row lost or repeated at a
    // page break shows up here.
    ASSERT_EQ(rows.size(), 180);
    for (int i = 0; i < 180; ++i)
        EXPECT_EQ(rows[i], QStringLiteral("Drawer paper %1").arg(i + 1, 3, 10, QLatin1Char('0')));
    EXPECT_TRUE(textsOf(pages.pages.last()).contains(QStringLiteral("Containers: 180")));
    expectNoOverlap(pages);
}

TEST(ReportLayout, AllLocationsIndexStartsEachLocationOnANewPage)
{
    // The rows come by name, the locations mixed: the groups gather them.
    ReportData data = indexRows({{QStringLiteral("Basement"), 2}, {QStringLiteral("Attic"), 3}});
    // Moves the first Basement row between the second and third Attic rows. The order becomes
    // Basement 2, Attic 1, Attic 2, Basement 1, Attic 3.
    data.rows.move(0, 3);
    const ReportPages pages = layOut(shipped("bigindex.rpt"), data);
    ASSERT_EQ(pages.pages.size(), 2);
    QStringList attic;
    for (const QString& s : textsOf(pages.pages[0]))
        if (s.contains(QLatin1String(" paper ")))
            attic << s;
    // Attic comes first although the data starts with a Basement row, so the groups are sorted and
    // not taken as they come.
    EXPECT_EQ(attic, (QStringList{"Attic paper 001", "Attic paper 002", "Attic paper 003"}));
    EXPECT_TRUE(textsOf(pages.pages[0]).contains(QStringLiteral("Location: Attic")));
    EXPECT_TRUE(textsOf(pages.pages[0]).contains(QStringLiteral("Containers: 3")));
    EXPECT_TRUE(textsOf(pages.pages[1]).contains(QStringLiteral("Location: Basement")));
    EXPECT_FALSE(textsOf(pages.pages[1]).contains(QStringLiteral("Attic paper 001")));
    // The one-location index keeps both on one page.
    EXPECT_EQ(layOut(shipped("index.rpt"), indexRows({{QStringLiteral("Attic"), 3}, {QStringLiteral("Basement"), 2}}))
                  .pages.size(),
              1);
}

TEST(ReportLayout, LongTextsWrapOrShortenWithinTheirColumn)
{
    // The 40 W's test a long unbroken word and the repeated words test wrapping. "END" closes the
    // text, so finding it on the page would mean nothing was cut.
    const QString longName = QString(40, QLatin1Char('W')) + QStringLiteral(" ") + QStringLiteral("word ").repeated(60)
                             + QStringLiteral("END");
    ReportData data = indexRows({{QStringLiteral("Drawer"), 3}}, longName);
    // The keywords of the first row: a single word far too long for its column.
    data.rows[0][3] = QString(300, QLatin1Char('k'));
    for (const QPageLayout::Orientation o : {QPageLayout::Portrait, QPageLayout::Landscape}) {
        SCOPED_TRACE(int(o));
        const ReportPages pages =
            layOut(shipped("index.rpt"), data, QPageLayout(QPageSize(QPageSize::A4), o, QMarginsF()));
        ASSERT_EQ(pages.pages.size(), 1);
        EXPECT_EQ(pages.paper.width() > pages.paper.height(), o == QPageLayout::Landscape);
        const QStringList t = textsOf(pages.pages[0]);
        // Three lines at most, the last one shortened.
        int nameLines = 0;
        for (const QString& s : t)
            nameLines +=
                (s.startsWith(QLatin1String("WWW")) || s.startsWith(QLatin1String("word")) || s.endsWith(QChar(0x2026)))
                && !s.startsWith(QLatin1Char('k'));
        EXPECT_EQ(nameLines, 3) << qPrintable(t.join(QLatin1Char('|')));
        EXPECT_FALSE(t.join(QLatin1Char(' ')).contains(QLatin1String("END")));
        expectNoOverlap(pages);
    }
}

TEST(ReportLayout, MissingFieldAndEmptyReport)
{
    ReportTemplate tpl = shipped("catlist.rpt");
    ReportData d;
    // CatNote is left out on purpose. The error has to name the field and the template line of the
    // column that asks for it, here the second column.
    d.columns = QStringList{"CatID", "CatName", "Viewable", "GroupField"};
    ReportPages pages;
    QString error;
    EXPECT_FALSE(ov::LayoutReport(tpl, d, {}, ov::DefaultReportPageLayout(), kPrinted, pages, error));
    EXPECT_TRUE(
        error.contains(QStringLiteral("catlist.rpt' cannot be used: line %1: the report table has no field 'CatNote'")
                           .arg(tpl.columns[1].line)))
        << qPrintable(error);
    // With the field added but still no rows, the layout succeeds and gives one page with a
    // message in place of the rows.
    d.columns << QStringLiteral("CatNote");
    pages = layOut(tpl, d);
    ASSERT_EQ(pages.pages.size(), 1);
    EXPECT_TRUE(textsOf(pages.pages[0]).contains(QStringLiteral("There are no categories.")));
    EXPECT_TRUE(textsOf(pages.pages[0]).contains(QStringLiteral("Page 1 of 1")));
}

// The worksheet's blank column is a line to write on in every row, within
// its column.
TEST(ReportLayout, WorksheetHasALineToWriteOnPerRow)
{
    ReportData d = indexRows({{QStringLiteral("Drawer"), 4}});
    // A column added here needs a value in each row as well, or the rows would be shorter than the
    // column list.
    d.columns << QStringLiteral("Blank");
    for (QVariantList& row : d.rows)
        row << QStringLiteral(" ");
    const ReportTemplate tpl = shipped("retent.rpt");
    const ReportPages pages = layOut(tpl, d);
    ASSERT_EQ(pages.pages.size(), 1);
    // Counts rules shorter than a quarter of the paper's width, which sets the lines to write on
    // apart from longer rules. Four rows must give four.
    int short_ = 0;
    for (const QLineF& rule : pages.pages[0].rules)
        short_ += rule.length() < pages.paper.width() / 4;
    EXPECT_EQ(short_, 4);
    expectNoOverlap(pages);
}

TEST(ReportLayout, ValueFormats)
{
    struct Case {
        QVariant value;
        const char* format;
        const char* shown;
    };
    // Values that do not fit their format come through unchanged, such as "soon" as a date or "X"
    // without a map entry. A null gives empty text, -1 counts as yes, and a number without a digit
    // count drops its empty decimals. "squeeze" closes up the padding inside a text, while an
    // empty format keeps even trailing blanks.
    const Case cases[] = {
        {QDateTime(QDate(1998, 3, 1), QTime(10, 0)), "date", "3/1/98"},
        {QStringLiteral("2024-12-31 00:00:00"), "date", "12/31/24"},
        {QDate(2024, 12, 31), "date:yyyy-MM-dd", "2024-12-31"},
        {QStringLiteral("soon"), "date", "soon"},
        {QVariant(), "date", ""},
        {12.0, "number", "12"},
        {2.5, "number:2", "2.50"},
        {-1, "yesno", "Yes"},
        {0, "yesno", "No"},
        {QStringLiteral("M"), "map:M=Move;D=Duplicate", "Move"},
        {QStringLiteral("X"), "map:M=Move;D=Duplicate", "X"},
        {QStringLiteral("Drawer         2"), "squeeze", "Drawer 2"},
        {QStringLiteral("as is  "), "", "as is  "},
        {QStringLiteral(" "), "line", ""},
    };
    // QString treats null and empty as equal, so the cases expecting "" accept either.
    for (const Case& c : cases)
        EXPECT_EQ(ov::FormatReportValue(c.value, QLatin1String(c.format)), QString::fromUtf8(c.shown)) << c.format;
}

} // namespace
