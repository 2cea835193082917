/*
 * Shows the storage locations in a grid and runs the commands on the selected one.
 * ShowLocationList keeps a single window, fills it with PopulateForm and then shows it.
 * PopulateForm rebuilds columns and rows and is also run by the locationsChanged signal, so it
 * must be able to run at any time while the window lives. New, Edit and Delete rebuild the list
 * first and then tell a loaded browser which tab to update for.
 */
#include "lists/frmLocList.h"

#include "filing/FilingEvents.h"

#include "lists/ListRules.h"
#include "browser/frmBrowser.h"
#include "common/Messages.h"
#include "data/access/CurrentDatabase.h"
#include "engine/Field.h"
#include "filing/Locations.h"
#include "reports/PrintReports.h"
#include "ui/grid/DataGrid.h"
#include "ui/grid/DataSource.h"
#include "wizards/dlgLocationWiz.h"

#include <QPointer>

namespace ov {

namespace {

// Cleared by Qt when the window is destroyed; btnBrowseClick relies on this to notice that its own
// window has gone.
QPointer<frmLocList>& instance()
{
    static QPointer<frmLocList> w;
    return w;
}

} // namespace

frmLocList::frmLocList(QWidget* parent)
    : RecordListWindow({QStringLiteral("Location List"), QStringLiteral("frmLocList"), QStringLiteral("locatn.ico"), 44,
                        ListMenu::Locations, QStringLiteral("LocID"), QStringLiteral("location"),
                        QStringLiteral("locations"), [] { PrintLocationReport(); }},
                       parent)
{
    // A location saved or deleted elsewhere (File > New > Create New
    // Location, the browser) shows in the list at once.
    connect(&filingNotifier(), &FilingNotifier::locationsChanged, this, [this] { PopulateForm(); });
    resize(760, 380);
}

void frmLocList::PopulateForm()
{
    const QVariant key = selectedKey();
    DataGrid* grid = listGrid();
    grid->clearColumns();
    const auto add = [grid](const char* caption, const char* field) -> GridColumn& {
        GridColumn& c = grid->addColumn(QString::fromLatin1(caption), QString::fromLatin1(field));
        c.setLocked(true);
        return c;
    };
    add("Location", "LocName").setWidth(2400);
    addViewableColumn();
    for (const char* numeric : {"Capacity", "# Open"}) {
        // The caption's first letter picks the field: "Capacity" starts with C and shows
        // MaxCapacity, "# Open" does not and shows Count. Another caption in this loop needs its
        // own case.
        GridColumn& c = add(numeric, numeric[0] == 'C' ? "MaxCapacity" : "Count");
        c.setNumberFormat(QStringLiteral("General Number"));
        c.setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        c.setWidth(1000);
    }
    GridColumn& freq = add("Review Frequency", "ReviewFreqString");
    freq.setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    freq.setWrapText(true);
    freq.setWidth(1900);
    add("Notes", "LocNote").setWrapText(true);
    restoreGridLayout(QStringLiteral("LocListColumns"), QStringLiteral("Location List"));
    bindStatement(LocationListStatement(), key);
}

void frmLocList::activated()
{
    refreshRows();
}

void frmLocList::updateBrowser(const QString& tab)
{
    if (frmBrowser* browser = browserWindow())
        browser->UpdateInactiveBrowser(tab);
}

void frmLocList::btnNewClick()
{
    if (listGrid()->rowCount() == 0)
        return;
    const QList<QVariant> before = shownKeys();
    const bool made = ShowLocationWizard(std::nullopt, window());
    PopulateForm();
    if (made)
        makeNewRowCurrent(before);
    updateBrowser(QString());
}

void frmLocList::btnEditClick()
{
    if (selectedRow() < 0)
        return;
    ShowLocationWizard(selectedValue(QStringLiteral("LocID")).toInt(), window());
    PopulateForm();
    // The browser is looked up here as well as in updateBrowser, because tabShown() can be asked
    // only of a loaded one.
    if (frmBrowser* browser = browserWindow())
        updateBrowser(browser->tabShown());
}

void frmLocList::btnDeleteClick()
{
    if (selectedRow() < 0)
        return;
    // Both values are read before the deletion, since the row is gone afterwards and the name is
    // still needed for the browser.
    const int locID = selectedValue(QStringLiteral("LocID")).toInt();
    const QString name = selectedValue(QStringLiteral("LocName")).toString();
    // False means there is nothing to refresh, so the list and the browser stay as they are.
    if (!DeleteLocation(locID, name))
        return;
    PopulateForm();
    updateBrowser(name);
}

void frmLocList::btnBrowseClick()
{
    if (selectedRow() < 0)
        return;
    const int locID = selectedValue(QStringLiteral("LocID")).toInt();
    const QString name = selectedValue(QStringLiteral("LocName")).toString();
    // Remembered from the row as listed before browsing. A location already viewable needs no
    // rebuild afterwards; one that read No is listed again once BrowseLocation returns true.
    const bool wasViewable = dao::IsYes(selectedValue(QStringLiteral("Viewable")));
    // The last test looks at the instance pointer and not at this object: should the window be
    // destroyed during BrowseLocation, PopulateForm is not called on it.
    if (BrowseLocation(locID, name, wasViewable) && !wasViewable && locationListWindow())
        PopulateForm();
}

void frmLocList::btnCloseClick()
{
    closeFromCode();
}

frmLocList* locationListWindow()
{
    return instance().data();
}

void ShowLocationList()
{
    if (!isDatabaseOpen()) {
        DebugMessage(QStringLiteral("This function should be disabled, because there is no database opened."));
        return;
    }
    // A window already loaded is used again, so showing the list twice refills the same window.
    frmLocList* w = instance();
    if (!w) {
        w = new frmLocList;
        instance() = w;
    }
    w->PopulateForm();
    w->showWindow();
}

} // namespace ov
