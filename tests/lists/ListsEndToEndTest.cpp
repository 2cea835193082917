// The list windows through the real main window and nothing else: an empty
// database opened at start asks for locations and the location list makes
// them; a paper filed from the browser goes to another location with the
// transfer wizard, waiting for confirmation, and is confirmed in the
// transfers window, after which the browser shows both containers' new
// states; a location made with the location list's New is browsed and
// deleted again.

#include "support/ModalDriver.h"
#include "support/WholeProgram.h"
#include "wizards/WizardTestSupport.h"

#include "app/Startup.h"
#include "app/Toolbar.h"
#include "app/frmMain.h"
#include "base/DateText.h"
#include "lists/ListWindows.h"
#include "browser/frmBrowser.h"
#include "lists/frmLocList.h"
#include "lists/frmTransfers.h"
#include "common/Messages.h"
#include "common/Settings.h"
#include "data/NewDatabase.h"
#include "data/SecretStore.h"
#include "data/access/CurrentDatabase.h"
#include "engine/Dao.h"
#include "filing/Containers.h"
#include "ui/MainWindowParts.h"
#include "ui/OpenWindows.h"
#include "ui/grid/DataGrid.h"
#include "wizards/dlgItemWiz.h"
#include "wizards/dlgLocationWiz.h"
#include "wizards/dlgXferWiz.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <deque>
#include <ostream>

inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace {

using ovtest::choose;
using ovtest::menuAction;
using ovtest::ModalDriver;

// The top menu of that name is on the menu bar now.
bool topMenuShown(const QString& objectName)
{
    for (QMenu* menu : ov::mainWindow()->menuBar()->findChildren<QMenu*>())
        if (menu->objectName() == objectName)
            return menu->menuAction()->isVisible();
    return false;
}

QPoint cellCentre(ov::DataGrid* grid, int row, int column)
{
    QTableView* view = grid->view();
    view->scrollTo(view->model()->index(row, column));
    QApplication::processEvents();
    return view->visualRect(view->model()->index(row, column)).center();
}

void clickCell(ov::DataGrid* grid, int row, int column)
{
    QTest::mouseClick(grid->view()->viewport(), Qt::LeftButton, Qt::NoModifier, cellCentre(grid, row, column));
    QApplication::processEvents();
}

int rowWith(ov::DataGrid* grid, const QString& field, const QVariant& value)
{
    grid->fetchAllRows();
    for (int r = 0; r < grid->rowCount(); ++r)
        if (grid->fieldValue(r, field) == value)
            return r;
    return -1;
}

QStringList browserTabs()
{
    QStringList tabs;
    ov::frmBrowser* b = ov::browserWindow();
    for (int i = 0; b && i < b->tabView->count(); ++i)
        tabs << b->tabView->tabText(i);
    return tabs;
}

class ListsEndToEndTest : public ovtest::WholeProgramTest {
protected:
    ListsEndToEndTest()
        : WholeProgramTest(QByteArray("[StartUp]\r\nFirstTime=2026-01-01 10:00:00\r\n"
                                      "[AppOptions]\r\nShowOpenItems=-1\r\nSkipOpenRepair=-1\r\n"))
    { }

    // The location wizard's summary page, filled and finished.
    static void makeLocation(ov::dlgLocationWiz& w, const QString& name, const QString& capacity)
    {
        wiztest::clickTab(w.SSTab1, 1);
        wiztest::type(w.txtName[0], name);
        wiztest::type(w.txtCapacity[0], capacity);
        wiztest::click(w.btnForward);
    }

    QVariant scalar(const QString& sql)
    {
        auto rs = ov::currentDatabase()->OpenRecordset(sql, dao::dbOpenSnapshot);
        EXPECT_TRUE(rs) << qPrintable(sql) << ": " << qPrintable(dao::Err().Description);
        if (!rs || rs->EOF_())
            return QVariant();
        return rs->Fields(0).Value();
    }
    int statusOf(const QString& loc, int number)
    {
        return scalar(QStringLiteral("SELECT Items.Status FROM Items INNER JOIN Locations ON Items.LocID = "
                                     "Locations.LocID WHERE LocName='%1' AND NumItemID=%2")
                          .arg(loc)
                          .arg(number))
            .toInt();
    }
};

TEST_F(ListsEndToEndTest, LocationsTransfersAndTheirListsThroughTheMainWindow)
{
    // An empty filing file named on the command line.
    const QString dbPath = QDir(data.path()).filePath(QStringLiteral("home.ovd"));
    ASSERT_TRUE(ov::CreateDatabaseSchema(dbPath) && ov::InitializeNewDatabase(dbPath));

    // Question 10050: Yes; the location list's New makes two locations.
    std::deque<std::pair<QString, QString>> locations{{QStringLiteral("Cabinet"), QStringLiteral("4")},
                                                      {QStringLiteral("Box"), QStringLiteral("3")}};
    const auto nextLocation = [&locations](ov::dlgLocationWiz& w) {
        ASSERT_FALSE(locations.empty());
        const auto [name, capacity] = locations.front();
        locations.pop_front();
        makeLocation(w, name, capacity);
    };
    ModalDriver<ov::dlgLocationWiz> wizards(nextLocation, 2);
    prompts->expectMessage(ov::PromptAnswer::Yes); // 10050
    prompts->expectMessage(ov::PromptAnswer::Yes); // another location?
    prompts->expectMessage(ov::PromptAnswer::No);
    prompts->expectWarnOnce(false); // the note that closes the start
    int rc = -1;
    ov::StartupOptions startOptions;
    startOptions.singleInstance = false;
    ASSERT_TRUE(ov::StartUp(dbPath, startOptions, rc));
    ov::frmMain* main = ov::mainWindow();
    ASSERT_NE(main, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(main));
    ASSERT_EQ(prompts->pendingAnswers(), 0);
    EXPECT_EQ(prompts->prompts().at(0).text, ov::ConvertEscapes(ov::LoadText(10050)));
    EXPECT_EQ(prompts->prompts().at(1).text, QStringLiteral("Would you like to add another location?"));
    EXPECT_TRUE(wizards.done());
    ov::frmLocList* list = ov::locationListWindow();
    ASSERT_NE(list, nullptr) << "the location list was not opened";
    ASSERT_TRUE(QTest::qWaitForWindowExposed(list));
    ov::DataGrid* listGrid = list->listGrid();
    EXPECT_EQ(listGrid->rowCount(), 3);
    EXPECT_EQ(listGrid->cellText(rowWith(listGrid, QStringLiteral("LocName"), QStringLiteral("Cabinet")), 3),
              QStringLiteral("4"));
    EXPECT_TRUE(topMenuShown(QStringLiteral("mnuLocations")));

    // Browse on Cabinet with a double-click; file a paper from the browser.
    // (The offscreen platform does not hand the activation back to the main
    // window when the last wizard closes, as a window manager would.)
    QApplication::setActiveWindow(main);
    const int cabinetRow = rowWith(listGrid, QStringLiteral("LocName"), QStringLiteral("Cabinet"));
    // A double-click: a click, then the second press that makes it double.
    QTest::mouseClick(listGrid->view()->viewport(), Qt::LeftButton, Qt::NoModifier,
                      cellCentre(listGrid, cabinetRow, 0));
    QTest::mouseDClick(listGrid->view()->viewport(), Qt::LeftButton, Qt::NoModifier,
                       cellCentre(listGrid, cabinetRow, 0));
    QApplication::processEvents();
    ov::frmBrowser* b = ov::browserWindow();
    ASSERT_NE(b, nullptr);
    ASSERT_EQ(b->tabShown(), QStringLiteral("Cabinet"));
    EXPECT_FALSE(topMenuShown(QStringLiteral("mnuLocations")));
    {
        ModalDriver<ov::dlgItemWiz> driver([](ov::dlgItemWiz& w) {
            wiztest::type(w.txtName[1], QStringLiteral("Tax return"));
            wiztest::clickTab(w.SSTab1, 1);
            wiztest::click(w.btnForward);
        });
        wiztest::click(b->btnAdd);
        ASSERT_TRUE(driver.done());
    }
    ASSERT_EQ(statusOf(QStringLiteral("Cabinet"), 1), ov::kStatusInUse);

    // The transfer wizard moves it to the Box, waiting for confirmation.
    {
        const int row = rowWith(b->Grid1, QStringLiteral("NumItemID"), 1);
        QHeaderView* rows = b->Grid1->view()->verticalHeader();
        QTest::mouseClick(rows->viewport(), Qt::LeftButton, Qt::NoModifier,
                          QPoint(rows->width() / 2, rows->sectionViewportPosition(row) + rows->sectionSize(row) / 2));
        ModalDriver<ov::dlgXferWiz> driver([](ov::dlgXferWiz& w) {
            wiztest::clickTab(w.SSTab1, 1);
            wiztest::type(w.cboLocations[0], QStringLiteral("Box"));
            if (!w.chkReqConfirmation[0]->isChecked())
                wiztest::toggle(w.chkReqConfirmation[0]);
            wiztest::click(w.btnForward);
        });
        prompts->expectMessage(); // transferred
        wiztest::click(b->btnTransfer);
        ASSERT_TRUE(driver.done());
    }
    EXPECT_EQ(statusOf(QStringLiteral("Cabinet"), 1), ov::kStatusTransferOut);
    EXPECT_EQ(statusOf(QStringLiteral("Box"), 1), ov::kStatusTransferIn);

    // The toolbar's Transfers button; a click in the Confirm cell.
    QToolButton* transfersButton = main->toolbar()->button(6);
    ASSERT_TRUE(transfersButton->isEnabled());
    QTest::mouseClick(transfersButton, Qt::LeftButton);
    QApplication::processEvents();
    ov::frmTransfers* transfers = ov::transfersWindow();
    ASSERT_NE(transfers, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(transfers));
    EXPECT_TRUE(topMenuShown(QStringLiteral("mnuTransfers")));
    ASSERT_EQ(transfers->listGrid()->rowCount(), 1);
    EXPECT_EQ(transfers->listGrid()->cellText(0, ov::frmTransfers::ColItemName), QStringLiteral("Tax return"));
    prompts->expectWarnOnce(false); // 10045
    clickCell(transfers->listGrid(), 0, ov::frmTransfers::ColConfirm);
    EXPECT_EQ(prompts->last().text, ov::ConvertEscapes(ov::LoadText(10045)));
    EXPECT_EQ(statusOf(QStringLiteral("Cabinet"), 1), ov::kStatusOpen);
    EXPECT_EQ(statusOf(QStringLiteral("Box"), 1), ov::kStatusInUse);
    // The browser, still on Cabinet, shows the container emptied.
    ASSERT_EQ(b->tabShown(), QStringLiteral("Cabinet"));
    const int cabinet1 = rowWith(b->Grid1, QStringLiteral("NumItemID"), 1);
    ASSERT_GE(cabinet1, 0);
    EXPECT_EQ(b->Grid1->fieldValue(cabinet1, QStringLiteral("Status")).toInt(), ov::kStatusOpen);
    EXPECT_EQ(b->Grid1->fieldValue(cabinet1, QStringLiteral("ItemName")).toString(), ov::OpenContainerText());
    // ... and the Box, chosen with its tab, holds it.
    {
        int boxTab = -1;
        for (int i = 0; i < b->tabView->count(); ++i)
            if (b->tabView->tabText(i) == QLatin1String("Box"))
                boxTab = i;
        ASSERT_GE(boxTab, 0);
        QTest::mouseClick(b->tabView, Qt::LeftButton, Qt::NoModifier, b->tabView->tabRect(boxTab).center());
        QApplication::processEvents();
    }
    EXPECT_EQ(b->tabShown(), QStringLiteral("Box"));
    const int box1 = rowWith(b->Grid1, QStringLiteral("NumItemID"), 1);
    ASSERT_GE(box1, 0);
    EXPECT_EQ(b->Grid1->fieldValue(box1, QStringLiteral("Status")).toInt(), ov::kStatusInUse);
    EXPECT_EQ(b->Grid1->fieldValue(box1, QStringLiteral("ItemName")).toString(), QStringLiteral("Tax return"));

    // View > Locations; the Locations menu's New makes a third location.
    choose(QStringLiteral("mnuViewLocations"), QStringLiteral("&Locations"));
    EXPECT_TRUE(topMenuShown(QStringLiteral("mnuLocations")));
    EXPECT_FALSE(topMenuShown(QStringLiteral("mnuTransfers")));
    // Print is there, in the menu as on the button.
    ASSERT_NE(menuAction(QStringLiteral("mnuLocationCommand4")), nullptr);
    EXPECT_TRUE(menuAction(QStringLiteral("mnuLocationCommand4"))->isEnabled());
    EXPECT_TRUE(list->btnButton(ov::frmLocList::Print)->isEnabled());
    {
        ModalDriver<ov::dlgLocationWiz> driver(
            [](ov::dlgLocationWiz& w) { makeLocation(w, QStringLiteral("Drawer"), QStringLiteral("2")); });
        choose(QStringLiteral("mnuLocationCommand0"), QStringLiteral("&New"));
        ASSERT_TRUE(driver.done());
    }
    const int drawerRow = rowWith(listGrid, QStringLiteral("LocName"), QStringLiteral("Drawer"));
    ASSERT_GE(drawerRow, 0);
    EXPECT_EQ(browserTabs(), (QStringList{QStringLiteral("Box"), QStringLiteral("Cabinet"), QStringLiteral("Drawer")}));

    // Browse on it from the menu, then back to the list and Delete.
    clickCell(listGrid, drawerRow, 0);
    choose(QStringLiteral("mnuLocationCommand3"), QStringLiteral("&Browse"));
    EXPECT_EQ(b->tabShown(), QStringLiteral("Drawer"));
    EXPECT_EQ(b->Grid1->rowCount(), 2);
    choose(QStringLiteral("mnuViewLocations"), QStringLiteral("&Locations"));
    ASSERT_EQ(list->selectedValue(QStringLiteral("LocName")).toString(), QStringLiteral("Drawer"));
    prompts->expectMessage(ov::PromptAnswer::Yes);
    wiztest::click(list->btnButton(ov::frmLocList::Delete));
    EXPECT_TRUE(
        prompts->last().text.startsWith(QStringLiteral("Are you sure you want to delete the Drawer location?")));
    EXPECT_EQ(rowWith(listGrid, QStringLiteral("LocName"), QStringLiteral("Drawer")), -1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT Count(*) FROM Locations WHERE LocName='Drawer'")).toInt(), 0);
    EXPECT_EQ(
        scalar(QStringLiteral("SELECT Count(*) FROM Items WHERE LocID NOT IN (SELECT LocID FROM Locations)")).toInt(),
        0);
    EXPECT_EQ(browserTabs(), (QStringList{QStringLiteral("Box"), QStringLiteral("Cabinet")}));
    EXPECT_EQ(prompts->pendingAnswers(), 0);
}

} // namespace
