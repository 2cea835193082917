// The filing road through the windows only: a location made with its
// wizard, papers filed from the browser with the item wizard, one moved
// without and one duplicated with confirmation, the moved one found again.

#include "WizardDbTest.h"

#include "browser/Search.h"
#include "browser/frmBrowser.h"
#include "ui/grid/DataGrid.h"
#include "filing/Containers.h"
#include "ui/MainWindowParts.h"
#include "common/Settings.h"
#include "wizards/dlgItemWiz.h"
#include "wizards/dlgLocationWiz.h"
#include "wizards/dlgXferWiz.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTabWidget>

namespace {

// Drives the real windows against a test database. The helpers register what to do in a modal
// wizard first and then click the button that opens it; statusOf reads the outcome from the
// database and not from the screen.
class EndToEndTest : public wiztest::WizardDbTest {
protected:
    void SetUp() override
    {
        WizardDbTest::SetUp();
        // The options are global state, so they are reset here and again in TearDown to keep the
        // tests independent. The assignment after this one must follow the reset, or the defaults
        // would overwrite it.
        ov::options() = ov::Options();
        ov::options().ShowOpenItems = -1;
    }
    void TearDown() override
    {
        // The browser is closed and deleted, and pending events are processed, before the base
        // class takes the database down. A browser left open would otherwise outlive the data it
        // shows.
        if (ov::frmBrowser* b = ov::browserWindow()) {
            b->closeFromCode();
            delete b;
        }
        QApplication::processEvents();
        ov::options() = ov::Options();
        WizardDbTest::TearDown();
    }
    static void makeLocationInWizard(const QString& name, const QString& capacity)
    {
        // The callback is registered before the wizard is opened, because the opening call does
        // not return until the wizard closes. Name and capacity are captured by value, as the
        // callback runs later.
        whenModal<ov::dlgLocationWiz>(
            [name, capacity](ov::dlgLocationWiz& w) { wiztest::makeLocationStepByStep(w, name, capacity); });
        ov::ShowLocationWizard();
    }
    void fileFromBrowser(ov::frmBrowser* b, const QString& name)
    {
        // The wizard is answered from inside the click on the Add button, so this returns once the
        // paper has been filed.
        whenModal<ov::dlgItemWiz>([name](ov::dlgItemWiz& w) { wiztest::fileNamed(w, name); });
        wiztest::click(b->btnAdd);
    }
    // Selects a row as a user would, by clicking its row header. If several rows bear the same
    // name, the last one is taken.
    void selectRowOf(ov::frmBrowser* b, const QString& itemName)
    {
        int row = -1;
        for (int r = 0; r < b->Grid1->rowCount(); ++r)
            if (b->Grid1->fieldValue(r, QStringLiteral("ItemName")).toString() == itemName)
                row = r;
        // A fatal assertion leaves only this helper, so the calling test goes on after a failure
        // here.
        ASSERT_GE(row, 0) << qPrintable(itemName);
        QHeaderView* rows = b->Grid1->view()->verticalHeader();
        // The click goes to the middle of the row in viewport coordinates, which take scrolling
        // into account. A row that starts at 60 and is 20 high is clicked at y = 70.
        const QPoint p(rows->width() / 2, rows->sectionViewportPosition(row) + rows->sectionSize(row) / 2);
        QTest::mouseClick(rows->viewport(), Qt::LeftButton, Qt::NoModifier, p);
        QApplication::processEvents();
    }
    void transfer(ov::frmBrowser* b, bool move, bool confirm)
    {
        // The wizard opens set to move and to ask for confirmation, so the callback toggles a
        // control only when the caller wants the opposite. On tab 1 it uses the controls with
        // index 0.
        whenModal<ov::dlgXferWiz>([move, confirm](ov::dlgXferWiz& w) {
            wiztest::clickTab(w.SSTab1, 1);
            if (!move)
                wiztest::toggle(w.optDuplicate[0]);
            w.cboLocations[0]->setFocus();
            // The location is typed key by key, so the combo box has to find the entry through its
            // own keyboard handling.
            QTest::keyClicks(w.cboLocations[0], QStringLiteral("Box"));
            if (!confirm)
                wiztest::toggle(w.chkReqConfirmation[0]);
            wiztest::click(w.btnForward);
        });
        // The expected message is registered before the click, since it appears while the click is
        // still being handled.
        prompts->expectMessage(); // the success message
        wiztest::click(b->btnTransfer);
    }
    // Looks up one numbered place of a location. The number counts within the location, so Cabinet
    // 1 and Box 1 are different rows.
    int statusOf(const QString& loc, int number)
    {
        return scalar(QStringLiteral("SELECT Status FROM Items INNER JOIN Locations ON Items.LocID = Locations.LocID "
                                     "WHERE LocName='%1' AND NumItemID=%2")
                          .arg(loc)
                          .arg(number))
            .toInt();
    }
};

// The statuses follow each paper through the three outcomes: filed, moved at once, and duplicated
// pending confirmation. The final search shows that the moved paper is found only at its new
// place.
TEST_F(EndToEndTest, FileMoveDuplicateAndFindThroughTheWindows)
{
    makeLocationInWizard(QStringLiteral("Cabinet"), QStringLiteral("20"));
    makeLocationInWizard(QStringLiteral("Box"), QStringLiteral("5"));
    // Creating a location of capacity 20 also creates its 20 item rows, so filing a paper later
    // fills an existing row.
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
    // The papers take the lowest open places in order: Lease 1, Warranty 2, Tax return 3. Place 4
    // must still be open, which shows that no filing used two places.
    EXPECT_EQ(statusOf(QStringLiteral("Cabinet"), 1), ov::kStatusInUse);
    EXPECT_EQ(statusOf(QStringLiteral("Cabinet"), 3), ov::kStatusInUse);
    EXPECT_EQ(statusOf(QStringLiteral("Cabinet"), 4), ov::kStatusOpen);

    selectRowOf(b, QStringLiteral("Warranty"));
    transfer(b, true, false);
    // The text is matched exactly as the program writes it, including the two blanks before the 2.
    EXPECT_TRUE(prompts->last().text.contains(QStringLiteral("'Cabinet  2 to 'Box 1'")))
        << qPrintable(prompts->last().text);
    // Without confirmation the move is complete at once: the old place is open again and the new
    // one is in use.
    EXPECT_EQ(statusOf(QStringLiteral("Cabinet"), 2), ov::kStatusOpen);
    EXPECT_EQ(statusOf(QStringLiteral("Box"), 1), ov::kStatusInUse);

    selectRowOf(b, QStringLiteral("Tax return"));
    transfer(b, false, true);
    // With confirmation both ends stay pending. The duplicate goes to Box 2 because Warranty
    // already holds Box 1.
    EXPECT_EQ(statusOf(QStringLiteral("Cabinet"), 3), ov::kStatusTransferOut);
    EXPECT_EQ(statusOf(QStringLiteral("Box"), 2), ov::kStatusTransferIn);

    // The search text is in lower case, so a hit on "Warranty" also shows that case does not
    // matter.
    ov::FastFind(nullptr, QStringLiteral("warranty"), ov::FastFindKind::Enter);
    QApplication::processEvents();
    // The browser is fetched again after the search, so the checks use the window that is current
    // now.
    b = ov::browserWindow();
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->viewTypeShown(), QStringLiteral("SEARCH RESULTS"));
    ASSERT_EQ(b->Grid1->rowCount(), 1);
    EXPECT_EQ(b->Grid1->fieldValue(0, QStringLiteral("LocName")).toString(), QStringLiteral("Box"));
    EXPECT_EQ(b->Grid1->fieldValue(0, QStringLiteral("ItemName")).toString(), QStringLiteral("Warranty"));
}

TEST_F(EndToEndTest, APendingContainerOpensNoWizardFromEditOrADoubleClick)
{
    makeLocationInWizard(QStringLiteral("Cabinet"), QStringLiteral("5"));
    makeLocationInWizard(QStringLiteral("Box"), QStringLiteral("5"));
    ov::ShowBrowserForm(QStringLiteral("LOCATIONS"), QStringLiteral("Cabinet"));
    ov::frmBrowser* b = ov::browserWindow();
    ASSERT_NE(b, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(b));
    QApplication::processEvents();
    fileFromBrowser(b, QStringLiteral("Lease"));
    selectRowOf(b, QStringLiteral("Lease"));
    // The pending move leaves "Lease" visible in both locations, as departing in Cabinet and
    // arriving in Box, and each end is tried below.
    transfer(b, true, true); // a move that waits for confirmation
    ASSERT_EQ(statusOf(QStringLiteral("Cabinet"), 1), ov::kStatusTransferOut);
    ASSERT_EQ(statusOf(QStringLiteral("Box"), 1), ov::kStatusTransferIn);

    // Should the wizard open, it is finished as a user would.
    int opened = 0;
    // The timer also fires inside the event loop of a modal window. A wizard that opened by
    // mistake is therefore counted and finished, and the test fails on the count instead of
    // hanging.
    QTimer guard;
    guard.setInterval(5);
    QObject::connect(&guard, &QTimer::timeout, [&opened] {
        // The cast gives null for any other modal window, so only an item wizard is counted.
        auto* w = qobject_cast<ov::dlgItemWiz*>(QApplication::activeModalWidget());
        if (!w || !w->isVisible())
            return;
        ++opened;
        wiztest::clickTab(w->SSTab1, 1);
        wiztest::click(w->btnForward);
    });
    guard.start();
    // Returns the centre of the cell in column 1 of the row with that name. The point (-1, -1)
    // stands for "no such row" and is caught by the check on y.
    const auto cellOf = [](ov::frmBrowser* browser, const QString& itemName) {
        QTableView* v = browser->Grid1->view();
        for (int r = 0; r < browser->Grid1->rowCount(); ++r)
            if (browser->Grid1->fieldValue(r, QStringLiteral("ItemName")).toString() == itemName)
                return v->visualRect(v->model()->index(r, 1)).center();
        return QPoint(-1, -1);
    };
    const QString refusal = QStringLiteral(
        "The current item is a pending transfer.  You cannot edit the item until the transfer is confirmed or "
        "cancelled.");
    // Both ends of the transfer: the departing container and the arriving one.
    for (const char* location : {"Cabinet", "Box"}) {
        SCOPED_TRACE(location);
        ov::ShowBrowserForm(QStringLiteral("LOCATIONS"), QString::fromLatin1(location));
        QApplication::processEvents();
        b = ov::browserWindow();
        ASSERT_NE(b, nullptr);
        const QPoint at = cellOf(b, QStringLiteral("Lease"));
        ASSERT_GE(at.y(), 0);
        QWidget* cells = b->Grid1->view()->viewport();
        // A single click first makes the row current, as the Edit button acts on the current item.
        QTest::mouseClick(cells, Qt::LeftButton, Qt::NoModifier, at);
        prompts->expectMessage();
        wiztest::click(b->btnEdit);
        EXPECT_EQ(prompts->last().text, refusal);
        // Each attempt needs its own expected message. The double-click must bring up the same
        // refusal as the button.
        prompts->expectMessage();
        QTest::mouseDClick(cells, Qt::LeftButton, Qt::NoModifier, at);
        QApplication::processEvents();
        EXPECT_EQ(prompts->last().text, refusal);
    }
    guard.stop();
    EXPECT_EQ(opened, 0);
    // Neither attempt may have touched the data: both ends are still pending, and there is still
    // exactly one open transfer.
    EXPECT_EQ(statusOf(QStringLiteral("Cabinet"), 1), ov::kStatusTransferOut);
    EXPECT_EQ(statusOf(QStringLiteral("Box"), 1), ov::kStatusTransferIn);
    EXPECT_EQ(
        scalar(QStringLiteral("SELECT Count(*) FROM Transfers WHERE IsConfirmed=False AND IsCancelled=False")).toInt(),
        1);
}

} // namespace
