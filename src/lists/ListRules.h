#pragma once
// The rules behind the location list, the category list and the transfers
// window, as plain functions: their statements, the checks made before each
// command, and the changes the commands make. The windows call these and
// refresh themselves and the browser afterwards.

#include "data/query/clsQuery.h"

#include <QList>
#include <QString>

namespace ov {

// --- Location list -------------------------------------------------------------

// Every location (the Trash too) with its number of open containers, by name.
QString LocationListStatement();

// Browse on a location: a location that is not viewable is made viewable
// first (warn-once 10058), so that it has a tab, and the browser opens on
// it. False when the flag could not be saved (the browser is not opened).
bool BrowseLocation(int locID, const QString& locName, bool viewable);

// --- Categories ----------------------------------------------------------------

QString CategoryListStatement();

inline constexpr int kCategoryNameLength = 49;

// The checks of the category dialog's OK, in order: a name, no apostrophe or
// double quote, and in mode "NEW" no category of that name yet. The message
// of the first failing check, or empty when the name may be saved.
QString CheckCategoryName(const QString& mode, const QString& name);

// Saves the category: mode "EDIT" changes the row of catID (an empty
// description is stored as a single blank), mode "NEW" adds one with the next
// CatID (an empty description stays Null). The CatID saved, or -1 when the
// save failed (UpdateWithRetry has reported it).
int SaveCategory(const QString& mode, int catID, const QString& name, const QString& description, bool viewable);

// Removes the category and takes it off every item, in one transaction.
// False (with the engine's error shown) when either statement failed;
// nothing is changed then.
bool DeleteCategory(int catID);

// Browse on a category: one that is not viewable is refused with its
// message; otherwise the browser opens on it. True when it opened.
bool BrowseCategory(const QString& catName, bool viewable);

// --- Transfers -----------------------------------------------------------------

// The pending transfers: neither confirmed nor cancelled.
clsQuery TransfersQuery();
// The same rows and, after a click in a check cell, the transfers handled
// since (they stay listed, showing their new state, until the next refresh
// of the whole list).
QString TransfersStatement(const QList<int>& alsoShown = {});

enum class TransferCell { Cancel, Confirm };

// A click in a check cell of a transfer: refused with its message when the
// transfer is already confirmed or cancelled; otherwise the transfer is
// cancelled or confirmed (through the filing rules, one transaction) and the
// warn-once note 10046 or 10045 follows. True when the transfer changed.
bool ClickTransferCell(TransferCell cell, int transferID);

// The Confirm and Delete buttons on the selected transfers: each is refused
// when it is already cancelled (Confirm) or confirmed (Delete), else
// confirmed or cancelled. No transfer selected: "There are no selected items
// to confirm." / "... to toss.". The number of transfers changed.
int ConfirmTransfers(const QList<int>& transferIDs);
int CancelTransfers(const QList<int>& transferIDs);

} // namespace ov
