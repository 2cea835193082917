/*
 * Builds the statements for three lists and carries out their commands against the current
 * database. Single rows are changed through recordsets, while deleting a category runs two
 * statements in one transaction. Transfers are confirmed and cancelled by the filing functions;
 * the code here reads the transfer's state first and refuses what no longer fits. The return
 * values tell the caller whether, or how many, records changed.
 */
#include "lists/ListRules.h"

#include "browser/frmBrowser.h"
#include "common/Messages.h"
#include "data/EngineMessages.h"
#include "data/access/CurrentDatabase.h"
#include "data/access/Lookups.h"
#include "data/access/RecordNumbers.h"
#include "data/access/Recordsets.h"
#include "engine/Dao.h"
#include "filing/Transaction.h"
#include "filing/Transfers.h"

#include <QStringList>

namespace ov {

namespace {

// Saves the pending edit of rs; a failed save drops it.
bool save(dao::Recordset& rs, const QString& description)
{
    if (UpdateWithRetry(rs, description))
        return true;
    // Ends the edit or the added row that the failed update left open on the recordset.
    rs.CancelUpdate();
    return false;
}

// All flags stay false when the transfer cannot be read. The checks below then refuse nothing, and
// the outcome rests on ConfirmTransfer or CancelTransfer.
struct TransferState {
    bool found = false;
    bool confirmed = false;
    bool cancelled = false;
};

// Read afresh: the row the user clicked may have changed since it was shown.
TransferState transferState(int transferID)
{
    TransferState state;
    auto rs = OpenSnapshot(QStringLiteral("SELECT IsConfirmed, IsCancelled FROM Transfers WHERE TransferID = ")
                           + QString::number(transferID));
    if (!rs || rs->EOF_())
        return state;
    state.found = true;
    state.confirmed = dao::IsYes(rs->value(QStringLiteral("IsConfirmed")));
    state.cancelled = dao::IsYes(rs->value(QStringLiteral("IsCancelled")));
    return state;
}

} // namespace

// --- Location list -----------------------------------------------------------------

QString LocationListStatement()
{
    // The inner join lists a location only when Q_CountOpenFolders returns a row for it.
    return QStringLiteral("SELECT Locations.*, Q_CountOpenFolders.Count, Q_CountOpenFolders.Status FROM Locations "
                          "INNER JOIN Q_CountOpenFolders ON Locations.LocID = Q_CountOpenFolders.LocID "
                          "ORDER By Locations.LocName");
}

// The viewable argument is the caller's value; the row is opened and written only when it is
// false. The browser opens after the save, so it never opens on a location whose flag could not be
// set.
bool BrowseLocation(int locID, const QString& locName, bool viewable)
{
    if (!viewable) {
        WarnOnce(10058);
        auto rs = OpenDynaset(QStringLiteral("SELECT Viewable FROM Locations WHERE LocID = ") + QString::number(locID));
        if (!rs || rs->EOF_())
            return false;
        rs->Edit();
        // -1 is the engine's Yes in a Yes/No field; SaveCategory writes the same value.
        rs->setValue(QStringLiteral("Viewable"), -1);
        if (!save(*rs, QStringLiteral("Could not make the location viewable.")))
            return false;
        rs->Close();
    }
    ShowBrowserForm(QStringLiteral("LOCATIONS"), locName);
    return true;
}

// --- Categories --------------------------------------------------------------------

QString CategoryListStatement()
{
    return QStringLiteral("SELECT * FROM Categories") + QStringLiteral(" ORDER BY CatName");
}

// The name is tested as it stands, without trimming. The search for a duplicate is left to mode
// "NEW", because a category edited under its unchanged name would find its own row.
QString CheckCategoryName(const QString& mode, const QString& name)
{
    if (name.isEmpty())
        return QStringLiteral("Please enter a name for the Category.");
    if (name.contains(QLatin1Char('\'')) || name.contains(QLatin1Char('"')))
        return QStringLiteral("Apostrophes (') and Quotes (\") cannot be used in Category names.");
    if (mode == QLatin1String("NEW") && ValueExists(QStringLiteral("Categories"), QStringLiteral("CatName"), name))
        return QStringLiteral("The Category already exists.");
    return QString();
}

// Each mode other than "EDIT" adds a row. The two branches only open the recordset and fill in the
// name and description; the flag, the save and the close are common to both.
int SaveCategory(const QString& mode, int catID, const QString& name, const QString& description, bool viewable)
{
    const bool editing = mode == QLatin1String("EDIT");
    const QString failure =
        editing ? QStringLiteral("Could not modify category.") : QStringLiteral("Could not add new category.");
    std::unique_ptr<dao::Recordset> rs;
    if (editing) {
        rs = OpenDynaset(QStringLiteral("SELECT * FROM Categories WHERE CatID = ") + QString::number(catID));
        if (!rs)
            return -1;
        if (rs->EOF_()) {
            // Deleted meanwhile, perhaps by another program on the same file.
            ShowMessage(failure);
            return -1;
        }
        rs->Edit();
        rs->setValue(QStringLiteral("CatName"), name);
        // The field is written even when the description is empty, so that an earlier note is
        // replaced. A new row has no earlier note, and its field can be left alone.
        rs->setValue(QStringLiteral("CatNote"), description.isEmpty() ? QStringLiteral(" ") : description);
    } else {
        // The number is fetched before the recordset is opened; a negative one means that none
        // could be had, and nothing is added.
        catID = GetNextID(QStringLiteral("Categories"), QStringLiteral("CatID"));
        if (catID < 0)
            return -1;
        // Append-only opens the table without loading its existing rows, which adding one does not
        // need.
        rs = OpenDynaset(QStringLiteral("SELECT * FROM Categories"), dao::dbAppendOnly);
        if (!rs)
            return -1;
        rs->AddNew();
        rs->setValue(QStringLiteral("CatID"), catID);
        rs->setValue(QStringLiteral("CatName"), name);
        if (!description.isEmpty())
            rs->setValue(QStringLiteral("CatNote"), description);
    }
    rs->setValue(QStringLiteral("Viewable"), viewable ? -1 : 0);
    if (!save(*rs, failure))
        return -1;
    rs->Close();
    return catID;
}

bool DeleteCategory(int catID)
{
    // The shared pointer keeps the database object alive until both statements and the commit are
    // done.
    const std::shared_ptr<dao::Database> db = currentDatabase();
    if (!db)
        return false;
    const QString id = QString::number(catID);
    bool deleted = false;
    {
        // The inner block ends the transaction before the error message is shown, so no
        // transaction stays open while the user reads it. The && chain stops at the first failure,
        // and the commit is reached only when both statements worked.
        FilingTransaction tx;
        // Without dbFailOnError the engine would pass over rows it cannot change and report no
        // error, and half a deletion could be committed.
        deleted = db->Execute(QStringLiteral("DELETE FROM Categories WHERE CatID = ") + id, dao::dbFailOnError)
                  && db->Execute(QStringLiteral("UPDATE Items SET CatID=Null WHERE CatID = ") + id, dao::dbFailOnError)
                  && tx.commit();
    }
    if (!deleted) {
        // Rolled back as a whole: the category and its items are as they were.
        ErrorMessage(QStringLiteral("The category could not be deleted."));
        // Cleared only after ErrorMessage, which shows the engine's error.
        dao::Err().Clear();
    }
    return deleted;
}

// Unlike BrowseLocation, this changes no flag: the user has to edit the category first.
bool BrowseCategory(const QString& catName, bool viewable)
{
    if (!viewable) {
        ShowMessage(QStringLiteral("The selected category, <%>, has been set to not be visible in the browser.  You "
                                   "will need to edit the category settings before browsing this category."),
                    {catName});
        return false;
    }
    ShowBrowserForm(QStringLiteral("CATEGORIES"), catName);
    return true;
}

// --- Transfers ---------------------------------------------------------------------

clsQuery TransfersQuery()
{
    clsQuery q;
    // The ten @ signs pad the item number on the left to ten characters, so 42 becomes eight
    // blanks and "42". Numbers at the same location then sort correctly as text, with 9 before 10.
    // Locations_1 is the new location and Locations the old one.
    q.SelectClause = QStringLiteral(
        "SELECT DISTINCTROW Transfers.TransferID, Locations_1.LocName + Format(Transfers.NewItemID, \"@@@@@@@@@@\" ) "
        "As NewLoc, Locations.LocName + Format(Transfers.OldItemID, \"@@@@@@@@@@\" ) As OldLoc, Items.ItemName, "
        "Items.TextItemID, Transfers.OldItemID, Transfers.NewItemID, Transfers.IsConfirmed, Transfers.TransferDate, "
        "Transfers.ConfirmDate, Transfers.IsCancelled, Transfers.TransferType, '1' As GroupField");
    q.FromClause =
        QStringLiteral("FROM Items INNER JOIN ((Transfers INNER JOIN Locations AS Locations_1 ON Transfers.NewLocID = "
                       "Locations_1.LocID) INNER JOIN Locations ON Transfers.OldLocID = Locations.LocID) ON Items.ID = "
                       "Transfers.OldItemRecID");
    q.WhereClause = QStringLiteral("WHERE Transfers.IsConfirmed = False And Transfers.IsCancelled = False");
    q.BuildSQL();
    return q;
}

// With an empty list the result is the plain statement for pending transfers. Otherwise the
// select, from and where clauses are all adapted and the statement is built again.
QString TransfersStatement(const QList<int>& alsoShown)
{
    clsQuery q = TransfersQuery();
    if (!alsoShown.isEmpty()) {
        QStringList ids;
        for (int id : alsoShown)
            ids << QString::number(id);
        // For the numbers 7 and 12 the clause ends in "Transfers.TransferID In (7,12)". The
        // replacement of the item name below looks for the exact text "Items.ItemName," in the
        // clause from TransfersQuery; if that text changes there, it must change here too.
        q.WhereClause = QStringLiteral("WHERE (Transfers.IsConfirmed = False And Transfers.IsCancelled = False) Or "
                                       "Transfers.TransferID In (")
                        + ids.join(QLatin1Char(',')) + QLatin1Char(')');
        // A confirmed move has emptied the old container: its item's name
        // is read from the container it went to.
        q.SelectClause.replace(
            QStringLiteral("Items.ItemName,"),
            QStringLiteral("IIf(Transfers.IsConfirmed, Items_2.ItemName, Items.ItemName) As ItemName,"));
        // mid(5) cuts off the leading "FROM " so that the existing joins can be put in
        // parentheses, which the engine requires around nested joins. The left join keeps
        // transfers for which no item is found at the new place.
        q.FromClause = QStringLiteral("FROM (") + q.FromClause.mid(5)
                       + QStringLiteral(") LEFT JOIN Items AS Items_2 ON (Transfers.NewLocID = Items_2.LocID AND "
                                        "Transfers.NewItemID = Items_2.NumItemID)");
        // The clauses have changed since TransfersQuery built its statement, so it has to be built
        // again.
        q.BuildSQL();
    }
    return q.SQLStatement;
}

// The state comes from the database and not from the clicked cell. Both commands refuse a transfer
// that is already confirmed or cancelled; the note follows only after a change that worked.
bool ClickTransferCell(TransferCell cell, int transferID)
{
    const TransferState state = transferState(transferID);
    const QString confirmedText = QStringLiteral("This transfer has already been Confirmed.");
    const QString cancelledText = QStringLiteral("This transfer has already been Cancelled.");
    if (cell == TransferCell::Cancel) {
        if (state.confirmed) {
            ShowMessage(confirmedText);
            return false;
        }
        if (state.cancelled) {
            ShowMessage(cancelledText);
            return false;
        }
        if (!CancelTransfer(transferID))
            return false;
        WarnOnce(10046);
        return true;
    }
    if (state.cancelled) {
        ShowMessage(cancelledText);
        return false;
    }
    if (state.confirmed) {
        ShowMessage(confirmedText);
        return false;
    }
    if (!ConfirmTransfer(transferID))
        return false;
    WarnOnce(10045);
    return true;
}

// A refused or failed transfer does not stop the rest. With three numbers, one of them cancelled
// and one failing, the result is 1. Only the cancelled state is tested here; a transfer already
// confirmed is left to ConfirmTransfer.
int ConfirmTransfers(const QList<int>& transferIDs)
{
    if (transferIDs.isEmpty()) {
        ShowMessage(QStringLiteral("There are no selected items to confirm."));
        return 0;
    }
    int changed = 0;
    for (int id : transferIDs) {
        // The state is read in each turn, so changes made by the earlier turns are seen.
        if (transferState(id).cancelled)
            ShowMessage(QStringLiteral("This transfer has already been cancelled, so it cannot be confirmed."));
        else if (ConfirmTransfer(id))
            ++changed;
    }
    return changed;
}

// Mirrors ConfirmTransfers: here the confirmed state is refused, and one already cancelled is left
// to CancelTransfer.
int CancelTransfers(const QList<int>& transferIDs)
{
    if (transferIDs.isEmpty()) {
        ShowMessage(QStringLiteral("There are no selected items to toss."));
        return 0;
    }
    int changed = 0;
    for (int id : transferIDs) {
        if (transferState(id).confirmed)
            ShowMessage(QStringLiteral("This transfer has already been confirmed, so it cannot be cancelled."));
        else if (CancelTransfer(id))
            ++changed;
    }
    return changed;
}

} // namespace ov
