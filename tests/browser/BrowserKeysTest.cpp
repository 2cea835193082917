// The browser by keyboard alone: rows chosen with the grid's keys are the
// ones Toss and Transfer act on, Space keeps an item's name, and Tab passes
// through a row without opening its drop-down or date and leaves the grid.

#include "BrowserFixture.h"

#include "browser/BrowserGrid.h"
#include "browser/frmBrowser.h"
#include "ui/grid/DataGrid.h"
#include "ui/grid/GridView.h"

#include <QApplication>
#include <QTableView>
#include <QTest>

namespace browsertest {
namespace {

struct Key {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
};

constexpr auto Shift = Qt::ShiftModifier;
constexpr auto Ctrl = Qt::ControlModifier;

class BrowserKeysTest : public BrowserTest {
protected:
    void SetUp() override
    {
        BrowserTest::SetUp();
        loc = makeLocation(QStringLiteral("Shelf"), 5);
        for (const char* name : {"Bank", "Lease", "Deed", "Will"})
            ids << fileItem(loc, int(ids.size()) + 1, QString::fromLatin1(name));
        b = openBrowser(QStringLiteral("LOCATIONS"), QStringLiteral("Shelf"));
        ASSERT_TRUE(b);
        ASSERT_EQ(b->Grid1->rowCount(), 4);
        ASSERT_TRUE(b->Grid1->setCurrentCell(0, ov::ColItemName));
        b->Grid1->view()->setFocus();
        QCoreApplication::processEvents();
        ASSERT_TRUE(b->Grid1->view()->hasFocus());
    }
    // Keys go to whatever has the focus, as a keyboard's do.
    static void press(const QList<Key>& keys)
    {
        for (const Key& k : keys) {
            QWidget* target = QApplication::focusWidget();
            ASSERT_TRUE(target);
            QTest::keyClick(target, k.key, k.modifiers);
            QCoreApplication::processEvents();
        }
    }
    // The wizard had the keyboard; offscreen no window manager hands it back.
    void backFromWizard()
    {
        QApplication::setActiveWindow(b->window());
        b->Grid1->view()->setFocus();
    }
    bool editing() const { return static_cast<ov::GridView*>(b->Grid1->view())->activeEditor() != nullptr; }
    bool focusInGrid() const
    {
        QWidget* focus = QApplication::focusWidget();
        return focus && (focus == b->Grid1 || b->Grid1->isAncestorOf(focus));
    }
    int inTrash(const QString& name)
    {
        return scalar(QStringLiteral("SELECT Count(*) FROM Items WHERE LocID=-50 AND ItemName='%1'").arg(name));
    }

    int loc = 0;
    QList<int> ids; // Bank, Lease, Deed, Will in containers 1 to 4
    WizardRecorder recorder{dir};
    QList<QList<int>>& transfers = recorder.transfers;
    ov::frmBrowser* b = nullptr;
};

TEST_F(BrowserKeysTest, TwoRowsChosenByKeysAreTossedAndTheOthersStay)
{
    // Lease, then Deed with it.
    press({{Qt::Key_Down}, {Qt::Key_Space, Shift}, {Qt::Key_Down, Shift}});
    b->btnTossClick();
    EXPECT_EQ(inTrash(QStringLiteral("Lease")), 1);
    EXPECT_EQ(inTrash(QStringLiteral("Deed")), 1);
    EXPECT_EQ(inTrash(QStringLiteral("Bank")), 0);
    EXPECT_EQ(inTrash(QStringLiteral("Will")), 0);
    EXPECT_EQ(field(loc, 1, QStringLiteral("ItemName")).toString(), QStringLiteral("Bank"));
    EXPECT_EQ(field(loc, 4, QStringLiteral("ItemName")).toString(), QStringLiteral("Will"));
    EXPECT_EQ(field(loc, 2, QStringLiteral("Status")).toInt(), 0);
    EXPECT_EQ(field(loc, 3, QStringLiteral("Status")).toInt(), 0);
    EXPECT_EQ(b->Grid1->rowCount(), 2);
}

TEST_F(BrowserKeysTest, TransferTakesTheRowsChosenWithCtrlSpaceOrCtrlA)
{
    // Bank and Deed, with Lease between them left out.
    press({{Qt::Key_Space, Ctrl}, {Qt::Key_Down}, {Qt::Key_Down}, {Qt::Key_Space, Ctrl}});
    b->btnTransferClick();
    ASSERT_EQ(transfers.size(), 1);
    EXPECT_EQ(transfers.last(), (QList<int>{ids[0], ids[2]}));

    backFromWizard();
    press({{Qt::Key_A, Ctrl}});
    b->btnTransferClick();
    ASSERT_EQ(transfers.size(), 2);
    EXPECT_EQ(transfers.last(), ids);
    backFromWizard();
    // Delete, the browser's own key, tosses what the keys chose.
    press({{Qt::Key_Home, Ctrl}, {Qt::Key_Space, Shift}, {Qt::Key_Delete}});
    EXPECT_EQ(inTrash(QStringLiteral("Bank")), 1);
    EXPECT_EQ(b->Grid1->rowCount(), 3);
}

// Shift+Space on an item's name opened an edit that replaced the name with
// a blank; leaving the cell then asked for a name or stored the blank.
TEST_F(BrowserKeysTest, ShiftSpaceOnTheItemNameSelectsTheRowAndKeepsTheName)
{
    ASSERT_TRUE(b->Grid1->allowUpdates());
    press({{Qt::Key_Space, Shift}});
    EXPECT_FALSE(editing());
    EXPECT_EQ(b->Grid1->selCount(), 1);
    press({{Qt::Key_Down}, {Qt::Key_Space}, {Qt::Key_Up}});
    EXPECT_FALSE(editing());
    EXPECT_TRUE(prompts->texts().isEmpty());
    EXPECT_EQ(field(loc, 1, QStringLiteral("ItemName")).toString(), QStringLiteral("Bank"));
    EXPECT_EQ(field(loc, 2, QStringLiteral("ItemName")).toString(), QStringLiteral("Lease"));
}

TEST_F(BrowserKeysTest, TabPassesThroughARowAndLeavesTheGrid)
{
    // From the name's editor: the keywords open their editor, the category's
    // drop-down and the action date wait for typing, F2 or the button.
    QTest::keyClick(b->Grid1->view(), Qt::Key_F2);
    ASSERT_TRUE(editing());
    struct Step {
        int column;
        bool editing;
    };
    const Step steps[] = {
        {ov::ColKeywords, true}, {ov::ColCategory, false}, {ov::ColActionDate, false}, {ov::ColStatus, false}};
    for (const Step& s : steps) {
        press({{Qt::Key_Tab}});
        SCOPED_TRACE(s.column);
        EXPECT_EQ(b->Grid1->col(), s.column);
        EXPECT_EQ(editing(), s.editing);
        EXPECT_TRUE(focusInGrid());
    }
    press({{Qt::Key_Tab}});
    EXPECT_EQ(b->Grid1->row(), 1);
    EXPECT_EQ(b->Grid1->col(), ov::ColLocation);
    EXPECT_TRUE(prompts->texts().isEmpty());

    // Ctrl+Tab leaves at once to the next control, and Shift+Tab there
    // comes back; Ctrl+Shift+Tab leaves the other way.
    press({{Qt::Key_Tab, Ctrl}});
    EXPECT_FALSE(focusInGrid());
    ASSERT_TRUE(QApplication::focusWidget());
    EXPECT_TRUE(b->isAncestorOf(QApplication::focusWidget()));
    QWidget* next = QApplication::focusWidget();
    press({{Qt::Key_Tab, Shift}});
    EXPECT_TRUE(focusInGrid());
    EXPECT_EQ(b->Grid1->row(), 1);
    press({{Qt::Key_Tab, Ctrl | Shift}});
    EXPECT_FALSE(focusInGrid());
    EXPECT_NE(QApplication::focusWidget(), next);
    press({{Qt::Key_Tab}});
    EXPECT_TRUE(focusInGrid());

    // Without grid edits the grid is a list: Tab leaves it.
    b->Grid1->setAllowUpdates(false);
    press({{Qt::Key_Tab}});
    EXPECT_FALSE(focusInGrid());
    press({{Qt::Key_Tab, Shift}});
    EXPECT_TRUE(focusInGrid());
    press({{Qt::Key_Tab, Shift}});
    EXPECT_FALSE(focusInGrid());
    EXPECT_EQ(b->Grid1->row(), 1);
}

} // namespace
} // namespace browsertest
