/*
 * Checks how items get into containers and leave them: saved through the wizard, edited in the
 * grid, tossed as a selection, and cleared out with the trash. The tests arrange rows with
 * makeLocation and fileItem, call the filing functions, and then read the stored rows back through
 * container and scalar. Prompts are scripted, so an answer is queued with expectMessage before the
 * call that asks, and its text is read from last() afterwards. The statuses that matter here are 0
 * for an open container, 1 for a filed one, 2 for the departing end of a pending transfer and 4
 * for its arriving end.
 */
#include "support/FilingFixture.h"

#include "data/access/Lookups.h"
#include "engine/Dao.h"
#include "filing/Containers.h"
#include "filing/FilingEvents.h"
#include "filing/Items.h"
#include "filing/Transfers.h"
#include "common/Settings.h"

using namespace ovtest;

namespace {

class ItemsTest : public FilingDbTest {
protected:
    void SetUp() override
    {
        FilingDbTest::SetUp();
        // The frequency is what supplies the default action date in the grid test: the fixed clock
        // stands at 21 December 2026, so "1 month" gives 21 January 2027.
        home = makeLocation(QStringLiteral("Desk drawer"), 4, QStringLiteral("1 month"));
        taxes = ov::AddCategory(QStringLiteral("Taxes"), QString(), true);
        medical = ov::AddCategory(QStringLiteral("Medical"), QString(), true);
    }
    // Counts containers, not items, so one left empty by a cancelled toss is included.
    int trashCount() { return scalar(QStringLiteral("SELECT Count(*) FROM Items WHERE LocID=-50")); }
    int emptied() { return scalar(QStringLiteral("SELECT Count(*) FROM EmptiedTrash")); }
    int home = 0, taxes = 0, medical = 0;
};

} // namespace

TEST_F(ItemsTest, TheWizardFilesAndEditsTheCurrentContainer)
{
    // The recordset stands on container 1 of the location, and the save writes through it. A null
    // result has to stop the test, since it is dereferenced below.
    auto rs = ov::GetContainer(home, 1);
    ASSERT_TRUE(rs);
    ov::ItemFields f;
    f.name = QStringLiteral("2025 tax return");
    f.keywords = QStringLiteral("taxes, 2025");
    f.keywordsChanged = true;
    f.category = QStringLiteral("Taxes");
    // Read as month/day/two-digit year, so this is 15 April 2027.
    f.actionDate = QStringLiteral("4/15/27");
    ASSERT_TRUE(ov::SaveItemIntoContainer(*rs, f));
    Row r = container(home, 1);
    // Nothing in the fields sets a status; saving a name into an open container is what moves it
    // from 0 to 1.
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.itemName, f.name);
    EXPECT_EQ(r.keywords.toString(), f.keywords);
    EXPECT_EQ(r.catID.toInt(), taxes);
    EXPECT_EQ(r.actionDate.toDateTime().date(), QDate(2027, 4, 15));

    // An edit with an empty category box, unchanged keywords and a cleared
    // date keeps the category and keywords and clears the date.
    exec(QStringLiteral("UPDATE Items SET ItemNote='kept', IsTagged=-1 WHERE ID=%1").arg(r.id));
    // Fetched again after the direct UPDATE, so that the second save starts from the row with its
    // note and tag.
    rs = ov::GetContainer(home, 1);
    f.name = QStringLiteral("2025 tax return (amended)");
    // This text must not reach the row: with keywordsChanged false the stored keywords win over
    // whatever the field holds.
    f.keywords = QStringLiteral("ignored");
    f.keywordsChanged = false;
    f.category.clear();
    f.actionDate.clear();
    ASSERT_TRUE(ov::SaveItemIntoContainer(*rs, f));
    r = container(home, 1);
    EXPECT_EQ(r.itemName, QStringLiteral("2025 tax return (amended)"));
    EXPECT_EQ(r.keywords.toString(), QStringLiteral("taxes, 2025"));
    EXPECT_EQ(r.catID.toInt(), taxes);
    EXPECT_TRUE(r.actionDate.isNull());
    EXPECT_EQ(r.itemNote.toString(), QStringLiteral("kept"));
    EXPECT_EQ(r.isTagged.toInt(), -1);
    EXPECT_EQ(prompts->count(), 0);
}

TEST_F(ItemsTest, FilingInTheGridTakesTheLocationsDefaultDate)
{
    prompts->expectMessage();
    // The first argument is the container's status, the second tells whether the column is the
    // item name. An open container (0) takes only the name, a filed one (1) takes other columns
    // too, and a departing one (2) refuses even the name.
    EXPECT_FALSE(ov::MayEditGridColumn(0, false));
    EXPECT_EQ(prompts->last().text,
              QStringLiteral("You must enter an item name before editing the other fields for an item."));
    EXPECT_TRUE(ov::MayEditGridColumn(0, true));
    EXPECT_TRUE(ov::MayEditGridColumn(1, false));
    prompts->expectMessage();
    EXPECT_FALSE(ov::MayEditGridColumn(2, true));
    EXPECT_TRUE(prompts->last().text.startsWith(QStringLiteral("The current item is a pending transfer.")));

    auto rs = ov::GetContainer(home, 2);
    ASSERT_TRUE(rs);
    rs->Edit();
    rs->setValue(QStringLiteral("ItemName"), QStringLiteral("Home insurance"));
    // Called between Edit and Update, so the status and default date it sets on the recordset are
    // stored together with the new name.
    ov::ApplyGridColumnChange(*rs, QStringLiteral("Desk drawer"));
    ASSERT_TRUE(rs->Update());
    Row r = container(home, 2);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.actionDate.toDateTime().date(), QDate(2027, 1, 21)); // today + 1 month

    // A filed row keeps its date and plays the other sound.
    const ov::GridRowChange again = ov::AfterGridColumnChanged(1, QVariant(), QStringLiteral("Desk drawer"));
    // The date passed in is null, so it is the status 1, not an existing date, that withholds the
    // default here.
    EXPECT_FALSE(again.becameFiled);
    EXPECT_FALSE(again.setsActionDate);
    // An empty container that already has a date keeps it.
    EXPECT_FALSE(ov::AfterGridColumnChanged(0, QDateTime(QDate(2027, 3, 3), QTime()), QStringLiteral("Desk drawer"))
                     .setsActionDate);
    // One sound for each of the three changes: those starting from status 0 play UseOpenContainer,
    // the one starting from status 1 plays UpdateField.
    EXPECT_EQ(sounds, (QStringList{"UseOpenContainer", "UpdateField", "UseOpenContainer"}));
}

TEST_F(ItemsTest, ASelectionWithOnePendingItemTossesNothing)
{
    const int a = fileItem(home, 1, QStringLiteral("Passport copy"));
    const int b = fileItem(home, 2, QStringLiteral("Birth certificate"));
    // Only the item's status is changed, with no transfer record behind it, so the refusal below
    // rests on the status alone.
    exec(QStringLiteral("UPDATE Items SET Status=2 WHERE ID=%1").arg(b));
    prompts->expectMessage();
    // The item that could be tossed comes first in the list, yet it must stay: a pending item
    // anywhere in the selection stops all of it.
    EXPECT_EQ(ov::TossSelectedRecords({a, b}), 0);
    EXPECT_EQ(prompts->last().text, QStringLiteral("A selected item is a pending transfer.  You cannot toss the item "
                                                   "until the transfer is confirmed or cancelled."));
    EXPECT_EQ(trashCount(), 0);
    EXPECT_EQ(container(home, 1).status, 1);
    EXPECT_TRUE(sounds.isEmpty());
}

TEST_F(ItemsTest, ThreeTossesConfirmedAtOnce)
{
    ov::options().ConfirmToss = -1;
    const QDateTime due(QDate(2026, 11, 30), QTime(0, 0));
    const QList<int> ids = {
        fileItem(home, 1, QStringLiteral("Old lease"), QStringLiteral("rent"), taxes, due, 1, QStringLiteral("n1")),
        fileItem(home, 2, QStringLiteral("Flu shot record"), QStringLiteral("medical"), medical, QVariant(), 1,
                 QStringLiteral("n2")),
        fileItem(home, 4, QStringLiteral("Toaster warranty"), QStringLiteral("warranty"), 0, due),
    };
    const QList<int> selection = {ids[0], container(home, 3).id, ids[1], ids[2]}; // one empty container
    // The question has three outcomes: No tosses at once, Yes leaves the toss pending until it is
    // confirmed, and Cancel tosses nothing.
    prompts->expectMessage(ov::PromptAnswer::No);
    EXPECT_EQ(ov::TossSelectedRecords(selection), 3);
    // The question counts the selected rows, 4 with the open container, while the call returns the
    // 3 items really tossed.
    EXPECT_EQ(prompts->last().text, QStringLiteral("Do you want to require confirmation as a transfer to the Trash "
                                                   "Location for the 4 items you have selected to Toss?"));
    for (int n : {1, 2, 4})
        EXPECT_EQ(container(home, n).status, 0) << n;
    EXPECT_EQ(trashCount(), 3);
    const char* names[] = {"Old lease", "Flu shot record", "Toaster warranty"};
    // Trash containers are numbered in the order of the selection and the open one uses up no
    // number, so the item from container 4 lands in trash container 3.
    for (int i = 0; i < 3; ++i) {
        const Row t = container(ov::kTrashLocID, i + 1);
        EXPECT_EQ(t.status, 1);
        EXPECT_EQ(t.itemName, QString::fromLatin1(names[i]));
    }
    EXPECT_EQ(container(ov::kTrashLocID, 1).keywords.toString(), QStringLiteral("rent"));
    EXPECT_EQ(container(ov::kTrashLocID, 1).catID.toInt(), taxes);
    EXPECT_EQ(container(ov::kTrashLocID, 1).itemNote.toString(), QStringLiteral("n1"));
    EXPECT_EQ(container(ov::kTrashLocID, 1).actionDate.toDateTime(), due);
    // An item without a date arrives without one; the trash gives it no default.
    EXPECT_TRUE(container(ov::kTrashLocID, 2).actionDate.isNull());
    // A toss that needs no confirmation still leaves a transfer record, already marked confirmed.
    EXPECT_EQ(scalar(QStringLiteral("SELECT Count(*) FROM Transfers WHERE IsConfirmed=True AND NewLocID=-50")), 3);
    EXPECT_EQ(logLines(), (QStringList{"Tossing Old lease from location Desk drawer, container 1",
                                       "Tossing Flu shot record from location Desk drawer, container 2",
                                       "Tossing Toaster warranty from location Desk drawer, container 4"}));
    // One sound for the whole selection, not one per item.
    EXPECT_EQ(sounds, QStringList{"TOSS"});
}

TEST_F(ItemsTest, TossesThatWaitOrAreCancelled)
{
    ov::options().ConfirmToss = -1;
    const int a = fileItem(home, 1, QStringLiteral("Bank statement"));
    prompts->expectMessage(ov::PromptAnswer::Cancel);
    EXPECT_EQ(ov::TossSelectedRecords({a}), 0);
    EXPECT_EQ(prompts->last().text, QStringLiteral("Do you want to require confirmation as a transfer to the Trash "
                                                   "Location for the item you have selected to Toss?"));
    EXPECT_EQ(trashCount(), 0);

    prompts->expectMessage(ov::PromptAnswer::Yes);
    EXPECT_EQ(ov::TossSelectedRecords({a}), 1);
    // Until it is confirmed, a toss occupies both ends: the old container is departing (2) and a
    // new trash container is arriving (4). The call above still counts it as 1.
    EXPECT_EQ(container(home, 1).status, 2);
    EXPECT_EQ(container(ov::kTrashLocID, 1).status, 4);

    // The pending toss keeps the trash from being emptied.
    prompts->expectMessage();
    // A refusal gives -1, which callers can tell from the 0 returned when there is nothing to
    // empty.
    EXPECT_EQ(ov::EmptyTrash(), -1);
    EXPECT_EQ(prompts->last().text, QStringLiteral("Trash cannot be emptied because there are still some pending "
                                                   "transfers in the Trash Location which must be confirmed."));
    EXPECT_EQ(trashCount(), 1);
    EXPECT_EQ(emptied(), 0);
}

TEST_F(ItemsTest, AnyValueOfTheConfirmationOptionThatIsOnAsks)
{
    const int a = fileItem(home, 1, QStringLiteral("Bank statement"));
    for (qint16 on : {qint16(-1), qint16(1), qint16(2)}) {
        ov::options().ConfirmToss = on;
        // Cancel leaves the item where it is, so that the next value of the option can be tried on
        // the same one.
        prompts->expectMessage(ov::PromptAnswer::Cancel);
        EXPECT_EQ(ov::TossSelectedRecords({a}), 0) << on;
        EXPECT_TRUE(prompts->last().text.startsWith(QStringLiteral("Do you want to require confirmation"))) << on;
    }
    ov::options().ConfirmToss = 0;
    // The rounds above have already been counted, so only a rise from here would show that the
    // last toss asked.
    const int before = int(prompts->count());
    EXPECT_EQ(ov::TossSelectedRecords({a}), 1);
    EXPECT_EQ(int(prompts->count()), before) << "a toss with the option off asked";
}

TEST_F(ItemsTest, EmptyingTheTrashTwice)
{
    const int a = fileItem(home, 1, QStringLiteral("Expired coupon"), QStringLiteral("junk"), taxes);
    const int b = fileItem(home, 2, QStringLiteral("Old manual"));
    EXPECT_EQ(ov::TossSelectedRecords({a, b}), 2);
    // A cancelled toss leaves an empty Trash container behind; it goes too.
    const int c = fileItem(home, 3, QStringLiteral("Keep me"));
    ov::options().ConfirmToss = -1;
    prompts->expectMessage(ov::PromptAnswer::Yes);
    ASSERT_EQ(ov::TossSelectedRecords({c}), 1);
    // Transfer numbers rise, so the highest belongs to the toss just made. Cancelling it puts the
    // item back in container 3 but does not remove its trash container.
    ASSERT_TRUE(ov::CancelTransfer(scalar(QStringLiteral("SELECT Max(TransferID) FROM Transfers"))));

    prompts->expectMessage(ov::PromptAnswer::No);
    EXPECT_EQ(ov::EmptyTheTrashCommand(), 0);
    EXPECT_EQ(prompts->last().text,
              QStringLiteral("Are you sure you want to delete all the items stored in your Trash location?"));
    // Two tossed items and the empty container of the cancelled toss.
    EXPECT_EQ(trashCount(), 3);

    prompts->expectMessage(ov::PromptAnswer::Yes);
    EXPECT_EQ(ov::EmptyTheTrashCommand(), 3);
    EXPECT_EQ(trashCount(), 0);
    EXPECT_EQ(emptied(), 3);
    // The copy keeps the item's details and its filed status, not just its name.
    EXPECT_EQ(scalar(QStringLiteral("SELECT Count(*) FROM EmptiedTrash WHERE ItemName='Expired coupon' AND "
                                    "Keywords='junk' AND CatID=%1 AND Status=1")
                         .arg(taxes)),
              1);
    EXPECT_EQ(container(home, 3).itemName, QStringLiteral("Keep me"));

    EXPECT_EQ(ov::EmptyTrash(), 0);
    // A second emptying finds nothing and must not clear what the first one stored.
    EXPECT_EQ(emptied(), 3);
    // New tosses start again at container 1.
    EXPECT_EQ(ov::FindFirstOpenContainer(ov::kTrashLocID), 1);
    EXPECT_EQ(sounds.count(QStringLiteral("EMPTYTRASH")), 2);
}

TEST_F(ItemsTest, TheWizardLeavesBothEndsOfAPendingTransferAlone)
{
    const int away = makeLocation(QStringLiteral("Safe"), 2);
    const int a = fileItem(home, 1, QStringLiteral("Deed"));
    const int transfer = ov::TransferItem(a, away, false, true);
    ASSERT_GT(transfer, 0);
    ov::ItemFields f;
    f.name = QStringLiteral("Deed (edited)");
    // The departing container (2) and the arriving one (4).
    for (const auto& [locID, status] : {std::pair{home, 2}, std::pair{away, 4}}) {
        SCOPED_TRACE(status);
        auto rs = ov::GetContainer(locID, 1);
        ASSERT_TRUE(rs);
        prompts->expectMessage();
        EXPECT_FALSE(ov::SaveItemIntoContainer(*rs, f));
        EXPECT_EQ(prompts->last().text, QStringLiteral("The current item is a pending transfer.  You cannot edit the "
                                                       "item until the transfer is confirmed or cancelled."));
        const Row r = container(locID, 1);
        EXPECT_EQ(r.status, status);
        EXPECT_EQ(r.itemName, QStringLiteral("Deed"));
    }
    // The refused edits must not have settled the transfer either way, or the confirmation below
    // could not go through.
    EXPECT_EQ(scalar(QStringLiteral("SELECT Count(*) FROM Transfers WHERE TransferID=%1 AND IsConfirmed=False AND "
                                    "IsCancelled=False")
                         .arg(transfer)),
              1);
    // Still a transfer that can be confirmed.
    ASSERT_TRUE(ov::ConfirmTransfer(transfer));
    EXPECT_EQ(container(home, 1).status, 0);
    EXPECT_EQ(container(away, 1).itemName, QStringLiteral("Deed"));
}
