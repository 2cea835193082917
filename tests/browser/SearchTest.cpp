// Fast find and the Find dialog.

#include "BrowserFixture.h"

#include "browser/BrowserQuery.h"
#include "browser/Search.h"
#include "browser/frmBrowser.h"
#include "browser/frmFind2.h"
#include "ui/grid/DataGrid.h"
#include "filing/Items.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include "common/Messages.h"

#include <QTableView>
#include <QTest>

#include <algorithm>
#include <QTimer>

#include "common/ScreenUnits.h"
#include "common/Settings.h"
#include "ui/MainWindowParts.h"
#include "ui/OpenWindows.h"
#include "ui/WindowRoutines.h"

namespace browsertest {
namespace {

class SearchTest : public BrowserTest {
protected:
    void SetUp() override
    {
        BrowserTest::SetUp();
        bills = makeCategory(QStringLiteral("Bills"));
        home = makeLocation(QStringLiteral("Home Desk"), 5);
        const auto day = [](int m, int d) { return QVariant(QDateTime(QDate(2027, m, d), QTime(0, 0))); };
        fileItem(home, 1, QStringLiteral("O'Brien letter"), QStringLiteral("family"));
        fileItem(home, 2, QStringLiteral("Electric"), QStringLiteral("power, monthly"), bills, day(1, 10));
        fileItem(home, 3, QStringLiteral("Water"), QStringLiteral("monthly"), bills, day(3, 1));
        fileItem(home, 4, QStringLiteral("Passport"), QStringLiteral("travel"), 0, day(6, 30));
        tossedID = fileItem(home, 5, QStringLiteral("Old tax return"), QStringLiteral("shredded"));
        ov::TossSelectedRecords({tossedID});
    }
    QStringList foundNames()
    {
        QStringList names;
        ov::frmBrowser* b = ov::browserWindow();
        for (int r = 0; b && r < b->Grid1->rowCount(); ++r)
            names << b->Grid1->fieldValue(r, QStringLiteral("ItemName")).toString();
        return names;
    }
    int bills = 0;
    int home = 0;
    int tossedID = 0;
};

TEST_F(SearchTest, FastFindFindsAnApostropheAndNeverTheTrash)
{
    QComboBox box;
    box.setEditable(true);
    ov::FastFind(&box, QStringLiteral("  o'brien "), ov::FastFindKind::Enter);
    ASSERT_TRUE(ov::browserWindow());
    EXPECT_EQ(ov::browserWindow()->viewTypeShown(), QStringLiteral("SEARCH RESULTS"));
    EXPECT_EQ(foundNames(), QStringList{QStringLiteral("O'Brien letter")});
    QCoreApplication::processEvents(); // the count follows the first paint
    EXPECT_EQ(ov::browserWindow()->Grid1->caption(), QStringLiteral("Matching Items  ( 1 found )"));
    EXPECT_TRUE(ov::currentSearch().WhereClause.contains(QStringLiteral("'*o''brien*'")));

    prompts->expectMessage();
    EXPECT_FALSE(ov::RunFastFind(QStringLiteral("shredded")));
    ov::FastFind(&box, QStringLiteral("shredded"), ov::FastFindKind::Enter);
    EXPECT_EQ(prompts->last().text, QStringLiteral("No records containing 'shredded' were found."));
    EXPECT_TRUE(ov::isSearchDefined());
}

// The box turns the windows' buttons off while it has the focus and gives
// back exactly those.
TEST_F(SearchTest, ButtonsComeBackAsTheyWereAfterTheBox)
{
    ov::frmBrowser* b = openBrowser(QStringLiteral("LOCATIONS"), QStringLiteral("Home Desk"));
    ASSERT_TRUE(b);
    const QList<QPushButton*> buttons = b->findChildren<QPushButton*>();
    QList<bool> before;
    for (QPushButton* button : buttons)
        before << button->isEnabled();
    ASSERT_TRUE(before.contains(true));
    ASSERT_TRUE(b->btnPrint->isEnabled());

    ov::EnableFormButtons(false);
    for (QPushButton* button : buttons)
        EXPECT_FALSE(button->isEnabled()) << button->text().toStdString();
    for (int round = 0; round < 2; ++round) {
        ov::EnableFormButtons(true);
        for (int i = 0; i < buttons.size(); ++i)
            EXPECT_EQ(buttons.at(i)->isEnabled(), before.at(i)) << buttons.at(i)->text().toStdString();
    }

    QComboBox box;
    box.setEditable(true);
    ov::FastFind(&box, QStringLiteral("monthly"), ov::FastFindKind::Enter);
    ASSERT_EQ(ov::browserWindow(), b);
    EXPECT_EQ(b->viewTypeShown(), QStringLiteral("SEARCH RESULTS"));
    EXPECT_TRUE(b->btnPrint->isEnabled());
    EXPECT_TRUE(b->btnEdit->isEnabled());
}

// A search from a box that has the focus leaves the focus on the rows found,
// and with it the buttons the box had turned off.
TEST_F(SearchTest, TheRowsFoundTakeTheFocusFromTheBox)
{
    QComboBox box;
    box.setEditable(true);
    box.show();
    box.activateWindow();
    box.setFocus();
    ov::frmBrowser* b = openBrowser(QStringLiteral("LOCATIONS"), QStringLiteral("Home Desk"));
    ASSERT_TRUE(b);
    ov::EnableFormButtons(false); // as the box's focus-in does
    ASSERT_FALSE(b->btnEdit->isEnabled());
    ov::FastFind(&box, QStringLiteral("monthly"), ov::FastFindKind::Enter);
    EXPECT_EQ(QApplication::focusWidget(), b->Grid1->view());
    EXPECT_TRUE(b->btnEdit->isEnabled());
}

TEST_F(SearchTest, TheSameTextTwiceStaysOnceAtTheTop)
{
    QComboBox box;
    box.setEditable(true);
    ov::FastFind(&box, QStringLiteral("monthly"), ov::FastFindKind::Enter);
    ov::FastFind(&box, QStringLiteral("water"), ov::FastFindKind::Enter);
    ov::FastFind(&box, QStringLiteral("monthly"), ov::FastFindKind::Enter);
    ASSERT_EQ(box.count(), 2);
    EXPECT_EQ(box.itemText(0), QStringLiteral("monthly"));
    EXPECT_EQ(box.itemText(1), QStringLiteral("water"));
    EXPECT_EQ(foundNames(), (QStringList{QStringLiteral("Electric"), QStringLiteral("Water")}));
}

TEST_F(SearchTest, BracketsAreRefusedBeforeAnySearch)
{
    QComboBox box;
    box.setEditable(true);
    prompts->expectMessage();
    ov::FastFind(&box, QStringLiteral("a]b"), ov::FastFindKind::Enter);
    EXPECT_EQ(prompts->last().text, ov::LoadText(10030));
    EXPECT_FALSE(ov::isSearchDefined());
    EXPECT_EQ(box.count(), 0);
    // Typed into the box, the character is dropped.
    ov::InstallFastFindBoxFilter(&box);
    box.show();
    prompts->expectMessage();
    QTest::keyClicks(box.lineEdit(), QStringLiteral("x["));
    EXPECT_EQ(box.currentText(), QStringLiteral("x"));
    // The button with an empty box warns, then finds everything outside the Trash.
    prompts->expectMessage();
    ov::FastFind(&box, QString(), ov::FastFindKind::Button);
    EXPECT_EQ(prompts->texts().last(),
              QStringLiteral("Searching for a blank string will match every item in your Orvane database."));
    EXPECT_EQ(ov::browserWindow()->Grid1->rowCount(), 4);
}

TEST_F(SearchTest, FindCombinesTwoTextsWithOrAndAnd)
{
    ov::ShowFindDialog();
    ov::frmFind2* dlg = ov::findDialog();
    ASSERT_TRUE(dlg);
    EXPECT_FALSE(dlg->txtTarget[1]->isEnabled());
    dlg->txtTarget[0]->setText(QStringLiteral("travel"));
    EXPECT_TRUE(dlg->txtTarget[1]->isEnabled());
    dlg->txtTarget[1]->setText(QStringLiteral("power"));
    dlg->btnFindAllClick();
    EXPECT_EQ(foundNames(), (QStringList{QStringLiteral("Electric"), QStringLiteral("Passport")}));
    // And: each text may match in a different field.
    dlg->optAnd->setChecked(true);
    dlg->txtTarget[0]->setText(QStringLiteral("bills"));
    dlg->txtTarget[1]->setText(QStringLiteral("water"));
    dlg->btnFindAllClick();
    EXPECT_EQ(foundNames(), QStringList{QStringLiteral("Water")});
    // Nothing: the message, and the search stays.
    const QString before = ov::currentSearch().SQLStatement;
    dlg->txtTarget[1]->setText(QStringLiteral("passport"));
    prompts->expectMessage();
    EXPECT_TRUE(dlg->BuildFindQuery().isEmpty());
    EXPECT_EQ(prompts->last().text, QStringLiteral("There are no matching records."));
    EXPECT_EQ(ov::currentSearch().SQLStatement, before);
}

TEST_F(SearchTest, ASecondTextTheUserCannotReachDoesNotFilter)
{
    ov::ShowFindDialog();
    ov::frmFind2* dlg = ov::findDialog();
    ASSERT_TRUE(dlg);
    dlg->optAnd->setChecked(true);
    dlg->txtTarget[0]->setText(QStringLiteral("travel"));
    dlg->txtTarget[1]->setText(QStringLiteral("2027"));
    // The first text cleared: the second greys out, keeping its text.
    dlg->txtTarget[0]->clear();
    ASSERT_FALSE(dlg->txtTarget[1]->isEnabled());
    ASSERT_EQ(dlg->txtTarget[1]->text(), QStringLiteral("2027"));
    dlg->txtDate[0]->setText(QStringLiteral("1/10/27"));
    dlg->txtDate[1]->setText(QStringLiteral("3/1/27"));
    dlg->btnFindAllClick();
    EXPECT_EQ(foundNames(), (QStringList{QStringLiteral("Electric"), QStringLiteral("Water")}));
}

TEST_F(SearchTest, FindByActionDatesAlone)
{
    ov::ShowFindDialog();
    ov::frmFind2* dlg = ov::findDialog();
    ASSERT_TRUE(dlg);
    dlg->txtDate[0]->setText(QStringLiteral("1/10/27"));
    dlg->txtDate[1]->setText(QStringLiteral("3/1/27"));
    dlg->btnFindAllClick();
    EXPECT_EQ(foundNames(), (QStringList{QStringLiteral("Electric"), QStringLiteral("Water")})); // both ends included
    // An upper bound alone leaves out the undated containers.
    dlg->txtDate[0]->clear();
    dlg->txtDate[1]->setText(QStringLiteral("12/31/27"));
    dlg->btnFindAllClick();
    EXPECT_EQ(foundNames(),
              (QStringList{QStringLiteral("Electric"), QStringLiteral("Water"), QStringLiteral("Passport")}));
    // A location and a category narrow it.
    dlg->cboCategory->setCurrentIndex(dlg->cboCategory->findText(QStringLiteral("Bills")));
    dlg->txtDate[1]->clear();
    dlg->btnFindAllClick();
    EXPECT_EQ(foundNames(), (QStringList{QStringLiteral("Electric"), QStringLiteral("Water")}));
    // The calendar button puts the picked date into its box.
    prompts->expectDate(QVariant(QDate(2027, 2, 14)));
    dlg->btnShowCalendarClick(0);
    EXPECT_EQ(dlg->txtDate[0]->text(), QStringLiteral("2/14/27"));
    prompts->expectDate(QVariant());
    dlg->btnShowCalendarClick(0);
    EXPECT_EQ(prompts->last().initialDate.toString(), QStringLiteral("2/14/27"));
    EXPECT_EQ(dlg->txtDate[0]->text(), QStringLiteral("2/14/27"));
}

// Qt tells the dialog of its activation in the middle of its own activation
// handling. Running pending events from there (as putting the dialog back on
// top did) lets a window manager's next events delete a window Qt still
// holds: the program ended with a segmentation fault when the dialog was
// closed after a search that found something.
TEST_F(SearchTest, TheFindDialogsActivationRunsNothingElseMeanwhile)
{
    ov::ShowFindDialog();
    ov::frmFind2* dlg = ov::findDialog();
    ASSERT_TRUE(dlg);
    ASSERT_TRUE(dlg->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    dlg->activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([dlg] { return dlg->isActiveWindow(); }, 5000));
    bool ranMeanwhile = false;
    QTimer::singleShot(0, [&ranMeanwhile] { ranMeanwhile = true; });
    QEvent change(QEvent::ActivationChange);
    QCoreApplication::sendEvent(dlg, &change);
    EXPECT_FALSE(ranMeanwhile);

    // Taken off the top (a message box does that), it goes back there once
    // the activation is through.
    ov::MakeNotTopmost(dlg);
    QApplication::setActiveWindow(dlg); // sends the activation change
    ASSERT_TRUE(dlg->isActiveWindow());
    EXPECT_FALSE(dlg->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(QTest::qWaitFor([dlg] { return dlg->windowFlags().testFlag(Qt::WindowStaysOnTopHint); }, 5000));
}

// [Zorder] naming "Find" reopens the dialog at its remembered place.
TEST_F(SearchTest, TheFindDialogIsAmongTheWindowsReopenedAtStart)
{
    const ov::RestorableWindows windows = ov::browserRestorableWindows();
    ASSERT_TRUE(std::any_of(windows.cbegin(), windows.cend(),
                            [](const ov::RestorableWindow& w) { return w.caption == QStringLiteral("Find"); }));
    ov::WriteIni(QStringLiteral("Zorder"), QStringLiteral("F1"), QStringLiteral("Find"));
    ov::WriteIni(QStringLiteral("Find"), QStringLiteral("Caption"), QStringLiteral("Find"));
    ov::WriteIni(QStringLiteral("Find"), QStringLiteral("Left"), QStringLiteral("1500"));
    ov::WriteIni(QStringLiteral("Find"), QStringLiteral("Top"), QStringLiteral("1200"));
    ov::RestoreOpenWindows(windows);
    ov::frmFind2* dlg = ov::findDialog();
    ASSERT_TRUE(dlg);
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_EQ(dlg->pos(), QPoint(ov::twipsToPixelsX(1500), ov::twipsToPixelsY(1200)));
    EXPECT_GT(dlg->cboLocations->findText(QStringLiteral("Home Desk")), 0);
}

} // namespace
} // namespace browsertest
