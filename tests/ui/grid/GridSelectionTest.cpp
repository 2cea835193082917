// The selection: row headers, Ctrl, Shift ranges, the cancellable event.

#include "GridFixture.h"

#include <QHeaderView>
#include <QTableView>
#include <QTest>

namespace gridtest {
namespace {

// Eight rows, bound in ID order: row r holds ID r + 1, so the tests click rows and expect IDs one
// higher.
class GridSelectionTest : public GridTest {
protected:
    void SetUp() override
    {
        GridTest::SetUp();
        makeThings(8);
        bind();
    }
    // Keeps the order selectedValues gives, which is the order of selecting and not of the rows;
    // the expectations below depend on it.
    QList<int> selectedIds() const
    {
        QList<int> ids;
        for (const QVariant& v : grid->selectedValues(QStringLiteral("ID")))
            ids << v.toInt();
        return ids;
    }
};

TEST_F(GridSelectionTest, RowHeadersSelectWithShiftRangesBothWays)
{
    clickRowHeader(3);
    EXPECT_EQ(selectedIds(), QList<int>{4});
    EXPECT_EQ(grid->row(), 3);
    // The range runs from the row clicked first towards the new one: rows 3, 2, 1 give IDs 4, 3,
    // 2.
    clickRowHeader(1, Qt::ShiftModifier);
    EXPECT_EQ(selectedIds(), (QList<int>{4, 3, 2}));
    EXPECT_TRUE(grid->isRowSelected(2));
    EXPECT_FALSE(grid->isRowSelected(0));
    // Row 3 is still the fixed end, so the new range replaces the old one and rows 2 and 1 drop
    // out.
    clickRowHeader(5, Qt::ShiftModifier);
    EXPECT_EQ(selectedIds(), (QList<int>{4, 5, 6}));
    // Ctrl adds at the end of the list, so ID 1 comes last although its row is the first.
    clickRowHeader(0, Qt::ControlModifier);
    EXPECT_EQ(selectedIds(), (QList<int>{4, 5, 6, 1}));
    clickRowHeader(5, Qt::ControlModifier); // ID 6
    EXPECT_EQ(selectedIds(), (QList<int>{4, 5, 1}));
    clickRowHeader(7);
    EXPECT_EQ(selectedIds(), QList<int>{8});
    // Shift with nothing selected selects the one row.
    grid->clearSelection();
    // The last click was on row 7, yet no range is drawn from there once the selection is empty.
    clickRowHeader(2, Qt::ShiftModifier);
    EXPECT_EQ(selectedIds(), QList<int>{3});
}

TEST_F(GridSelectionTest, TheSelectionEventCanRefuseAChangeAndTheListCanBeSetDirectly)
{
    int events = 0;
    bool refuse = false;
    // The grid reads the answer through the pointer, so the handler has to set it before
    // returning.
    QObject::connect(grid.get(), &ov::DataGrid::selChange, [&](bool* cancel) {
        ++events;
        *cancel = refuse;
    });
    clickRowHeader(1);
    refuse = true;
    // The event is raised and counted, but the refusal leaves ID 2 as the whole selection.
    clickRowHeader(4, Qt::ShiftModifier);
    EXPECT_EQ(events, 2);
    EXPECT_EQ(selectedIds(), QList<int>{2});

    grid->addSelBookmark(grid->rowBookmarkAt(6));
    grid->addSelBookmark(grid->rowBookmarkAt(6)); // once only
    EXPECT_EQ(grid->selCount(), 2);
    EXPECT_EQ(grid->selBookmark(1), grid->rowBookmarkAt(6));
    // Removes by position in the list, not by row: entry 0 is ID 2, which leaves ID 7.
    grid->removeSelBookmark(0);
    EXPECT_EQ(selectedIds(), QList<int>{7});
    EXPECT_EQ(events, 2); // changes by the program raise no event
    // A refresh empties the selection: its bookmarks are of the old rows.
    source->Refresh();
    EXPECT_EQ(grid->selCount(), 0);
}

TEST_F(GridSelectionTest, MouseAndKeyEventsReachTheirHandlers)
{
    QList<QPoint> downs;
    int doubles = 0;
    QObject::connect(grid.get(), &ov::DataGrid::mouseDown,
                     [&](Qt::MouseButton, Qt::KeyboardModifiers, const QPoint& p) { downs << p; });
    QObject::connect(grid.get(), &ov::DataGrid::dblClick, [&] { ++doubles; });
    int headClicks = -1;
    QObject::connect(grid.get(), &ov::DataGrid::headClick, [&](int column) { headClicks = column; });
    // Despite its name this flag governs the Down key: while it is true, the handler has the grid
    // drop that key.
    bool discardDelete = true;
    QList<int> keys;
    QObject::connect(grid.get(), &ov::DataGrid::keyDown, [&](QKeyEvent* e, bool* discard) {
        // Recorded before the decision to discard, so both presses of Down are in the list at the
        // end.
        keys << e->key();
        *discard = discardDelete && e->key() == Qt::Key_Down;
    });

    const QPoint at = cellCenter(2, 1);
    QTest::mouseClick(grid->view()->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    // Checked before the double click below, which sends presses of its own.
    ASSERT_EQ(downs.size(), 1);
    // The reported point must map back to the cell it was computed from, row 2 and column 1.
    EXPECT_EQ(grid->rowContaining(downs.first().y()), 2);
    EXPECT_EQ(grid->colContaining(downs.first().x()), 1);
    EXPECT_EQ(grid->row(), 2);
    QTest::mouseDClick(grid->view()->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    EXPECT_EQ(doubles, 1);
    EXPECT_FALSE(grid->isEditing());

    QHeaderView* heads = grid->view()->horizontalHeader();
    QTest::mouseClick(heads->viewport(), Qt::LeftButton, Qt::NoModifier,
                      QPoint(heads->sectionViewportPosition(2) + 5, heads->height() / 2));
    EXPECT_EQ(headClicks, 2);

    grid->view()->setFocus();
    QTest::keyClick(grid->view(), Qt::Key_Down);
    EXPECT_EQ(grid->row(), 2); // discarded
    discardDelete = false;
    // The same key, now let through, moves from row 2 to row 3, which shows that the handler alone
    // held it back.
    QTest::keyClick(grid->view(), Qt::Key_Down);
    EXPECT_EQ(grid->row(), 3);
    EXPECT_EQ(keys, (QList<int>{Qt::Key_Down, Qt::Key_Down}));
}

} // namespace
} // namespace gridtest
