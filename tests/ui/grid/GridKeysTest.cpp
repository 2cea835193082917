// The grid by keyboard alone: selecting rows, Space, and how Tab moves in,
// through and out of the grid. Real key events on the view, in a window with
// a control before and after the grid.

#include "GridFixture.h"

#include "ui/grid/GridView.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>

namespace gridtest {
namespace {

struct Key {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
};

class GridKeysTest : public GridTest {
protected:
    void SetUp() override
    {
        GridTest::SetUp();
        makeThings(6);
        auto* layout = new QVBoxLayout(&window);
        before = new QLineEdit(&window);
        before->setObjectName(QStringLiteral("before"));
        layout->addWidget(before);
        grid->setParent(&window);
        layout->addWidget(grid.get());
        after = new QLineEdit(&window);
        after->setObjectName(QStringLiteral("after"));
        layout->addWidget(after);
        window.resize(520, 360);
        window.show();
        bind();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }
    void TearDown() override { GridTest::TearDown(); }
    QList<int> selectedIds() const
    {
        QList<int> ids;
        for (const QVariant& v : grid->selectedValues(QStringLiteral("ID")))
            ids << v.toInt();
        return ids;
    }
    // Starts on a cell with the grid focused and the rows given selected.
    void start(int row, int column, const QList<int>& selectedRows = {})
    {
        grid->clearSelection();
        for (int r : selectedRows)
            grid->addSelBookmark(grid->rowBookmarkAt(r));
        ASSERT_TRUE(grid->setCurrentCell(row, column));
        grid->view()->setFocus();
        QCoreApplication::processEvents();
        ASSERT_TRUE(grid->view()->hasFocus());
    }
    // Keys go to whatever has the focus, as a keyboard's do.
    static void press(const QList<Key>& keys)
    {
        for (const Key& k : keys) {
            QWidget* target = QApplication::focusWidget();
            ASSERT_TRUE(target);
            QTest::keyClick(target, k.key, k.modifiers);
        }
        QCoreApplication::processEvents();
    }
    QString focusName() const
    {
        QWidget* focus = QApplication::focusWidget();
        if (focus == before || focus == after)
            return focus->objectName();
        if (focus == grid->view())
            return QStringLiteral("grid");
        if (focus && grid->isAncestorOf(focus))
            return QStringLiteral("editor");
        return QStringLiteral("elsewhere");
    }
    QWidget* editor() const { return static_cast<ov::GridView*>(grid->view())->activeEditor(); }

    QWidget window;
    QLineEdit* before = nullptr;
    QLineEdit* after = nullptr;
};

constexpr auto Shift = Qt::ShiftModifier;
constexpr auto Ctrl = Qt::ControlModifier;

// Each case starts afresh: the current row, the rows selected before, the
// keys; then the IDs selected in order and the current row. With grid edits
// off and on alike, no key here opens an editor.
TEST_F(GridKeysTest, SelectionKeys)
{
    struct Case {
        const char* what;
        int row;
        QList<int> selected;
        QList<Key> keys;
        QList<int> ids;
        int rowAfter;
    };
    const QList<Case> cases = {
        {"Shift+Space selects the current row", 2, {}, {{Qt::Key_Space, Shift}}, {3}, 2},
        {"Shift+Space selects it alone", 2, {0, 4}, {{Qt::Key_Space, Shift}}, {3}, 2},
        {"Ctrl+Space adds the current row", 2, {0}, {{Qt::Key_Space, Ctrl}}, {1, 3}, 2},
        {"Ctrl+Space again removes it", 2, {0}, {{Qt::Key_Space, Ctrl}, {Qt::Key_Space, Ctrl}}, {1}, 2},
        {"Ctrl+Space builds a selection with gaps",
         0,
         {},
         {{Qt::Key_Space, Ctrl}, {Qt::Key_Down}, {Qt::Key_Down}, {Qt::Key_Space, Ctrl}},
         {1, 3},
         2},
        {"Shift+Down extends from the row left", 1, {}, {{Qt::Key_Down, Shift}, {Qt::Key_Down, Shift}}, {2, 3, 4}, 3},
        {"Shift+Up past the start turns the range",
         2,
         {},
         {{Qt::Key_Down, Shift}, {Qt::Key_Up, Shift}, {Qt::Key_Up, Shift}, {Qt::Key_Up, Shift}},
         {3, 2, 1},
         0},
        {"Shift+Down extends from the first selected row", 3, {1}, {{Qt::Key_Down, Shift}}, {2, 3, 4, 5}, 4},
        {"Shift+Up on the first row stays", 0, {}, {{Qt::Key_Up, Shift}}, {}, 0},
        {"Shift+Down on the last row stays", 5, {5}, {{Qt::Key_Down, Shift}}, {6}, 5},
        {"Ctrl+A selects every row", 1, {3}, {{Qt::Key_A, Ctrl}}, {1, 2, 3, 4, 5, 6}, 1},
        {"Space alone changes nothing", 1, {3}, {{Qt::Key_Space}}, {4}, 1},
        {"a plain move keeps the selection", 1, {3}, {{Qt::Key_Down}}, {4}, 2},
    };
    for (const bool edits : {false, true}) {
        grid->setAllowUpdates(edits);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (edits ? " (edits on)" : " (edits off)"));
            start(c.row, 0, c.selected);
            press(c.keys);
            EXPECT_EQ(selectedIds(), c.ids);
            EXPECT_EQ(grid->row(), c.rowAfter);
            EXPECT_FALSE(grid->isEditing());
            EXPECT_EQ(focusName(), QStringLiteral("grid"));
        }
    }
    EXPECT_FALSE(grid->dataChanged());
}

// A screen reader learns which rows the keys selected: the table reports
// them, and their cells say they are selected.
TEST_F(GridKeysTest, AssistiveTechnologyReportsTheRowsSelectedByKeys)
{
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(grid->view());
    ASSERT_TRUE(iface);
    QAccessibleTableInterface* table = iface->tableInterface();
    ASSERT_TRUE(table);
    start(1, 0);
    press({{Qt::Key_Space, Shift}, {Qt::Key_Down, Shift}, {Qt::Key_Down}, {Qt::Key_Down}, {Qt::Key_Space, Ctrl}});
    ASSERT_EQ(selectedIds(), (QList<int>{2, 3, 5}));
    EXPECT_EQ(table->selectedRows(), (QList<int>{1, 2, 4}));
    QAccessibleInterface* cell = table->cellAt(2, 1);
    ASSERT_TRUE(cell);
    EXPECT_TRUE(cell->state().selected);
    QAccessibleInterface* other = table->cellAt(3, 1);
    ASSERT_TRUE(other);
    EXPECT_FALSE(other->state().selected);

    press({{Qt::Key_A, Ctrl}});
    EXPECT_EQ(table->selectedRowCount(), 6);
    grid->clearSelection();
    EXPECT_EQ(table->selectedRowCount(), 0);
    // A new set of columns keeps the selection reported.
    press({{Qt::Key_Space, Shift}});
    grid->addColumn(QStringLiteral("ID"), QStringLiteral("ID"));
    EXPECT_EQ(table->selectedRows(), QList<int>{4});
    // Clicks on a selected row stay clicks: they open no editor.
    grid->setAllowUpdates(true);
    for (int click = 0; click < 2; ++click) {
        QTest::mouseClick(grid->view()->viewport(), Qt::LeftButton, Qt::NoModifier, cellCenter(4, 0));
        QTest::qWait(QApplication::doubleClickInterval() + 50); // the view edits after a pause
    }
    EXPECT_EQ(grid->row(), 4);
    EXPECT_FALSE(grid->isEditing());
}

// The keys change the selection as a row-header click does: through the
// selection event, which may refuse (a window that keeps one row selected).
TEST_F(GridKeysTest, TheSelectionEventCanRefuseTheKeys)
{
    int events = 0;
    QObject::connect(grid.get(), &ov::DataGrid::selChange, [&](bool* cancel) {
        ++events;
        *cancel = true;
    });
    start(1, 0, {1});
    press({{Qt::Key_Space, Shift}, {Qt::Key_Space, Ctrl}, {Qt::Key_A, Ctrl}, {Qt::Key_Down, Shift}});
    EXPECT_EQ(events, 4);
    EXPECT_EQ(selectedIds(), QList<int>{2});
    EXPECT_EQ(grid->row(), 2); // the move itself is the grid's
}

// Ctrl+A in the grid selects its rows before a window's entry on the same
// keys; in an editor it selects the editor's text; elsewhere the entry runs.
TEST_F(GridKeysTest, CtrlAInTheGridComesBeforeTheWindowsShortcut)
{
    int triggered = 0;
    QAction entry(QStringLiteral("Entry"), &window);
    entry.setShortcut(QKeySequence(Qt::CTRL | Qt::Key_A));
    window.addAction(&entry);
    QObject::connect(&entry, &QAction::triggered, [&] { ++triggered; });
    start(0, 0);
    press({{Qt::Key_A, Ctrl}});
    EXPECT_EQ(grid->selCount(), 6);
    EXPECT_EQ(triggered, 0);

    grid->setAllowUpdates(true);
    start(0, 0);
    QTest::keyClick(grid->view(), Qt::Key_F2);
    ASSERT_TRUE(editor());
    press({{Qt::Key_A, Ctrl}});
    EXPECT_EQ(static_cast<QLineEdit*>(editor())->selectedText(), QStringLiteral("Thing 1"));
    EXPECT_EQ(grid->selCount(), 0);
    EXPECT_EQ(triggered, 0);
    QTest::keyClick(editor(), Qt::Key_Escape);

    window.setFocus();
    QTest::keyClick(&window, Qt::Key_A, Ctrl);
    EXPECT_EQ(triggered, 1);
}

// The current cell's marquee shows on a row selected by the keys as well:
// a keyboard user has no other mark of where the cell is.
TEST_F(GridKeysTest, TheCurrentCellStaysMarkedOnASelectedRow)
{
    for (const int style : {1, 2, 6}) {
        SCOPED_TRACE(style);
        grid->setMarqueeStyle(style);
        start(2, 1);
        press({{Qt::Key_Space, Shift}});
        ASSERT_TRUE(grid->isRowSelected(2));
        const QImage shot = grid->view()->viewport()->grab().toImage();
        const QRect cell = grid->view()->visualRect(grid->view()->model()->index(2, 1));
        const QColor background = grid->palette().color(QPalette::Active, QPalette::Highlight);
        int marked = 0;
        for (int y = cell.top() + 3; y < cell.bottom() - 3; ++y)
            for (int x : {cell.left(), cell.left() + 1})
                marked += QColor(shot.pixel(x, y)) != background ? 1 : 0;
        EXPECT_GT(marked, (cell.height() - 6) / 4);
    }
}

// The strong marquee marks the cell the keys go to: with the focus on
// another control it thins out.
TEST_F(GridKeysTest, TheMarqueeThinsWhenTheFocusLeavesTheGrid)
{
    start(2, 1);
    const QColor highlight = grid->palette().color(QPalette::Active, QPalette::Highlight);
    const auto strongPixels = [&] {
        grid->view()->viewport()->repaint();
        const QImage shot = grid->view()->viewport()->grab().toImage();
        const QRect cell = grid->view()->visualRect(grid->view()->model()->index(2, 1));
        int count = 0;
        for (int y = cell.top() + 3; y < cell.bottom() - 3; ++y)
            for (int x = cell.left(); x <= cell.left() + 2; ++x)
                count += QColor(shot.pixel(x, y)) == highlight ? 1 : 0;
        return count;
    };
    const int focused = strongPixels();
    EXPECT_GT(focused, 0);
    after->setFocus();
    QCoreApplication::processEvents();
    EXPECT_LT(strongPixels(), focused / 2);
}

// Space and Shift+Space on a cell being typed into began an edit that
// replaced the cell's text with a blank, stored on the next move.
TEST_F(GridKeysTest, SpaceNeverReplacesACellsText)
{
    grid->setAllowUpdates(true);
    for (const Qt::KeyboardModifiers mods : {Qt::KeyboardModifiers(Qt::NoModifier), Qt::KeyboardModifiers(Shift)}) {
        start(0, 0);
        QTest::keyClick(grid->view(), Qt::Key_Space, mods);
        EXPECT_FALSE(grid->isEditing());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        QCoreApplication::processEvents();
        EXPECT_EQ(stored(1, QStringLiteral("Name")).toString(), QStringLiteral("Thing 1"));
        EXPECT_EQ(grid->cellText(0, 0), QStringLiteral("Thing 1"));
    }
    // Typing still begins an edit, and a space typed into it is text.
    start(0, 0);
    QTest::keyClicks(grid->view(), QStringLiteral("N"));
    ASSERT_TRUE(editor());
    QTest::keyClicks(editor(), QStringLiteral("ew one"));
    QTest::keyClick(editor(), Qt::Key_Space, Shift);
    EXPECT_EQ(grid->text(), QStringLiteral("New one "));
    QTest::keyClick(editor(), Qt::Key_Escape);
}

// Where each key leaves the focus and the current cell. Columns: Name (0),
// Kind (1), Due (2); rows 0 to 5.
TEST_F(GridKeysTest, TabLeavesTheGridWithoutEditsPastItsEndsWithEditsAndCtrlTabAlways)
{
    struct Case {
        const char* what;
        bool edits;
        int row, column;
        Key key;
        const char* focus;
        int rowAfter, columnAfter;
    };
    const Case cases[] = {
        {"without edits Tab leaves", false, 2, 1, {Qt::Key_Tab}, "after", 2, 1},
        {"without edits Shift+Tab leaves", false, 2, 1, {Qt::Key_Tab, Shift}, "before", 2, 1},
        {"without edits Backtab leaves", false, 2, 1, {Qt::Key_Backtab, Shift}, "before", 2, 1},
        {"with edits Tab goes to the next cell", true, 2, 0, {Qt::Key_Tab}, "grid", 2, 1},
        {"with edits Tab goes on to the next row", true, 2, 2, {Qt::Key_Tab}, "grid", 3, 0},
        {"with edits Shift+Tab goes back a row", true, 2, 0, {Qt::Key_Tab, Shift}, "grid", 1, 2},
        {"Tab on the last cell leaves", true, 5, 2, {Qt::Key_Tab}, "after", 5, 2},
        {"Shift+Tab on the first cell leaves", true, 0, 0, {Qt::Key_Tab, Shift}, "before", 0, 0},
        {"Ctrl+Tab leaves with edits", true, 2, 1, {Qt::Key_Tab, Ctrl}, "after", 2, 1},
        {"Ctrl+Shift+Tab leaves backwards", true, 2, 1, {Qt::Key_Tab, Ctrl | Shift}, "before", 2, 1},
        {"Ctrl+Shift+Backtab leaves backwards", true, 2, 1, {Qt::Key_Backtab, Ctrl | Shift}, "before", 2, 1},
        {"Ctrl+Tab leaves without edits", false, 2, 1, {Qt::Key_Tab, Ctrl}, "after", 2, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        grid->setAllowUpdates(c.edits);
        start(c.row, c.column);
        press({c.key});
        EXPECT_EQ(focusName(), QString::fromLatin1(c.focus));
        EXPECT_EQ(grid->row(), c.rowAfter);
        EXPECT_EQ(grid->col(), c.columnAfter);
        EXPECT_FALSE(grid->isEditing());
    }
    // Tab passes hidden columns by.
    grid->setAllowUpdates(true);
    grid->column(1).setVisible(false);
    start(2, 0);
    press({{Qt::Key_Tab}});
    EXPECT_EQ(grid->col(), 2);
    press({{Qt::Key_Tab, Shift}});
    EXPECT_EQ(grid->col(), 0);
    // The control before the grid tabs into it, onto the current cell.
    before->setFocus();
    press({{Qt::Key_Tab}});
    EXPECT_EQ(focusName(), QStringLiteral("grid"));
    EXPECT_EQ(grid->col(), 0);
}

// In a window of a multiple-document area, whose own Ctrl+Tab switches
// windows, Ctrl+Tab from the grid still goes to the next control of the
// grid's window, from the view and from an editor alike.
TEST_F(GridKeysTest, CtrlTabLeavesTheGridInsideAMultipleDocumentArea)
{
    QMdiArea area;
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    auto* first = new QLineEdit(page);
    layout->addWidget(first);
    grid->setParent(page);
    layout->addWidget(grid.get());
    auto* last = new QLineEdit(page);
    layout->addWidget(last);
    QMdiSubWindow* sub = area.addSubWindow(page);
    area.addSubWindow(new QLineEdit)->show();
    sub->show();
    area.resize(700, 500);
    area.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&area));
    area.setActiveSubWindow(sub);
    grid->setAllowUpdates(true);

    start(1, 0);
    press({{Qt::Key_Tab, Ctrl}});
    EXPECT_EQ(QApplication::focusWidget(), last);
    start(1, 0);
    press({{Qt::Key_Backtab, Ctrl | Shift}});
    EXPECT_EQ(QApplication::focusWidget(), first);
    start(1, 0);
    QTest::keyClick(grid->view(), Qt::Key_F2);
    ASSERT_TRUE(editor());
    press({{Qt::Key_Tab, Ctrl}});
    EXPECT_EQ(QApplication::focusWidget(), last);
    EXPECT_FALSE(grid->isEditing());
    EXPECT_EQ(area.activeSubWindow(), sub);

    grid->setParent(&window); // the fixture deletes the grid
}

// From an open editor Tab stores the text and moves on; the next cell opens
// its editor only where that is a plain text line, never a drop-down or a
// date; past the last cell, and with Ctrl+Tab, the focus leaves the grid and
// the row is written.
TEST_F(GridKeysTest, TabFromAnEditorStoresAndOpensOnlyPlainTextCells)
{
    grid->setAllowUpdates(true);
    start(1, 0);
    QTest::keyClicks(grid->view(), QStringLiteral("R"));
    QTest::keyClicks(editor(), QStringLiteral("enamed"));
    press({{Qt::Key_Tab}});
    EXPECT_EQ(grid->cellText(1, 0), QStringLiteral("Renamed"));
    EXPECT_EQ(grid->col(), 1);
    ASSERT_TRUE(grid->isEditing()); // Kind: a plain number line
    EXPECT_EQ(focusName(), QStringLiteral("editor"));
    press({{Qt::Key_Tab}});
    EXPECT_EQ(grid->col(), 2);
    EXPECT_FALSE(grid->isEditing()); // Due: a date
    EXPECT_EQ(focusName(), QStringLiteral("grid"));

    // A drop-down waits for typing or F2.
    ov::GridColumn& kind = grid->column(1);
    kind.valueItems().add(0, QStringLiteral("None"));
    kind.valueItems().add(1, QStringLiteral("One"));
    kind.valueItems().translate = true;
    kind.valueItems().presentAsCombo = true;
    kind.valueItemsChanged();
    start(2, 0);
    QTest::keyClick(grid->view(), Qt::Key_F2);
    ASSERT_TRUE(grid->isEditing());
    press({{Qt::Key_Tab}});
    EXPECT_EQ(grid->col(), 1);
    EXPECT_FALSE(grid->isEditing());
    QTest::keyClick(grid->view(), Qt::Key_F2);
    EXPECT_TRUE(qobject_cast<QComboBox*>(editor()));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);

    // Past the last cell the text is stored and the row written.
    start(5, 2);
    QTest::keyClicks(grid->view(), QStringLiteral("3"));
    QTest::keyClicks(editor(), QStringLiteral("/4/26"));
    press({{Qt::Key_Tab}});
    EXPECT_EQ(focusName(), QStringLiteral("after"));
    EXPECT_FALSE(grid->dataChanged());
    EXPECT_EQ(stored(6, QStringLiteral("Due")).toDateTime(), QDateTime(QDate(2026, 3, 4), QTime(0, 0)));

    // Ctrl+Shift+Tab from an editor in the middle of the grid.
    start(3, 0);
    QTest::keyClicks(grid->view(), QStringLiteral("L"));
    QTest::keyClicks(editor(), QStringLiteral("eft"));
    press({{Qt::Key_Tab, Ctrl | Shift}});
    EXPECT_EQ(focusName(), QStringLiteral("before"));
    EXPECT_EQ(stored(4, QStringLiteral("Name")).toString(), QStringLiteral("Left"));
    EXPECT_EQ(stored(2, QStringLiteral("Name")).toString(), QStringLiteral("Renamed"));
}

// A text the grid refuses keeps the user in the cell, whichever key tries
// to leave it.
TEST_F(GridKeysTest, ARefusedTextKeepsTheFocusInItsCell)
{
    grid->setAllowUpdates(true);
    QObject::connect(grid.get(), &ov::DataGrid::beforeColUpdate,
                     [](int, const QVariant&, bool* cancel) { *cancel = true; });
    for (const Key& key : {Key{Qt::Key_Tab}, Key{Qt::Key_Tab, Ctrl}, Key{Qt::Key_Tab, Ctrl | Shift}}) {
        start(5, 0);
        QTest::keyClicks(grid->view(), QStringLiteral("X"));
        press({key, {Qt::Key_Tab}});
        EXPECT_EQ(focusName(), QStringLiteral("editor"));
        EXPECT_EQ(grid->col(), 0);
        QTest::keyClick(editor(), Qt::Key_Escape);
    }
    EXPECT_EQ(stored(6, QStringLiteral("Name")).toString(), QStringLiteral("Thing 6"));
}

} // namespace
} // namespace gridtest
