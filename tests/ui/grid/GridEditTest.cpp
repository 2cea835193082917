// Editing in place: the events before and after, refusals, and when rows
// are written.

#include "GridFixture.h"

#include "ui/grid/GridDelegate.h"
#include "ui/grid/GridView.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

namespace gridtest {
namespace {

// Follows an edit in the grid from the first key to the stored record. SetUp() binds five rows,
// allows updates and gives the view the focus, because the tests type into it. Enter offers the
// text to beforeColUpdate, and if it is accepted it becomes a pending value of the row. The row is
// written when the current row changes, when updateRow() is called or when the focus leaves the
// grid. cellText() shows the pending value and stored() the saved one, so comparing them tells how
// far an edit has come.
class GridEditTest : public GridTest {
protected:
    void SetUp() override
    {
        GridTest::SetUp();
        makeThings(5);
        bind();
        grid->setAllowUpdates(true);
        grid->view()->setFocus();
        QCoreApplication::processEvents();
    }
    // Gives the widget that takes the keys. For a combo box that is its line edit, so a test that
    // needs the combo itself asks the result for its parentWidget().
    QWidget* editor() const
    {
        QWidget* e = static_cast<ov::GridView*>(grid->view())->activeEditor();
        if (auto* combo = qobject_cast<QComboBox*>(e))
            return combo->lineEdit();
        return e;
    }
    // Opens the current cell's editor by typing, types the rest, then Enter.
    void type(const QString& text, bool enter = true)
    {
        // The first character goes to the view, since no editor exists yet, and opens one.
        // editor() is looked up after that, and the rest is typed into it. For "Renamed" the view
        // gets "R" and the editor "enamed".
        QTest::keyClicks(grid->view(), text.left(1));
        QTest::keyClicks(editor(), text.mid(1));
        if (enter)
            enterKey();
    }
    // The editor commits on the next pass of the event loop.
    void enterKey()
    {
        QTest::keyClick(editor(), Qt::Key_Return);
        QCoreApplication::processEvents();
    }
};

TEST_F(GridEditTest, ATypedCellIsStoredWhenTheRowChanges)
{
    QList<QVariant> olds;
    QList<int> after;
    // At this point grid->text() is already the new text, and the value being replaced comes only
    // as the argument.
    QObject::connect(grid.get(), &ov::DataGrid::beforeColUpdate, [&](int, const QVariant& old, bool*) {
        olds << old;
        EXPECT_EQ(grid->text(), QStringLiteral("Renamed"));
    });
    QObject::connect(grid.get(), &ov::DataGrid::afterColUpdate, [&](int column) { after << column; });
    ASSERT_TRUE(grid->setCurrentCell(1, 0));
    type(QStringLiteral("Renamed"));
    EXPECT_EQ(olds, QList<QVariant>{QStringLiteral("Thing 2")});
    EXPECT_EQ(after, QList<int>{0});
    EXPECT_TRUE(grid->dataChanged());
    EXPECT_EQ(grid->cellText(1, 0), QStringLiteral("Renamed")); // the pending value shows
    // Grid rows count from 0 and stored() from 1, so grid row 1 is record 2. It still has the old
    // name because Enter ends the cell edit without writing the row.
    EXPECT_EQ(stored(2, QStringLiteral("Name")).toString(), QStringLiteral("Thing 2"));
    // Moving to another row is what writes the pending one.
    QTest::keyClick(grid->view(), Qt::Key_Down);
    EXPECT_FALSE(grid->dataChanged());
    EXPECT_EQ(stored(2, QStringLiteral("Name")).toString(), QStringLiteral("Renamed"));
    EXPECT_EQ(grid->cellText(1, 0), QStringLiteral("Renamed"));

    // The same text again is no change: no events.
    olds.clear();
    ASSERT_TRUE(grid->setCurrentCell(1, 0));
    // F2 opens the editor on the existing text, where typing a character would have replaced it.
    QTest::keyClick(grid->view(), Qt::Key_F2);
    enterKey();
    EXPECT_TRUE(olds.isEmpty());
    EXPECT_FALSE(grid->dataChanged());
}

TEST_F(GridEditTest, EditsAreRefusedWhenOffLockedOrCancelled)
{
    int asked = 0;
    bool refuse = false;
    QObject::connect(grid.get(), &ov::DataGrid::beforeColEdit, [&](int column, bool* cancel) {
        ++asked;
        EXPECT_EQ(column, 0);
        *cancel = refuse;
    });
    // asks is how often beforeColEdit must be raised and edits whether an editor opens. With
    // updates off or the column locked, the edit is refused before the handler is asked, so asks
    // is 0. With both in order, the handler decides.
    struct Case {
        bool allow;
        bool locked;
        bool refuse;
        int asks;
        bool edits;
    };
    const Case cases[] = {
        {false, false, false, 0, false},
        {true, true, false, 0, false},
        {true, false, true, 1, false},
        {true, false, false, 1, true},
    };
    for (const Case& c : cases) {
        asked = 0;
        refuse = c.refuse;
        grid->setAllowUpdates(c.allow);
        grid->column(0).setLocked(c.locked);
        ASSERT_TRUE(grid->setCurrentCell(0, 0));
        grid->view()->setFocus();
        QTest::keyClicks(grid->view(), QStringLiteral("Q"));
        EXPECT_EQ(asked, c.asks);
        EXPECT_EQ(grid->isEditing(), c.edits);
        if (grid->isEditing())
            QTest::keyClick(editor(), Qt::Key_Escape);
        // Holds in the last case too, where an editor did open: Esc threw the "Q" away before it
        // became a pending value.
        EXPECT_FALSE(grid->dataChanged());
    }
    EXPECT_EQ(stored(1, QStringLiteral("Name")).toString(), QStringLiteral("Thing 1"));
}

TEST_F(GridEditTest, ARefusedUpdateKeepsTheUserInTheCellOrMovesWhereTheHandlerSays)
{
    bool moveToKind = false;
    QObject::connect(grid.get(), &ov::DataGrid::beforeColUpdate, [&](int, const QVariant&, bool* cancel) {
        *cancel = true;
        // The handler refuses in both halves of the test. Moving to another column from inside it
        // decides whether the user is kept in the cell.
        if (moveToKind)
            grid->setCol(1);
    });
    ASSERT_TRUE(grid->setCurrentCell(0, 0));
    type(QStringLiteral("Nope"));
    // The editor must still be open here, because the Esc below is sent to it.
    ASSERT_TRUE(grid->isEditing());
    EXPECT_EQ(grid->text(), QStringLiteral("Nope"));
    EXPECT_FALSE(grid->dataChanged());
    QTest::keyClick(editor(), Qt::Key_Escape);
    EXPECT_FALSE(grid->isEditing());
    EXPECT_EQ(grid->cellText(0, 0), QStringLiteral("Thing 1"));

    moveToKind = true;
    // Esc closed the editor but left the current cell at row 0, column 0, so typing starts a new
    // edit of the same cell.
    type(QStringLiteral("Again"));
    // Since the handler moved the current column, the editor closes and the refused text is lost.
    EXPECT_FALSE(grid->isEditing());
    EXPECT_EQ(grid->col(), 1);
    EXPECT_EQ(stored(1, QStringLiteral("Name")).toString(), QStringLiteral("Thing 1"));
}

TEST_F(GridEditTest, TheDropDownStoresTheValueOfTheChosenTextAndAHandlerMayAddAPair)
{
    ov::GridColumn& kind = grid->column(1);
    kind.valueItems().add(0, QStringLiteral("None"));
    kind.valueItems().add(1, QStringLiteral("One"));
    kind.valueItems().add(2, QStringLiteral("Two"));
    kind.valueItems().translate = true;
    kind.valueItems().presentAsCombo = true;
    kind.valueItems().sorted = true;
    // Limits how much can be typed: it comes back as the maximum length of the combo's line edit.
    kind.setDataWidth(8);
    kind.valueItemsChanged();
    QObject::connect(grid.get(), &ov::DataGrid::beforeColUpdate, [&](int column, const QVariant&, bool*) {
        // The event comes before the text is turned into a value, so a pair added here is found in
        // time and "Three" is stored as 3. For "Two" a pair exists already and nothing is added.
        if (column == 1 && !grid->column(1).valueItems().findText(grid->text()))
            grid->column(1).valueItems().add(3, grid->text());
    });
    ASSERT_TRUE(grid->setCurrentCell(0, 1));
    QTest::keyClick(grid->view(), Qt::Key_F2);
    auto* combo = qobject_cast<QComboBox*>(editor()->parentWidget());
    ASSERT_TRUE(combo);
    EXPECT_EQ(combo->count(), 3);
    EXPECT_EQ(combo->itemText(0), QStringLiteral("None")); // sorted by text
    EXPECT_EQ(combo->currentText(), QStringLiteral("One"));
    EXPECT_EQ(combo->lineEdit()->maxLength(), 8);
    // The user picks a text, but the record receives the value paired with it, so Kind goes from 1
    // to 2.
    combo->setCurrentIndex(combo->findText(QStringLiteral("Two")));
    enterKey();
    ASSERT_TRUE(grid->updateRow());
    EXPECT_EQ(stored(1, QStringLiteral("Kind")).toInt(), 2);
    EXPECT_EQ(grid->cellText(0, 1), QStringLiteral("Two"));

    ASSERT_TRUE(grid->setCurrentCell(1, 1));
    QTest::keyClick(grid->view(), Qt::Key_F2);
    combo = qobject_cast<QComboBox*>(editor()->parentWidget());
    ASSERT_TRUE(combo);
    combo->setEditText(QStringLiteral("Three"));
    enterKey();
    ASSERT_TRUE(grid->updateRow());
    EXPECT_EQ(stored(2, QStringLiteral("Kind")).toInt(), 3);
    EXPECT_EQ(grid->cellText(1, 1), QStringLiteral("Three"));
}

TEST_F(GridEditTest, ValidateMayDropARowAndFocusLossWritesIt)
{
    bool save = false;
    // save is read when the event is raised, so the same handler first drops the row and later
    // lets it through.
    QObject::connect(source.get(), &ov::DataSource::validate, [&](int action, bool* ok) {
        EXPECT_EQ(action, int(ov::DataSource::ActionUpdate));
        *ok = save;
    });
    ASSERT_TRUE(grid->setCurrentCell(2, 2));
    type(QStringLiteral("4/1/26"));
    EXPECT_EQ(grid->cellText(2, 2), QStringLiteral("4/1/26"));
    EXPECT_FALSE(grid->updateRow());
    // A row dropped by validate also loses its pending value, so record and cell are both empty
    // again.
    EXPECT_TRUE(stored(3, QStringLiteral("Due")).isNull());
    EXPECT_EQ(grid->cellText(2, 2), QString());

    save = true;
    // This date stays pending for now: the next cell is in the same row, so moving there does not
    // write it.
    type(QStringLiteral("4/1/26"));
    // A text the field cannot hold is refused.
    ASSERT_TRUE(grid->setCurrentCell(2, 1));
    type(QStringLiteral("lots"));
    EXPECT_TRUE(grid->isEditing());
    // Esc discards only the refused text for Kind. The date in the same row stays pending and is
    // what gets written below.
    QTest::keyClick(editor(), Qt::Key_Escape);
    // The row is written when the focus leaves the grid.
    QLineEdit elsewhere;
    elsewhere.show();
    elsewhere.activateWindow();
    elsewhere.setFocus();
    // The change of focus arrives through the event loop, so the row can be checked only after
    // this.
    QCoreApplication::processEvents();
    EXPECT_FALSE(grid->dataChanged());
    EXPECT_EQ(stored(3, QStringLiteral("Due")).toDateTime(), QDateTime(QDate(2026, 4, 1), QTime(0, 0)));
}

TEST_F(GridEditTest, HandlersWriteMoreFieldsIntoTheRowAndTheCellButtonRaisesItsEvent)
{
    QObject::connect(grid.get(), &ov::DataGrid::afterColUpdate, [&](int column) {
        // Kind is set and the row written from inside the event, so the typed name and the 9 are
        // saved together without leaving the row. The test on the column keeps this to edits of
        // the name.
        if (column == 0) {
            grid->setFieldValue(QStringLiteral("Kind"), 9);
            grid->updateRow();
        }
    });
    ASSERT_TRUE(grid->setCurrentCell(3, 0));
    type(QStringLiteral("Filed"));
    EXPECT_FALSE(grid->dataChanged());
    EXPECT_EQ(stored(4, QStringLiteral("Name")).toString(), QStringLiteral("Filed"));
    EXPECT_EQ(stored(4, QStringLiteral("Kind")).toInt(), 9);

    grid->column(2).setButton(true);
    QList<int> clicked;
    QObject::connect(grid.get(), &ov::DataGrid::buttonClick, [&](int column) { clicked << column; });
    ASSERT_TRUE(grid->setCurrentCell(3, 2));
    // visualRect() gives viewport coordinates, and buttonRect() works out the button's place from
    // that cell rectangle, so the clicks are sent to the viewport.
    const QRect cell = grid->view()->visualRect(grid->view()->model()->index(3, 2));
    QTest::mouseClick(grid->view()->viewport(), Qt::LeftButton, Qt::NoModifier,
                      ov::GridDelegate::buttonRect(cell).center());
    EXPECT_EQ(clicked, QList<int>{2});
    // Elsewhere in the cell the button does nothing.
    QTest::mouseClick(grid->view()->viewport(), Qt::LeftButton, Qt::NoModifier, cell.topLeft() + QPoint(3, 3));
    // Still the one entry from the click on the button.
    EXPECT_EQ(clicked.size(), 1);
}

} // namespace
} // namespace gridtest
