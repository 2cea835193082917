// Container labels without windows: the stock table, the sizes and their
// templates, the label statement and its rows, and label sheets read back
// from their PDFs with every text inside its own label.

#include "reports/LabelsFixture.h"

#include "common/Settings.h"
#include "reports/engine/CreateReportTable.h"
#include "reports/engine/Labels.h"
#include "reports/engine/ReportFiles.h"
#include "reports/engine/ReportJob.h"
#include "reports/engine/ReportLayout.h"

#include <QPageLayout>
#include <QPageSize>

namespace {

using ovtest::LabelTest;
using ovtest::PdfWord;

// One millimetre is about 2.83 points. Word boxes read back from a PDF are in points, so offsets
// and tolerances given in millimetres go through this factor.
constexpr double kMm = 72 / 25.4; // points
// Comes to about 1.42 points on each side, since a word's box need not match its printed ink
// exactly.
constexpr double kSlack = 0.5 * kMm; // how far a text may stand off its label

QRectF points(const QRectF& inches)
{
    return QRectF(inches.topLeft() * 72, inches.size() * 72);
}

// Goes through each stock in the table and compares each pair of its labels once, then pins two
// stocks to exact measurements so that a wrong pitch or margin shows up even if the labels still
// fit on the sheet.
TEST(LabelStocks, EveryLabelLiesOnTheSheetAndNoneOverlaps)
{
    const QRectF letter(0, 0, 8.5, 11);
    ASSERT_EQ(ov::LabelStocks().size(), 4);
    for (const ov::LabelStock& s : ov::LabelStocks()) {
        SCOPED_TRACE(qPrintable(s.name));
        for (int i = 0; i < s.perSheet(); ++i) {
            const QRectF r = s.labelRect(i);
            EXPECT_TRUE(letter.contains(r)) << i;
            for (int j = i + 1; j < s.perSheet(); ++j) {
                // Labels may touch: the 5267 labels are half an inch high and repeat every half
                // inch. Rounding can then leave a sliver of shared space, so an overlap counts
                // only when both its width and its height are above 1e-9.
                const QRectF o = r.intersected(s.labelRect(j));
                EXPECT_TRUE(o.width() < 1e-9 || o.height() < 1e-9) << i << " and " << j;
            }
        }
        // Across, then down.
        EXPECT_GT(s.labelRect(1).left(), s.labelRect(0).left());
        // Index "across" is the first label of the second row. With the four-across 5267 stock
        // that is label 4, whose top is 0.5 + 0.5 = 1 inch.
        EXPECT_DOUBLE_EQ(s.labelRect(s.across).top(), s.top + s.pitchDown);
        EXPECT_GT(s.minPoints, 0);
        EXPECT_LE(s.minPoints, s.maxPoints);
    }
    // The address labels and the file-folder labels as the sheets measure.
    const ov::LabelStock* small = ov::FindLabelStock(QStringLiteral("5267"));
    ASSERT_TRUE(small);
    EXPECT_EQ(small->perSheet(), 80);
    EXPECT_EQ(small->labelRect(0), QRectF(0.28125, 0.5, 1.75, 0.5));
    // The last label, 79, sits in column 79 % 4 = 3 and row 79 / 4 = 19, both counted from 0, so
    // it starts at 6.46875 inches across and 10 inches down.
    EXPECT_EQ(small->labelRect(79), QRectF(0.28125 + 3 * 2.0625, 0.5 + 19 * 0.5, 1.75, 0.5));
    const ov::LabelStock* folder = ov::FindLabelStock(QStringLiteral("5066"));
    ASSERT_TRUE(folder);
    EXPECT_EQ(folder->perSheet(), 30);
    EXPECT_NEAR(folder->labelRect(29).left(), 4.53125, 1e-9);
    // Label 29 of the two-across sheet is in column 1, row 14. The wider tolerance leaves room for
    // a pitch of exactly 2/3 inch: over 14 rows that differs from 0.6667 by about 0.0005.
    EXPECT_NEAR(folder->labelRect(29).top(), 0.5 + 14 * 0.6667, 1e-3);
    EXPECT_NEAR(folder->labelRect(29).width(), 3.4375, 1e-9);
    // An unknown stock number gives a null pointer, so a caller has to test the result before
    // using it.
    EXPECT_FALSE(ov::FindLabelStock(QStringLiteral("9999")));
}

class LabelSizeTest : public LabelTest { };

TEST_F(LabelSizeTest, FourteenSizesInTheirOrderEachWithItsTemplate)
{
    // The entry already in the list must be gone after the call: with it, the count would be 15
    // and the first entry would be wrong.
    QStringList list{QStringLiteral("left over")};
    ov::FillLabelSizeList(list);
    ASSERT_EQ(list.size(), 14);
    EXPECT_EQ(list.first(), QStringLiteral("Avery  5167  (1/2 x 1  3/4)"));
    EXPECT_EQ(list.at(3), QStringLiteral("Avery  5066  (2/3 x 3  7/16)"));
    EXPECT_EQ(list.at(11), QStringLiteral("Avery 11136 (1/5 cut, 2\" Worksavers)"));
    EXPECT_EQ(list.at(12), QStringLiteral("Avery 11137 (1/3 cut, 3 1/2\" Worksavers)"));
    EXPECT_EQ(list.at(13), QStringLiteral("Pendaflex 1/5 cut, 2\" Laser Inserts"));

    // One size, looked up by its position in the list, with the template and name length it must
    // lead to.
    struct Case {
        int size; // 0 upward
        bool withName;
        const char* templateName;
        int nameLength;
    };
    // Covers both ends and the exceptions. Sizes 0 to 2 share one template and take the length
    // from the setting, which is 15 when nothing is set. For the folder tab sizes 11 to 13,
    // leaving out the name switches to the "-1" template, and size 13 shares its templates with
    // size 11.
    const Case cases[] = {
        {0, true, "a5267.rpt", 15},        {1, false, "a5267.rpt", 15},       {2, true, "a5267.rpt", 15},
        {3, true, "a5066.rpt", 1000},      {10, false, "a5066.rpt", 1000},    {11, true, "a11136.rpt", 1000},
        {11, false, "a11136-1.rpt", 1000}, {12, true, "a11137.rpt", 1000},    {12, false, "a11137-1.rpt", 1000},
        {13, true, "a11136.rpt", 1000},    {13, false, "a11136-1.rpt", 1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(qPrintable(list.at(c.size)));
        QString name;
        int length = 0;
        // The size is found whatever its capitals.
        ASSERT_TRUE(ov::LabelTemplateFor(list.at(c.size).toLower(), c.withName, name, length));
        EXPECT_EQ(name, QLatin1String(c.templateName));
        EXPECT_EQ(length, c.nameLength);
        // Every template the sizes name is shipped and reads as a label template.
        ov::ReportTemplate tpl;
        QString error;
        EXPECT_TRUE(ov::ReadReportTemplate(templateSource(name), tpl, error)) << qPrintable(error);
        // The list of names and the table of sizes must keep the same order, as one index is used
        // for both here. The stock written in the template has to agree with the one in the table.
        EXPECT_EQ(tpl.labelStock, ov::LabelSizes().at(c.size).stock);
        EXPECT_TRUE(ov::FindLabelStock(tpl.labelStock)) << qPrintable(tpl.labelStock);
    }
    QString name = QStringLiteral("unchanged");
    int length = 0;
    // Only capitals are forgiven. The list entry has doubled spaces, so the same text with single
    // spaces is not found, and a failed lookup must leave the caller's name as it was.
    EXPECT_FALSE(ov::LabelTemplateFor(QStringLiteral("Avery 5167 (1/2 x 1 3/4)"), true, name, length));
    EXPECT_EQ(name, QStringLiteral("unchanged"));
}

TEST_F(LabelSizeTest, NameLengthComesFromTheSettingWhenItIsAUsableNumber)
{
    // Blanks around the number are dropped. Words, zero and negative numbers fall back to 15, and
    // 5000 is held down to 1000.
    const struct {
        const char* value; // null: the key is absent
        int length;
    } cases[] = {{nullptr, 15}, {"20", 20}, {" 30 ", 30}, {"twenty", 15}, {"0", 15}, {"-4", 15}, {"5000", 1000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value ? c.value : "absent");
        // The cases write the same key one after another, so a failed write has to stop the test;
        // otherwise the next check would read the value of the case before.
        ASSERT_TRUE(ov::WriteIni(QStringLiteral("Reports"), QStringLiteral("MaxItemNameLength67"),
                                 c.value ? QString::fromLatin1(c.value) : QString()));
        EXPECT_EQ(ov::LabelNameLengthSetting(), c.length);
    }
}

class LabelQueryTest : public LabelTest {
protected:
    // Runs the label statement into the report table and reads the table back. The SELECT has no
    // ORDER BY, so the order checks rest on the rows coming back as they were stored. Tests call
    // it repeatedly and expect only the rows of the latest call.
    QList<QVariantList> labelRows(int locID, bool loc, bool num, bool name, bool all, int first, int last, int length)
    {
        ov::clsQuery q = ov::LabelQuery(locID, loc, num, name, all, first, last, length);
        EXPECT_TRUE(ov::CreateReportTable(q));
        return reportRows(QStringLiteral("SELECT LocName, TextItemID, ItemName FROM ReportTable"));
    }
};

TEST_F(LabelQueryTest, StatementTextAsTheLabelsNeedIt)
{
    // With "all" set, the range 0 to 0 is ignored: the WHERE clause holds the location alone.
    ov::clsQuery all = ov::LabelQuery(7, true, true, true, true, 0, 0, 15);
    // The comparison is exact, doubled spaces and the trailing one included, so a change of
    // spacing in the query builder fails here.
    EXPECT_EQ(all.BuildSQL(),
              QStringLiteral("SELECT Locations.LocName, Items.TextItemID, Left(Items.ItemName,15) as ItemName   "
                             "FROM Items INNER JOIN Locations ON Items.LocID = Locations.LocID  "
                             "WHERE Items.LocID=7 ORDER BY Items.NumItemID ASC "));
    // Both ends of the range are included, so 5 to 12 selects eight containers. Fields left out
    // become Null columns under the same names, which keeps three columns in the same order for
    // the template.
    ov::clsQuery range = ov::LabelQuery(12, false, true, false, false, 5, 12, 1000);
    EXPECT_EQ(range.FieldList, (QStringList{QStringLiteral("Null As LocName"), QStringLiteral("Items.TextItemID"),
                                            QStringLiteral("Null As ItemName")}));
    EXPECT_EQ(range.FromClause, QStringLiteral("FROM Items INNER JOIN Locations ON Items.LocID = Locations.LocID "));
    EXPECT_EQ(range.WhereClause,
              QStringLiteral("WHERE Items.LocID=12 AND Items.NumItemID >=5 AND Items.NumItemID <= 12"));
    EXPECT_EQ(range.OrderList, QStringList{QStringLiteral("Items.NumItemID")});
    EXPECT_EQ(range.OrderDirList, QStringList{QStringLiteral("ASC")});
    ov::clsQuery names = ov::LabelQuery(3, true, false, true, true, 0, 0, 1000);
    // The capitals count here too: the number column is written "Null as", the other two "Null
    // As".
    EXPECT_EQ(names.FieldList.at(1), QStringLiteral("Null as TextItemID"));
    EXPECT_EQ(names.FieldList.at(2), QStringLiteral("Left(Items.ItemName,1000) as ItemName"));
}

TEST_F(LabelQueryTest, RowsPerContainerWithTheFieldsChosen)
{
    // The first arg fills %1 with 2024 and the second fills %2 with the location. The name becomes
    // 25 characters long, enough to be cut at both 15 and 20.
    exec(QStringLiteral("UPDATE Items SET Status=1, ItemName='Quarterly statements %1' WHERE LocID=%2 AND NumItemID=2")
             .arg(QStringLiteral("2024"))
             .arg(drawer));
    // Every container, empty ones with their open text, in number order.
    QList<QVariantList> rows = labelRows(drawer, true, true, true, true, 0, 0, 15);
    ASSERT_EQ(rows.size(), 5);
    EXPECT_EQ(rows.at(0), (QVariantList{QStringLiteral("Drawer"), QStringLiteral("1"), QStringLiteral("Tax 2024")}));
    // Left(...,15) counts the space: nine letters, a blank and five more letters give "Quarterly
    // state".
    EXPECT_EQ(rows.at(1).at(2).toString(), QStringLiteral("Quarterly state"));
    EXPECT_EQ(rows.at(2).at(2).toString(), QStringLiteral("(open)"));
    EXPECT_EQ(rows.at(4).at(1).toString(), QStringLiteral("5"));
    // The setting's 20 as the wizard would pass it.
    rows = labelRows(drawer, true, true, true, true, 0, 0, 20);
    EXPECT_EQ(rows.at(1).at(2).toString(), QStringLiteral("Quarterly statements"));
    // Only the number: location and name are Null.
    rows = labelRows(drawer, false, true, false, true, 0, 0, 15);
    ASSERT_EQ(rows.size(), 5);
    for (const QVariantList& r : rows) {
        EXPECT_TRUE(r.at(0).isNull());
        EXPECT_FALSE(r.at(1).isNull());
        EXPECT_TRUE(r.at(2).isNull());
    }
    // A range of a large location: eight rows in order, empty ones too.
    const int shelf = makeLocation(QStringLiteral("Shelf"), 40);
    // Container 7 of the range 5 to 12 comes back as row 7 - 5 = 2; its neighbour, row 3, is still
    // open.
    fileItem(shelf, 7, QStringLiteral("Insurance"));
    rows = labelRows(shelf, true, true, true, false, 5, 12, 15);
    ASSERT_EQ(rows.size(), 8);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(rows.at(i).at(1).toString(), QString::number(i + 5));
    EXPECT_EQ(rows.at(2).at(2).toString(), QStringLiteral("Insurance"));
    EXPECT_EQ(rows.at(3).at(2).toString(), QStringLiteral("(open)"));
}

// Takes labels the whole way from query to printed page: sheet() fills the report table, loads the
// template, lays out the pages, writes a PDF and returns its words. The layout stays in "pages"
// until the next call, for checks that need type sizes, which the words do not give.
class LabelPdfTest : public LabelTest {
protected:
    // The labels of the location's containers (or a range) on the template,
    // as a PDF; its words page by page.
    QList<QList<PdfWord>> sheet(int locID, const QString& templateName, const ov::LabelOptions& options,
                                bool all = true, int first = 0, int last = 0)
    {
        // A length of 1000 lets these names through whole, so any shortening seen on a label comes
        // from the layout and not from the query.
        ov::clsQuery q = ov::LabelQuery(locID, true, true, true, all, first, last, 1000);
        EXPECT_TRUE(ov::CreateReportTable(q));
        ov::ReportJob job;
        job.ReportFileName = ov::ReportTemplatePath(templateName);
        job.DataFile = ov::ReportDatabasePath();
        // The label options follow two empty formula slots. With default options LabelFormulas
        // adds nothing and only the two empty entries remain.
        job.Formulas = QStringList{QString(), QString()} + ov::LabelFormulas(options);
        ov::LoadedReport report;
        QString error;
        EXPECT_EQ(ov::LoadReport(job, report, error), 0) << qPrintable(error);
        // Whatever paper a printer has, labels are laid out on their sheet.
        const QPageLayout a4(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF());
        EXPECT_TRUE(ov::LayoutReport(report.tpl, report.data, report.values, a4, QDate(2026, 12, 21), pages, error))
            << qPrintable(error);
        // The counter gives each call its own file, so a test can make two sheets without the
        // second overwriting the first.
        const QString pdf = dir.filePath(QStringLiteral("labels %1.pdf").arg(++m_count));
        // The PDF has to be written on Letter paper, since its words are compared with label
        // positions measured on a Letter sheet.
        const QPageLayout letter(QPageSize(QPageSize::Letter), QPageLayout::Portrait, QMarginsF());
        EXPECT_TRUE(ov::WriteReportPdf(pdf, pages, letter, QStringLiteral("Labels")));
        return ovtest::PdfWords(pdf);
    }
    // A location of n containers, container k holding "Folder kkk".
    int shelf(int n)
    {
        const int loc = makeLocation(QStringLiteral("Shelf"), n);
        // The padded number makes the name searchable: container 7 prints "7" as its number and
        // "007" in its name, so a search for "007" finds only the name.
        exec(QStringLiteral("UPDATE Items SET Status=1, ItemName='Folder ' & Format(NumItemID, '000') WHERE LocID=%1")
                 .arg(loc));
        return loc;
    }
    // Returns the first match as a pointer into the caller's list, which must outlive it, or null
    // when the text is not on the page.
    static const PdfWord* find(const QList<PdfWord>& words, const QString& text)
    {
        for (const PdfWord& w : words)
            if (w.text == text)
                return &w;
        return nullptr;
    }
    // The word lies inside the label rectangle (points), within the slack.
    static bool inside(const QRectF& label, const QRectF& box)
    {
        return label.adjusted(-kSlack, -kSlack, kSlack, kSlack).contains(box);
    }

    // Overwritten by each sheet() call.
    ov::ReportPages pages;
    int m_count = 0;
};

// 85 containers on sheets of 80 must give two pages, with the last five at the top of the second.
TEST_F(LabelPdfTest, FullSheetsPutEachContainersTextInsideItsLabelInOrder)
{
    const ov::LabelStock& stock = *ov::FindLabelStock(QStringLiteral("5267"));
    const int loc = shelf(85);
    const QList<QList<PdfWord>> words = sheet(loc, QStringLiteral("a5267.rpt"), {});
    ASSERT_EQ(words.size(), 2);
    for (int k = 1; k <= 85; ++k) {
        SCOPED_TRACE(k);
        // Container 80 is label 79 of page 0, and container 81 is label 0 of page 1.
        const int page = (k - 1) / 80;
        const QRectF label = points(stock.labelRect((k - 1) % 80));
        const PdfWord* w = find(words.at(page), QStringLiteral("%1").arg(k, 3, 10, QLatin1Char('0')));
        ASSERT_TRUE(w);
        EXPECT_TRUE(inside(label, w->box))
            << w->box.x() << "," << w->box.y() << " label " << label.x() << "," << label.y();
    }
    // Nothing spills: every word of the first sheet is in some label.
    for (const PdfWord& w : words.at(0)) {
        bool placed = false;
        for (int i = 0; i < stock.perSheet() && !placed; ++i)
            placed = inside(points(stock.labelRect(i)), w.box);
        EXPECT_TRUE(placed) << qPrintable(w.text);
    }
    // The first label reads location, number and name, top to bottom.
    const QRectF first = points(stock.labelRect(0));
    QList<PdfWord> onFirst;
    for (const PdfWord& w : words.at(0))
        if (inside(first, w.box))
            onFirst << w;
    // The four words are "Shelf", "1", "Folder" and "001". Exactly four also means that nothing
    // from a neighbouring label reaches into the slack.
    ASSERT_EQ(onFirst.size(), 4);
    EXPECT_EQ(onFirst.at(0).text, QStringLiteral("Shelf"));
    EXPECT_EQ(onFirst.at(1).text, QStringLiteral("1"));
    // Y grows downward, so a lower line has the larger bottom. Words 2 and 3 share the name line,
    // so comparing one of them is enough.
    EXPECT_LT(onFirst.at(0).box.bottom(), onFirst.at(1).box.bottom());
    EXPECT_LT(onFirst.at(1).box.bottom(), onFirst.at(3).box.bottom());
}

TEST_F(LabelPdfTest, StartPositionRangeAndOffsetMoveTheLabels)
{
    const ov::LabelStock& stock = *ov::FindLabelStock(QStringLiteral("5066"));
    const int loc = shelf(40);
    ov::LabelOptions start;
    // Rows and columns count from 1, giving label index (3 - 1) * 2 + (2 - 1) = 5.
    start.startRow = 3;
    start.startColumn = 2;
    const QList<QList<PdfWord>> words = sheet(loc, QStringLiteral("a5066.rpt"), start, false, 5, 12);
    ASSERT_EQ(words.size(), 1);
    // Row 3, column 2 is the sixth label of a two-across sheet.
    for (int k = 5; k <= 12; ++k) {
        SCOPED_TRACE(k);
        const PdfWord* w = find(words.at(0), QStringLiteral("%1").arg(k, 3, 10, QLatin1Char('0')));
        ASSERT_TRUE(w);
        // The first 5 is the index of the starting label, the second the first container number.
        // Container 5 lands on label 5 and container 12 on label 12.
        EXPECT_TRUE(inside(points(stock.labelRect(5 + k - 5)), w->box));
    }
    EXPECT_FALSE(find(words.at(0), QStringLiteral("004")));
    EXPECT_FALSE(find(words.at(0), QStringLiteral("013")));

    // Two millimetres across and down move every text by as much.
    ov::LabelOptions moved = start;
    moved.offsetAcrossMm = 2;
    moved.offsetDownMm = 2;
    const QList<QList<PdfWord>> shifted = sheet(loc, QStringLiteral("a5066.rpt"), moved, false, 5, 12);
    ASSERT_EQ(shifted.size(), 1);
    // The words are compared pair by pair below, so both sheets must hold equally many.
    ASSERT_EQ(shifted.at(0).size(), words.at(0).size());
    for (int i = 0; i < words.at(0).size(); ++i) {
        EXPECT_EQ(shifted.at(0).at(i).text, words.at(0).at(i).text);
        // Two millimetres are about 5.67 points; positive offsets move right and down.
        EXPECT_NEAR(shifted.at(0).at(i).box.left() - words.at(0).at(i).box.left(), 2 * kMm, 0.05);
        EXPECT_NEAR(shifted.at(0).at(i).box.top() - words.at(0).at(i).box.top(), 2 * kMm, 0.05);
    }
}

TEST_F(LabelPdfTest, LongTextsShrinkThenShortenInsideTheLabel)
{
    const ov::LabelStock& stock = *ov::FindLabelStock(QStringLiteral("5267"));
    const int loc = shelf(3);
    exec(QStringLiteral("UPDATE Items SET ItemName='Somewhat longer folder name' WHERE LocID=%1 AND NumItemID=2")
             .arg(loc));
    // The repeated text is 135 characters long, too much for the label even at the smallest type.
    exec(QStringLiteral("UPDATE Items SET ItemName='%1' WHERE LocID=%2 AND NumItemID=3")
             .arg(QStringLiteral("Extraordinarily long description of a folder ").repeated(3))
             .arg(loc));
    const QList<QList<PdfWord>> words = sheet(loc, QStringLiteral("a5267.rpt"), {});
    ASSERT_EQ(words.size(), 1);
    for (const PdfWord& w : words.at(0)) {
        bool placed = false;
        for (int i = 0; i < 3 && !placed; ++i)
            placed = inside(points(stock.labelRect(i)), w.box);
        EXPECT_TRUE(placed) << qPrintable(w.text);
    }
    // The short label keeps the full size, the longer ones get smaller type,
    // and the longest is cut short with an ellipsis.
    const QList<ov::ReportText>& texts = pages.pages.at(0).texts;
    // Three labels of three texts each: location, number, name. Index 3 is therefore the location
    // of the second label, and index 8 the name of the third.
    ASSERT_EQ(texts.size(), 9);
    const int full = texts.at(0).pixelSize;
    // Layout pixels are 1200 to the inch and type sizes 72, so 9 points would be 150 pixels.
    EXPECT_EQ(full, qRound(stock.maxPoints * 1200 / 72));
    // The location "Shelf" would fit at full size; it shrinks because the long name on the same
    // label does.
    EXPECT_LT(texts.at(3).pixelSize, full);
    EXPECT_EQ(texts.at(8).pixelSize, qRound(stock.minPoints * 1200 / 72));
    EXPECT_TRUE(texts.at(8).text.endsWith(QChar(0x2026))) << qPrintable(texts.at(8).text);
}

TEST_F(LabelPdfTest, AlignmentPageOutlinesEveryLabelAndOptionsTravelAsFormulas)
{
    for (const ov::LabelStock& s : ov::LabelStocks()) {
        const ov::ReportPages page = ov::LabelAlignmentPage(s, {});
        ASSERT_EQ(page.pages.size(), 1);
        // Each label gets four lines of its own, even where two labels touch: 320 for the 80
        // labels of the 5267 stock.
        EXPECT_EQ(page.pages.at(0).rules.size(), 4 * s.perSheet()) << qPrintable(s.name);
        EXPECT_TRUE(page.pages.at(0).texts.isEmpty());
    }
    EXPECT_TRUE(ov::LabelFormulas({}).isEmpty());
    ov::LabelOptions o;
    o.startRow = 3;
    o.startColumn = 2;
    o.offsetAcrossMm = -1.5;
    o.outlines = true;
    // Options reach the report as formula texts, so they must survive the trip there and back. The
    // down offset was never set and has to come back as 0.
    const ov::LabelOptions back = ov::LabelOptionsFrom(ov::FormulaValues(ov::LabelFormulas(o)));
    EXPECT_EQ(back.startRow, 3);
    EXPECT_EQ(back.startColumn, 2);
    EXPECT_DOUBLE_EQ(back.offsetAcrossMm, -1.5);
    EXPECT_DOUBLE_EQ(back.offsetDownMm, 0);
    EXPECT_TRUE(back.outlines);
    // The offsets kept per template in the settings file.
    ASSERT_TRUE(ov::WriteLabelOffsets(QStringLiteral("a5267.rpt"), o));
    // The key is the template name without its extension, and the value holds the across offset,
    // then the down offset.
    EXPECT_EQ(iniValue(QStringLiteral("Reports"), QStringLiteral("LabelOffset_a5267")), QStringLiteral("-1.5,0"));
    ov::LabelOptions read;
    ov::ReadLabelOffsets(QStringLiteral("a5267.rpt"), read);
    EXPECT_DOUBLE_EQ(read.offsetAcrossMm, -1.5);
    // "read" still holds -1.5 from the call before. A template with no stored offsets must reset
    // it to 0, not leave it alone.
    ov::ReadLabelOffsets(QStringLiteral("a5066.rpt"), read);
    EXPECT_DOUBLE_EQ(read.offsetAcrossMm, 0);
}

TEST_F(LabelPdfTest, WithoutAWindowStraightIntoAPdf)
{
    const QString pdf = dir.filePath(QStringLiteral("drawer labels.pdf"));
    QString error;
    // The flags ask for number and name without the location, and for containers 2 to 4 only.
    ASSERT_TRUE(
        ov::WriteLabelsPdf(pdf, drawer, QStringLiteral("a11136.rpt"), false, true, true, false, 2, 4, 1000, {}, error))
        << qPrintable(error);
    const QList<QList<PdfWord>> words = ovtest::PdfWords(pdf);
    ASSERT_EQ(words.size(), 1);
    QStringList texts;
    for (const PdfWord& w : words.at(0))
        texts << w.text;
    // Words are split at spaces, so "Apartment lease" counts as two; the open container still gets
    // its label.
    EXPECT_EQ(texts, (QStringList{"2", "Electricity", "3", "(open)", "4", "Apartment", "lease"}));
    EXPECT_FALSE(
        ov::WriteLabelsPdf(pdf, drawer, QStringLiteral("a11136.rpt"), false, false, false, true, 0, 0, 15, {}, error));
    EXPECT_EQ(error, QStringLiteral("No fields were selected to be printed on the label!"));
    EXPECT_FALSE(
        ov::WriteLabelsPdf(pdf, drawer, QStringLiteral("missing.rpt"), true, true, true, true, 0, 0, 15, {}, error));
    EXPECT_FALSE(error.isEmpty());
}

TEST_F(LabelPdfTest, AStartBeyondTheSheetAndAnEmptyLocationStillMakeASheet)
{
    ov::LabelOptions wild;
    // Neither value exists on the sheet. The start must then go back to the first label, not run
    // off the paper.
    wild.startRow = 99;
    wild.startColumn = -3;
    const QList<QList<PdfWord>> words = sheet(box, QStringLiteral("a11137.rpt"), wild);
    ASSERT_EQ(words.size(), 1);
    const ov::LabelStock& stock = *ov::FindLabelStock(QStringLiteral("11137"));
    const PdfWord* w = find(words.at(0), QStringLiteral("Box"));
    ASSERT_TRUE(w);
    EXPECT_TRUE(inside(points(stock.labelRect(0)), w->box));
    // With no containers the report table has no rows, yet one page with a message is still made.
    const int none = makeLocation(QStringLiteral("Nothing"), 0);
    const QList<QList<PdfWord>> empty = sheet(none, QStringLiteral("a11137.rpt"), {});
    ASSERT_EQ(empty.size(), 1);
    EXPECT_TRUE(find(empty.at(0), QStringLiteral("containers")));
}

} // namespace
