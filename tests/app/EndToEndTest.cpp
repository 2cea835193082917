// The whole filing road through the real main window and nothing else: the
// program starts without a database, one is made from the File menu, two
// locations with their wizard, three papers filed from the browser, one moved
// without and one duplicated with confirmation, and the moved one found again
// with fast find and edited from the browser's own Alt letter.

#include "../wizards/WizardTestSupport.h"

#include "browser/frmBrowser.h"
#include "ui/grid/DataGrid.h"
#include "data/SecretStore.h"
#include "data/access/CurrentDatabase.h"
#include "engine/Dao.h"
#include "filing/Containers.h"
#include "base/DateText.h"
#include "app/Startup.h"
#include "app/Toolbar.h"
#include "app/frmMain.h"
#include "ui/MainWindowParts.h"
#include "common/Settings.h"
#include "wizards/dlgItemWiz.h"
#include "wizards/dlgLocationWiz.h"
#include "wizards/dlgXferWiz.h"
#include "support/ModalDriver.h"
#include "support/WholeProgram.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using ovtest::choose;
using ovtest::menuAction;
using ovtest::ModalDriver;

int findTab(QTabBar* bar, const QString& caption)
{
    for (int i = 0; i < bar->count(); ++i)
        if (bar->tabText(i).remove(QLatin1Char('&')).startsWith(caption))
            return i;
    return -1;
}

// A settings file of an earlier run that names no database; open containers
// are shown so that New has a row to file into.
class EndToEndTest : public ovtest::WholeProgramTest {
protected:
    EndToEndTest()
        : WholeProgramTest(QByteArray("[StartUp]\r\nFirstTime=2026-01-01 10:00:00\r\n"
                                      "[Files]\r\nRootPath=/tmp\r\n"
                                      "[AppOptions]\r\nShowOpenItems=-1\r\n"))
    { }

    void makeLocation(const QString& name, const QString& capacity)
    {
        ModalDriver<ov::dlgLocationWiz> driver(
            [name, capacity](ov::dlgLocationWiz& w) { wiztest::makeLocationStepByStep(w, name, capacity); });
        choose(QStringLiteral("mnuNewLocation"), QStringLiteral("Create New &Location ..."));
        EXPECT_TRUE(driver.done()) << "the location wizard did not open for " << qPrintable(name);
    }

    void fileFromBrowser(ov::frmBrowser* b, const QString& name)
    {
        ModalDriver<ov::dlgItemWiz> driver([name](ov::dlgItemWiz& w) { wiztest::fileNamed(w, name); });
        wiztest::click(b->btnAdd);
        EXPECT_TRUE(driver.done()) << "the item wizard did not open for " << qPrintable(name);
    }

    // A click on the row header, as a user selects a whole row.
    void selectRowOf(ov::frmBrowser* b, const QString& itemName)
    {
        int row = -1;
        for (int r = 0; r < b->Grid1->rowCount(); ++r)
            if (b->Grid1->fieldValue(r, QStringLiteral("ItemName")).toString() == itemName)
                row = r;
        ASSERT_GE(row, 0) << qPrintable(itemName) << " is not in the browser";
        QTableView* view = b->Grid1->view();
        view->scrollTo(view->model()->index(row, 0));
        QApplication::processEvents();
        QHeaderView* rows = view->verticalHeader();
        const QPoint p(rows->width() / 2, rows->sectionViewportPosition(row) + rows->sectionSize(row) / 2);
        QTest::mouseClick(rows->viewport(), Qt::LeftButton, Qt::NoModifier, p);
        QApplication::processEvents();
        const QList<int> selected = b->selectedItemIDs();
        ASSERT_EQ(selected.size(), 1);
        EXPECT_EQ(selected.first(), b->Grid1->fieldValue(row, QStringLiteral("ID")).toInt());
    }

    // The browser's own letters while it is the active child window: the
    // first press presses the button, though the menu bar has the same
    // letters (Edit, Reports).
    static void pressBrowserLetter(Qt::Key letter)
    {
        ov::frmMain* main = ov::mainWindow();
        QApplication::setActiveWindow(main);
        QTest::keyClick(main->windowHandle(), letter, Qt::AltModifier);
        QApplication::processEvents();
    }

    void transfer(ov::frmBrowser* b, const QString& target, bool move, bool confirm, bool byKeyboard = false)
    {
        ModalDriver<ov::dlgXferWiz> driver([target, move, confirm](ov::dlgXferWiz& w) {
            wiztest::clickTab(w.SSTab1, 1); // the summary
            if (!move)
                wiztest::toggle(w.optDuplicate[0]);
            wiztest::type(w.cboLocations[0], target);
            if (w.chkReqConfirmation[0]->isChecked() != confirm)
                wiztest::toggle(w.chkReqConfirmation[0]);
            wiztest::click(w.btnForward); // Finish
        });
        prompts->expectMessage(); // the success message
        if (byKeyboard)
            pressBrowserLetter(Qt::Key_R); // T&ransfer
        else
            wiztest::click(b->btnTransfer);
        EXPECT_TRUE(QTest::qWaitFor([&driver] { return driver.done(); }, 2000)) << "the transfer wizard did not open";
    }

    // A field of the browser row of container number.
    static QVariant gridField(ov::frmBrowser* b, int number, const QString& field)
    {
        for (int r = 0; r < b->Grid1->rowCount(); ++r)
            if (b->Grid1->fieldValue(r, QStringLiteral("NumItemID")).toInt() == number)
                return b->Grid1->fieldValue(r, field);
        ADD_FAILURE() << "no browser row for container " << number;
        return QVariant();
    }

    QVariant scalar(const QString& sql)
    {
        auto rs = ov::currentDatabase()->OpenRecordset(sql, dao::dbOpenSnapshot);
        EXPECT_TRUE(rs) << qPrintable(sql) << ": " << qPrintable(dao::Err().Description);
        if (!rs || rs->EOF_())
            return QVariant();
        return rs->Fields(0).Value();
    }
    QVariant itemField(const QString& field, const QString& loc, int number)
    {
        return scalar(QStringLiteral("SELECT Items.%1 FROM Items INNER JOIN Locations ON Items.LocID = Locations.LocID "
                                     "WHERE LocName='%2' AND NumItemID=%3")
                          .arg(field, loc)
                          .arg(number));
    }
    int statusOf(const QString& loc, int number) { return itemField(QStringLiteral("Status"), loc, number).toInt(); }
    QString nameOf(const QString& loc, int number)
    {
        return itemField(QStringLiteral("ItemName"), loc, number).toString();
    }
};

TEST_F(EndToEndTest, NewDatabaseToFastFindThroughTheMainWindow)
{
    // Start without a database: only the note that closes the start remains.
    prompts->expectWarnOnce(false);
    int rc = -1;
    ov::StartupOptions startOptions;
    startOptions.singleInstance = false;
    ASSERT_TRUE(ov::StartUp(QString(), startOptions, rc));
    ov::frmMain* main = ov::mainWindow();
    ASSERT_NE(main, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(main));
    ASSERT_FALSE(ov::isDatabaseOpen());
    ASSERT_EQ(prompts->pendingAnswers(), 0);

    // File > New > Create New Database, its save dialog answered.
    const QString dbPath = QDir(data.path()).filePath(QStringLiteral("filing.ovd"));
    prompts->expectFile(dbPath);
    choose(QStringLiteral("mnuNewDatabase"), QStringLiteral("Create New &Database ..."));
    ASSERT_EQ(prompts->pendingAnswers(), 0);
    {
        const ovtest::PromptRecord asked = prompts->last();
        ASSERT_EQ(asked.kind, ovtest::PromptKind::File);
        EXPECT_EQ(asked.file.mode, ov::FilePrompt::Mode::Save);
        EXPECT_EQ(asked.file.title, QStringLiteral("Select a name for the new database"));
        EXPECT_EQ(asked.file.defaultName, QDir(dir.path()).filePath(QStringLiteral("db1.ovd")));
    }
    ASSERT_TRUE(QFileInfo::exists(dbPath));
    ASSERT_TRUE(ov::isDatabaseOpen());
    ASSERT_EQ(QFileInfo(ov::CurrentDatabasePath()).canonicalFilePath(), QFileInfo(dbPath).canonicalFilePath());
    EXPECT_EQ(main->windowTitle(), QStringLiteral("Orvane - filing.ovd"));

    // Two locations with the wizard from File > New.
    makeLocation(QStringLiteral("Cabinet"), QStringLiteral("20"));
    makeLocation(QStringLiteral("Box"), QStringLiteral("5"));
    ASSERT_EQ(scalar(QStringLiteral("SELECT Count(*) FROM Items INNER JOIN Locations ON Items.LocID = Locations.LocID "
                                    "WHERE LocName='Cabinet' AND Status=0"))
                  .toInt(),
              20);
    EXPECT_EQ(scalar(QStringLiteral("SELECT MaxCapacity FROM Locations WHERE LocName='Cabinet'")).toInt(), 20);

    // The browser from the toolbar, on the Cabinet tab.
    QToolButton* browserButton = main->toolbar()->button(1);
    ASSERT_NE(browserButton, nullptr);
    ASSERT_TRUE(browserButton->isEnabled());
    QTest::mouseClick(browserButton, Qt::LeftButton);
    QApplication::processEvents();
    ov::frmBrowser* b = ov::browserWindow();
    ASSERT_NE(b, nullptr) << "the toolbar's Browser button opened no browser";
    ASSERT_TRUE(QTest::qWaitForWindowExposed(b));
    ASSERT_EQ(b->viewTypeShown(), QStringLiteral("LOCATIONS"));
    const int cabinetTab = findTab(b->tabView, QStringLiteral("Cabinet"));
    ASSERT_GE(cabinetTab, 0);
    QTest::mouseClick(b->tabView, Qt::LeftButton, Qt::NoModifier, b->tabView->tabRect(cabinetTab).center());
    QApplication::processEvents();
    ASSERT_TRUE(b->tabShown().startsWith(QStringLiteral("Cabinet"))) << qPrintable(b->tabShown());
    ASSERT_EQ(b->Grid1->rowCount(), 20);

    // Three papers with the item wizard from New.
    for (const char* paper : {"Lease", "Warranty", "Tax return"})
        fileFromBrowser(b, QString::fromLatin1(paper));
    EXPECT_EQ(nameOf(QStringLiteral("Cabinet"), 1), QStringLiteral("Lease"));
    EXPECT_EQ(nameOf(QStringLiteral("Cabinet"), 2), QStringLiteral("Warranty"));
    EXPECT_EQ(nameOf(QStringLiteral("Cabinet"), 3), QStringLiteral("Tax return"));
    for (int n = 1; n <= 3; ++n)
        EXPECT_EQ(statusOf(QStringLiteral("Cabinet"), n), ov::kStatusInUse) << n;
    EXPECT_EQ(statusOf(QStringLiteral("Cabinet"), 4), ov::kStatusOpen);

    // Warranty moved to the Box at once.
    selectRowOf(b, QStringLiteral("Warranty"));
    transfer(b, QStringLiteral("Box"), true, false);
    EXPECT_TRUE(
        prompts->last().text.startsWith(QStringLiteral("Transferred 1 Item successfully from 'Cabinet  2 to 'Box 1'.")))
        << qPrintable(prompts->last().text);
    // The browser shows the emptied container at once.
    EXPECT_EQ(gridField(b, 2, QStringLiteral("Status")).toInt(), ov::kStatusOpen);
    EXPECT_EQ(gridField(b, 2, QStringLiteral("ItemName")).toString(), ov::OpenContainerText());
    EXPECT_EQ(statusOf(QStringLiteral("Cabinet"), 2), ov::kStatusOpen);
    EXPECT_EQ(nameOf(QStringLiteral("Cabinet"), 2), ov::OpenContainerText());
    EXPECT_EQ(statusOf(QStringLiteral("Box"), 1), ov::kStatusInUse);
    EXPECT_EQ(nameOf(QStringLiteral("Box"), 1), QStringLiteral("Warranty"));

    // Tax return duplicated into the Box, waiting for confirmation: both
    // containers stay pending.
    selectRowOf(b, QStringLiteral("Tax return"));
    transfer(b, QStringLiteral("Box"), false, true, true);
    EXPECT_TRUE(
        prompts->last().text.startsWith(QStringLiteral("Transferred 1 Item successfully from 'Cabinet  3 to 'Box 2'.")))
        << qPrintable(prompts->last().text);
    EXPECT_EQ(gridField(b, 3, QStringLiteral("Status")).toInt(), ov::kStatusTransferOut);
    EXPECT_EQ(statusOf(QStringLiteral("Cabinet"), 3), ov::kStatusTransferOut);
    EXPECT_EQ(statusOf(QStringLiteral("Box"), 2), ov::kStatusTransferIn);
    EXPECT_EQ(nameOf(QStringLiteral("Box"), 2), QStringLiteral("Tax return"));
    EXPECT_EQ(statusOf(QStringLiteral("Cabinet"), 1), ov::kStatusInUse); // Lease untouched

    // Fast find from the main window's box, typed and sent with Enter.
    QComboBox* box = main->cboFastFind();
    ASSERT_TRUE(box->isEnabled());
    QLineEdit* edit = box->lineEdit();
    ASSERT_NE(edit, nullptr);
    QApplication::setActiveWindow(main);
    wiztest::type(edit, QStringLiteral("warranty"));
    QTest::keyClick(edit, Qt::Key_Return);
    QApplication::processEvents();
    b = ov::browserWindow();
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->viewTypeShown(), QStringLiteral("SEARCH RESULTS"));
    ASSERT_EQ(b->Grid1->rowCount(), 1);
    EXPECT_EQ(b->Grid1->fieldValue(0, QStringLiteral("ItemName")).toString(), QStringLiteral("Warranty"));
    EXPECT_EQ(b->Grid1->fieldValue(0, QStringLiteral("LocName")).toString(), QStringLiteral("Box"));
    EXPECT_EQ(b->Grid1->fieldValue(0, QStringLiteral("NumItemID")).toInt(), 1);
    EXPECT_EQ(b->Grid1->fieldValue(0, QStringLiteral("Status")).toInt(), ov::kStatusInUse);
    EXPECT_EQ(box->findText(QStringLiteral("warranty")), 0) << "the box remembers the search";

    // Straight after the search the browser's Edit letter edits the found
    // paper (the Edit menu shares the letter).
    {
        QString shownName;
        ModalDriver<ov::dlgItemWiz> driver([&shownName](ov::dlgItemWiz& w) {
            shownName = w.txtName[1]->text();
            wiztest::clickTab(w.SSTab1, 1); // the summary
            wiztest::click(w.btnForward); // Finish, nothing changed
        });
        pressBrowserLetter(Qt::Key_E);
        EXPECT_TRUE(QTest::qWaitFor([&driver] { return driver.done(); }, 2000)) << "Alt+E did not edit the paper";
        EXPECT_EQ(shownName, QStringLiteral("Warranty"));
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "Alt+E opened a menu";
    }

    // What the engine holds at the end: the move confirmed within its own
    // creation, the duplicate still waiting.
    EXPECT_EQ(scalar(QStringLiteral("SELECT Count(*) FROM Transfers")).toInt(), 2);
    EXPECT_EQ(scalar(QStringLiteral("SELECT TransferType FROM Transfers WHERE OldItemID=2")).toString(),
              QStringLiteral("M"));
    EXPECT_TRUE(scalar(QStringLiteral("SELECT IsConfirmed FROM Transfers WHERE OldItemID=2")).toBool());
    EXPECT_EQ(scalar(QStringLiteral("SELECT TransferType FROM Transfers WHERE OldItemID=3")).toString(),
              QStringLiteral("D"));
    EXPECT_FALSE(scalar(QStringLiteral("SELECT IsConfirmed FROM Transfers WHERE OldItemID=3")).toBool());
    EXPECT_FALSE(scalar(QStringLiteral("SELECT IsCancelled FROM Transfers WHERE OldItemID=3")).toBool());
    EXPECT_EQ(scalar(QStringLiteral("SELECT NewItemID FROM Transfers WHERE OldItemID=3")).toInt(), 2);
    EXPECT_EQ(scalar(QStringLiteral("SELECT Count(*) FROM Items WHERE ItemName='Warranty'")).toInt(), 1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT Count(*) FROM Items WHERE ItemName='Tax return'")).toInt(), 2);
    EXPECT_EQ(scalar(QStringLiteral("SELECT Count(*) FROM Items WHERE Status=1")).toInt(), 2);
    EXPECT_EQ(scalar(QStringLiteral("SELECT Count(*) FROM Items INNER JOIN Locations ON Items.LocID = Locations.LocID "
                                    "WHERE LocName='Box'"))
                  .toInt(),
              5);
    EXPECT_EQ(prompts->pendingAnswers(), 0);
}

} // namespace
