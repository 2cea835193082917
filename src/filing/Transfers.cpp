/*
 * Moves or duplicates items between containers and records each transfer in the Transfers table.
 * TransferItem fills an open container at the target, updates the old one and adds the transfer
 * row, either as finished or as pending. A pending transfer is later settled by ConfirmTransfer or
 * CancelTransfer, which find both containers through the numbers stored in that row. Each of these
 * works in its own FilingTransaction, so returning before the commit undoes its steps. The two
 * check functions test a selection and a target beforehand, and TransferWizardAddNewRecord runs a
 * whole selection through TransferItem.
 */
#include "filing/Transfers.h"

#include "data/access/RecordNumbers.h"
#include "data/access/Recordsets.h"
#include "engine/Dao.h"
#include "filing/ContainerInfo.h"
#include "filing/Containers.h"
#include "filing/FilingEvents.h"
#include "filing/ReviewFreq.h"
#include "filing/Transaction.h"
#include "base/DateText.h"
#include "data/EngineMessages.h"
#include "common/Log.h"
#include "common/Messages.h"

namespace ov {

namespace {

// An empty text, the marker and the wizard's first entry all mean the same. "None" is not among
// them: it goes through ComputeActionDate, gives an empty text and so clears the date.
bool keepsActionDate(const QString& text)
{
    const QString t = text.trimmed();
    return t.isEmpty() || t == QLatin1String(kKeepActionDateMarker)
           || t.compare(QLatin1String(kUseCurrentActionDate), Qt::CaseInsensitive) == 0;
}

// Null stands for both a failed open and an unknown TransferID.
std::unique_ptr<dao::Recordset> openTransfer(int transferID)
{
    std::unique_ptr<dao::Recordset> rs =
        OpenDynaset(QStringLiteral("SELECT * FROM Transfers WHERE TransferID=%1").arg(transferID));
    if (!rs || rs->EOF_())
        return nullptr;
    return rs;
}

// Saves the pending edit of rs; on failure the edit is dropped.
bool save(dao::Recordset& rs, const QString& description)
{
    if (UpdateWithRetry(rs, description))
        return true;
    rs.CancelUpdate();
    return false;
}

// Finishes a pending transfer: marks the row, settles the old container, then puts the new one in
// use.
bool confirm(int transferID)
{
    // Declared before the recordsets, so on an early return they are destroyed first and the
    // rollback comes after them.
    FilingTransaction tx;
    std::unique_ptr<dao::Recordset> tr = openTransfer(transferID);
    if (!tr) {
        ShowMessage(10011);
        return false;
    }
    if (dao::IsYes(tr->value(QStringLiteral("IsCancelled")))) {
        ShowMessage(QStringLiteral("This transfer has already been cancelled, so it cannot be confirmed."));
        return false;
    }
    // A second confirmation would empty the old container again, which may
    // hold another item by now.
    if (dao::IsYes(tr->value(QStringLiteral("IsConfirmed")))) {
        ShowMessage(QStringLiteral("This transfer has already been confirmed."));
        return false;
    }
    // The row is marked before the containers are touched. If one of them fails below, this mark
    // is rolled back too, and the transfer stays pending.
    tr->Edit();
    tr->setValue(QStringLiteral("IsConfirmed"), -1);
    tr->setValue(QStringLiteral("ConfirmDate"), now());
    if (!save(*tr, QStringLiteral("Could not confirm transfer.")))
        return false;

    // Read before the recordset is closed, since the container steps below need them.
    const int oldLoc = tr->value(QStringLiteral("OldLocID")).toInt();
    const int oldNum = tr->value(QStringLiteral("OldItemID")).toInt();
    const int newLoc = tr->value(QStringLiteral("NewLocID")).toInt();
    const int newNum = tr->value(QStringLiteral("NewItemID")).toInt();
    // A type other than the move type is treated as a duplicate, which keeps the item in the old
    // container.
    const bool isMove = tr->value(QStringLiteral("TransferType")).toString() == QLatin1String(kTransferMove);
    tr->Close();

    std::unique_ptr<dao::Recordset> oldC = GetContainer(oldLoc, oldNum);
    if (!oldC) {
        InternalError(11004);
        return false;
    }
    // After a move the item lives only in the new container, so the old one is emptied. After a
    // duplicate both hold it, and the old one just leaves its waiting status.
    if (isMove) {
        if (!EmptyContainer(*oldC))
            return false;
    } else {
        oldC->Edit();
        oldC->setValue(QStringLiteral("Status"), kStatusInUse);
        if (!save(*oldC, QStringLiteral("Can't update target item for confirmed transfer.")))
            return false;
    }
    oldC->Close();

    // Unlike in CancelTransfer, a missing container stops the work here: the old one may just have
    // been emptied, and going on would lose the item.
    std::unique_ptr<dao::Recordset> newC = GetContainer(newLoc, newNum);
    if (!newC) {
        InternalError(11004);
        return false;
    }
    newC->Edit();
    newC->setValue(QStringLiteral("Status"), kStatusInUse);
    newC->setValue(QStringLiteral("IsTagged"), 0);
    if (!save(*newC, QStringLiteral("Can't update item for confirmed transfer")))
        return false;
    newC->Close();
    return tx.commit();
}

} // namespace

// Returns the TransferID, or -1 with the containers and the transfer row unchanged. The order is
// new container, old container, transfer row: the item's fields are copied while the old container
// still holds them.
int TransferItem(int itemRecID, int targetLocID, bool confirmAtOnce, bool move, const QString& actionDateText,
                 int* newNumber)
{
    FilingTransaction tx;
    std::unique_ptr<dao::Recordset> oldC =
        OpenDynaset(QStringLiteral("SELECT * FROM Items WHERE ID=%1").arg(itemRecID));
    if (!oldC || oldC->EOF_())
        return -1;
    const int oldStatus = oldC->value(QStringLiteral("Status")).toInt();
    // An arriving container is as much a pending transfer as a departing one:
    // moving it on would leave its own transfer pointing at the wrong item.
    if (oldStatus == kStatusTransferOut || oldStatus == kStatusTransferIn) {
        ShowMessage(10008);
        return -1;
    }
    // This is the container's number within its location, which together with LocID lets confirm
    // and CancelTransfer find it again. The record's own ID is kept separately.
    const int oldNumber = oldC->value(QStringLiteral("TextItemID")).toString().trimmed().toInt();
    const int oldLoc = oldC->value(QStringLiteral("LocID")).toInt();
    const int oldID = oldC->value(QStringLiteral("ID")).toInt();

    int n = -1;
    std::unique_ptr<dao::Recordset> newC = OpenFirstOpenContainer(targetLocID, &n);
    if (!newC) {
        // For the Trash this means its new container could not be made;
        // that save has already asked and been given up.
        if (targetLocID != kTrashLocID)
            ShowMessage(10012);
        return -1;
    }
    // Set before the saves, so it means something only when the function returns a TransferID.
    if (newNumber)
        *newNumber = n;

    // Confirmed at once, each container is written once, as the confirmation
    // leaves it; pending, the two wait with status 4 and 2.
    newC->Edit();
    newC->setValue(QStringLiteral("Status"), confirmAtOnce ? kStatusInUse : kStatusTransferIn);
    // Only what describes the item is copied; the target keeps its own ID, number and location.
    for (const char* field : {"ItemName", "Keywords", "CatID", "ItemNote"})
        newC->setValue(QString::fromLatin1(field), oldC->value(QString::fromLatin1(field)));
    const QVariant oldDate = oldC->value(QStringLiteral("ActionDate"));
    // The new date counts from the item's present one: "6 months" on 1/15/2025 gives 7/15/2025. An
    // item without a date counts from today.
    if (keepsActionDate(actionDateText))
        newC->setValue(QStringLiteral("ActionDate"), oldDate);
    else
        newC->setValue(QStringLiteral("ActionDate"), actionDateValue(ComputeActionDate(oldDate, actionDateText)));
    if (confirmAtOnce)
        newC->setValue(QStringLiteral("IsTagged"), 0);
    // Without its new container the transfer would lose the item on
    // confirmation, so a failed save refuses the transfer.
    if (!save(*newC, QStringLiteral("Updating container for transfer.")))
        return -1;
    newC->Close();

    oldC->Edit();
    // A pending transfer changes nothing but the status, whether move or duplicate, so the item's
    // data stays in place for a cancellation. Emptying is done at once only for a confirmed move.
    if (!confirmAtOnce)
        oldC->setValue(QStringLiteral("Status"), kStatusTransferOut);
    else if (move)
        SetEmptyContainerValues(*oldC);
    else
        oldC->setValue(QStringLiteral("Status"), kStatusInUse);
    if (!save(*oldC, QStringLiteral("Could not update departing container.")))
        return -1;
    oldC->Close();

    std::unique_ptr<dao::Recordset> tr = OpenDynaset(QStringLiteral("SELECT * FROM Transfers"), dao::dbAppendOnly);
    if (!tr)
        return -1;
    // Taken after both containers are saved, so a transfer that fails earlier uses up no number.
    const int transferID = GetNextID(QStringLiteral("Transfers"), QStringLiteral("TransferID"), 1);
    if (transferID < 0)
        return -1;
    // One reading of the clock, so a transfer confirmed at once has equal transfer and
    // confirmation dates.
    const QDateTime stamp = now();
    tr->AddNew();
    tr->setValue(QStringLiteral("TransferID"), transferID);
    tr->setValue(QStringLiteral("OldLocID"), oldLoc);
    // OldItemID and NewItemID hold container numbers, not values of Items.ID.
    tr->setValue(QStringLiteral("OldItemID"), oldNumber);
    tr->setValue(QStringLiteral("OldItemRecID"), oldID);
    tr->setValue(QStringLiteral("NewLocID"), targetLocID);
    tr->setValue(QStringLiteral("NewItemID"), n);
    tr->setValue(QStringLiteral("NewItemRecID"), 0);
    tr->setValue(QStringLiteral("IsConfirmed"), confirmAtOnce ? -1 : 0);
    // Written, not left Null, so that "pending" is a plain test of two flags.
    tr->setValue(QStringLiteral("IsCancelled"), 0);
    tr->setValue(QStringLiteral("TransferDate"), stamp);
    if (confirmAtOnce)
        tr->setValue(QStringLiteral("ConfirmDate"), stamp);
    tr->setValue(QStringLiteral("TransferType"), QString::fromLatin1(move ? kTransferMove : kTransferDuplicate));
    if (!save(*tr, QStringLiteral("Could not update Transfer")))
        return -1;
    tr->Close();

    if (!tx.commit())
        return -1;
    return transferID;
}

bool ConfirmTransfer(int transferID)
{
    return confirm(transferID);
}

// Reverses a pending transfer: empties the new container, puts the old one back in use and marks
// the row. The old container needs only its status changed, because TransferItem left its contents
// alone.
bool CancelTransfer(int transferID)
{
    FilingTransaction tx;
    std::unique_ptr<dao::Recordset> tr = openTransfer(transferID);
    if (!tr) {
        InternalError(11006);
        return false;
    }
    // A second cancellation would mark the old container filled again after
    // another item may have taken it.
    if (dao::IsYes(tr->value(QStringLiteral("IsConfirmed")))) {
        ShowMessage(QStringLiteral("This transfer has already been confirmed, so it cannot be cancelled."));
        return false;
    }
    if (dao::IsYes(tr->value(QStringLiteral("IsCancelled")))) {
        ShowMessage(QStringLiteral("This transfer has already been cancelled."));
        return false;
    }
    const int oldLoc = tr->value(QStringLiteral("OldLocID")).toInt();
    const int oldNum = tr->value(QStringLiteral("OldItemID")).toInt();
    const int newLoc = tr->value(QStringLiteral("NewLocID")).toInt();
    const int newNum = tr->value(QStringLiteral("NewItemID")).toInt();

    // A container that can no longer be found is passed over, so the transfer can still be
    // cancelled and does not stay pending for good.
    if (std::unique_ptr<dao::Recordset> newC = GetContainer(newLoc, newNum)) {
        if (!EmptyContainer(*newC))
            return false;
        newC->Close();
    }
    if (std::unique_ptr<dao::Recordset> oldC = GetContainer(oldLoc, oldNum)) {
        oldC->Edit();
        oldC->setValue(QStringLiteral("Status"), kStatusInUse);
        if (!save(*oldC, QStringLiteral("Could not cancel the transfer.")))
            return false;
        oldC->Close();
    }
    // Marked last, but in the same transaction: a failure here also brings back the emptied
    // container.
    tr->Edit();
    tr->setValue(QStringLiteral("IsCancelled"), -1);
    if (!save(*tr, QStringLiteral("Could not cancel the transfer.")))
        return false;
    tr->Close();
    return tx.commit();
}

bool CheckTransferSelection(const QList<int>& itemRecIDs)
{
    if (itemRecIDs.isEmpty()) {
        ShowMessage(10005);
        return false;
    }
    const QList<ContainerInfo> rows = readContainers(itemRecIDs);
    // Two passes over the rows, so a pending item anywhere in the selection is reported before an
    // open container, whatever their order.
    for (const ContainerInfo& row : rows) {
        if (IsPendingStatus(row.status)) {
            ShowMessage(10019);
            return false;
        }
    }
    for (const ContainerInfo& row : rows) {
        if (row.status == kStatusOpen) {
            ShowMessage(10020);
            return false;
        }
    }
    return true;
}

// A check only: no container is reserved, so TransferItem looks for an open one again and can
// still fail.
bool CheckTransferTarget(int targetLocID)
{
    if (targetLocID == 0) {
        ShowMessage(QStringLiteral("Please select a location to transfer to."));
        return false;
    }
    // The Trash always receives a new container; looking would make one.
    if (targetLocID == kTrashLocID)
        return true;
    if (FindFirstOpenContainer(targetLocID) < 0) {
        ShowMessage(10012);
        return false;
    }
    return true;
}

// Each item has its own transaction inside TransferItem, so one that fails is skipped and the
// transfers already made stay. The result is the number made, which can be less than the number
// selected.
int TransferWizardAddNewRecord(const TransferWizardValues& values, const QList<int>& itemRecIDs)
{
    const QString targetName = locationName(values.targetLocID);
    int count = 0;
    QString from;
    int lastNumber = 0;
    QHash<int, QString> locNames;
    for (int id : itemRecIDs) {
        // Read before the transfer, because a move confirmed at once empties the container and its
        // name and number are needed for the log and the message.
        const auto info = readContainer(id, &locNames);
        if (!info)
            continue;
        WriteLog(QStringLiteral("Transfering ") + info->itemName + QStringLiteral(" from location ") + info->locName
                 + QStringLiteral(", container ") + info->textItemID);
        int number = 0;
        if (TransferItem(id, values.targetLocID, !values.requireConfirmation, values.move, values.actionDateText,
                         &number)
            < 0)
            continue;
        // Only transfers that were made are reported as made.
        ++count;
        // Overwritten by each transfer made, and shown only when there was exactly one. If only
        // the second of three items goes through, it names the second.
        from = info->locName + QStringLiteral("  ") + info->textItemID;
        lastNumber = number;
    }
    // Sent once after the loop, not per item, and also when no transfer was made.
    emit filingNotifier().transfersChanged();
    emit filingNotifier().containersChanged(0);
    // With a count of 0 no message is shown here.
    if (count == 1) {
        ShowMessage(QStringLiteral("Transferred <%> Item successfully from '<%> to '<%>'.\n\nYou can locate all "
                                   "unconfirmed transfers by viewing the Transfers window."),
                    {count, from, targetName + QStringLiteral(" ") + QString::number(lastNumber)});
    } else if (count > 1) {
        ShowMessage(QStringLiteral("Transferred <%> Items successfully.  You can locate all unconfirmed transfers by "
                                   "viewing the Transfers window."),
                    {count});
    }
    return count;
}

} // namespace ov
