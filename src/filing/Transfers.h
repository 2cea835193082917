#pragma once
// Transfers: an item moved or duplicated into a container of another
// location, recorded in Transfers and, unless confirmed at once, pending
// until confirmed or cancelled. While pending, the old container has status 2
// and the new one status 4. A toss is a move into the Trash.
//
// Each of TransferItem, ConfirmTransfer and CancelTransfer is one
// transaction: it happens whole or not at all.

#include <QList>
#include <QString>

namespace ov {

// Transfer types.
inline constexpr const char* kTransferMove = "M";
inline constexpr const char* kTransferDuplicate = "D";

// Transfers the item in the container with that Items.ID into the first
// empty container of the target (the Trash: a new one). actionDateText: "-1",
// empty or "Use the item's current action date" keep the item's date; any
// other text gives ComputeActionDate(the item's date, text). The new
// TransferID, or -1 with nothing changed; *newNumber gets the container
// number reserved.
int TransferItem(int itemRecID, int targetLocID, bool confirmAtOnce, bool move,
                 const QString& actionDateText = QString(), int* newNumber = nullptr);

// Completes a pending transfer. Refuses one that is already confirmed or
// cancelled. True when confirmed.
bool ConfirmTransfer(int transferID);

// Undoes a pending transfer: old container back to 1, new one emptied.
// Refuses one that is already confirmed or cancelled. True when cancelled.
bool CancelTransfer(int transferID);

// The checks before the Transfer command offers the wizard, on the selected
// containers (Items.ID): something selected (10005), nothing pending (10019),
// nothing empty (10020). True when the selection may be transferred.
bool CheckTransferSelection(const QList<int>& itemRecIDs);

// The transfer wizard's check of its target: one chosen, with an empty
// container (10012 otherwise). targetLocID 0 means none chosen.
bool CheckTransferTarget(int targetLocID);

// The transfer wizard's values.
struct TransferWizardValues {
    int targetLocID = 0; // item data of the cboLocations entry
    bool requireConfirmation = false; // chkReqConfirmation
    bool move = true; // optMove (false: duplicate)
    QString actionDateText; // cboActionDate
};

// The transfer wizard's Finish: transfers each selected container, logs it,
// refreshes the browser and reports the transfers made. The number of items
// transferred.
int TransferWizardAddNewRecord(const TransferWizardValues& values, const QList<int>& itemRecIDs);

} // namespace ov
