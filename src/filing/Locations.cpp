/*
 * Creates, changes, resizes and deletes filing locations in the Locations table and keeps their
 * container rows in Items in step. The two wizard functions check the typed fields with
 * ValidateLocation, turn the capacity text into a number with capacityOf, then run SaveLocation
 * and SetLocationCapacity inside one FilingTransaction. SetLocationCapacity opens a transaction of
 * its own, nested in that one, so its commit becomes final only with the wizard's. The change
 * signals go out after the outer commit, when listeners can read the stored state.
 */
#include "filing/Locations.h"

#include "data/access/CurrentDatabase.h"
#include "data/access/RecordNumbers.h"
#include "data/access/Recordsets.h"
#include "engine/Dao.h"
#include "filing/Containers.h"
#include "filing/FilingEvents.h"
#include "filing/ReviewFreq.h"
#include "filing/Transaction.h"
#include "base/DateText.h"
#include "data/EngineMessages.h"
#include "common/Hourglass.h"
#include "common/Messages.h"
#include "common/Settings.h"

#include <QLocale>

#include <cmath>

namespace ov {

namespace {

// First column of the first row of a snapshot; fallback when there is none.
int scalar(const QString& sql, int fallback = 0)
{
    // A snapshot that cannot be opened gives the fallback just as one without rows does, so
    // callers cannot tell the two apart.
    std::unique_ptr<dao::Recordset> rs = OpenSnapshot(sql);
    if (!rs || rs->EOF_())
        return fallback;
    const QVariant v = rs->Fields(0).Value();
    // Max over no rows still returns one row, holding Null, so testing EOF_ alone would miss that
    // case.
    return v.isNull() ? fallback : v.toInt();
}

// Callers may pass no focus pointer, so the checks report through here instead of writing to it
// directly.
void report(LocationField* focus, LocationField field)
{
    if (focus)
        *focus = field;
}

// Ties the hourglass to a scope: the entry pushed at construction is popped on whichever return
// path leaves the scope, which keeps the stack balanced.
class BusyIndicator {
public:
    explicit BusyIndicator(const QString& text) { HourglassStack().Push(kHourglassPointer, text); }
    ~BusyIndicator() { HourglassStack().Pop(); }
};

} // namespace

// Rounds to the nearest whole number, halves away from zero: a value of 12.5 gives 13. Text that
// is not numeric, or is too large, gives 0.
int capacityOf(const QString& capacityText)
{
    double value = 0;
    // The bound lies below the int maximum of 2147483647, so the cast after rounding cannot
    // overflow.
    if (!IsNumericText(capacityText, &value) || std::fabs(value) > 2.0e9)
        return 0;
    return int(std::lround(value));
}

// One function serves both cases because they write the same fields; only the way the row is
// obtained differs. It opens no transaction itself: a caller that wants the row and its containers
// stored together must have begun one.
int SaveLocation(int locID, const QString& name, const QString& note, int capacity, bool viewable,
                 const QString& reviewFreq)
{
    const auto writeFields = [&](dao::Recordset& rs) {
        rs.setValue(QStringLiteral("LocName"), name);
        rs.setValue(QStringLiteral("LocNote"), note);
        rs.setValue(QStringLiteral("MaxCapacity"), capacity);
        // The engine stores Yes as -1, not 1.
        rs.setValue(QStringLiteral("Viewable"), viewable ? -1 : 0);
        rs.setValue(QStringLiteral("DateCreated"), now());
        rs.setValue(QStringLiteral("ReviewFreqString"), reviewFreq);
    };

    if (locID == 0) {
        BusyIndicator busy(QStringLiteral("Creating a new location..."));
        std::unique_ptr<dao::Recordset> rs = OpenDynaset(QStringLiteral("SELECT * FROM Locations"), dao::dbAppendOnly);
        if (!rs)
            return -1;
        // The number is taken after the recordset has opened, so a table that cannot be opened
        // uses none up.
        const int newID = GetNextID(QStringLiteral("Locations"), QStringLiteral("LocID"), 1);
        if (newID < 0)
            return -1;
        rs->AddNew();
        rs->setValue(QStringLiteral("LocID"), newID);
        writeFields(*rs);
        // After a failed update the new row is still pending; CancelUpdate drops it before the
        // recordset is closed.
        if (!UpdateWithRetry(*rs, QStringLiteral("Unable to add new location."))) {
            rs->CancelUpdate();
            return -1;
        }
        return newID;
    }

    std::unique_ptr<dao::Recordset> rs =
        OpenDynaset(QStringLiteral("SELECT * FROM Locations WHERE LocID=%1").arg(locID));
    // An update never creates a row: a LocID that is not in the table gives -1.
    if (!rs || rs->EOF_())
        return -1;
    rs->Edit();
    writeFields(*rs);
    if (!UpdateWithRetry(*rs, QStringLiteral("Unable to modify the location."))) {
        rs->CancelUpdate();
        return -1;
    }
    return locID;
}

// Works from the highest container number in Items, not from the stored MaxCapacity. Below that
// number rows are deleted; above it rows are appended; when both are equal no number is reserved,
// the loop does not run and an empty transaction is committed.
bool SetLocationCapacity(int locID, int capacity, const CapacityProgress& progress)
{
    // The Trash gets a new container for each item that arrives; its
    // capacity is always 0, and lowering a location to 0 would delete every
    // tossed item without keeping it in EmptiedTrash.
    if (locID == kTrashLocID)
        return true;
    BusyIndicator busy(QStringLiteral("Adding empty containers for location"));
    const std::shared_ptr<dao::Database> db = currentDatabase();
    if (!db)
        return false;
    // A location without containers gives 0 here, so its first new container gets number 1.
    const int last =
        scalar(QStringLiteral("SELECT Max(NumItemID) as LastContainer From Items WHERE LocID = %1").arg(locID));

    // Declared before the recordset, so on an early return the recordset is destroyed first and
    // the rollback follows.
    FilingTransaction outer;
    // With containers 1 to 10 and a capacity of 6, this deletes 7 to 10. Their status is not
    // looked at here; ValidateLocation does that for an update.
    if (capacity < last) {
        if (!db->Execute(QStringLiteral("DELETE Items.* FROM Items WHERE NumItemID > %1 AND LocID = %2")
                             .arg(capacity)
                             .arg(locID))) {
            // Rolled back before the message is shown, so the transaction does not stay open while
            // the user reads it.
            outer.rollback();
            ErrorMessage(QStringLiteral("Could not remove the containers above the new capacity."));
            dao::Err().Clear();
            return false;
        }
        return outer.commit();
    }

    bool allSaved = true;
    // Only rows are added here: no need to read the location's containers.
    std::unique_ptr<dao::Recordset> rs =
        OpenDynaset(QStringLiteral("SELECT * FROM Items WHERE LocID = %1").arg(locID), dao::dbAppendOnly);
    if (!rs)
        return false;
    // One block of record numbers for all new containers: a single write of
    // the counter instead of one per container. A container rolled back
    // leaves its number unused, as any rolled-back record does.
    int firstID = 0;
    // The block is reserved only when there is something to add. With last 10 and capacity 35 it
    // covers 25 numbers.
    if (capacity > last && GetNextID(QStringLiteral("Items"), QStringLiteral("ID"), capacity - last, &firstID) < 0)
        return false;
    const int total = capacity - last;
    // Each container is written by one statement, which the engine stores
    // whole or not at all: a container that cannot be saved is thereby rolled
    // back alone inside the outer transaction, and the others go on. (A
    // savepoint per container would add nothing to that and costs about as
    // much as the insert itself ten times over.)
    for (int n = last + 1; n <= capacity; ++n) {
        rs->AddNew();
        // The offset starts at 0 for the first new container: with last 10 and firstID 501,
        // container 11 gets ID 501 and container 35 gets ID 525.
        rs->setValue(QStringLiteral("ID"), firstID + (n - last - 1));
        rs->setValue(QStringLiteral("NumItemID"), n);
        rs->setValue(QStringLiteral("TextItemID"), QString::number(n));
        rs->setValue(QStringLiteral("LocID"), locID);
        rs->setValue(QStringLiteral("Status"), kStatusOpen);
        rs->setValue(QStringLiteral("ItemName"), QString::fromLatin1(kOpenContainerText));
        if (!UpdateWithRetry(*rs, QStringLiteral("Can't extend location's capacity"))) {
            // The failed row must be dropped before the next AddNew. The loop goes on, and the
            // failure is remembered for the return value.
            rs->CancelUpdate();
            dao::Err().Clear();
            allSaved = false;
        }
        // Counts from the first new container, not by container number: from 10 to 35, progress is
        // asked after containers 20 and 30 with 10 and 20 done, and not again at the end.
        if ((n - last) % 10 == 0) {
            emit filingNotifier().longWorkStep();
            if (progress && !progress(n - last, total)) {
                // Stopped: the file goes back to what it was before.
                rs->Close();
                outer.rollback();
                return false;
            }
        }
    }
    rs->Close();
    if (!outer.commit()) {
        ErrorMessage(QStringLiteral("Can't extend location's capacity"));
        dao::Err().Clear();
        return false;
    }
    // The containers that could be saved are committed even when this is false. Inside a wizard
    // function that false keeps the wizard's own transaction from being committed, so there
    // everything is undone after all.
    return allSaved;
}

// Checks run from name to capacity and stop at the first failure. A mode other than ADD or UPDATE,
// compared without case or outer blanks, skips the checks tied to those two.
bool ValidateLocation(const QString& mode, LocationFields& fields, LocationField* focus)
{
    // Reset first, so a passed check never leaves a field from an earlier attempt in focus.
    report(focus, LocationField::None);
    // Only this copy is trimmed; fields.name stays as typed, which is why the wizard functions
    // trim it again when saving.
    const QString name = fields.name.trimmed();
    if (name.isEmpty()) {
        ShowMessage(QStringLiteral("Please enter a name"));
        report(focus, LocationField::Name);
        return false;
    }
    if (name.contains(QLatin1Char('"'))) {
        ShowMessage(QStringLiteral("Quotes (\") cannot be used in Location names."));
        report(focus, LocationField::Name);
        return false;
    }
    if (name.contains(QLatin1Char('\''))) {
        ShowMessage(QStringLiteral("Apostrophes (') cannot be used in Location names."));
        report(focus, LocationField::Name);
        return false;
    }
    if (!IsValidReviewFreq(fields.reviewFreq)) {
        ShowMessage(QStringLiteral("Please select a Review Frequency from the dropdown list, or enter a specific date "
                                   "in MM/DD/YY format."));
        report(focus, LocationField::ReviewFreq);
        return false;
    }
    const QString upperMode = mode.trimmed().toUpper();
    if (upperMode == QLatin1String("ADD")) {
        // The name holds neither kind of quote by now, so it sits safely
        // between double quotes.
        const int count = scalar(QStringLiteral("SELECT Count(*) As Count FROM Locations WHERE LocName = \"") + name
                                 + QStringLiteral("\""));
        // The count does not leave out any LocID, so in an update it would find the location's own
        // row; the check therefore belongs to ADD.
        if (count != 0) {
            ShowMessage(QStringLiteral("There is already a location named <%> in this database."), {name});
            report(focus, LocationField::Name);
            return false;
        }
    }
    // Compared as a double, before capacityOf: that function turns 3000000000 into 0, which would
    // slip under the limit.
    double asked = 0;
    if (IsNumericText(fields.capacity, &asked) && asked > kMaxLocationCapacity) {
        ShowMessage(QStringLiteral("A location can hold at most <%> containers.  Please enter a smaller capacity."),
                    {QLocale(QLocale::English).toString(kMaxLocationCapacity)});
        report(focus, LocationField::Capacity);
        return false;
    }
    if (upperMode == QLatin1String("UPDATE")) {
        // Written back to the caller's fields, so the wizard function later saves the same 0 that
        // was checked here.
        if (!IsNumericText(fields.capacity))
            fields.capacity = QStringLiteral("0");
        const int capacity = capacityOf(fields.capacity);
        const int stored = scalar(QStringLiteral("SELECT MaxCapacity FROM Locations WHERE LocID=%1").arg(fields.locID));
        // Lowering 10 to 6 looks at containers 7 to 10 and refuses if one of them is not open.
        // This protects the delete in SetLocationCapacity, which takes filled rows as well.
        if (capacity < stored) {
            const int filled =
                scalar(QStringLiteral("SELECT Count(*) as C FROM Items WHERE LocID=%1 AND NumItemID > %2 "
                                      "AND Status <> 0")
                           .arg(fields.locID)
                           .arg(capacity));
            if (filled > 0) {
                ShowMessage(QStringLiteral(
                    "Some of the containers that you are attempting to delete are not empty (open).  You must first "
                    "toss the contents of the containers using the 'Toss' button, and then you can reduce the number "
                    "of containers in this location."));
                report(focus, LocationField::Capacity);
                return false;
            }
            return true;
        }
    }
    // An update does not get here with a blank text, since a non-numeric capacity was replaced by
    // "0" above. A new location may be saved without a capacity once the user agrees, and then
    // gets no containers.
    if (fields.capacity.trimmed().isEmpty()) {
        const PromptAnswer answer = AskYesNo(QStringLiteral(
            "Are you sure you don't want to specify a capacity for this location?  A location with no specified "
            "capacity can only be used to import data from a location in another Orvane database."));
        if (answer != PromptAnswer::Yes) {
            report(focus, LocationField::Capacity);
            return false;
        }
    }
    return true;
}

// The transaction begins after validation, so no question or message of the checks is shown while
// it is open.
bool LocationWizardAddNewRecord(LocationFields& fields, LocationField* focus, const CapacityProgress& progress)
{
    if (!ValidateLocation(QStringLiteral("ADD"), fields, focus))
        return false;
    const int capacity = capacityOf(fields.capacity);
    FilingTransaction tx;
    const int newID =
        SaveLocation(0, fields.name.trimmed(), fields.notes.trimmed(), capacity, fields.viewable, fields.reviewFreq);
    // The order matters: the containers need the new LocID, and the commit must come last. If one
    // step fails, the later ones are skipped and the destructor of tx rolls back what was done.
    if (newID <= 0 || !SetLocationCapacity(newID, capacity, progress) || !tx.commit())
        return false;
    // Set only after the commit, so after a failure the fields do not carry the ID of a location
    // that was rolled back.
    fields.locID = newID;
    emit filingNotifier().locationsChanged();
    return true;
}

bool LocationWizardUpdateExistingRecord(LocationFields& fields, LocationField* focus, const CapacityProgress& progress)
{
    if (fields.locID == kTrashLocID) {
        // Only the tab setting of the Trash can change: whatever the other
        // fields hold, the stored values stay, so there is nothing to check.
        std::unique_ptr<dao::Recordset> rs =
            OpenSnapshot(QStringLiteral("SELECT * FROM Locations WHERE LocID=%1").arg(kTrashLocID));
        if (!rs || rs->EOF_())
            return false;
        // The stored values replace what the caller passed, so the save below writes them back and
        // only viewable comes from the wizard.
        fields.name = rs->value(QStringLiteral("LocName")).toString();
        fields.notes = rs->value(QStringLiteral("LocNote")).toString();
        fields.reviewFreq = rs->value(QStringLiteral("ReviewFreqString")).toString();
        fields.capacity = QString::number(rs->value(QStringLiteral("MaxCapacity")).toInt());
        report(focus, LocationField::None);
    } else if (!ValidateLocation(QStringLiteral("UPDATE"), fields, focus)) {
        return false;
    }
    const int capacity = capacityOf(fields.capacity);
    FilingTransaction tx;
    // A locID of 0 would make SaveLocation add a row and return its new number; the comparison
    // with fields.locID then fails and the row is rolled back.
    const int saved = SaveLocation(fields.locID, fields.name.trimmed(), fields.notes.trimmed(), capacity,
                                   fields.viewable, fields.reviewFreq);
    // The new capacity and its containers land together or not at all.
    if (saved != fields.locID || !SetLocationCapacity(fields.locID, capacity, progress) || !tx.commit())
        return false;
    emit filingNotifier().locationsChanged();
    return true;
}

// The refusals come before the question, so the user is not asked to confirm something that cannot
// be done.
bool DeleteLocation(int locID, const QString& locName)
{
    if (locID == kTrashLocID) {
        ShowMessage(QStringLiteral("You cannot delete the Trash location"));
        return false;
    }
    // Statuses 0 and 1 are open and in use; what remains is a container waiting at one end of a
    // transfer, which would lose its partner.
    const int pending = scalar(QStringLiteral("SELECT Count(*) As Cnt FROM Items WHERE LocID=%1 AND Status<>0 AND "
                                              "Status<>1")
                                   .arg(locID));
    if (pending != 0) {
        ShowMessage(QStringLiteral("The location '<%>' includes some pending transfers.  These transfers need to be "
                                   "confirmed or cancelled before the location can be deleted."),
                    {locName});
        return false;
    }
    if (AskYesNo(QStringLiteral("Are you sure you want to delete the ") + locName
                 + QStringLiteral(" location?  You will LOSE all the items in this location!!!!"))
        != PromptAnswer::Yes)
        return false;

    const std::shared_ptr<dao::Database> db = currentDatabase();
    if (!db)
        return false;
    // Kept outside the block so that the transaction has ended and the hourglass is gone before an
    // error message appears.
    bool deleted = false;
    {
        BusyIndicator busy(QStringLiteral("Deleting ") + locName);
        FilingTransaction tx;
        // The chain stops at the first failure, so the commit is reached only when both deletes
        // succeeded.
        deleted = db->Execute(QStringLiteral("DELETE * FROM Items WHERE LocID = %1").arg(locID))
                  && db->Execute(QStringLiteral("DELETE * FROM Locations WHERE LocID = %1").arg(locID)) && tx.commit();
    }
    if (!deleted) {
        // Neither the containers nor the row are gone: the transaction was
        // rolled back as a whole.
        ErrorMessage(QStringLiteral("The location '<%>' could not be deleted."), {locName});
        dao::Err().Clear();
        return false;
    }
    emit filingNotifier().locationsChanged();
    emit filingNotifier().containersChanged(locID);
    return true;
}

} // namespace ov
