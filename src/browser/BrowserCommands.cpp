// The browser's six commands.

#include "browser/BrowserQuery.h"
#include "browser/frmBrowser.h"
#include "ui/grid/DataGrid.h"
#include "ui/grid/DataSource.h"
#include "data/access/Lookups.h"
#include "data/access/Recordsets.h"
#include "engine/Recordset.h"
#include "filing/Containers.h"
#include "filing/Items.h"
#include "common/Messages.h"
#include "reports/PrintReports.h"
#include "common/Settings.h"
#include "wizards/dlgItemWiz.h"
#include "wizards/dlgXferWiz.h"
#include "ui/DelayedToolTip.h"

namespace ov {

namespace {

// The row of the container with that Items.ID, -1 when it is not shown.
int rowOfItem(DataGrid* grid, int itemID)
{
    // The loop ends at the first row that ensureRow refuses, so the search does not depend on
    // rowCount.
    for (int r = 0; grid->ensureRow(r); ++r) {
        if (grid->fieldValue(r, QStringLiteral("ID")).toInt() == itemID)
            return r;
    }
    return -1;
}

} // namespace

// Collects the Items.ID values of the selected rows as plain ints, for the transfer and toss
// commands and for the Delete key.
QList<int> frmBrowser::selectedItemIDs() const
{
    QList<int> ids;
    for (const QVariant& v : Grid1->selectedValues(QStringLiteral("ID")))
        ids << v.toInt();
    return ids;
}

// Remembers the current record by its ID, not its row number, because after Refresh the same item
// may stand in another row or be gone. If it is gone, the current cell is left where the refresh
// put it.
void frmBrowser::refreshData()
{
    // A value that does not convert gives 0, and the id > 0 test below then skips the restore.
    const int id = Grid1->fieldValue(Grid1->row(), QStringLiteral("ID")).toInt();
    const int column = qMax(0, Grid1->col());
    Data1->Refresh();
    if (id > 0) {
        const int row = rowOfItem(Grid1, id);
        if (row >= 0)
            Grid1->setCurrentCell(row, column);
    }
}

// Looks up the lowest-numbered open container in the current row's location, makes its row current
// and starts the wizard on it in NEW mode.
void frmBrowser::btnAddClick()
{
    ShowToolTip(this, nullptr, false);
    // The cell edit is committed before the row is updated, and both come before the grid and the
    // database are read below.
    Grid1->commitEdit();
    Grid1->updateRow();
    if (Grid1->rowCount() == 0) {
        ShowMessage(10003);
        return;
    }
    // Without a current row, the first row decides the location.
    const QString locName = Grid1->fieldValue(qMax(0, Grid1->row()), QStringLiteral("LocName")).toString();
    const int locID = GetLocationID(locName);
    int containerID = -1;
    QString textItemID;
    {
        auto rs = OpenSnapshot(QStringLiteral("SELECT TOP 1 * FROM Items WHERE LocID = ") + QString::number(locID)
                               + QStringLiteral(" AND Status= ") + QString::number(kStatusOpen)
                               + QStringLiteral(" ORDER BY NumItemID"));
        if (rs && !rs->EOF_()) {
            containerID = rs->value(QStringLiteral("ID")).toInt();
            textItemID = rs->value(QStringLiteral("TextItemID")).toString();
        }
    }
    if (containerID < 0) {
        ShowMessage(10003);
        return;
    }
    // Tested before the row search, so that this setting is reported with its own message and not
    // as a row that was not found.
    if (options().ShowOpenItems == 0) {
        ShowMessage(10004);
        return;
    }
    const int row = rowOfItem(Grid1, containerID);
    if (row < 0) {
        ShowMessage(10003);
        return;
    }
    // openItemWizard takes the container's ID from the current row, so the row must be set before
    // the call.
    Grid1->setRow(row);
    openItemWizard(QStringLiteral("NEW"), locID, locName, textItemID + QStringLiteral("  ") + locName);
}

void frmBrowser::btnEditClick()
{
    ShowToolTip(this, nullptr, false);
    Grid1->commitEdit();
    Grid1->updateRow();
    const int row = Grid1->row();
    if (Grid1->rowCount() == 0 || row < 0) {
        ShowMessage(10003);
        return;
    }
    const QString locName = Grid1->fieldValue(row, QStringLiteral("LocName")).toString();
    const int status = Grid1->fieldValue(row, QStringLiteral("Status")).toInt();
    // An open container holds no item yet, so editing it means entering a new one: the mode is NEW
    // there and EDIT for other statuses.
    openItemWizard(status == kStatusOpen ? QStringLiteral("NEW") : QStringLiteral("EDIT"), GetLocationID(locName),
                   locName, Grid1->fieldValue(row, QStringLiteral("Loc")).toString());
}

// Without a current row the wizard is skipped, but the view is still refreshed.
void frmBrowser::openItemWizard(const QString& mode, int locID, const QString& locName, const QString& label)
{
    // The wizard works on the container of the current row; the rows are
    // read again afterwards.
    if (Grid1->row() >= 0) {
        const int id = Grid1->fieldValue(Grid1->row(), QStringLiteral("ID")).toInt();
        ShowItemWizard(mode, locID, locName, label, id, window());
    }
    refreshView();
}

void frmBrowser::btnTransferClick()
{
    ShowToolTip(this, nullptr, false);
    Grid1->commitEdit();
    Grid1->updateRow();
    if (Grid1->selCount() == 0) {
        ShowMessage(10005);
        return;
    }
    // The whole selection is checked before the wizard opens: one pending or open row refuses the
    // transfer. The first such row in the list decides which message appears.
    for (const QVariant& v : Grid1->selectedValues(QStringLiteral("Status"))) {
        const int status = v.toInt();
        if (IsPendingStatus(status)) {
            ShowMessage(10019);
            return;
        }
        if (status == kStatusOpen) {
            ShowMessage(10020);
            return;
        }
    }
    ShowTransferWizard(selectedItemIDs(), window());
    refreshView();
}

void frmBrowser::btnTossClick()
{
    ShowToolTip(this, nullptr, false);
    Grid1->commitEdit();
    Grid1->updateRow();
    if (Grid1->selCount() == 0) {
        ShowMessage(QStringLiteral("There are no selected items to toss.  You need to select one or more items first, "
                                   "by clicking on the row headers."));
        return;
    }
    TossSelectedRecords(selectedItemIDs());
    refreshView();
}

void frmBrowser::btnPrintClick()
{
    ShowToolTip(this, nullptr, false);
    Grid1->commitEdit();
    Grid1->updateRow();
    // The report gets the query, not the grid's rows, which is why the edit is stored first.
    PrintBrowserReport(Grid1->caption(), browserQuery());
}

void frmBrowser::btnCloseClick()
{
    ShowToolTip(this, nullptr, false);
    closeFromCode();
}

} // namespace ov
