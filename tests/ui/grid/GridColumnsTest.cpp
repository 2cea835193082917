// Columns: order, captions, hidden columns, widths, translation and formats.

#include "GridFixture.h"
#include "support/HeadingDrag.h"

#include "ui/GridMemory.h"
#include "ui/grid/GridDelegate.h"
#include "common/ScreenUnits.h"

#include <QAccessible>
#include <QApplication>
#include <QFontMetrics>
#include <QHeaderView>
#include <QTableView>
#include <QTest>

namespace gridtest {
namespace {

// Checks the grid's columns, events and geometry against a bound data source. The fixture tests
// fill the source with makeThings(), call bind(), then change columns and read the result back
// both from the grid and from the Qt view and model behind it, so that the two have to agree. User
// actions are played on the view's headers and watched through the grid's signals. The last test
// needs no grid: it calls the delegate's text layout directly.
TEST_F(GridTest, ColumnsShowInTheOrderAddedAndAHiddenOneKeepsItsField)
{
    makeThings(4);
    bind();
    QAbstractItemModel* model = grid->view()->model();
    ASSERT_EQ(grid->columnCount(), 3);
    EXPECT_EQ(model->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Name"));
    EXPECT_EQ(model->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Due"));
    EXPECT_EQ(grid->columnIndex(QStringLiteral("kind")), 1);
    EXPECT_EQ(grid->cellText(1, 2), QStringLiteral("1/3/26")); // a date at midnight: short date
    EXPECT_EQ(grid->cellText(0, 2), QString()); // Null

    grid->column(1).setVisible(false);
    EXPECT_FALSE(grid->column(1).visible());
    EXPECT_TRUE(grid->view()->isColumnHidden(1));
    EXPECT_EQ(grid->column(1).dataField(), QStringLiteral("Kind"));
    // The hidden column still delivers its data: the third row has Kind 0.
    EXPECT_EQ(grid->cellText(2, 1), QStringLiteral("0"));
    // A refresh keeps the layout.
    grid->column(0).setWidth(2880);
    source->Refresh();
    EXPECT_TRUE(grid->view()->isColumnHidden(1));
    // Column widths are set in twips, 1440 to the inch, while the view counts pixels. At 96 dots
    // per inch a pixel is 15 twips, so 2880 twips become 192 pixels.
    EXPECT_EQ(grid->view()->columnWidth(0), ov::twipsToPixelsX(2880));
    // Going through whole pixels can lose a fraction, so the width read back may differ by up to
    // one pixel's worth of twips.
    EXPECT_NEAR(grid->column(0).width(), 2880, ov::twipsPerPixelX());

    grid->clearColumns();
    EXPECT_EQ(grid->columnCount(), 0);
    EXPECT_EQ(grid->view()->model()->columnCount(), 0);
}

TEST_F(GridTest, TranslationTablesFormatsAndHeadingFonts)
{
    makeThings(3);
    bind();
    ov::GridColumn& kind = grid->column(1);
    // Kind is 1, 2 and 0 in the three rows. Pairs are added for 0 and 1 alone, which leaves the
    // second row to show what happens without a pair.
    kind.valueItems().add(0, QStringLiteral("None"));
    kind.valueItems().add(1, QStringLiteral("One"), QIcon(QPixmap(8, 8)));
    kind.valueItems().translate = true;
    kind.valueItemsChanged();
    EXPECT_EQ(grid->cellText(0, 1), QStringLiteral("One"));
    EXPECT_EQ(grid->cellText(2, 1), QStringLiteral("None"));
    EXPECT_EQ(grid->cellText(1, 1), QStringLiteral("2")); // no pair: the value itself
    // The pair for 1 carries an icon, and the model hands it out as the cell's decoration.
    EXPECT_FALSE(grid->view()->model()->index(0, 1).data(Qt::DecorationRole).isNull());

    grid->column(2).setNumberFormat(QStringLiteral("Long Date"));
    // The same value that reads "1/3/26" without a format; the number format changes the text and
    // not the data.
    EXPECT_EQ(grid->cellText(1, 2), QStringLiteral("Saturday, January 3, 2026"));

    grid->column(0).setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    EXPECT_EQ(grid->view()->model()->index(0, 0).data(Qt::TextAlignmentRole).value<Qt::Alignment>(),
              Qt::AlignRight | Qt::AlignVCenter);
    QFont bold = grid->headFont();
    bold.setBold(true);
    bold.setUnderline(true);
    grid->column(2).setHeadFont(bold);
    const QFont shown = grid->view()->model()->headerData(2, Qt::Horizontal, Qt::FontRole).value<QFont>();
    EXPECT_TRUE(shown.bold() && shown.underline());
    // A heading font belongs to its own column, so the first heading must not turn bold as well.
    EXPECT_FALSE(grid->view()->model()->headerData(0, Qt::Horizontal, Qt::FontRole).value<QFont>().bold());
}

TEST_F(GridTest, ResizingRaisesTheEventsAndCanBeRefused)
{
    makeThings(3);
    bind();
    QList<int> resized;
    bool refuse = false;
    // refuse is captured by reference, so the one handler first allows a resize and later turns
    // one down.
    QObject::connect(grid.get(), &ov::DataGrid::colResize, [&](int column, bool* cancel) {
        resized << column;
        *cancel = refuse;
    });
    int rowResizes = 0;
    QObject::connect(grid.get(), &ov::DataGrid::rowResize, [&](bool*) { ++rowResizes; });
    QHeaderView* heads = grid->view()->horizontalHeader();
    ovtest::dragHeadingEdge(heads, 0, 150);
    EXPECT_EQ(grid->view()->columnWidth(0), 150);
    // A drag may raise the event more than once on its way, so the test asks for at least one and
    // looks at the last.
    ASSERT_FALSE(resized.isEmpty());
    EXPECT_EQ(resized.last(), 0);
    resized.clear();
    refuse = true;
    ovtest::dragHeadingEdge(heads, 1, 160);
    // Only the dragged width is ruled out; the test does not fix which width the column falls back
    // to.
    EXPECT_NE(grid->view()->columnWidth(1), 160);
    ASSERT_FALSE(resized.isEmpty());
    EXPECT_EQ(resized.last(), 1);
    resized.clear();
    // Widths set by the program, and the header's own moves as columns come
    // and go (the stretched last column giving its width back), are no
    // resize by the user.
    grid->column(0).setWidth(1440);
    heads->resizeSection(1, 170);
    grid->addColumn(QStringLiteral("More"), QStringLiteral("Name"));
    grid->clearColumns();
    grid->addColumn(QStringLiteral("One"), QStringLiteral("Name"));
    grid->addColumn(QStringLiteral("Two"), QStringLiteral("Name"));
    EXPECT_TRUE(resized.isEmpty()) << resized.size();

    // Unlike the column widths above, a height set straight on the header does raise the event, so
    // no drag is needed.
    grid->view()->verticalHeader()->resizeSection(1, 40);
    EXPECT_EQ(rowResizes, 1);
    EXPECT_EQ(grid->rowHeight(), 40);
    EXPECT_EQ(grid->view()->rowHeight(0), 40); // every row takes the height
}

TEST_F(GridTest, CaptionLineAndGeometry)
{
    makeThings(50);
    bind();
    EXPECT_EQ(grid->caption(), QString());
    grid->setCaption(QStringLiteral("Things  ( 50 found )"));
    // Lets pending layout work finish before the positions below are read.
    QCoreApplication::processEvents();
    EXPECT_EQ(grid->caption(), QStringLiteral("Things  ( 50 found )"));

    EXPECT_EQ(grid->firstRow(), 0);
    const int shown = grid->visibleRows();
    EXPECT_GT(shown, 2);
    // visibleRows() may count a last row that is partly cut off, so it exceeds the fully visible
    // count by one at most.
    EXPECT_GE(shown, grid->fullyVisibleRows());
    EXPECT_LE(shown - grid->fullyVisibleRows(), 1);
    // Visible rows are counted from the top of the view. They match the row numbers of the data
    // here because firstRow() is 0.
    for (int r : {0, 1, shown - 1}) {
        const int top = grid->rowTop(r);
        ASSERT_GE(top, 0) << r;
        // One pixel below its top edge a point lies inside the row, so rowContaining() must undo
        // rowTop().
        EXPECT_EQ(grid->rowContaining(top + 1), r);
        EXPECT_EQ(grid->visibleRowBookmark(r), grid->rowBookmarkAt(r));
    }
    // A row below the visible part has no position, and a point over the heading belongs to no
    // row; both give -1.
    EXPECT_EQ(grid->rowTop(shown + 5), -1);
    EXPECT_EQ(grid->rowContaining(grid->headingTop() + 1), -1);
    // The grid's geometry methods take its own coordinates, so points from the viewport are mapped
    // to the grid first.
    EXPECT_TRUE(grid->isOverHeading(
        QPoint(grid->view()->viewport()->mapTo(grid.get(), QPoint(5, 0)).x(), grid->headingTop() + 2)));
    const QPoint cell = grid->view()->viewport()->mapTo(grid.get(), cellCenter(0, 1));
    EXPECT_EQ(grid->colContaining(cell.x()), 1);

    grid->setFirstRow(20);
    EXPECT_EQ(grid->firstRow(), 20);
    // After scrolling, visible row 0 is row 20 of the data.
    EXPECT_EQ(grid->visibleRowBookmark(0), grid->rowBookmarkAt(20));
}

// A screen reader names the grid by its caption line, or by the grid's list
// name while the caption is blank.
TEST_F(GridTest, AssistiveTechnologyNamesTheGridByItsCaption)
{
    makeThings(3);
    bind();
    const auto spokenName = [this] {
        QAccessibleInterface* table = QAccessible::queryAccessibleInterface(grid->view());
        // If there is no accessible interface, the placeholder text makes the comparisons fail
        // instead of a null pointer being used.
        return table ? table->text(QAccessible::Name) : QStringLiteral("<none>");
    };
    // The name used before setListName() has been called.
    EXPECT_EQ(spokenName(), QStringLiteral("Items"));
    grid->setCaption(QStringLiteral("Shelf items  ( 3 found )"));
    EXPECT_EQ(spokenName(), QStringLiteral("Shelf items  ( 3 found )"));
    grid->setListName(QStringLiteral("Locations"));
    EXPECT_EQ(spokenName(), QStringLiteral("Shelf items  ( 3 found )"));
    // A caption of spaces counts as blank, just like an empty one.
    grid->setCaption(QStringLiteral(" "));
    EXPECT_EQ(spokenName(), QStringLiteral("Locations"));
    grid->setCaption(QString());
    EXPECT_EQ(spokenName(), QStringLiteral("Locations"));
}

// A column that keeps the end of its text (the browser's Location: the
// name, then the container number right-aligned in ten characters) elides
// the name, never the number, however narrow the cell.
TEST(GridTailTest, TheKeptEndStaysWholeAndTheRestIsElided)
{
    const QFontMetrics fm(QApplication::font());
    // arg(12, 10) pads the number to eight spaces and "12", so the last ten characters are exactly
    // the end to be kept.
    const QString text = QStringLiteral("Cabinet drawer 3") + QStringLiteral("%1").arg(12, 10);
    const int tailWidth = fm.horizontalAdvance(QStringLiteral("12"));
    // The narrowest width leaves four pixels beside the number, so the name has next to no room;
    // 600 is wide enough for the whole text.
    for (const int width : {tailWidth + 4, 60, 100, 600}) {
        const auto parts = ov::GridDelegate::layOutTail(fm, QRect(5, 0, width, 20), text, 10);
        // The padding spaces are dropped from the kept end, and its rectangle is only as wide as
        // the digits, which frees the rest for the name.
        EXPECT_EQ(parts.tail, QStringLiteral("12")) << width;
        // QRect::right() is the last pixel inside, so a cell starting at 5 with width 60 ends at
        // 64.
        EXPECT_EQ(parts.tailRect.right(), 5 + width - 1) << width;
        EXPECT_EQ(parts.tailRect.width(), tailWidth) << width;
        EXPECT_FALSE(parts.headRect.intersects(parts.tailRect)) << width;
        EXPECT_LE(fm.horizontalAdvance(parts.head), parts.headRect.width()) << width;
        if (width == 600) {
            EXPECT_EQ(parts.head, QStringLiteral("Cabinet drawer 3"));
        } else {
            EXPECT_NE(parts.head, QStringLiteral("Cabinet drawer 3")) << width;
        }
    }
    // A text no longer than the kept end is all end.
    const auto shortText = ov::GridDelegate::layOutTail(fm, QRect(0, 0, 100, 20), QStringLiteral("       7"), 10);
    EXPECT_EQ(shortText.tail, QStringLiteral("7"));
    EXPECT_TRUE(shortText.head.isEmpty());
}

} // namespace
} // namespace gridtest
