#pragma once
// Items: filing and editing an item in its container, filing by typing into
// the browser grid, tossing into the Trash and emptying the Trash. The item
// wizard hands in its field values and the container's record set; the
// browser hands in the selected containers by their Items.ID.

#include <QList>
#include <QString>
#include <QVariant>

namespace dao {
class Recordset;
}

namespace ov {

// Values of the item wizard's fields, after its own checks (name given,
// date valid or empty, category known or added).
struct ItemFields {
    QString name;
    QString keywords;
    bool keywordsChanged = false; // the keywords box was changed in the wizard
    QString category; // empty: the category stays as it is
    QString actionDate; // a date text, or anything else for none
};

// Writes the item into the container the record set stands on: status 1,
// name, keywords when changed, category when given, action date. Editing a
// filed item is the same write. ItemNote, DateCreated and IsTagged are left
// alone. A pending container (status 2 or 4) is refused with 10021. False
// (reported, the edit dropped) when it could not be saved.
bool SaveItemIntoContainer(dao::Recordset& container, const ItemFields& fields);

// False, with message 10021, for a pending container (status 2 or 4): it
// cannot be edited until its transfer is confirmed or cancelled. Every way
// into an item's fields (the wizard, the grid, a save) asks this first.
bool MayEditContainer(int status);

// Filing in the grid. Before a column of a row is edited: a pending container
// cannot be edited (10021) and in an empty one the item name comes first.
bool MayEditGridColumn(int status, bool isItemNameColumn);

// After a column of a row was changed in the grid, what the row gets: an
// empty container becomes filed (status 1) and, when it has no action date,
// takes its location's default one. Plays "UseOpenContainer" for a container
// just filed, "UpdateField" otherwise.
struct GridRowChange {
    bool becameFiled = false;
    bool setsActionDate = false;
    QVariant actionDate; // the value to store when setsActionDate
};
GridRowChange AfterGridColumnChanged(int status, const QVariant& actionDate, const QString& locName);
// The same, applied to the edit buffer of a row in edit mode (not saved).
void ApplyGridColumnChange(dao::Recordset& row, const QString& locName);

// Tosses the selected containers: refused as a whole when one is pending;
// with [AppOptions] ConfirmToss -1 asks whether the tosses wait for
// confirmation (Cancel stops); empty containers are skipped. Each toss is a
// move into a new Trash container, logged. The number of items tossed.
int TossSelectedRecords(const QList<int>& itemRecIDs);

// Copies every Trash container into EmptiedTrash and deletes them, as one
// unit; refused while a Trash container is pending (10031). The number of
// containers removed, or -1 when refused or failed (nothing changed).
int EmptyTrash();

// "&Empty the Trash ...": asks first. The result of EmptyTrash, or 0 on No.
int EmptyTheTrashCommand();

} // namespace ov
