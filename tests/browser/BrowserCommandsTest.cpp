// The browser's commands and their checks.

#include "BrowserFixture.h"

#include "browser/BrowserGrid.h"
#include "browser/BrowserHooks.h"
#include "browser/BrowserQuery.h"
#include "browser/frmBrowser.h"
#include "ui/MainWindowHooks.h"
#include "ui/grid/DataGrid.h"
#include "ui/DelayedToolTip.h"

#include <QLabel>
#include <QTimer>

#include <QPushButton>
#include "common/Messages.h"

#include <QTableView>
#include <QTest>

namespace browsertest {
namespace {

class BrowserCommandsTest : public BrowserTest {
protected:
    void SetUp() override
    {
        BrowserTest::SetUp();
        loc = makeLocation(QStringLiteral("Shelf"), 4);
        fileItem(loc, 1, QStringLiteral("Bank"));
        fileItem(loc, 3, QStringLiteral("Lease"));
        ov::browserHooks().showItemWizard = [this](const QString& mode, int id, const QString& name, const QString& label) {
            wizards << QStringLiteral("%1 %2 %3 [%4]").arg(mode).arg(id).arg(name, label.simplified());
        };
        ov::browserHooks().showTransferWizard = [this](const QList<int>& ids) { transfers << ids; };
    }
    int loc = 0;
    QStringList wizards;
    QList<QList<int>> transfers;
};

TEST_F(BrowserCommandsTest, NewNeedsTheOpenItemsShown)
{
    ov::frmBrowser* b = openBrowser(QStringLiteral("LOCATIONS"), QStringLiteral("Shelf"));
    ASSERT_TRUE(b);
    prompts->expectMessage();
    QTest::mouseClick(b->btnAdd, Qt::LeftButton);
    EXPECT_EQ(prompts->last().text, ov::LoadText(10004));
    EXPECT_TRUE(wizards.isEmpty());

    setOption(QStringLiteral("ShowOpenItems"), QStringLiteral("-1"));
    b->PopulateBrowserForm(QStringLiteral("LOCATIONS"));
    QTest::mouseClick(b->btnAdd, Qt::LeftButton);
    EXPECT_EQ(wizards, QStringList{QStringLiteral("NEW %1 Shelf [2 Shelf]").arg(loc)});
    EXPECT_EQ(b->Grid1->fieldValue(b->Grid1->row(), QStringLiteral("NumItemID")).toInt(), 2);
}

TEST_F(BrowserCommandsTest, TransferRefusesOpenAndPendingContainers)
{
    setOption(QStringLiteral("ShowOpenItems"), QStringLiteral("-1"));
    ov::frmBrowser* b = openBrowser(QStringLiteral("LOCATIONS"), QStringLiteral("Shelf"));
    ASSERT_TRUE(b);
    prompts->expectMessage();
    b->btnTransferClick();
    EXPECT_EQ(prompts->last().text, ov::LoadText(10005));

    clickRowHeader(0);
    clickRowHeader(1, Qt::ShiftModifier);   // Bank and an open container
    prompts->expectMessage();
    b->btnTransferClick();
    EXPECT_EQ(prompts->last().text, ov::LoadText(10020));
    EXPECT_TRUE(transfers.isEmpty());

    clickRowHeader(2);
    b->btnTransferClick();
    ASSERT_EQ(transfers.size(), 1);
    EXPECT_EQ(transfers.first().size(), 1);
}

TEST_F(BrowserCommandsTest, EditAndDoubleClickOpenTheItemWizard)
{
    setOption(QStringLiteral("ShowOpenItems"), QStringLiteral("-1"));
    ov::frmBrowser* b = openBrowser(QStringLiteral("LOCATIONS"), QStringLiteral("Shelf"));
    ASSERT_TRUE(b);
    b->Grid1->setRow(2);
    b->btnEditClick();
    EXPECT_EQ(wizards.value(0), QStringLiteral("EDIT %1 Shelf [Shelf 3]").arg(loc));
    QTableView* v = b->Grid1->view();
    const QPoint at = v->visualRect(v->model()->index(1, 1)).center();
    QTest::mouseClick(v->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseDClick(v->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    EXPECT_EQ(wizards.value(1), QStringLiteral("NEW %1 Shelf [Shelf 2]").arg(loc));
}

TEST_F(BrowserCommandsTest, TossMovesTheSelectionToTheTrash)
{
    ov::frmBrowser* b = openBrowser(QStringLiteral("LOCATIONS"), QStringLiteral("Shelf"));
    ASSERT_TRUE(b);
    prompts->expectMessage();
    b->btnTossClick();
    EXPECT_EQ(prompts->last().text, QStringLiteral("There are no selected items to toss.  You need to select one or "
                                                   "more items first, by clicking on the row headers."));
    ASSERT_EQ(b->Grid1->rowCount(), 2);
    clickRowHeader(1);
    b->Grid1->view()->setFocus();
    QTest::keyClick(b->Grid1->view(), Qt::Key_Delete);
    EXPECT_EQ(field(loc, 3, QStringLiteral("Status")).toInt(), 0);
    EXPECT_EQ(b->Grid1->rowCount(), 1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT Count(*) FROM Items WHERE LocID=-50 AND ItemName='Lease'")), 1);
}

TEST_F(BrowserCommandsTest, ButtonTipsWaitTwoSecondsAndGoOnLeaving)
{
    ov::frmBrowser* b = openBrowser(QStringLiteral("LOCATIONS"), QStringLiteral("Shelf"));
    ASSERT_TRUE(b);
    ov::DelayedToolTip* tip = ov::DelayedToolTip::of(b);
    ASSERT_TRUE(tip);
    QEvent enter(QEvent::Enter);
    QCoreApplication::sendEvent(b->btnToss, &enter);
    EXPECT_TRUE(tip->isPending());
    EXPECT_FALSE(tip->isShown());
    EXPECT_EQ(tip->timer()->interval(), 2000);
    QTest::qWait(1000);
    EXPECT_FALSE(tip->isShown());
    QTest::qWait(1300);
    EXPECT_TRUE(tip->isShown());
    EXPECT_EQ(tip->box()->text().trimmed(), QStringLiteral("Move the selected records to the Trash"));
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(b->btnToss, &leave);
    EXPECT_FALSE(tip->isShown());
}

TEST_F(BrowserCommandsTest, TheCloseBoxShowsTheNoteOnce)
{
    ov::frmBrowser* b = openBrowser(QStringLiteral("LOCATIONS"), QStringLiteral("Shelf"));
    ASSERT_TRUE(b);
    prompts->expectWarnOnce(false);
    b->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(ov::browserWindow(), nullptr);
    ASSERT_EQ(prompts->count(), 1);
    EXPECT_TRUE(prompts->last().text.startsWith(QStringLiteral("Please note that even though the browser will be closed")));
}

TEST_F(BrowserCommandsTest, PrintWaitsForTheReportPrinter)
{
    ov::installBrowserWindowHooks();
    ov::frmBrowser* b = openBrowser(QStringLiteral("LOCATIONS"), QStringLiteral("Shelf"));
    ASSERT_TRUE(b);
    EXPECT_FALSE(b->btnPrint->isEnabled());
    EXPECT_FALSE(bool(ov::mainWindowHooks().printBrowserReport));
    b->closeFromCode();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    QStringList printed;
    ov::browserHooks().printBrowserReport = [&printed](const QString& title, const ov::clsQuery& query) {
        printed << title + QStringLiteral(" | ") + query.SQLStatement;
    };
    ov::installBrowserWindowHooks();
    b = openBrowser(QStringLiteral("LOCATIONS"), QStringLiteral("Shelf"));
    ASSERT_TRUE(b);
    ASSERT_TRUE(b->btnPrint->isEnabled());
    QTest::mouseClick(b->btnPrint, Qt::LeftButton);
    ASSERT_TRUE(bool(ov::mainWindowHooks().printBrowserReport));
    ov::mainWindowHooks().printBrowserReport();
    ASSERT_EQ(printed.size(), 2);
    EXPECT_TRUE(printed.at(0).startsWith(b->Grid1->caption() + QStringLiteral(" | SELECT "))) << printed.at(0).toStdString();
    EXPECT_TRUE(printed.at(0).contains(QStringLiteral("Items.LocID = %1").arg(loc))) << printed.at(0).toStdString();
    EXPECT_EQ(printed.at(1), printed.at(0));
    ov::mainWindowHooks() = ov::MainWindowHooks();
}

TEST_F(BrowserCommandsTest, CloseUnloadsWithoutTheNote)
{
    ov::frmBrowser* b = openBrowser(QStringLiteral("LOCATIONS"), QStringLiteral("Shelf"));
    ASSERT_TRUE(b);
    b->btnCloseClick();
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(ov::browserWindow(), nullptr);
    EXPECT_EQ(prompts->count(), 0);
}

} // namespace
} // namespace browsertest
