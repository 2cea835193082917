#include "filing/Items.h"

#include "data/access/CurrentDatabase.h"
#include "data/access/Lookups.h"
#include "data/access/Recordsets.h"
#include "engine/Dao.h"
#include "filing/ContainerInfo.h"
#include "filing/Containers.h"
#include "filing/FilingEvents.h"
#include "filing/ReviewFreq.h"
#include "filing/Transaction.h"
#include "filing/Transfers.h"
#include "base/DateText.h"
#include "common/EventSound.h"
#include "common/Hourglass.h"
#include "common/Log.h"
#include "common/Messages.h"
#include "common/Settings.h"

namespace ov {

namespace {

int count(const QString& sql)
{
    std::unique_ptr<dao::Recordset> rs = OpenSnapshot(sql);
    if (!rs || rs->EOF_())
        return 0;
    return rs->Fields(0).Value().toInt();
}

} // namespace

bool SaveItemIntoContainer(dao::Recordset& rs, const ItemFields& fields)
{
    // A pending container belongs to its transfer until it is confirmed or
    // cancelled: status 1 here would leave the transfer row pointing at a
    // container that no longer waits for it.
    if (!MayEditContainer(rs.value(QStringLiteral("Status")).toInt()))
        return false;
    rs.Edit();
    rs.setValue(QStringLiteral("Status"), kStatusInUse);
    rs.setValue(QStringLiteral("ItemName"), fields.name);
    if (fields.keywordsChanged)
        rs.setValue(QStringLiteral("Keywords"), fields.keywords);
    if (!fields.category.trimmed().isEmpty()) {
        // The wizard has added an unknown category already; a -1 here would
        // point the item at no category at all.
        const int catID = GetCatID(fields.category);
        if (catID >= 0)
            rs.setValue(QStringLiteral("CatID"), catID);
    }
    rs.setValue(QStringLiteral("ActionDate"), actionDateValue(fields.actionDate));
    if (rs.Update())
        return true;
    ErrorMessage(QStringLiteral("Could not save the item."));
    rs.CancelUpdate();
    dao::Err().Clear();
    return false;
}

bool MayEditContainer(int status)
{
    if (!IsPendingStatus(status))
        return true;
    ShowMessage(10021);
    return false;
}

bool MayEditGridColumn(int status, bool isItemNameColumn)
{
    if (!MayEditContainer(status))
        return false;
    if (status == kStatusOpen && !isItemNameColumn) {
        ShowMessage(QStringLiteral("You must enter an item name before editing the other fields for an item."));
        return false;
    }
    return true;
}

// Only decides; the caller writes the result. The status passed in must be the one from before the
// change, since it tells a newly filled container from an edited item.
GridRowChange AfterGridColumnChanged(int status, const QVariant& actionDate, const QString& locName)
{
    GridRowChange change;
    if (status != kStatusOpen) {
        PlayEventSound(QStringLiteral("UpdateField"));
        return change;
    }
    change.becameFiled = true;
    // A date already present is kept. Otherwise the location's default applies, and an empty
    // default leaves the date Null.
    if (actionDate.isNull()) {
        const QString text = DefaultActionDateForLocation(locName, today());
        if (!text.isEmpty()) {
            change.setsActionDate = true;
            change.actionDate = actionDateValue(text);
        }
    }
    PlayEventSound(QStringLiteral("UseOpenContainer"));
    return change;
}

void ApplyGridColumnChange(dao::Recordset& row, const QString& locName)
{
    // Status and ActionDate are read before either is written: with the status already set to in
    // use, the row would no longer count as newly filed.
    const GridRowChange change = AfterGridColumnChanged(row.value(QStringLiteral("Status")).toInt(),
                                                        row.value(QStringLiteral("ActionDate")), locName);
    if (change.becameFiled)
        row.setValue(QStringLiteral("Status"), kStatusInUse);
    if (change.setsActionDate)
        row.setValue(QStringLiteral("ActionDate"), change.actionDate);
}

int TossSelectedRecords(const QList<int>& itemRecIDs)
{
    const QList<ContainerInfo> rows = readContainers(itemRecIDs);
    for (const ContainerInfo& row : rows) {
        if (IsPendingStatus(row.status)) {
            ShowMessage(QStringLiteral("A selected item is a pending transfer.  You cannot toss the item until the "
                                       "transfer is confirmed or cancelled."));
            return 0;
        }
    }
    bool confirmAtOnce = true;
    if (Options::isOn(options().ConfirmToss)) {
        const QString question =
            itemRecIDs.size() < 2
                ? QStringLiteral(
                    "Do you want to require confirmation as a transfer to the Trash Location for the item you "
                    "have selected to Toss?")
                : QStringLiteral("Do you want to require confirmation as a transfer to the Trash Location for the ")
                      + QString::number(itemRecIDs.size()) + QStringLiteral(" items you have selected to Toss?");
        const PromptAnswer answer = AskYesNoCancel(question);
        if (answer == PromptAnswer::Cancel)
            return 0;
        confirmAtOnce = answer != PromptAnswer::Yes;
    }
    int tossed = 0;
    for (const ContainerInfo& row : rows) {
        if (row.status == kStatusOpen)
            continue;
        WriteLog(QStringLiteral("Tossing ") + row.itemName + QStringLiteral(" from location ") + row.locName
                 + QStringLiteral(", container ") + row.textItemID);
        if (TransferItem(row.id, kTrashLocID, confirmAtOnce, true, QString::fromLatin1(kKeepActionDateMarker)) >= 0)
            ++tossed;
    }
    emit filingNotifier().containersChanged(0);
    PlayEventSound(QStringLiteral("TOSS"));
    return tossed;
}

int EmptyTrash()
{
    HourglassStack().Push(kHourglassPointer, QStringLiteral("Emptying Trash"));
    struct Pop {
        ~Pop() { HourglassStack().Pop(); }
    } pop;

    const std::shared_ptr<dao::Database> db = currentDatabase();
    if (!db)
        return -1;
    if (count(QStringLiteral("SELECT Count(*) As Cnt FROM Items WHERE LocID=-50 AND Status<>0 AND Status<>1")) != 0) {
        ShowMessage(10031);
        return -1;
    }
    // Both statements or neither: a tossed item is never lost nor kept twice.
    int removed = -1;
    {
        FilingTransaction tx;
        if (db->Execute(QStringLiteral("INSERT INTO EmptiedTrash SELECT * FROM Items WHERE LocID= -50"))
            && db->Execute(QStringLiteral("DELETE From Items WHERE LocID= -50"))) {
            const int deleted = db->RecordsAffected();
            if (tx.commit())
                removed = deleted;
        }
    }
    if (removed < 0) {
        ErrorMessage(QStringLiteral("The Trash could not be emptied."));
        dao::Err().Clear();
        return -1;
    }
    emit filingNotifier().containersChanged(kTrashLocID);
    PlayEventSound(QStringLiteral("EMPTYTRASH"));
    return removed;
}

// Answering anything but Yes returns 0, the same as emptying a Trash without rows; -1 still means
// failure. EmptyTrash itself does not ask.
int EmptyTheTrashCommand()
{
    if (AskYesNo(QStringLiteral("Are you sure you want to delete all the items stored in your Trash location?"))
        != PromptAnswer::Yes)
        return 0;
    return EmptyTrash();
}

} // namespace ov
