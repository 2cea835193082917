// The browser's views and tabs.

#include "BrowserFixture.h"

#include "browser/BrowserQuery.h"
#include "browser/frmBrowser.h"
#include "data/access/CurrentDatabase.h"
#include "ui/grid/DataGrid.h"
#include "common/Settings.h"

#include <QPushButton>
#include <QTabBar>
#include "common/Messages.h"

#include <QTableView>
#include <QTest>

namespace browsertest {
namespace {

// The expected message is set up before ShowBrowserForm because the prompt comes up inside that
// call. With no items filed there is nothing to list, so the command ends at the message and
// browserWindow() stays null.
TEST_F(BrowserTest, AnEmptyDatabaseShowsNoBrowser)
{
    prompts->expectMessage();
    ov::ShowBrowserForm();
    EXPECT_EQ(prompts->last().text, QStringLiteral("There are no items in the database to view"));
    EXPECT_EQ(ov::browserWindow(), nullptr);
}

// The tab bar holds a tab for each location but shows a range of five, which moves only when the
// chosen tab falls outside it.
TEST_F(BrowserTest, SevenLocationsShowFiveTabsAndScroll)
{
    // Each location gets one item named after it, so the name in row 0 proves which tab's rows
    // were loaded. The second container of each stays open and is not listed, hence one row per
    // tab.
    for (const char* name : {"Attic", "Basement", "Cabinet", "Desk", "Envelope", "File Box", "Garage"})
        fileItem(makeLocation(QString::fromLatin1(name), 2), 1,
                 QStringLiteral("Paper in ") + QString::fromLatin1(name));
    ov::frmBrowser* b = openBrowser(QStringLiteral("LOCATIONS"), QStringLiteral("Attic"));
    ASSERT_TRUE(b);
    const QStringList all{"Attic", "Basement", "Cabinet", "Desk", "Envelope", "File Box", "Garage"};
    // count() includes the tabs scrolled out of view, while shownTabs() gives only the five in the
    // range.
    ASSERT_EQ(b->tabView->count(), 7);
    EXPECT_EQ(shownTabs(), all.mid(0, 5));
    EXPECT_EQ(b->tabShown(), QStringLiteral("Attic"));
    EXPECT_EQ(b->Grid1->rowCount(), 1);
    EXPECT_EQ(b->Grid1->caption(), QStringLiteral("Attic items  ( 1 found )"));

    b->tabView->setFocus();
    // Four steps from index 0 reach index 4, the last tab of the range 0 to 4, so nothing scrolls
    // yet.
    for (int i = 0; i < 4; ++i)
        QTest::keyClick(b->tabView, Qt::Key_Right);
    EXPECT_EQ(b->tabShown(), QStringLiteral("Envelope"));
    EXPECT_EQ(shownTabs(), all.mid(0, 5));
    QTest::keyClick(b->tabView, Qt::Key_Right); // past the fifth: the range moves by one
    EXPECT_EQ(b->tabShown(), QStringLiteral("File Box"));
    EXPECT_EQ(shownTabs(), all.mid(1, 5));
    EXPECT_EQ(b->Grid1->cellText(0, 1), QStringLiteral("Paper in File Box"));
    // The tab is remembered by its name, under a key for this view type, as soon as the arrow key
    // chooses it.
    EXPECT_EQ(ov::ReadIni(QStringLiteral("Browser"), QStringLiteral("LastViewLocations")), QStringLiteral("File Box"));

    // Tab 0 lies outside the range 1 to 5, so choosing it brings the range back to 0 to 4 and sets
    // up the wrap to the left.
    b->chooseViewTab(0);
    EXPECT_EQ(shownTabs(), all.mid(0, 5));
    QTest::keyClick(b->tabView, Qt::Key_Left); // left from the first: the last tab, the last five
    EXPECT_EQ(b->tabShown(), QStringLiteral("Garage"));
    // Seven tabs less five shown makes index 2 the first of the last range: Cabinet to Garage.
    EXPECT_EQ(shownTabs(), all.mid(2, 5));
    EXPECT_EQ(b->Grid1->cellText(0, 1), QStringLiteral("Paper in Garage"));
}

TEST_F(BrowserTest, AllLocationsTabComesFirstAndListsEveryLocation)
{
    setOption(QStringLiteral("ShowAllLocationsTab"), QStringLiteral("-1"));
    const int a = makeLocation(QStringLiteral("Alpha"), 2);
    const int b2 = makeLocation(QStringLiteral("Beta"), 2);
    makeLocation(QStringLiteral("Gamma"), 1);
    fileItem(a, 1, QStringLiteral("One"));
    fileItem(b2, 2, QStringLiteral("Two"));
    // Counted from the table rather than taken as three, so other viewable locations in the
    // database do not upset the check. The extra one below is the All Locations tab, which has no
    // row in Locations.
    const int viewable = scalar(QStringLiteral("SELECT Count(*) FROM Locations WHERE Viewable=True"));
    ov::frmBrowser* b = openBrowser(QStringLiteral("LOCATIONS"), QString::fromLatin1(ov::kAllLocationsTab));
    ASSERT_TRUE(b);
    ASSERT_EQ(b->tabView->count(), viewable + 1);
    EXPECT_EQ(b->tabView->tabText(0), QStringLiteral("All Locations"));
    EXPECT_EQ(ov::CountViewableTabs(QStringLiteral("LOCATIONS")), viewable + 1);
    // Open containers are hidden: the two filed items only.
    EXPECT_EQ(b->Grid1->rowCount(), 2);
    EXPECT_TRUE(b->btnAdd->isHidden());
    EXPECT_TRUE(b->btnTransfer->isHidden());
    EXPECT_TRUE(b->btnToss->isHidden());

    // Changing the option does not touch the rows already shown; the view has to be populated
    // again to take it up.
    setOption(QStringLiteral("ShowOpenItems"), QStringLiteral("-1"));
    b->PopulateBrowserForm(QStringLiteral("LOCATIONS"));
    // The capacities 2 + 2 + 1 give five containers: the two filed and three open.
    EXPECT_EQ(b->Grid1->rowCount(), 5);
    // The tab is looked up by its text because its index depends on which other tabs come before
    // it.
    b->chooseViewTab(ov::FindTabIndex(b->tabView, QStringLiteral("Alpha")));
    EXPECT_EQ(b->Grid1->rowCount(), 2);
    // Alpha's container 1 is filed and container 2 is open, so the open one is the second row.
    EXPECT_EQ(b->Grid1->cellText(1, 1), QStringLiteral("(open)"));
    EXPECT_EQ(b->Grid1->cellText(1, 5), QStringLiteral("Open"));
    EXPECT_EQ(b->Grid1->cellText(0, 5), QStringLiteral("In Use"));
    EXPECT_FALSE(b->btnAdd->isHidden());
}

TEST_F(BrowserTest, RemindersListTheDatesUpToTheHorizonEarliestFirst)
{
    const int loc = makeLocation(QStringLiteral("Drawer"), 5);
    const auto day = [](int y, int m, int d) { return QVariant(QDateTime(QDate(y, m, d), QTime(0, 0))); };
    // The caption's 7 days and 12/28/26 put the program's today at 12/21/26. This item falls one
    // day past the horizon and is left out; the next falls on it and is kept.
    fileItem(loc, 1, QStringLiteral("Later"), QString(), 0, day(2026, 12, 29));
    fileItem(loc, 2, QStringLiteral("Horizon"), QString(), 0, day(2026, 12, 28));
    // Filed third but expected first, which shows that the rows follow the date and not the
    // container number.
    fileItem(loc, 3, QStringLiteral("Overdue"), QString(), 0, day(2026, 11, 2));
    fileItem(loc, 4, QStringLiteral("Undated"));
    ov::frmBrowser* b = openBrowser(QStringLiteral("REMINDERS"));
    ASSERT_TRUE(b);
    EXPECT_EQ(b->viewTypeShown(), QStringLiteral("REMINDERS"));
    EXPECT_EQ(shownTabs(), QStringList{QStringLiteral("Items With Triggered Action Dates")});
    ASSERT_EQ(b->Grid1->rowCount(), 2);
    EXPECT_EQ(b->Grid1->cellText(0, 1), QStringLiteral("Overdue"));
    EXPECT_EQ(b->Grid1->cellText(1, 1), QStringLiteral("Horizon"));
    EXPECT_EQ(b->Grid1->cellText(1, 4), QStringLiteral("12/28/26"));
    EXPECT_EQ(
        b->Grid1->caption(),
        QStringLiteral("Items with Action Date on or before 12/28/26.  Reminder Horizon is 7 days.  ( 2 found )"));
    EXPECT_TRUE(b->btnAdd->isHidden());
    // The view type is stored as Reminders, although viewTypeShown() gives it in capitals.
    EXPECT_EQ(ov::ReadIni(QStringLiteral("Browser"), QStringLiteral("LastViewType")), QStringLiteral("Reminders"));
}

TEST_F(BrowserTest, SearchResultsCannotBeChosenBeforeASearch)
{
    fileItem(makeLocation(QStringLiteral("Box"), 1), 1, QStringLiteral("Deed"));
    ov::frmBrowser* b = openBrowser(QStringLiteral("LOCATIONS"));
    ASSERT_TRUE(b);
    prompts->expectMessage();
    // Index 3 is the search results and index 1 the categories. A refused choice must leave both
    // the view type and the tab as they were.
    b->chooseViewType(3);
    EXPECT_EQ(prompts->last().text, ov::LoadText(10062));
    EXPECT_EQ(b->viewTypeShown(), QStringLiteral("LOCATIONS"));
    EXPECT_EQ(b->tabShown(), QStringLiteral("Box"));
    // Categories without any: 10064, and the locations stay.
    prompts->expectMessage();
    b->chooseViewType(1);
    EXPECT_EQ(prompts->last().text, ov::LoadText(10064));
    EXPECT_EQ(b->viewTypeShown(), QStringLiteral("LOCATIONS"));
}

TEST_F(BrowserTest, ACategoryViewShowsItsItemsAndTheTrashTabHidesTheCommands)
{
    const int taxes = makeCategory(QStringLiteral("Taxes"));
    const int loc = makeLocation(QStringLiteral("Cabinet"), 3);
    fileItem(loc, 1, QStringLiteral("Return 2025"), QString(), taxes);
    fileItem(loc, 2, QStringLiteral("Warranty"));
    ov::frmBrowser* b = openBrowser(QStringLiteral("CATEGORIES"), QStringLiteral("Taxes"));
    ASSERT_TRUE(b);
    ASSERT_EQ(b->Grid1->rowCount(), 1);
    EXPECT_EQ(b->Grid1->cellText(0, 3), QStringLiteral("Taxes"));
    // simplified() reduces runs of spaces to one, so the check does not depend on how the number
    // is padded after the location name.
    EXPECT_EQ(b->Grid1->cellText(0, 0).simplified(), QStringLiteral("Cabinet 1"));
    EXPECT_TRUE(b->btnAdd->isHidden());
    EXPECT_FALSE(b->btnToss->isHidden());

    // The Trash is the location with LocID -50. Its checks run only when it is viewable and has
    // another tab beside it; otherwise the test ends with the category.
    if (ov::CountViewableTabs(QStringLiteral("LOCATIONS")) > 1
        && scalar(QStringLiteral("SELECT Count(*) FROM Locations WHERE Viewable=True AND LocID=-50")) == 1) {
        b->PopulateBrowserForm(QStringLiteral("LOCATIONS"), ov::LoadText(10029));
        EXPECT_TRUE(b->btnAdd->isHidden());
        EXPECT_TRUE(b->btnTransfer->isHidden());
        EXPECT_TRUE(b->btnToss->isHidden());
    }
}

// The caption's count follows the first rows. When the program closes the
// database before it comes (Close Database, Open, Exit close the browser
// first, or not at all), nothing is read: reading then asked whether to try
// again, and No ended the program.
TEST_F(BrowserTest, ACaptionCountDueAfterTheDatabaseWentReadsNothing)
{
    const int shelf = makeLocation(QStringLiteral("Shelf"), 2);
    fileItem(shelf, 1, QStringLiteral("Bank"));
    // The first pass closes the window before the database goes, the second leaves it open; the
    // due count must read nothing in either case.
    for (const bool closeTheWindow : {true, false}) {
        ov::frmBrowser* b = openBrowser(QStringLiteral("LOCATIONS"), QStringLiteral("Shelf"));
        ASSERT_TRUE(b);
        // No events may run between this call and the reset below, or the count would be taken
        // while the database is still there.
        b->PopulateBrowserForm(QStringLiteral("LOCATIONS")); // a count is due again
        if (closeTheWindow)
            b->closeFromCode();
        // This copy keeps the database object alive while the current one is reset, so the same
        // object can be put back at the end of the pass.
        auto db = ov::currentDatabase();
        ov::currentDatabase().reset();
        QCoreApplication::processEvents();
        // processEvents() does not carry out deferred deletions, so they are sent here, while
        // there is still no database.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(prompts->count(), 0) << closeTheWindow;
        // Put back inside the loop because the second pass opens a browser on it again.
        ov::currentDatabase() = db;
    }
}

} // namespace
} // namespace browsertest
