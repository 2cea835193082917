/*
 * Checks how locations are validated, made, resized and deleted together with their containers,
 * which are rows of Items numbered from 1 up to the capacity. Most tests fill a LocationFields
 * with text, as typed into the wizard, pass it to a wizard function and read the Locations and
 * Items tables back. Where a change must fail or be stopped, a locationTables() snapshot taken
 * beforehand has to equal one taken afterwards. Signal spies on filingNotifier check which notices
 * reach the windows. A fresh database already holds the Trash location, so counts of Locations
 * start at 1.
 */
#include "support/FilingFixture.h"

#include "data/access/CurrentDatabase.h"
#include "engine/Dao.h"
#include "engine/detail/Connection.h"
#include "filing/Containers.h"
#include "filing/FilingEvents.h"

#include <QSignalSpy>
#include "filing/Items.h"
#include "filing/Locations.h"

using namespace ovtest;

namespace {

class LocationsTest : public FilingDbTest {
protected:
    // Container numbers of a location, in order, with their item names.
    QStringList containers(int locID)
    {
        // Each entry reads number:name:status, such as "4:Passport:1". Sorting by NumItemID keeps
        // container 10 after 2, which the text number would not, so last() is the highest
        // container.
        QStringList out;
        auto rs = db().OpenRecordset(QStringLiteral("SELECT * FROM Items WHERE LocID=%1 ORDER BY NumItemID").arg(locID),
                                     dao::dbOpenSnapshot);
        for (; rs && !rs->EOF_(); rs->MoveNext())
            out << rs->value(QStringLiteral("TextItemID")).toString() + QLatin1Char(':')
                       + rs->value(QStringLiteral("ItemName")).toString() + QLatin1Char(':')
                       + rs->value(QStringLiteral("Status")).toString();
        return out;
    }
    // Makes every delete of a container fail, as a full disk or a damaged
    // page would, for the rest of the connection.
    void refuseDeletes()
    {
        char* error = nullptr;
        // A TEMP trigger lives in the connection and is not written to the database file; it names
        // main.Items because it is stored outside that schema. RAISE(ABORT) undoes only the
        // failing statement and leaves an open transaction open, so the code under test has to
        // roll back for itself.
        ASSERT_EQ(sqlite3_exec(ov::currentDatabase()->connection()->db(),
                               "CREATE TEMP TRIGGER refuse_delete BEFORE DELETE ON main.Items "
                               "BEGIN SELECT RAISE(ABORT, 'refused'); END",
                               nullptr, nullptr, &error),
                  SQLITE_OK)
            << error;
    }
    // The note is padded so that the add test can see it trimmed. The capacity stays text, which
    // lets tests pass an empty, non-numeric or oversized one. The locID is left for the caller to
    // set when an existing location is edited.
    ov::LocationFields fields(const QString& name, const QString& capacity, const QString& freq = QString())
    {
        ov::LocationFields f;
        f.name = name;
        f.notes = QStringLiteral("  a note  ");
        f.capacity = capacity;
        f.reviewFreq = freq;
        return f;
    }
};

} // namespace

TEST_F(LocationsTest, WizardAddMakesTheLocationWithOpenContainers)
{
    ov::LocationFields f = fields(QStringLiteral("  Cabinet  "), QStringLiteral("3"), QStringLiteral("1 year"));
    QSignalSpy refreshed(&ov::filingNotifier(), &ov::FilingNotifier::locationsChanged);
    ASSERT_TRUE(ov::LocationWizardAddNewRecord(f));
    // One refresh for the whole add, not one for each container.
    EXPECT_EQ(refreshed.count(), 1);
    // The add writes the new number back into the fields, which is how the queries below find the
    // location.
    ASSERT_GT(f.locID, 0);

    auto loc =
        db().OpenRecordset(QStringLiteral("SELECT * FROM Locations WHERE LocID=%1").arg(f.locID), dao::dbOpenSnapshot);
    ASSERT_TRUE(loc && !loc->EOF_());
    EXPECT_EQ(loc->value(QStringLiteral("LocName")).toString(), QStringLiteral("Cabinet"));
    EXPECT_EQ(loc->value(QStringLiteral("LocNote")).toString(), QStringLiteral("a note"));
    EXPECT_EQ(loc->value(QStringLiteral("MaxCapacity")).toInt(), 3);
    EXPECT_EQ(loc->value(QStringLiteral("Viewable")).toInt(), -1);
    EXPECT_EQ(loc->value(QStringLiteral("ReviewFreqString")).toString(), QStringLiteral("1 year"));
    EXPECT_EQ(loc->value(QStringLiteral("DateCreated")).toDateTime(), fixedNow);
    // An open container is not a missing row: it exists with status 0 and the name "(open)", and
    // filing fills it in.
    EXPECT_EQ(containers(f.locID), (QStringList{"1:(open):0", "2:(open):0", "3:(open):0"}));
    EXPECT_EQ(
        scalar(QStringLiteral("SELECT Count(*) FROM Items WHERE LocID=%1 AND (CatID<>0 OR Keywords IS NOT NULL OR "
                              "ActionDate IS NOT NULL OR ItemNote IS NOT NULL)")
                   .arg(f.locID)),
        0);
    // In an ordinary location the search returns the lowest open container that exists. Compare
    // the Trash, where it makes a new one.
    EXPECT_EQ(ov::FindFirstOpenContainer(f.locID), 1);
}

TEST_F(LocationsTest, CapacityGrowsAndShrinksOnlyOverEmptyContainers)
{
    const int loc = makeLocation(QStringLiteral("Box"), 3);
    ov::LocationFields f = fields(QStringLiteral("Box"), QStringLiteral("5"));
    f.locID = loc;
    ASSERT_TRUE(ov::LocationWizardUpdateExistingRecord(f));
    EXPECT_EQ(containers(loc).size(), 5);
    EXPECT_EQ(containers(loc).last(), QStringLiteral("5:(open):0"));

    fileItem(loc, 4, QStringLiteral("Passport"));
    // Going from 5 to 2 would remove containers 3, 4 and 5. The passport in 4 is enough to refuse
    // the change, and the open 3 and 5 must stay as well.
    f.capacity = QStringLiteral("2");
    prompts->expectMessage();
    ov::LocationField focus = ov::LocationField::None;
    EXPECT_FALSE(ov::LocationWizardUpdateExistingRecord(f, &focus));
    EXPECT_EQ(focus, ov::LocationField::Capacity);
    EXPECT_TRUE(prompts->last().text.startsWith(
        QStringLiteral("Some of the containers that you are attempting to delete are not empty (open).")));
    EXPECT_EQ(containers(loc).size(), 5);
    // The stored capacity has to agree with the containers, so a refused change leaves both at 5.
    EXPECT_EQ(scalar(QStringLiteral("SELECT MaxCapacity FROM Locations WHERE LocID=%1").arg(loc)), 5);

    // Empties the containers directly. The fields still ask for 2, so the very request refused
    // above now goes through.
    exec(QStringLiteral("UPDATE Items SET Status=0, ItemName='(open)' WHERE LocID=%1").arg(loc));
    ASSERT_TRUE(ov::LocationWizardUpdateExistingRecord(f));
    EXPECT_EQ(containers(loc), (QStringList{"1:(open):0", "2:(open):0"}));
    EXPECT_EQ(scalar(QStringLiteral("SELECT MaxCapacity FROM Locations WHERE LocID=%1").arg(loc)), 2);
}

TEST_F(LocationsTest, ValidationStopsAtTheFirstFailingRule)
{
    makeLocation(QStringLiteral("Taken"), 1);
    // Several cases break more than one rule, which fixes the order of the checks: the blank name
    // and the quoted name both come with the frequency "bad", yet only the name is reported. The
    // last case shows that names are trimmed before they are compared, since " Taken " clashes
    // with "Taken" and the message prints it without the spaces.
    struct Case {
        const char* name;
        const char* capacity;
        const char* freq;
        const char* message;
        ov::LocationField focus;
    } cases[] = {
        {"   ", "3", "bad", "Please enter a name", ov::LocationField::Name},
        {"A \"big\" box", "3", "bad", "Quotes (\") cannot be used in Location names.", ov::LocationField::Name},
        {"Bob's box", "3", "", "Apostrophes (') cannot be used in Location names.", ov::LocationField::Name},
        {"Box", "3", "Specific date",
         "Please select a Review Frequency from the dropdown list, or enter a specific date in MM/DD/YY format.",
         ov::LocationField::ReviewFreq},
        {" Taken ", "3", "1 week", "There is already a location named Taken in this database.",
         ov::LocationField::Name},
    };
    for (const Case& c : cases) {
        prompts->expectMessage();
        ov::LocationFields f =
            fields(QString::fromUtf8(c.name), QString::fromLatin1(c.capacity), QString::fromLatin1(c.freq));
        ov::LocationField focus = ov::LocationField::None;
        EXPECT_FALSE(ov::ValidateLocation(QStringLiteral("ADD"), f, &focus)) << c.name;
        EXPECT_EQ(prompts->last().text, QString::fromUtf8(c.message)) << c.name;
        EXPECT_EQ(focus, c.focus) << c.name;
    }
    // The Trash and "Taken": validation by itself stores nothing.
    EXPECT_EQ(scalar(QStringLiteral("SELECT Count(*) FROM Locations")), 2);
}

TEST_F(LocationsTest, AnEmptyCapacityIsConfirmedFirst)
{
    const QString question = QStringLiteral(
        "Are you sure you don't want to specify a capacity for this location?  A location with no specified capacity "
        "can only be used to import data from a location in another Orvane database.");
    ov::LocationFields f = fields(QStringLiteral("Import target"), QString());
    // Answering No counts as a failed check: the focus goes back to the capacity box and no
    // location is made.
    prompts->expectMessage(ov::PromptAnswer::No);
    ov::LocationField focus = ov::LocationField::None;
    EXPECT_FALSE(ov::LocationWizardAddNewRecord(f, &focus));
    EXPECT_EQ(prompts->last().text, question);
    EXPECT_EQ(focus, ov::LocationField::Capacity);
    EXPECT_EQ(scalar(QStringLiteral("SELECT Count(*) FROM Locations")), 1);

    prompts->expectMessage(ov::PromptAnswer::Yes);
    // The same fields are handed in again after the refusal; only the answer differs.
    ASSERT_TRUE(ov::LocationWizardAddNewRecord(f));
    // A capacity left empty is stored as 0.
    EXPECT_EQ(scalar(QStringLiteral("SELECT MaxCapacity FROM Locations WHERE LocID=%1").arg(f.locID)), 0);
    // No capacity: nothing can be filed or transferred into it.
    EXPECT_EQ(ov::FindFirstOpenContainer(f.locID), -1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT Count(*) FROM Items")), 0);
}

TEST_F(LocationsTest, RenamingToAnotherLocationsNameIsAccepted)
{
    // Adding a second "Attic" would be refused as a duplicate; the update below takes the name and
    // leaves two locations sharing it.
    makeLocation(QStringLiteral("Attic"), 1);
    const int loc = makeLocation(QStringLiteral("Cellar"), 2);
    ov::LocationFields f = fields(QStringLiteral("Attic"), QStringLiteral("abc"));
    f.locID = loc;
    // A non-numeric capacity counts as 0, below the stored 2: the empty
    // containers go.
    ASSERT_TRUE(ov::LocationWizardUpdateExistingRecord(f));
    // The update writes the number it used back into the fields, so the caller sees "0" in place
    // of "abc".
    EXPECT_EQ(f.capacity, QStringLiteral("0"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT Count(*) FROM Locations WHERE LocName='Attic'")), 2);
    EXPECT_EQ(containers(loc).size(), 0);
}

TEST_F(LocationsTest, OneFailedContainerRollsBackAloneDuringAnExtension)
{
    const int loc = makeLocation(QStringLiteral("Drawer"), 1);
    // The number the second new container will get is already taken.
    const int next = scalar(QStringLiteral("SELECT NextID FROM IDTable WHERE TableName='Items'"));
    // Going from 1 to 4 makes containers 2, 3 and 4, which take the IDs next, next + 1 and next +
    // 2. This row occupies next + 1, so only container 3 fails. Location 999 keeps the row out of
    // the list for the drawer.
    exec(QStringLiteral(
             "INSERT INTO Items (ID, LocID, NumItemID, TextItemID, ItemName, Status) VALUES (%1, 999, 1, '1', "
             "'x', 1)")
             .arg(next + 1));
    // Declining the retry gives up on that one container; the extension then carries on with
    // number 4.
    prompts->expectMessage(ov::PromptAnswer::No);
    EXPECT_FALSE(ov::SetLocationCapacity(loc, 4));
    EXPECT_EQ(prompts->last().text,
              QStringLiteral("Update failed: Can't extend location's capacity Do you want to try again?"));
    // The call reports failure, yet containers 2 and 4 stay and leave a gap at 3. A change made
    // through the wizard is undone as a whole instead.
    EXPECT_EQ(containers(loc), (QStringList{"1:(open):0", "2:(open):0", "4:(open):0"}));
    // The next extension starts after the highest number.
    EXPECT_TRUE(ov::SetLocationCapacity(loc, 5));
    EXPECT_EQ(containers(loc).last(), QStringLiteral("5:(open):0"));
}

TEST_F(LocationsTest, TrashContainersAreNewAndConsecutive)
{
    EXPECT_EQ(ov::FindFirstOpenContainer(ov::kTrashLocID), 1);
    // For the Trash, looking for an open container changes the table: it adds one and returns its
    // number, so repeated calls never give the same answer.
    EXPECT_EQ(ov::FindFirstOpenContainer(ov::kTrashLocID), 2);
    // Container 1 is still empty, yet the next one is new.
    EXPECT_EQ(ov::FindFirstOpenContainer(ov::kTrashLocID), 3);
    EXPECT_EQ(ov::CreateNewContainer(ov::kTrashLocID), 4);
    const Row r = container(ov::kTrashLocID, 4);
    EXPECT_EQ(r.textItemID, QStringLiteral("4"));
    EXPECT_EQ(r.status, 0);
}

TEST_F(LocationsTest, DeleteChecksAskAndRemoveEverythingAtOnce)
{
    const int loc = makeLocation(QStringLiteral("Old box"), 3);
    fileItem(loc, 1, QStringLiteral("Receipts"));

    prompts->expectMessage();
    // The Trash is refused before any question is asked, and no answer can override that.
    EXPECT_FALSE(ov::DeleteLocation(ov::kTrashLocID, QStringLiteral("Trash")));
    EXPECT_EQ(prompts->last().text, QStringLiteral("You cannot delete the Trash location"));

    // Marks an open container as the arriving end of a transfer. No transfer record goes with it,
    // so the check works from the container's status.
    exec(QStringLiteral("UPDATE Items SET Status=4 WHERE LocID=%1 AND NumItemID=2").arg(loc));
    prompts->expectMessage();
    EXPECT_FALSE(ov::DeleteLocation(loc, QStringLiteral("Old box")));
    EXPECT_EQ(prompts->last().text,
              QStringLiteral("The location 'Old box' includes some pending transfers.  These transfers need to be "
                             "confirmed or cancelled before the location can be deleted."));
    // Cleared again, because a pending container would stop the next call before it reaches the
    // question.
    exec(QStringLiteral("UPDATE Items SET Status=0 WHERE LocID=%1 AND NumItemID=2").arg(loc));

    prompts->expectMessage(ov::PromptAnswer::No);
    EXPECT_FALSE(ov::DeleteLocation(loc, QStringLiteral("Old box")));
    EXPECT_EQ(prompts->last().text, QStringLiteral("Are you sure you want to delete the Old box location?  You will "
                                                   "LOSE all the items in this location!!!!"));
    EXPECT_EQ(containers(loc).size(), 3);

    // Set up only now, so that the count covers the deletion alone.
    QSignalSpy browser(&ov::filingNotifier(), &ov::FilingNotifier::containersChanged);
    prompts->expectMessage(ov::PromptAnswer::Yes);
    EXPECT_TRUE(ov::DeleteLocation(loc, QStringLiteral("Old box")));
    // Has to be an assertion that ends the test, since first() on an empty spy is not allowed.
    ASSERT_EQ(browser.count(), 1);
    EXPECT_EQ(browser.first().first().toInt(), loc);
    EXPECT_EQ(containers(loc).size(), 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT Count(*) FROM Locations WHERE LocID=%1").arg(loc)), 0);
}

TEST_F(LocationsTest, ALongExtensionLetsTheWindowsBreathe)
{
    const int loc = makeLocation(QStringLiteral("Shelf"), 5);
    QSignalSpy breaths(&ov::filingNotifier(), &ov::FilingNotifier::longWorkStep);
    EXPECT_TRUE(ov::SetLocationCapacity(loc, 40));
    // Going from 5 to 40 adds 35 containers, so the signal comes after the 10th, 20th and 30th;
    // the last five bring none. New containers are counted, not container numbers.
    EXPECT_EQ(breaths.count(), 3); // after every tenth new container
    EXPECT_EQ(containers(loc).size(), 40);
    EXPECT_EQ(containers(loc).last(), QStringLiteral("40:(open):0"));
}

TEST_F(LocationsTest, ACapacityAboveTheLimitIsRefusedWhenMadeOrGrown)
{
    const int box = makeLocation(QStringLiteral("Box"), 3);
    const QString refusal =
        QStringLiteral("A location can hold at most 500,000 containers.  Please enter a smaller capacity.");
    // The limit itself is allowed, so 500000 passes and 500001 does not. 9999999999 does not fit
    // an int, and a plain toInt() would give 0, which is under the limit; the check has to catch
    // it before that happens.
    struct Case {
        const char* mode;
        const char* capacity;
        bool refused;
    } cases[] = {
        {"ADD", "500001", true},        {"ADD", "9999999999", true}, // once saved silently without containers
        {"ADD", "99999999", true},      {"ADD", "500000", false},    {"UPDATE", "600000", true},
        {"UPDATE", "9999999999", true}, {"UPDATE", "500000", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.mode) + " " + c.capacity);
        // An added location needs a name not yet in use, or the duplicate rule would interfere,
        // while the update keeps its own name.
        ov::LocationFields f = fields(c.mode == std::string("ADD") ? QStringLiteral("New box") : QStringLiteral("Box"),
                                      QString::fromLatin1(c.capacity));
        f.locID = c.mode == std::string("ADD") ? 0 : box;
        // A prompt is expected only for a refusal; the accepted capacities must pass without a
        // message.
        if (c.refused)
            prompts->expectMessage();
        ov::LocationField focus = ov::LocationField::None;
        EXPECT_EQ(ov::ValidateLocation(QString::fromLatin1(c.mode), f, &focus), !c.refused);
        if (c.refused) {
            EXPECT_EQ(prompts->last().text, refusal);
            EXPECT_EQ(focus, ov::LocationField::Capacity);
        }
    }
    // Through the Finish of the wizard: nothing is stored.
    const QStringList before = locationTables();
    ov::LocationFields f = fields(QStringLiteral("Huge"), QStringLiteral("9999999999"));
    prompts->expectMessage();
    EXPECT_FALSE(ov::LocationWizardAddNewRecord(f));
    f = fields(QStringLiteral("Box"), QStringLiteral("600000"));
    f.locID = box;
    prompts->expectMessage();
    EXPECT_FALSE(ov::LocationWizardUpdateExistingRecord(f));
    EXPECT_EQ(prompts->last().text, refusal);
    // Covers both calls: no "Huge" location was added and "Box" kept its capacity and containers.
    EXPECT_EQ(locationTables(), before);
}

TEST_F(LocationsTest, StoppingTheContainersLeavesTheFileAsItWas)
{
    const int box = makeLocation(QStringLiteral("Box"), 5);
    fileItem(box, 2, QStringLiteral("Lease"));
    const QStringList before = locationTables();

    // Stopped after 40 of 1000 new containers, when making and when growing.
    QList<int> seen;
    // The callback receives the number of containers made so far and the total to make, and
    // returning false stops the work. At 40 the test done < 40 fails, so 40 is the last value
    // seen.
    const ov::CapacityProgress stopAt40 = [&seen](int done, int total) {
        seen << done;
        EXPECT_EQ(total, 1000);
        return done < 40;
    };
    ov::LocationFields made = fields(QStringLiteral("Cabinet"), QStringLiteral("1000"));
    EXPECT_FALSE(ov::LocationWizardAddNewRecord(made, nullptr, stopAt40));
    // Progress is reported after every tenth container, so a stop can take effect only at those
    // points.
    EXPECT_EQ(seen, (QList<int>{10, 20, 30, 40}));
    // The new location's own row has to go too, not just its 40 containers.
    EXPECT_EQ(locationTables(), before);

    seen.clear();
    // From 5 to 1005 is again 1000 new containers, so the same callback and its check of the total
    // still fit.
    ov::LocationFields grown = fields(QStringLiteral("Box"), QStringLiteral("1005"));
    grown.locID = box;
    EXPECT_FALSE(ov::LocationWizardUpdateExistingRecord(grown, nullptr, stopAt40));
    EXPECT_EQ(seen.last(), 40);
    EXPECT_EQ(locationTables(), before);
    // A transaction left open would take in the changes that follow, so a stopped change must
    // close its own.
    EXPECT_EQ(dao::Workspaces(0)->transactionLevel(), 0);

    // Left to run, the same change lands whole.
    int calls = 0;
    ASSERT_TRUE(ov::LocationWizardUpdateExistingRecord(grown, nullptr, [&calls](int, int total) {
        ++calls;
        EXPECT_EQ(total, 1000);
        return true;
    }));
    // 1000 new containers, reported in tens, make 100 calls.
    EXPECT_EQ(calls, 100);
    EXPECT_EQ(containers(box).size(), 1005);
    EXPECT_EQ(scalar(QStringLiteral("SELECT MaxCapacity FROM Locations WHERE LocID=%1").arg(box)), 1005);
    // Stopping is the user's choice and not an error, so neither stopped run shows a message.
    EXPECT_EQ(prompts->count(), 0);
}

TEST_F(LocationsTest, AFailedChangeOfContainersLeavesTheLocationAsItWas)
{
    const int box = makeLocation(QStringLiteral("Box"), 5);
    // Growing: one container cannot be saved and the user gives up on it.
    const int drawer = makeLocation(QStringLiteral("Drawer"), 2);
    const int next = scalar(QStringLiteral("SELECT NextID FROM IDTable WHERE TableName='Items'"));
    // Growing from 2 to 6 gives the new containers 3 to 6 the IDs from next upwards, so this row
    // blocks container 4, after 3 has already been made.
    exec(QStringLiteral(
             "INSERT INTO Items (ID, LocID, NumItemID, TextItemID, ItemName, Status) VALUES (%1, 999, 1, '1', "
             "'x', 1)")
             .arg(next + 1));
    // Taken once the blocking row is in, so that the row itself does not show up as a difference.
    QStringList before = locationTables();
    ov::LocationFields f = fields(QStringLiteral("Drawer"), QStringLiteral("6"));
    f.locID = drawer;
    prompts->expectMessage(ov::PromptAnswer::No);
    EXPECT_FALSE(ov::LocationWizardUpdateExistingRecord(f));
    EXPECT_EQ(prompts->last().text,
              QStringLiteral("Update failed: Can't extend location's capacity Do you want to try again?"));
    // Unlike a direct SetLocationCapacity, the wizard keeps nothing of a partly failed extension:
    // container 3, which could be saved, is gone again.
    EXPECT_EQ(locationTables(), before);

    // Shrinking: the containers above the new capacity cannot be deleted.
    refuseDeletes();
    // The box holds only open containers, so the rule about filled ones does not apply, and the
    // deletion of 3, 4 and 5 is what fails.
    f = fields(QStringLiteral("Box"), QStringLiteral("2"));
    f.locID = box;
    prompts->expectMessage();
    EXPECT_FALSE(ov::LocationWizardUpdateExistingRecord(f));
    EXPECT_TRUE(
        prompts->last().text.startsWith(QStringLiteral("Could not remove the containers above the new capacity.")));
    EXPECT_EQ(scalar(QStringLiteral("SELECT MaxCapacity FROM Locations WHERE LocID=%1").arg(box)), 5);
    EXPECT_EQ(containers(box).size(), 5);
    // The earlier snapshot still serves, because the failed growth changed nothing.
    EXPECT_EQ(locationTables(), before);
    EXPECT_EQ(dao::Workspaces(0)->transactionLevel(), 0);
}

TEST_F(LocationsTest, EditingTheTrashChangesOnlyItsTabAndKeepsTheTossedItems)
{
    const int desk = makeLocation(QStringLiteral("Desk"), 3);
    const int a = fileItem(desk, 1, QStringLiteral("Old bill"));
    const int b = fileItem(desk, 2, QStringLiteral("Flyer"));
    ASSERT_EQ(ov::TossSelectedRecords({a, b}), 2);
    // Kept as the reference for the checks below: two filed containers, although the capacity
    // stored for the Trash is 0.
    const QStringList trash = containers(ov::kTrashLocID);
    ASSERT_EQ(trash.size(), 2);

    // What the wizard hands in for the Trash: its capacity 0, the tab off;
    // other fields that somehow changed do not count.
    ov::LocationFields f = fields(QStringLiteral("Bin"), QStringLiteral("0"));
    f.locID = ov::kTrashLocID;
    f.viewable = false;
    ASSERT_TRUE(ov::LocationWizardUpdateExistingRecord(f));
    // In an ordinary location a capacity of 0 removes the open containers and is refused over
    // filled ones. For the Trash the capacity is not applied to its containers at all.
    EXPECT_EQ(containers(ov::kTrashLocID), trash);
    EXPECT_EQ(scalar(QStringLiteral("SELECT Count(*) FROM EmptiedTrash")), 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT Viewable FROM Locations WHERE LocID=-50")), 0);
    // The name "Bin" handed in above was ignored; of all the fields only the tab setting was
    // stored.
    EXPECT_EQ(scalar(QStringLiteral("SELECT Count(*) FROM Locations WHERE LocID=-50 AND LocName='Trash' AND "
                                    "MaxCapacity=0")),
              1);
    // Nor does a direct change of its capacity touch them.
    EXPECT_TRUE(ov::SetLocationCapacity(ov::kTrashLocID, 0));
    // Reports success without adding containers: the Trash gets them one at a time as items are
    // tossed.
    EXPECT_TRUE(ov::SetLocationCapacity(ov::kTrashLocID, 5));
    EXPECT_EQ(containers(ov::kTrashLocID), trash);
    // They leave only by emptying the Trash, into EmptiedTrash.
    EXPECT_EQ(ov::EmptyTrash(), 2);
    EXPECT_EQ(scalar(QStringLiteral("SELECT Count(*) FROM EmptiedTrash")), 2);
    EXPECT_EQ(prompts->count(), 0);
}
