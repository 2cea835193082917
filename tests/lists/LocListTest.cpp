// The location list: its rows and counts, the one selected row, its
// commands with their checks, the browser kept in step, and its memory.

#include "reports/ShippedReports.h"
#include "ListsFixture.h"
#include "support/HeadingDrag.h"

#include "lists/ListRules.h"
#include "lists/ListWindows.h"
#include "browser/frmBrowser.h"
#include "lists/frmCatList.h"
#include "lists/frmLocList.h"
#include "lists/frmTransfers.h"
#include "common/Messages.h"
#include "common/Settings.h"
#include "data/access/CurrentDatabase.h"
#include "engine/Dao.h"
#include "filing/Transfers.h"
#include "ui/DelayedToolTip.h"
#include "ui/OpenWindows.h"
#include "ui/grid/DataGrid.h"
#include "wizards/WizardTestSupport.h"
#include "wizards/dlgLocationWiz.h"

#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTableView>
#include <QTableView>
#include <QTest>

namespace liststest {
namespace {

// Grid column indexes counted from 0, so the order here must match the order of the grid's
// columns; ColOpen, for example, is 3.
enum Col { ColLocation, ColViewable, ColCapacity, ColOpen, ColReviewFreq, ColNotes };

class LocListTest : public ListsTest {
protected:
    // The figures the tests rely on start here. Cabinet has 3 containers with 1 filed, which
    // leaves 2 open; Box has 2 containers, both filed, which leaves none. Along with the Trash,
    // which the tests do not create, the list has three rows before a test adds its own.
    void SetUp() override
    {
        ListsTest::SetUp();
        cabinet = makeLocation(QStringLiteral("Cabinet"), 3, QStringLiteral("Monthly"));
        box = makeLocation(QStringLiteral("Box"), 2);
        fileItem(box, 1, QStringLiteral("Lease"));
        fileItem(box, 2, QStringLiteral("Deed"));
        fileItem(cabinet, 1, QStringLiteral("Bank"));
    }

    // Uses EXPECT because the ASSERT macros cannot be used in a function that returns a value. The
    // result can therefore be null, and callers assert it before using it.
    ov::frmLocList* openList()
    {
        ov::ShowLocationList();
        ov::frmLocList* w = ov::locationListWindow();
        EXPECT_TRUE(w);
        if (w) {
            EXPECT_TRUE(QTest::qWaitForWindowExposed(w));
        }
        return w;
    }

    // Gives -1 when no row has the name. The row is looked up afresh at each use, since adding,
    // renaming or deleting a location shifts the others in the name order.
    int rowOf(ov::frmLocList* w, const QString& name)
    {
        const QStringList names = columnTexts(w->listGrid(), ColLocation);
        return int(names.indexOf(name));
    }

    int cabinet = 0;
    int box = 0;
};

TEST_F(LocListTest, ListsEveryLocationWithItsCounts)
{
    // The last argument makes Attic hidden, which is why its Viewable cell is expected to read
    // "No" below.
    makeLocation(QStringLiteral("Attic"), 2, QString(), false);
    ov::frmLocList* w = openList();
    ASSERT_TRUE(w);
    ov::DataGrid* grid = w->listGrid();
    EXPECT_EQ(columnTexts(grid, ColLocation), (QStringList{QStringLiteral("Attic"), QStringLiteral("Box"),
                                                           QStringLiteral("Cabinet"), QStringLiteral("Trash")}));
    // A location whose containers are all filed has no count at all; the
    // Trash has no containers either.
    EXPECT_EQ(columnTexts(grid, ColOpen),
              (QStringList{QStringLiteral("2"), QString(), QStringLiteral("2"), QString()}));
    // mid(0, 3) compares Attic, Box and Cabinet and leaves the Trash row out.
    EXPECT_EQ(columnTexts(grid, ColCapacity).mid(0, 3),
              (QStringList{QStringLiteral("2"), QStringLiteral("2"), QStringLiteral("3")}));
    EXPECT_EQ(columnTexts(grid, ColViewable).mid(0, 3),
              (QStringList{QStringLiteral("No"), QStringLiteral("Yes"), QStringLiteral("Yes")}));
    EXPECT_EQ(grid->cellText(2, ColReviewFreq), QStringLiteral("Monthly"));
    // The captions are looked up by text, and an index of 0 or more means the column was found.
    // The caption is added to the message so a failure names the missing one.
    for (const char* caption : {"Location", "Viewable", "Capacity", "# Open", "Review Frequency", "Notes"})
        EXPECT_GE(grid->columnIndex(QString::fromLatin1(caption)), 0) << caption;
    EXPECT_TRUE(grid->column(ColOpen).alignment() & Qt::AlignRight);
    EXPECT_EQ(w->frame(), area->activeSubWindow());
    EXPECT_EQ(shownMenu(), ov::ListMenu::Locations);
}

TEST_F(LocListTest, KeepsOneSelectedRowTheCurrentOne)
{
    makeLocation(QStringLiteral("Attic"), 1);
    ov::frmLocList* w = openList();
    ASSERT_TRUE(w);
    ov::DataGrid* grid = w->listGrid();
    // The rows are Attic 0, Box 1, Cabinet 2 and Trash 3. The first is selected on opening,
    // without a click.
    EXPECT_EQ(selectedRows(grid), QList<int>{0});
    clickCell(grid, 2, ColNotes);
    EXPECT_EQ(selectedRows(grid), QList<int>{2});
    // Ctrl and Shift on the row headers select no more than the row.
    clickRowHeader(grid, 0, Qt::ControlModifier);
    EXPECT_EQ(selectedRows(grid), QList<int>{0});
    // A second Ctrl click on a selected row would normally toggle it off; here the row has to stay
    // selected, so the list is never left without a selection.
    clickRowHeader(grid, 0, Qt::ControlModifier);
    EXPECT_EQ(selectedRows(grid), QList<int>{0});
    // Shift would normally extend the selection from row 0 to row 3, but just the clicked row may
    // end up selected.
    clickRowHeader(grid, 3, Qt::ShiftModifier);
    EXPECT_EQ(selectedRows(grid), QList<int>{3});
    // The keyboard moves the selection as well: Up goes from row 3 to row 2, and selectedValue
    // reads from that row, Cabinet.
    QTest::keyClick(grid->view(), Qt::Key_Up);
    EXPECT_EQ(selectedRows(grid), QList<int>{2});
    EXPECT_EQ(w->selectedValue(QStringLiteral("LocName")).toString(), QStringLiteral("Cabinet"));
}

// Covers both ways to browse, the double click on a row and the Browse button, with one hidden
// location for each.
TEST_F(LocListTest, BrowseMakesAHiddenLocationViewableAndWarnsOnce)
{
    const int attic = makeLocation(QStringLiteral("Attic"), 2, QString(), false);
    const int cellar = makeLocation(QStringLiteral("Cellar"), 2, QString(), false);
    ov::frmLocList* w = openList();
    ASSERT_TRUE(w);
    // The answer is queued before the double click because the note comes up while the click is
    // being handled.
    prompts->expectWarnOnce(true); // the user turns the note off
    doubleClickCell(w->listGrid(), rowOf(w, QStringLiteral("Attic")), ColLocation);
    ASSERT_EQ(prompts->count(ovtest::PromptKind::WarnOnce), 1);
    EXPECT_EQ(prompts->last().text, ov::ConvertEscapes(ov::LoadText(10058)));
    // A true Yes/No field reads as -1 in SQL, not 1.
    EXPECT_EQ(scalar(QStringLiteral("SELECT Viewable FROM Locations WHERE LocID=%1").arg(attic)), -1);
    ov::frmBrowser* b = ov::browserWindow();
    ASSERT_TRUE(b);
    EXPECT_EQ(b->viewTypeShown(), QStringLiteral("LOCATIONS"));
    EXPECT_EQ(b->tabShown(), QStringLiteral("Attic"));
    EXPECT_TRUE(browserTabs().contains(QStringLiteral("Attic")));
    // Browsing makes just the chosen location viewable; Cellar is still hidden and so has no tab.
    EXPECT_FALSE(browserTabs().contains(QStringLiteral("Cellar")));
    EXPECT_EQ(w->listGrid()->cellText(rowOf(w, QStringLiteral("Attic")), ColViewable), QStringLiteral("Yes"));

    // The note is off now: the next hidden location is made viewable silently.
    area->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(w->frame()));
    QApplication::processEvents();
    clickCell(w->listGrid(), rowOf(w, QStringLiteral("Cellar")), ColLocation);
    click(w->btnButton(ov::frmLocList::Browse));
    // The count runs over the whole test, so a value still at 1 shows that the second browse
    // raised no note.
    EXPECT_EQ(prompts->count(ovtest::PromptKind::WarnOnce), 1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT Viewable FROM Locations WHERE LocID=%1").arg(cellar)), -1);
    EXPECT_EQ(b->tabShown(), QStringLiteral("Cellar"));
}

TEST_F(LocListTest, DeleteAsksOnceAndRemovesTheLocationWithItsItems)
{
    ov::frmLocList* w = openList();
    ASSERT_TRUE(w);
    // The browser is opened on Box before the deletion, so that the test can see the tab vanish
    // and another take its place.
    ov::frmBrowser* b = openBrowser(QStringLiteral("LOCATIONS"), QStringLiteral("Box"));
    ASSERT_TRUE(b);
    ASSERT_EQ(browserTabs(), (QStringList{QStringLiteral("Box"), QStringLiteral("Cabinet")}));
    // Opening the browser made it the active child, so the list is brought back to the front
    // before it is clicked.
    area->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(w->frame()));
    QApplication::processEvents();

    // No: nothing changes.
    clickCell(w->listGrid(), rowOf(w, QStringLiteral("Box")), ColLocation);
    prompts->expectMessage(ov::PromptAnswer::No);
    click(w->btnButton(ov::frmLocList::Delete));
    EXPECT_EQ(prompts->last().text, QStringLiteral("Are you sure you want to delete the Box location?  You will LOSE "
                                                   "all the items in this location!!!!"));
    // Both filed items, Lease and Deed, are still there after the refusal.
    EXPECT_EQ(scalar(QStringLiteral("SELECT Count(*) FROM Items WHERE LocID=%1").arg(box)), 2);

    // Yes: the filed items go with it, in one question.
    prompts->expectMessage(ov::PromptAnswer::Yes);
    click(w->btnButton(ov::frmLocList::Delete));
    // Two questions in total, one for each press of Delete. A separate question about the filed
    // items would bring the count to 3.
    EXPECT_EQ(prompts->count(), 2);
    EXPECT_EQ(scalar(QStringLiteral("SELECT Count(*) FROM Items WHERE LocID=%1").arg(box)), 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT Count(*) FROM Locations WHERE LocID=%1").arg(box)), 0);
    EXPECT_EQ(columnTexts(w->listGrid(), ColLocation),
              (QStringList{QStringLiteral("Cabinet"), QStringLiteral("Trash")}));
    // The first check holds the browser to the list's own Viewable column; the next one names the
    // expected tab, so the two cannot pass by being wrong together. The Trash is in the list but
    // gets no tab.
    EXPECT_EQ(browserTabs(), viewableNames(w->listGrid(), ColLocation, ColViewable));
    EXPECT_EQ(browserTabs(), QStringList{QStringLiteral("Cabinet")});
    // The deleted Box was the tab on show, so the browser has to move to the one that remains.
    EXPECT_EQ(b->tabShown(), QStringLiteral("Cabinet"));
}

TEST_F(LocListTest, DeleteRefusesTheTrashAndPendingTransfers)
{
    // Container 1 of Cabinet holds Bank, the item whose transfer blocks the deletions below.
    const int bank = scalar(QStringLiteral("SELECT ID FROM Items WHERE LocID=%1 AND NumItemID=1").arg(cabinet));
    const int shelf = makeLocation(QStringLiteral("Shelf"), 2);
    // The false leaves the transfer unconfirmed and the true makes it a move. While it is pending
    // it ties up both ends, so Cabinet as the source and Shelf as the target must each refuse
    // deletion.
    ASSERT_GT(ov::TransferItem(bank, shelf, false, true), 0);
    ov::frmLocList* w = openList();
    ASSERT_TRUE(w);
    struct Case {
        const char* location;
        QString message;
    } cases[] = {
        {"Trash", QStringLiteral("You cannot delete the Trash location")},
        {"Cabinet",
         QStringLiteral("The location 'Cabinet' includes some pending transfers.  These transfers need to be "
                        "confirmed or cancelled before the location can be deleted.")},
        {"Shelf", QStringLiteral("The location 'Shelf' includes some pending transfers.  These transfers need to be "
                                 "confirmed or cancelled before the location can be deleted.")},
    };
    // Each refusal is a plain message, queued before the click that raises it. The row is found by
    // name each time, and the location is printed if the text differs.
    for (const Case& c : cases) {
        clickCell(w->listGrid(), rowOf(w, QString::fromLatin1(c.location)), ColLocation);
        prompts->expectMessage();
        click(w->btnButton(ov::frmLocList::Delete));
        EXPECT_EQ(prompts->last().text, c.message) << c.location;
    }
    // Box, Cabinet, Shelf and Trash are all still listed.
    EXPECT_EQ(columnTexts(w->listGrid(), ColLocation).size(), 4);
    // Cabinet has one filed item but counts 3, because its empty containers have rows in Items
    // too.
    EXPECT_EQ(scalar(QStringLiteral("SELECT Count(*) FROM Items WHERE LocID=%1").arg(cabinet)), 3);
}

TEST_F(LocListTest, NewAndEditGoThroughTheWizardAndRebuildTheBrowserTabs)
{
    ASSERT_TRUE(ovtest::copyResourceLibrary(dir));
    ov::frmLocList* w = openList();
    ASSERT_TRUE(w);
    ov::frmBrowser* b = openBrowser(QStringLiteral("LOCATIONS"), QStringLiteral("Cabinet"));
    ASSERT_TRUE(b);
    area->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(w->frame()));
    QApplication::processEvents();

    {
        // The driver is set up before the command runs, because the wizard is modal and the
        // command returns only when it closes. The steps in the lambda run while the wizard is
        // open.
        ModalDriver<ov::dlgLocationWiz> driver([](ov::dlgLocationWiz& wiz) {
            wiztest::type(wiz.txtName[1], QStringLiteral("Drawer"));
            wiztest::click(wiz.btnForward);
            wiztest::click(wiz.btnForward);
            wiztest::type(wiz.txtCapacity[1], QStringLiteral("4"));
            wiztest::click(wiz.btnForward);
            wiztest::click(wiz.btnForward);
            wiztest::click(wiz.btnForward); // Finish
        });
        // The navigation menu runs the same command as the button.
        ov::RunLocationListCommand(ov::frmLocList::New);
        // Guards against a wizard that never came up or was not worked through to the end; the
        // checks below would mean nothing then.
        ASSERT_TRUE(driver.done());
    }
    EXPECT_EQ(columnTexts(w->listGrid(), ColLocation),
              (QStringList{QStringLiteral("Box"), QStringLiteral("Cabinet"), QStringLiteral("Drawer"),
                           QStringLiteral("Trash")}));
    // Drawer sorts into row 2 and has nothing filed, so all 4 of its containers are open.
    EXPECT_EQ(w->listGrid()->cellText(2, ColOpen), QStringLiteral("4"));
    EXPECT_EQ(browserTabs(), viewableNames(w->listGrid(), ColLocation, ColViewable));
    EXPECT_EQ(browserTabs(), (QStringList{QStringLiteral("Box"), QStringLiteral("Cabinet"), QStringLiteral("Drawer")}));

    {
        ModalDriver<ov::dlgLocationWiz> driver([](ov::dlgLocationWiz& wiz) {
            // The wizard opens with the present name filled in, so the field is cleared before the
            // new one is typed.
            wiz.txtName[1]->clear();
            wiztest::type(wiz.txtName[1], QStringLiteral("Zeta"));
            // An edit can jump straight to the summary and finish there, without stepping through
            // the pages as the new location did.
            wiztest::clickTab(wiz.SSTab1, 1); // the summary
            wiztest::click(wiz.btnForward); // Finish
        });
        clickCell(w->listGrid(), 0, ColLocation); // Box
        click(w->btnButton(ov::frmLocList::Edit));
        ASSERT_TRUE(driver.done());
    }
    // Renaming Box to Zeta moves it from row 0 to row 3, behind the Trash.
    EXPECT_EQ(columnTexts(w->listGrid(), ColLocation), (QStringList{QStringLiteral("Cabinet"), QStringLiteral("Drawer"),
                                                                    QStringLiteral("Trash"), QStringLiteral("Zeta")}));
    // Checked by LocID because both the name and the row have changed. A list that merely kept its
    // row number would now stand on Cabinet.
    EXPECT_EQ(w->selectedValue(QStringLiteral("LocID")).toInt(), box) << "the list stays on the edited location";
    EXPECT_EQ(browserTabs(), viewableNames(w->listGrid(), ColLocation, ColViewable));
    EXPECT_EQ(browserTabs(),
              (QStringList{QStringLiteral("Cabinet"), QStringLiteral("Drawer"), QStringLiteral("Zeta")}));
}

TEST_F(LocListTest, TheMenuFollowsTheActiveChildAndTheWindowRemembersItsPlace)
{
    ov::frmLocList* w = openList();
    ASSERT_TRUE(w);
    EXPECT_EQ(shownMenu(), ov::ListMenu::Locations);
    // Activating the browser withdraws the list's menu although the list window is still open;
    // activating the list again brings it back.
    openBrowser(QStringLiteral("LOCATIONS"), QStringLiteral("Box"));
    EXPECT_FALSE(shownMenu().has_value());
    area->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(w->frame()));
    QApplication::processEvents();
    EXPECT_EQ(shownMenu(), ov::ListMenu::Locations);

    // Position and size belong to the MDI frame, not to the list widget inside it, so the frame is
    // what is moved here and measured after reopening.
    QWidget* frame = w->frame();
    frame->move(40, 30);
    frame->resize(700, 330);
    QApplication::processEvents();
    // Only the user's drag of a heading's edge is remembered.
    ovtest::dragHeadingEdge(w->listGrid()->view()->horizontalHeader(), ColLocation, 150);
    QApplication::processEvents();
    click(w->btnButton(ov::frmLocList::Close));
    // Closing leaves the window waiting for a deferred delete. Sending that now makes sure the
    // reopening below builds a new window from the saved settings.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(ov::locationListWindow(), nullptr);
    EXPECT_FALSE(shownMenu().has_value());
    // These checks need the stored values to exist without fixing their form; the reopened window
    // then proves that they are read back correctly.
    EXPECT_FALSE(ov::ReadIni(QStringLiteral("Location List"), QStringLiteral("Width")).isEmpty());
    EXPECT_EQ(ov::ReadIni(QStringLiteral("LocListColumns"), QStringLiteral("Visible_Location")), QStringLiteral("1"));
    EXPECT_FALSE(ov::ReadIni(QStringLiteral("LocListColumns"), QStringLiteral("Width_Location")).isEmpty());

    // The new window must take its place, size and column width from the settings: 40,30 and 700
    // by 330, with the Location column at the 150 it was dragged to.
    w = openList();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->frame()->pos(), QPoint(40, 30));
    EXPECT_EQ(w->frame()->size(), QSize(700, 330));
    EXPECT_EQ(w->listGrid()->view()->columnWidth(ColLocation), 150);
}

// Qt hides the frame while it maximizes or restores, which hands the keys
// on to the first button; they stay with the rows.
TEST_F(LocListTest, MaximizingAndRestoringLeaveTheKeysOnTheRows)
{
    ov::frmLocList* w = openList();
    ASSERT_TRUE(w);
    mainWindow.show();
    QApplication::setActiveWindow(&mainWindow);
    // hasFocus is true only inside the active window, so the test waits for activation before it
    // relies on the focus.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&mainWindow));
    QWidget* rows = w->listGrid()->view();
    rows->setFocus(Qt::OtherFocusReason);
    ASSERT_TRUE(rows->hasFocus());
    // The order matters: the window must be maximized first so that the second round really
    // restores it.
    for (bool maximize : {true, false}) {
        if (maximize)
            w->frame()->showMaximized();
        else
            w->frame()->showNormal();
        QApplication::processEvents();
        // On failure the message names the widget that took the focus, or "nothing" when there is
        // none.
        EXPECT_TRUE(rows->hasFocus()) << (maximize ? "maximized" : "restored") << ", the keys are on "
                                      << qPrintable(QApplication::focusWidget()
                                                        ? QApplication::focusWidget()->objectName()
                                                        : QStringLiteral("nothing"));
    }
}

TEST_F(LocListTest, TheListWindowsOpenAtExitComeBackAtStart)
{
    ov::ShowCategoryList();
    ov::ShowTransfersForm();
    ov::ShowLocationList(); // on top
    ASSERT_EQ(area->subWindowList().size(), 3);
    // The order is saved while the windows are still open. F1 names the topmost one, here the
    // Location List, which was shown last.
    ov::SaveWindowZOrder(&mainWindow);
    EXPECT_EQ(ov::ReadIni(QStringLiteral("Zorder"), QStringLiteral("F1")), QStringLiteral("Location List"));
    // subWindowList returns its own list, so closing windows inside the loop does not disturb the
    // iteration.
    for (QMdiSubWindow* sub : area->subWindowList())
        sub->close();
    // The old windows must be really gone, otherwise the restore below could find them still there
    // and prove nothing.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(area->subWindowList().isEmpty());

    ov::RestoreOpenWindows(ov::listRestorableWindows());
    QStringList open;
    for (QMdiSubWindow* sub : area->subWindowList(QMdiArea::StackingOrder))
        open << sub->widget()->windowTitle();
    // Bottom first, as they stood.
    EXPECT_EQ(open, (QStringList{QStringLiteral("Category List"), QStringLiteral("Transfers"),
                                 QStringLiteral("Location List")}));
    EXPECT_EQ(shownMenu(), ov::ListMenu::Locations);
    ASSERT_TRUE(ov::locationListWindow());
    // The restored window is filled and not just shown: Box, Cabinet and Trash make 3 rows.
    EXPECT_EQ(ov::locationListWindow()->listGrid()->rowCount(), 3);
}

TEST_F(LocListTest, PrintShowsTheLocationReport)
{
    ovtest::ShippedReports reports(dir.filePath(QStringLiteral("Reports")));
    ov::frmLocList* w = openList();
    ASSERT_TRUE(w);
    QPushButton* print = w->btnButton(ov::frmLocList::Print);
    ASSERT_TRUE(print->isEnabled());
    EXPECT_EQ(print->property("ovToolTip").toString(), QStringLiteral("Print a report listing all the locations"));
    print->click();
    // If no preview came up, the failure shows the texts of the prompts raised instead, which
    // usually tell why.
    ASSERT_TRUE(reports.preview()) << qPrintable(prompts->texts().join(QLatin1Char('\n')));
    EXPECT_EQ(reports.preview()->windowTitle(), QStringLiteral("Orvane Report - Locations"));
    // The report has to open without any question or message on the way.
    EXPECT_EQ(prompts->count(), 0);
}

TEST_F(LocListTest, WithoutADatabaseNothingOpens)
{
    // Closes the database, drops the handle and clears the path, so that no trace of an open
    // database is left for the command to find.
    ov::currentDatabase()->Close();
    ov::currentDatabase().reset();
    ov::CurrentDatabasePath().clear();
    ov::ShowLocationList();
    // The command gives up without creating a window, instead of showing an empty list.
    EXPECT_EQ(ov::locationListWindow(), nullptr);
}

} // namespace
} // namespace liststest
