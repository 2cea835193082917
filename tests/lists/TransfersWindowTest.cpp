// The transfers window: the pending transfers, confirming and cancelling
// with a click in a check cell or with the buttons, the refusals of a
// second confirmation or cancellation, the warn-once notes, and the browser
// following.

#include "ListsFixture.h"

#include "lists/ListRules.h"
#include "lists/ListWindows.h"
#include "browser/frmBrowser.h"
#include "lists/frmTransfers.h"
#include "common/Messages.h"
#include "data/access/CurrentDatabase.h"
#include "engine/Dao.h"
#include "filing/Containers.h"
#include "filing/Transfers.h"
#include "ui/grid/DataGrid.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTableView>
#include <QTest>

namespace liststest {
namespace {

using Col = ov::frmTransfers::Column;

// Shelf starts with Lease in container 1 and Deed in container 2, while Box is empty. The first
// transfer to Box therefore takes its container 1 and the second its container 2, and the tests
// count on those numbers.
class TransfersWindowTest : public ListsTest {
protected:
    void SetUp() override
    {
        ListsTest::SetUp();
        shelf = makeLocation(QStringLiteral("Shelf"), 3);
        box = makeLocation(QStringLiteral("Box"), 3);
        lease = fileItem(shelf, 1, QStringLiteral("Lease"));
        deed = fileItem(shelf, 2, QStringLiteral("Deed"));
    }

    ov::frmTransfers* openWindow()
    {
        ov::ShowTransfersForm();
        ov::frmTransfers* w = ov::transfersWindow();
        EXPECT_TRUE(w);
        if (w) {
            EXPECT_TRUE(QTest::qWaitForWindowExposed(w));
        }
        return w;
    }
    // Packs both flags into one number, with true stored as -1: 0 is pending, -10 is confirmed, -1
    // is cancelled, and -11 would mean both at once.
    int transferState(int transferID)
    {
        return scalar(
            QStringLiteral("SELECT IsConfirmed * 10 + IsCancelled FROM Transfers WHERE TransferID=%1").arg(transferID));
    }
    int status(int locID, int number) { return field(locID, number, QStringLiteral("Status")).toInt(); }

    int shelf = 0, box = 0, lease = 0, deed = 0;
};

TEST_F(TransfersWindowTest, AnEmptyListHasNothingToConfirmOrCancel)
{
    ov::frmTransfers* w = openWindow();
    ASSERT_TRUE(w);
    // With no row there is no selection, and each button answers with its own message instead of
    // acting.
    EXPECT_EQ(w->listGrid()->rowCount(), 0);
    prompts->expectMessage();
    click(w->btnConfirm);
    EXPECT_EQ(prompts->last().text, QStringLiteral("There are no selected items to confirm."));
    prompts->expectMessage();
    click(w->btnCancel);
    EXPECT_EQ(prompts->last().text, QStringLiteral("There are no selected items to toss."));
    EXPECT_EQ(shownMenu(), ov::ListMenu::Transfers);
}

TEST_F(TransfersWindowTest, ListsThePendingTransfers)
{
    // The third argument confirms the transfer at once and the fourth chooses a move over a
    // duplicate. So the first two stay pending, one of each type, and the third is already done.
    const int move = ov::TransferItem(lease, box, false, true);
    const int copy = ov::TransferItem(deed, box, false, false);
    const int done = ov::TransferItem(fileItem(shelf, 3, QStringLiteral("Will")), box, true, true);
    ASSERT_GT(move, 0);
    ASSERT_GT(copy, 0);
    ASSERT_GT(done, 0);
    ov::frmTransfers* w = openWindow();
    ASSERT_TRUE(w);
    ov::DataGrid* grid = w->listGrid();
    ASSERT_EQ(grid->rowCount(), 2) << "the confirmed one is not pending";
    QStringList rows;
    // The location cells pad the container number with spaces; simplified() squeezes these to one,
    // giving "Box 1".
    for (int r = 0; r < 2; ++r)
        rows << QStringList{grid->cellText(r, Col::ColType),
                            grid->cellText(r, Col::ColItemName),
                            grid->cellText(r, Col::ColNewLoc).simplified(),
                            grid->cellText(r, Col::ColOldLoc).simplified(),
                            grid->cellText(r, Col::ColCancel),
                            grid->cellText(r, Col::ColConfirm)}
                    .join(QLatin1Char('|'));
    // Sorting makes the comparison independent of the order in which the grid lists the two
    // transfers.
    rows.sort();
    EXPECT_EQ(rows, (QStringList{QStringLiteral("Duplicate|Deed|Box 2|Shelf 2|No|No"),
                                 QStringLiteral("Move|Lease|Box 1|Shelf 1|No|No")}));
    // "Box" and the ten characters for the number make 13.
    EXPECT_EQ(grid->cellText(0, Col::ColNewLoc).size(), QStringLiteral("Box").size() + 10)
        << "the container number stands right-aligned in ten characters";
    clickCell(grid, 0, Col::ColItemName);
    EXPECT_EQ(ov::StatusText(), QStringLiteral("The name of the item to be transferred."));
    // Pressing the mouse on a row leaves that row, and only it, selected.
    clickCell(grid, 1, Col::ColTransferDate);
    EXPECT_EQ(selectedRows(grid), QList<int>{1});
    // A Ctrl click on a header would normally add row 0 to row 1; here it replaces it.
    clickRowHeader(grid, 0, Qt::ControlModifier);
    EXPECT_EQ(selectedRows(grid), QList<int>{0});
}

TEST_F(TransfersWindowTest, AClickInTheConfirmCellConfirmsOnceAndTheBrowserFollows)
{
    const int move = ov::TransferItem(lease, box, false, true);
    ASSERT_GT(move, 0);
    ov::frmBrowser* b = openBrowser(QStringLiteral("LOCATIONS"), QStringLiteral("Shelf"));
    ASSERT_TRUE(b);
    // A pending move already shows at its source: the container is marked as going out before
    // anything is confirmed.
    ASSERT_EQ(b->Grid1->fieldValue(0, QStringLiteral("Status")).toInt(), ov::kStatusTransferOut);
    ov::frmTransfers* w = openWindow();
    ASSERT_TRUE(w);
    ov::DataGrid* grid = w->listGrid();

    // Answering false leaves the note switched on for next time.
    prompts->expectWarnOnce(false);
    clickCell(grid, 0, Col::ColConfirm);
    ASSERT_EQ(prompts->count(ovtest::PromptKind::WarnOnce), 1);
    EXPECT_EQ(prompts->last().text, ov::ConvertEscapes(ov::LoadText(10045)));
    // -10 means confirmed and not cancelled. The move then empties Shelf 1 and puts the item into
    // Box 1.
    EXPECT_EQ(transferState(move), -10);
    EXPECT_EQ(status(shelf, 1), ov::kStatusOpen);
    EXPECT_EQ(status(box, 1), ov::kStatusInUse);
    // The browser shows the emptied container (open ones are hidden).
    EXPECT_EQ(b->Grid1->rowCount(), 1);
    EXPECT_EQ(b->Grid1->fieldValue(0, QStringLiteral("ItemName")).toString(), QStringLiteral("Deed"));
    // The row stays, showing its new state, and refuses a second go.
    ASSERT_EQ(grid->rowCount(), 1);
    EXPECT_EQ(grid->cellText(0, Col::ColConfirm), QStringLiteral("Yes"));
    EXPECT_EQ(grid->cellText(0, Col::ColItemName), QStringLiteral("Lease")) << "not the emptied container's name";
    // Both cells give the same refusal, because the transfer's state decides the message and not
    // the column clicked.
    struct Case {
        int column;
        QString message;
    } cases[] = {
        {Col::ColConfirm, QStringLiteral("This transfer has already been Confirmed.")},
        {Col::ColCancel, QStringLiteral("This transfer has already been Confirmed.")},
    };
    for (const Case& c : cases) {
        prompts->expectMessage();
        clickCell(grid, 0, c.column);
        EXPECT_EQ(prompts->last().text, c.message);
    }
    // And the buttons refuse it too; afterwards the list is read whole again.
    prompts->expectMessage();
    click(w->btnCancel);
    EXPECT_EQ(prompts->last().text,
              QStringLiteral("This transfer has already been confirmed, so it cannot be cancelled."));
    // Confirming in the cell kept the row on view; the refused button press reads the list again,
    // and the confirmed transfer, no longer pending, drops out.
    EXPECT_EQ(grid->rowCount(), 0);
    // None of the refusals changed anything: the transfer is still confirmed and the item still in
    // Box 1.
    EXPECT_EQ(transferState(move), -10);
    EXPECT_EQ(status(box, 1), ov::kStatusInUse);
}

TEST_F(TransfersWindowTest, AClickInTheCancelCellCancelsAndWarnsOnlyUntilTurnedOff)
{
    const int first = ov::TransferItem(lease, box, false, true);
    const int second = ov::TransferItem(deed, box, false, false);
    ov::frmTransfers* w = openWindow();
    ASSERT_TRUE(w);
    ov::DataGrid* grid = w->listGrid();
    // Finds a transfer by its ID, so the test does not depend on the row order; -1 means it is not
    // listed.
    const auto rowOf = [grid](int id) {
        for (int r = 0; r < grid->rowCount(); ++r)
            if (grid->fieldValue(r, QStringLiteral("TransferID")).toInt() == id)
                return r;
        return -1;
    };

    prompts->expectWarnOnce(true); // "don't show again"
    clickCell(grid, rowOf(first), Col::ColCancel);
    EXPECT_EQ(prompts->last().text, ov::ConvertEscapes(ov::LoadText(10046)));
    // -1 means cancelled. The source container is in use again, and the one held for the item in
    // Box is open.
    EXPECT_EQ(transferState(first), -1);
    EXPECT_EQ(status(shelf, 1), ov::kStatusInUse);
    EXPECT_EQ(status(box, 1), ov::kStatusOpen);
    prompts->expectMessage();
    clickCell(grid, rowOf(first), Col::ColConfirm);
    EXPECT_EQ(prompts->last().text, QStringLiteral("This transfer has already been Cancelled."));
    EXPECT_EQ(transferState(first), -1);

    // The space bar in a check cell is a click too; the note stays off.
    const int count = prompts->count();
    clickCell(grid, rowOf(second), Col::ColItemName);
    // ColCancel lies three columns to the left of the item name. The assertion after the loop
    // stops the test if the layout differs, before the space bar acts on another cell.
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(grid->view(), Qt::Key_Left);
    ASSERT_EQ(grid->col(), int(Col::ColCancel));
    QTest::keyClick(grid->view(), Qt::Key_Space);
    EXPECT_EQ(prompts->count(), count);
    EXPECT_EQ(transferState(second), -1);
    EXPECT_EQ(status(shelf, 2), ov::kStatusInUse);
}

TEST_F(TransfersWindowTest, TheButtonsActOnTheSelectedRowAndTheMenuRunsThem)
{
    // A move and a duplicate, so that confirming one and cancelling the other can be told apart by
    // their IDs.
    const int first = ov::TransferItem(lease, box, false, true);
    const int second = ov::TransferItem(deed, box, false, false);
    ov::frmTransfers* w = openWindow();
    ASSERT_TRUE(w);
    ov::DataGrid* grid = w->listGrid();
    ASSERT_EQ(grid->rowCount(), 2);
    // With just two rows, the first transfer is in row 1 if it is not in row 0.
    const int firstRow = grid->fieldValue(0, QStringLiteral("TransferID")).toInt() == first ? 0 : 1;

    clickCell(grid, firstRow, Col::ColItemName);
    // Unlike a click in the check cell, this command reads the list again at once, so the
    // confirmed row is gone straight away.
    ov::RunTransfersCommand(ov::frmTransfers::Confirm);
    EXPECT_EQ(transferState(first), -10);
    ASSERT_EQ(grid->rowCount(), 1) << "a confirmed transfer leaves the list";
    EXPECT_EQ(grid->fieldValue(0, QStringLiteral("TransferID")).toInt(), second);

    // No row is clicked first: the command acts on the one left after the confirmation. Delete
    // cancels the transfer, as the state of -1 shows, and its record stays in the table.
    ov::RunTransfersCommand(ov::frmTransfers::Delete);
    EXPECT_EQ(transferState(second), -1);
    EXPECT_EQ(grid->rowCount(), 0);
    // Cancelling the duplicate leaves the original in Shelf 2 and frees the container held for the
    // copy in Box 2.
    EXPECT_EQ(status(shelf, 2), ov::kStatusInUse);
    EXPECT_EQ(status(box, 2), ov::kStatusOpen);
    EXPECT_EQ(prompts->count(), 0) << "the buttons show no notes";

    ov::RunTransfersCommand(ov::frmTransfers::Close);
    // The closed window goes with its deferred delete, so this is sent before the test checks that
    // no transfers window is left.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(ov::transfersWindow(), nullptr);
    EXPECT_FALSE(shownMenu().has_value());
}

} // namespace
} // namespace liststest
