// The filing road through the windows only: a location made with its
// wizard, papers filed from the browser with the item wizard, one moved
// without and one duplicated with confirmation, the moved one found again.

#include "WizardDbTest.h"

#include "browser/Search.h"
#include "browser/frmBrowser.h"
#include "ui/grid/DataGrid.h"
#include "filing/Containers.h"
#include "ui/MainWindowHooks.h"
#include "common/Settings.h"
#include "wizards/InstallWizardHooks.h"
#include "wizards/WizardHooks.h"
#include "wizards/dlgItemWiz.h"
#include "wizards/dlgLocationWiz.h"
#include "wizards/dlgXferWiz.h"

#include "browser/BrowserHooks.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTabWidget>

namespace {

class EndToEndTest : public wiztest::WizardDbTest {
protected:
    void SetUp() override
    {
        WizardDbTest::SetUp();
        ov::options() = ov::Options();
        ov::options().ShowOpenItems = -1;
        ov::installWizardHooks();
        ov::installWizardBrowserHooks();
    }
    void TearDown() override
    {
        if (ov::frmBrowser* b = ov::browserWindow()) {
            b->closeFromCode();
            delete b;
        }
        QApplication::processEvents();
        ov::mainWindowHooks() = ov::MainWindowHooks();
        ov::browserHooks() = ov::BrowserHooks();
        ov::wizardHooks() = ov::WizardHooks();
        ov::options() = ov::Options();
        WizardDbTest::TearDown();
    }
    static void makeLocationInWizard(const QString& name, const QString& capacity)
    {
        whenModal<ov::dlgLocationWiz>([name, capacity](ov::dlgLocationWiz& w) {
            wiztest::type(w.txtName[1], name);
            wiztest::click(w.btnForward);
            wiztest::click(w.btnForward);
            wiztest::type(w.txtCapacity[1], capacity);
            wiztest::click(w.btnForward);
            wiztest::click(w.btnForward);
            wiztest::click(w.btnForward);   // Finish
        });
        ov::mainWindowHooks().newLocation();
    }
    void fileFromBrowser(ov::frmBrowser* b, const QString& name)
    {
        whenModal<ov::dlgItemWiz>([name](ov::dlgItemWiz& w) {
            wiztest::type(w.txtName[1], name);
            wiztest::clickTab(w.SSTab1, 1);
            wiztest::click(w.btnForward);
        });
        wiztest::click(b->btnAdd);
    }
    void selectRowOf(ov::frmBrowser* b, const QString& itemName)
    {
        int row = -1;
        for (int r = 0; r < b->Grid1->rowCount(); ++r)
            if (b->Grid1->fieldValue(r, QStringLiteral("ItemName")).toString() == itemName)
                row = r;
        ASSERT_GE(row, 0) << qPrintable(itemName);
        QHeaderView* rows = b->Grid1->view()->verticalHeader();
        const QPoint p(rows->width() / 2, rows->sectionViewportPosition(row) + rows->sectionSize(row) / 2);
        QTest::mouseClick(rows->viewport(), Qt::LeftButton, Qt::NoModifier, p);
        QApplication::processEvents();
    }
    void transfer(ov::frmBrowser* b, bool move, bool confirm)
    {
        whenModal<ov::dlgXferWiz>([move, confirm](ov::dlgXferWiz& w) {
            wiztest::clickTab(w.SSTab1, 1);
            if (!move)
                wiztest::toggle(w.optDuplicate[0]);
            w.cboLocations[0]->setFocus();
            QTest::keyClicks(w.cboLocations[0], QStringLiteral("Box"));
            if (!confirm)
                wiztest::toggle(w.chkReqConfirmation[0]);
            wiztest::click(w.btnForward);
        });
        prompts->expectMessage();   // the success message
        wiztest::click(b->btnTransfer);
    }
    int statusOf(const QString& loc, int number)
    {
        return scalar(QStringLiteral("SELECT Status FROM Items INNER JOIN Locations ON Items.LocID = Locations.LocID "
                                     "WHERE LocName='%1' AND NumItemID=%2")
                          .arg(loc)
                          .arg(number))
            .toInt();
    }
};

TEST_F(EndToEndTest, FileMoveDuplicateAndFindThroughTheWindows)
{
    makeLocationInWizard(QStringLiteral("Cabinet"), QStringLiteral("20"));
    makeLocationInWizard(QStringLiteral("Box"), QStringLiteral("5"));
    ASSERT_EQ(scalar(QStringLiteral("SELECT Count(*) FROM Items INNER JOIN Locations ON Items.LocID = Locations.LocID "
                                    "WHERE LocName='Cabinet'"))
                  .toInt(),
              20);

    ov::ShowBrowserForm(QStringLiteral("LOCATIONS"), QStringLiteral("Cabinet"));
    ov::frmBrowser* b = ov::browserWindow();
    ASSERT_NE(b, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(b));
    QApplication::processEvents();
    for (const char* paper : {"Lease", "Warranty", "Tax return"})
        fileFromBrowser(b, QString::fromLatin1(paper));
    EXPECT_EQ(statusOf(QStringLiteral("Cabinet"), 1), ov::kStatusInUse);
    EXPECT_EQ(statusOf(QStringLiteral("Cabinet"), 3), ov::kStatusInUse);
    EXPECT_EQ(statusOf(QStringLiteral("Cabinet"), 4), ov::kStatusOpen);

    selectRowOf(b, QStringLiteral("Warranty"));
    transfer(b, true, false);
    EXPECT_TRUE(prompts->last().text.contains(QStringLiteral("'Cabinet  2 to 'Box 1'"))) << qPrintable(prompts->last().text);
    EXPECT_EQ(statusOf(QStringLiteral("Cabinet"), 2), ov::kStatusOpen);
    EXPECT_EQ(statusOf(QStringLiteral("Box"), 1), ov::kStatusInUse);

    selectRowOf(b, QStringLiteral("Tax return"));
    transfer(b, false, true);
    EXPECT_EQ(statusOf(QStringLiteral("Cabinet"), 3), ov::kStatusTransferOut);
    EXPECT_EQ(statusOf(QStringLiteral("Box"), 2), ov::kStatusTransferIn);

    ov::FastFind(nullptr, QStringLiteral("warranty"), ov::FastFindKind::Enter);
    QApplication::processEvents();
    b = ov::browserWindow();
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->viewTypeShown(), QStringLiteral("SEARCH RESULTS"));
    ASSERT_EQ(b->Grid1->rowCount(), 1);
    EXPECT_EQ(b->Grid1->fieldValue(0, QStringLiteral("LocName")).toString(), QStringLiteral("Box"));
    EXPECT_EQ(b->Grid1->fieldValue(0, QStringLiteral("ItemName")).toString(), QStringLiteral("Warranty"));
}

} // namespace
