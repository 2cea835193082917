/*
 * Tests how a filed item is moved or duplicated from one container to another. TransferItem copies
 * the item into an open container of the target and records a Transfers row; unless confirmed at
 * once, both containers stay in a pending status until ConfirmTransfer or CancelTransfer settles
 * them. The tests read back both tables, since the containers and the transfer row must agree.
 * Statuses used here are 0 for open, 1 for filed, 2 for an item waiting to leave and 4 for one
 * waiting to arrive. Further tests cover refusals, new action dates, the wizard and the check of a
 * selection.
 */
#include "support/FilingFixture.h"

#include "engine/Dao.h"
#include "filing/Containers.h"
#include "filing/FilingEvents.h"

#include <QSignalSpy>
#include "filing/Locations.h"
#include "filing/Transfers.h"

using namespace ovtest;

namespace {

// A copy of one Transfers row. newRec starts at -1 because 0 is the value the tests expect, so a
// field that was never read cannot pass by accident.
struct TransferRow {
    bool found = false;
    int oldLoc = 0, oldItem = 0, oldRec = 0, newLoc = 0, newItem = 0, newRec = -1;
    int confirmed = 0, cancelled = 0;
    QVariant transferDate, confirmDate;
    QString type;
};

// Starts every test with the item in container 2 of a three-container Cabinet, and with an Archive
// box of two empty containers.
class TransfersTest : public FilingDbTest {
protected:
    void SetUp() override
    {
        FilingDbTest::SetUp();
        home = makeLocation(QStringLiteral("Cabinet"), 3);
        away = makeLocation(QStringLiteral("Archive box"), 2);
        // The life-cycle test writes this 7 literally in its SQL when it restores the item, so
        // both places must change together.
        cat = 7;
        itemID = fileItem(home, 2, QStringLiteral("Car insurance 2026"), QStringLiteral("insurance, car"), cat,
                          QDateTime(QDate(2026, 5, 15), QTime(0, 0)), 1, QStringLiteral("blue folder"));
    }
    // Returns the row as it stands now, or one with found still false when the id is unknown. The
    // result is a copy, so it must be read again after a confirmation or cancellation.
    TransferRow transfer(int id)
    {
        TransferRow t;
        auto rs = db().OpenRecordset(QStringLiteral("SELECT * FROM Transfers WHERE TransferID=%1").arg(id),
                                     dao::dbOpenSnapshot);
        if (!rs || rs->EOF_())
            return t;
        t.found = true;
        t.oldLoc = rs->value(QStringLiteral("OldLocID")).toInt();
        t.oldItem = rs->value(QStringLiteral("OldItemID")).toInt();
        t.oldRec = rs->value(QStringLiteral("OldItemRecID")).toInt();
        t.newLoc = rs->value(QStringLiteral("NewLocID")).toInt();
        t.newItem = rs->value(QStringLiteral("NewItemID")).toInt();
        t.newRec = rs->value(QStringLiteral("NewItemRecID")).toInt();
        // A set flag reads as -1, not 1, and the tests compare with exactly that value.
        t.confirmed = rs->value(QStringLiteral("IsConfirmed")).toInt();
        t.cancelled = rs->value(QStringLiteral("IsCancelled")).toInt();
        t.transferDate = rs->value(QStringLiteral("TransferDate"));
        t.confirmDate = rs->value(QStringLiteral("ConfirmDate"));
        t.type = rs->value(QStringLiteral("TransferType")).toString();
        return t;
    }
    // The status is a parameter because the same content is expected at both ends of a transfer,
    // under different statuses: while it is pending, 2 in the old container and 4 in the new one.
    void expectHoldsTheItem(const Row& r, int status)
    {
        EXPECT_EQ(r.status, status);
        EXPECT_EQ(r.itemName, QStringLiteral("Car insurance 2026"));
        EXPECT_EQ(r.keywords.toString(), QStringLiteral("insurance, car"));
        EXPECT_EQ(r.catID.toInt(), cat);
        EXPECT_EQ(r.itemNote.toString(), QStringLiteral("blue folder"));
        EXPECT_EQ(r.actionDate.toDateTime().date(), QDate(2026, 5, 15));
    }
    // An emptied container remains as a row. Its name goes back to "(open)" and its optional
    // fields to Null, not to empty strings.
    void expectEmpty(const Row& r)
    {
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.itemName, QStringLiteral("(open)"));
        EXPECT_TRUE(r.keywords.isNull());
        EXPECT_TRUE(r.catID.isNull());
        EXPECT_TRUE(r.itemNote.isNull());
        EXPECT_TRUE(r.actionDate.isNull());
    }
    int home = 0, away = 0, cat = 0, itemID = 0;
};

} // namespace

// Runs moves and duplicates through each way they can end. Confirming a move empties the old
// container, while confirming a duplicate leaves it filed. Cancelling has the same outcome for
// both: the old container is filed again and the new one is empty.
TEST_F(TransfersTest, TheLifeOfATransfer)
{
    enum class End { Pending, Confirmed, Cancelled };
    struct Case {
        const char* what;
        bool move;
        bool confirmAtOnce;
        End end;
    } cases[] = {
        {"move pending", true, false, End::Pending},
        {"move confirmed later", true, false, End::Confirmed},
        {"move cancelled", true, false, End::Cancelled},
        {"move confirmed at once", true, true, End::Confirmed},
        {"duplicate confirmed", false, false, End::Confirmed},
        {"duplicate confirmed at once", false, true, End::Confirmed},
        {"duplicate cancelled", false, false, End::Cancelled},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Start each case from the item filed in Cabinet 2 and an empty box
        // whose containers are tagged: a confirmation untags the new one.
        exec(QStringLiteral("DELETE FROM Transfers"));
        exec(QStringLiteral("UPDATE Items SET Status=0, ItemName='(open)', Keywords=Null, CatID=Null, ItemNote=Null, "
                            "ActionDate=Null, IsTagged=-1 WHERE LocID=%1")
                 .arg(away));
        // Written by ID, because a confirmed move in an earlier case has emptied this row. The
        // values must match those in expectHoldsTheItem.
        exec(QStringLiteral("UPDATE Items SET Status=1, ItemName='Car insurance 2026', Keywords='insurance, car', "
                            "CatID=7, ItemNote='blue folder', ActionDate=#5/15/2026# WHERE ID=%1")
                 .arg(itemID));

        // Receives the number of the container that was filled: 1, as the box is empty and its
        // first container is taken.
        int number = 0;
        const int id = ov::TransferItem(itemID, away, c.confirmAtOnce, c.move, QString(), &number);
        ASSERT_GT(id, 0);
        EXPECT_EQ(number, 1);
        TransferRow t = transfer(id);
        ASSERT_TRUE(t.found);
        EXPECT_EQ(t.oldLoc, home);
        EXPECT_EQ(t.oldItem, 2);
        EXPECT_EQ(t.oldRec, itemID);
        EXPECT_EQ(t.newLoc, away);
        EXPECT_EQ(t.newItem, 1);
        // The new container is recorded by location and number; its record ID field stays 0, even
        // when the transfer is confirmed at once.
        EXPECT_EQ(t.newRec, 0);
        EXPECT_EQ(t.type, QString::fromLatin1(c.move ? "M" : "D"));
        EXPECT_EQ(t.transferDate.toDateTime(), fixedNow);

        // A transfer confirmed at once has no pending stage, so the row read above is already
        // final. The others are checked while pending, then settled and read again.
        if (!c.confirmAtOnce) {
            EXPECT_EQ(t.confirmed, 0);
            EXPECT_EQ(t.cancelled, 0);
            expectHoldsTheItem(container(home, 2), 2);
            expectHoldsTheItem(container(away, 1), 4);
            if (c.end == End::Confirmed) {
                ASSERT_TRUE(ov::ConfirmTransfer(id));
            }
            if (c.end == End::Cancelled) {
                ASSERT_TRUE(ov::CancelTransfer(id));
            }
            t = transfer(id);
        }
        switch (c.end) {
        case End::Pending: break;
        case End::Confirmed:
            EXPECT_EQ(t.confirmed, -1);
            EXPECT_EQ(t.cancelled, 0);
            EXPECT_EQ(t.confirmDate.toDateTime(), fixedNow);
            if (c.move)
                expectEmpty(container(home, 2));
            else
                expectHoldsTheItem(container(home, 2), 1);
            expectHoldsTheItem(container(away, 1), 1);
            EXPECT_EQ(container(away, 1).isTagged.toInt(), 0);
            break;
        case End::Cancelled:
            EXPECT_EQ(t.confirmed, 0);
            EXPECT_EQ(t.cancelled, -1);
            expectHoldsTheItem(container(home, 2), 1);
            expectEmpty(container(away, 1));
            break;
        }
    }
    EXPECT_EQ(prompts->count(), 0);
}

TEST_F(TransfersTest, ASecondConfirmationOrCancellationIsRefused)
{
    const int id = ov::TransferItem(itemID, away, false, true);
    ASSERT_GT(id, 0);
    ASSERT_TRUE(ov::ConfirmTransfer(id));
    // The emptied container takes a new item before anyone clicks again.
    fileItem(home, 2, QStringLiteral("Tax return"));

    prompts->expectMessage();
    EXPECT_FALSE(ov::ConfirmTransfer(id));
    EXPECT_EQ(prompts->last().text, QStringLiteral("This transfer has already been confirmed."));
    prompts->expectMessage();
    EXPECT_FALSE(ov::CancelTransfer(id));
    EXPECT_EQ(prompts->last().text,
              QStringLiteral("This transfer has already been confirmed, so it cannot be cancelled."));
    // The old container now holds another item. A second confirmation that went through would
    // empty it, and a late cancellation would put the insurance back over the tax return.
    EXPECT_EQ(container(home, 2).itemName, QStringLiteral("Tax return"));
    EXPECT_EQ(container(home, 2).status, 1);

    // Goes to the second container of the box, since the first still holds the confirmed item.
    const int second = ov::TransferItem(fileItem(home, 3, QStringLiteral("Warranty")), away, false, true);
    ASSERT_GT(second, 0);
    ASSERT_TRUE(ov::CancelTransfer(second));
    prompts->expectMessage();
    EXPECT_FALSE(ov::CancelTransfer(second));
    EXPECT_EQ(prompts->last().text, QStringLiteral("This transfer has already been cancelled."));
    prompts->expectMessage();
    EXPECT_FALSE(ov::ConfirmTransfer(second));
    EXPECT_EQ(prompts->last().text,
              QStringLiteral("This transfer has already been cancelled, so it cannot be confirmed."));

    prompts->expectMessage();
    // No transfer has this number. Confirming and cancelling each report that with a text of their
    // own.
    EXPECT_FALSE(ov::ConfirmTransfer(4711));
    EXPECT_EQ(prompts->last().text, QStringLiteral("ERROR: The transfer was not found!"));
    prompts->expectMessage();
    EXPECT_FALSE(ov::CancelTransfer(4711));
    EXPECT_TRUE(prompts->last().text.contains(QStringLiteral("Transfer passed to CancelTransfer did not exist!")));
}

TEST_F(TransfersTest, RefusalsLeaveEverythingAsItWas)
{
    ASSERT_GT(ov::TransferItem(itemID, away, false, true), 0);
    // Counted after the one valid transfer, so any row added by a refused call shows up in the
    // comparison below.
    const int before = scalar(QStringLiteral("SELECT Count(*) FROM Transfers"));

    // 10008: the departing container, and the arriving one too.
    for (int id : {itemID, container(away, 1).id}) {
        // Cabinet still has open containers at this point, so the refusal can only come from the
        // pending transfer and not from a lack of room.
        prompts->expectMessage();
        EXPECT_EQ(ov::TransferItem(id, home, true, true), -1);
        EXPECT_EQ(prompts->last().text, QStringLiteral("This item already has a transfer pending."));
    }
    // 10012: a full location, one without capacity, and one whose capacity
    // was cleared while its empty containers stayed.
    const int other = fileItem(home, 1, QStringLiteral("Lease"));
    // Fills the box: container 1 is held by the arriving item, which takes up room although it is
    // not confirmed yet.
    fileItem(away, 2, QStringLiteral("Deed"));
    const int none = ov::SaveLocation(0, QStringLiteral("Import only"), QString(), 0, true, QString());
    const int cleared = makeLocation(QStringLiteral("Old shelf"), 2);
    exec(QStringLiteral("UPDATE Locations SET MaxCapacity=0 WHERE LocID=%1").arg(cleared));
    for (int target : {away, none, cleared}) {
        prompts->expectMessage();
        EXPECT_EQ(ov::TransferItem(other, target, true, true), -1);
        EXPECT_EQ(prompts->last().text, QStringLiteral("No open containers to transfer into!"));
        // The separate target check raises a message of its own, so it needs its own expectation.
        prompts->expectMessage();
        EXPECT_FALSE(ov::CheckTransferTarget(target));
    }
    EXPECT_EQ(scalar(QStringLiteral("SELECT Count(*) FROM Transfers")), before);
    EXPECT_EQ(container(home, 1).status, 1);
    // The Trash always has room.
    EXPECT_TRUE(ov::CheckTransferTarget(ov::kTrashLocID));
    EXPECT_GT(ov::TransferItem(other, ov::kTrashLocID, true, true), 0);
    EXPECT_EQ(container(ov::kTrashLocID, 1).itemName, QStringLiteral("Lease"));
}

TEST_F(TransfersTest, ANewActionDateComesFromTheItemsDateOrToday)
{
    // Filed without an action date, so a frequency has to count from today: 12/21/2026 plus one
    // week is 12/28/2026.
    const int noDate = fileItem(home, 3, QStringLiteral("Vet bill"));
    // The text may be a frequency, a date, "None" to clear the date, or a request to keep it,
    // which can be the sentence or "-1". "1 month" counts from the item's own 5/15/2026 and gives
    // 6/15/2026.
    struct Case {
        int item;
        const char* text;
        QDate expected; // null: cleared
    } cases[] = {
        {itemID, "1 month", QDate(2026, 6, 15)}, {itemID, "Use the item's current action date", QDate(2026, 5, 15)},
        {itemID, "-1", QDate(2026, 5, 15)},      {itemID, "None", QDate()},
        {itemID, "2/1/27", QDate(2027, 2, 1)},   {noDate, "1 week", QDate(2026, 12, 28)}, // today is 12/21/2026
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        int n = 0;
        const int id = ov::TransferItem(c.item, ov::kTrashLocID, false, false, QString::fromLatin1(c.text), &n);
        ASSERT_GT(id, 0);
        // The new date is already on the arriving container while the transfer is pending.
        const Row r = container(ov::kTrashLocID, n);
        if (c.expected.isNull())
            EXPECT_TRUE(r.actionDate.isNull());
        else
            EXPECT_EQ(r.actionDate.toDateTime().date(), c.expected);
        // Cancelling frees the item for the next case; a pending one would be refused.
        ASSERT_TRUE(ov::CancelTransfer(id));
    }
}

TEST_F(TransfersTest, TheWizardTransfersEachRowLogsAndReports)
{
    const int second = fileItem(home, 3, QStringLiteral("Dental plan"));
    // Both spies must exist before the first wizard call, or its signals would go uncounted.
    QSignalSpy refreshed(&ov::filingNotifier(), &ov::FilingNotifier::containersChanged);
    QSignalSpy transfers(&ov::filingNotifier(), &ov::FilingNotifier::transfersChanged);

    ov::TransferWizardValues v;
    v.targetLocID = away;
    v.requireConfirmation = true;
    prompts->expectMessage();
    EXPECT_EQ(ov::TransferWizardAddNewRecord(v, {itemID}), 1);
    // A single item is reported with its old and new container; for several, only the number is
    // given.
    EXPECT_EQ(
        prompts->last().text,
        QStringLiteral("Transferred 1 Item successfully from 'Cabinet  2 to 'Archive box 1'.\n\nYou can locate all "
                       "unconfirmed transfers by viewing the Transfers window."));
    // With confirmation required, the item is still waiting to leave.
    EXPECT_EQ(container(home, 2).status, 2);

    v.targetLocID = ov::kTrashLocID;
    v.requireConfirmation = false;
    const int third = fileItem(home, 1, QStringLiteral("Gym contract"));
    prompts->expectMessage();
    EXPECT_EQ(ov::TransferWizardAddNewRecord(v, {second, third}), 2);
    EXPECT_EQ(prompts->last().text, QStringLiteral("Transferred 2 Items successfully.  You can locate all unconfirmed "
                                                   "transfers by viewing the Transfers window."));
    // One signal of each kind per wizard run, not per item: the two runs moved three items and
    // gave two signals.
    EXPECT_EQ(refreshed.count(), 2);
    EXPECT_EQ(transfers.count(), 2);
    EXPECT_EQ(logLines(), (QStringList{"Transfering Car insurance 2026 from location Cabinet, container 2",
                                       "Transfering Dental plan from location Cabinet, container 3",
                                       "Transfering Gym contract from location Cabinet, container 1"}));
}

TEST_F(TransfersTest, TheSelectionChecksBeforeTheWizard)
{
    const int pending = fileItem(home, 3, QStringLiteral("Pension"));
    ASSERT_GT(ov::TransferItem(pending, away, false, true), 0);
    const int open = container(home, 1).id;
    // The second selection holds both a pending item and an open container, and the pending
    // message is expected, so that check has to win.
    struct Case {
        QList<int> ids;
        const char* message; // null: accepted
    } cases[] = {
        {{},
         "There are no selected items to transfer.  You need to select one or more items first, by clicking on the "
         "row headers."},
        {{itemID, pending, open},
         "A selected item is a pending transfer.  You cannot transfer the item until the transfer is confirmed or "
         "cancelled."},
        {{itemID, open},
         "A selected item is already open, so cannot be transferred.  Remove any open items from the selections, and "
         "transfer again."},
        {{itemID}, nullptr},
    };
    for (const Case& c : cases) {
        if (c.message)
            prompts->expectMessage();
        // Earlier cases have already raised messages, so an accepted selection is compared with
        // the count just before the call, not with zero.
        const int shown = prompts->count();
        EXPECT_EQ(ov::CheckTransferSelection(c.ids), c.message == nullptr);
        if (c.message)
            EXPECT_EQ(prompts->last().text, QString::fromLatin1(c.message));
        else
            EXPECT_EQ(prompts->count(), shown);
    }
}
