// Every command that changes rows leaves an open browser as a fresh run of
// its view would show it: the same rows in the same order, and a caption
// that counts them.

#include "BrowserFixture.h"

#include "browser/BrowserGrid.h"
#include "browser/BrowserQuery.h"
#include "browser/Search.h"
#include "browser/frmBrowser.h"
#include "ui/grid/DataGrid.h"
#include "data/access/CurrentDatabase.h"
#include "data/access/Recordsets.h"
#include "engine/Dao.h"
#include "engine/Recordset.h"
#include "filing/Containers.h"
#include "filing/Items.h"
#include "filing/Locations.h"
#include "filing/Transfers.h"
#include "common/Settings.h"

#include <QHeaderView>
#include <QTableView>
#include <QTest>

#include <algorithm>

namespace browsertest {
namespace {

class BrowserRefreshTest : public BrowserTest {
protected:
    void SetUp() override
    {
        BrowserTest::SetUp();
        bills = makeCategory(QStringLiteral("Bills"));
        cabinet = makeLocation(QStringLiteral("Cabinet"), 4);
        shelf = makeLocation(QStringLiteral("Shelf"), 3);
        bank = fileItem(cabinet, 1, QStringLiteral("Bank"), QString(), bills);
        fileItem(cabinet, 2, QStringLiteral("Lease"), QString(), bills);
        fileItem(shelf, 1, QStringLiteral("Passport"));
    }

    QList<int> shownIDs() const
    {
        QList<int> ids;
        ov::DataGrid* grid = ov::browserWindow()->Grid1;
        for (int r = 0; grid->ensureRow(r); ++r)
            ids << grid->fieldValue(r, QStringLiteral("ID")).toInt();
        return ids;
    }

    // The rows and the count a fresh run of the view shown gives.
    void expectAsAFreshRun(const QString& after, bool sameOrder = true)
    {
        QCoreApplication::processEvents(); // the count follows the rows
        ov::frmBrowser* b = ov::browserWindow();
        ASSERT_TRUE(b) << qPrintable(after);
        const ov::clsQuery fresh = ov::buildViewQuery(b->viewTypeShown(), b->tabShown());
        QList<int> expected;
        for (auto rs = ov::OpenSnapshot(ov::gridStatement(fresh)); rs && !rs->EOF_(); rs->MoveNext())
            expected << rs->value(QStringLiteral("ID")).toInt();
        QList<int> shown = shownIDs();
        if (!sameOrder) {
            std::sort(shown.begin(), shown.end());
            std::sort(expected.begin(), expected.end());
        }
        EXPECT_EQ(shown, expected) << qPrintable(after);
        EXPECT_TRUE(b->Grid1->caption().endsWith(QStringLiteral("( %1 found )").arg(expected.size())))
            << qPrintable(after + QStringLiteral(": ") + b->Grid1->caption());
    }

    void selectRow(int row) { clickRowHeader(row); }

    int bills = 0;
    int cabinet = 0;
    int shelf = 0;
    int bank = 0;
};

TEST_F(BrowserRefreshTest, TossAndEmptyTheTrash)
{
    ov::frmBrowser* b = openBrowser(QStringLiteral("LOCATIONS"), QStringLiteral("Cabinet"));
    ASSERT_TRUE(b);
    selectRow(0);
    b->btnTossClick();
    expectAsAFreshRun(QStringLiteral("a toss"));
    EXPECT_EQ(shownIDs().size(), 1);

    // "All Locations" lists the Trash's items too.
    setOption(QStringLiteral("ShowAllLocationsTab"), QStringLiteral("-1"));
    b = openBrowser(QStringLiteral("LOCATIONS"), QStringLiteral("All Locations"));
    ASSERT_EQ(b->tabShown(), QStringLiteral("All Locations"));
    expectAsAFreshRun(QStringLiteral("every location shown"));
    ASSERT_EQ(shownIDs().size(), 3);
    prompts->expectMessage(ov::PromptAnswer::Yes);
    ov::EmptyTheTrashCommand();
    expectAsAFreshRun(QStringLiteral("Empty the Trash"));
    EXPECT_EQ(shownIDs().size(), 2);
}

// A transfer that waits for confirmation leaves the container (pending out)
// and reserves one in the target (pending in): a category view lists both.
TEST_F(BrowserRefreshTest, ATransferShowsBothContainersAndCountsThem)
{
    ov::TransferWizardValues values;
    values.targetLocID = shelf;
    values.requireConfirmation = true;
    WizardRecorder wizard{dir};
    wizard.whileOpen = [&] { ov::TransferWizardAddNewRecord(values, wizard.transfers.last()); };
    ov::frmBrowser* b = openBrowser(QStringLiteral("CATEGORIES"), QStringLiteral("Bills"));
    ASSERT_TRUE(b);
    expectAsAFreshRun(QStringLiteral("the category shown"));
    selectRow(0);
    prompts->expectMessage(); // the transfer's report
    b->btnTransferClick();
    expectAsAFreshRun(QStringLiteral("a transfer"));
    EXPECT_EQ(shownIDs().size(), 3);

    // The rule alone, from another window: the same.
    ov::frmBrowser* again = openBrowser(QStringLiteral("CATEGORIES"), QStringLiteral("Bills"));
    ASSERT_EQ(again, b);
    const int lease = scalar(QStringLiteral("SELECT ID FROM Items WHERE ItemName='Lease'"));
    prompts->expectMessage();
    ov::TransferWizardAddNewRecord(values, {lease});
    expectAsAFreshRun(QStringLiteral("a transfer from elsewhere"));
    EXPECT_EQ(shownIDs().size(), 4);
}

// The item wizard (here its effect on the row) through Edit, a double-click
// and New: the row changes, leaves the view or is filed.
TEST_F(BrowserRefreshTest, EditAndFileThroughTheItemWizard)
{
    QString wizardDoes;
    WizardRecorder wizard{dir};
    wizard.whileOpen = [&wizardDoes] {
        ASSERT_TRUE(ov::currentDatabase()->Execute(wizardDoes)) << qPrintable(dao::Err().Description);
    };
    ov::frmBrowser* b = openBrowser(QStringLiteral("CATEGORIES"), QStringLiteral("Bills"));
    ASSERT_TRUE(b);
    b->Grid1->setRow(0);
    wizardDoes = QStringLiteral("UPDATE Items SET ItemName='Bank statements' WHERE ID=%1").arg(bank);
    b->btnEditClick();
    expectAsAFreshRun(QStringLiteral("an edit"));
    EXPECT_EQ(b->Grid1->fieldValue(b->Grid1->row(), QStringLiteral("ItemName")).toString(),
              QStringLiteral("Bank statements"));

    // A double-click, and the edit takes the item out of the category.
    wizardDoes = QStringLiteral("UPDATE Items SET CatID=0 WHERE ID=%1").arg(bank);
    QTableView* view = b->Grid1->view();
    const QPoint at = view->visualRect(view->model()->index(0, ov::ColItemName)).center();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    expectAsAFreshRun(QStringLiteral("a double-click edit"));
    EXPECT_EQ(shownIDs().size(), 1);

    // New files an item into the next open container.
    setOption(QStringLiteral("ShowOpenItems"), QStringLiteral("-1"));
    b = openBrowser(QStringLiteral("LOCATIONS"), QStringLiteral("Cabinet"));
    wizardDoes =
        QStringLiteral("UPDATE Items SET Status=1, ItemName='Deeds' WHERE LocID=%1 AND NumItemID=3").arg(cabinet);
    b->btnAddClick();
    expectAsAFreshRun(QStringLiteral("an item filed"));
    EXPECT_EQ(b->Grid1->fieldValue(b->Grid1->row(), QStringLiteral("ItemName")).toString(), QStringLiteral("Deeds"));
}

TEST_F(BrowserRefreshTest, ALocationAddedOrDeletedChangesTheTabs)
{
    ov::frmBrowser* b = openBrowser(QStringLiteral("LOCATIONS"), QStringLiteral("Shelf"));
    ASSERT_TRUE(b);
    EXPECT_EQ(shownTabs(), (QStringList{QStringLiteral("Cabinet"), QStringLiteral("Shelf")}));
    ov::LocationFields box;
    box.name = QStringLiteral("Box");
    box.capacity = QStringLiteral("2");
    ASSERT_TRUE(ov::LocationWizardAddNewRecord(box));
    EXPECT_EQ(shownTabs(), (QStringList{QStringLiteral("Box"), QStringLiteral("Cabinet"), QStringLiteral("Shelf")}));
    EXPECT_EQ(b->tabShown(), QStringLiteral("Shelf"));
    expectAsAFreshRun(QStringLiteral("a location added"));

    prompts->expectMessage(ov::PromptAnswer::Yes);
    ASSERT_TRUE(ov::DeleteLocation(shelf, QStringLiteral("Shelf")));
    EXPECT_EQ(shownTabs(), (QStringList{QStringLiteral("Box"), QStringLiteral("Cabinet")}));
    expectAsAFreshRun(QStringLiteral("the location shown deleted"));
}

// A heading click re-sorts the search results; the open containers stay out
// while they are not shown.
TEST_F(BrowserRefreshTest, SearchResultsSortedByAHeadingLeaveOutOpenContainers)
{
    ASSERT_EQ(ov::options().ShowOpenItems, 0);
    ov::FastFind(nullptr, QString(), ov::FastFindKind::Enter); // every container outside the Trash
    ov::frmBrowser* b = ov::browserWindow();
    ASSERT_TRUE(b);
    expectAsAFreshRun(QStringLiteral("the search"));
    QHeaderView* heads = b->Grid1->view()->horizontalHeader();
    QTest::mouseClick(heads->viewport(), Qt::LeftButton, Qt::NoModifier,
                      QPoint(heads->sectionViewportPosition(ov::ColItemName) + 5, heads->height() / 2));
    EXPECT_TRUE(ov::browserQuery().SQLStatement.contains(QStringLiteral("ORDER BY [ItemName] ASC")));
    EXPECT_EQ(shownIDs().size(), 3);
    for (int r = 0; b->Grid1->ensureRow(r); ++r)
        EXPECT_NE(b->Grid1->fieldValue(r, QStringLiteral("Status")).toInt(), ov::kStatusOpen) << r;
    expectAsAFreshRun(QStringLiteral("a heading click"), false);
}

} // namespace
} // namespace browsertest
