/*
 * Shows the categories in a grid and runs the commands on the selected one. ShowCategoryList keeps
 * a single window, fills it with PopulateForm and then shows it. The command handlers read the
 * selected row's fields, call the category functions and then rebuild the list; New, Edit and
 * Delete also bring a loaded browser up to date through updateBrowser. Becoming the active child
 * re-reads the rows but leaves the columns alone.
 */
#include "lists/frmCatList.h"

#include "data/DataEvents.h"

#include "browser/BrowserGrid.h"
#include "browser/BrowserQuery.h"
#include "lists/EditCategory.h"
#include "lists/ListRules.h"
#include "browser/frmBrowser.h"
#include "common/Messages.h"
#include "data/access/CurrentDatabase.h"
#include "engine/Field.h"
#include "reports/PrintReports.h"
#include "ui/grid/DataGrid.h"
#include "ui/grid/DataSource.h"

#include <QPointer>
#include <QTabBar>

namespace ov {

namespace {

// The QPointer turns null by itself when the window is destroyed, so the next ShowCategoryList
// creates a new one and no caller gets a dangling pointer.
QPointer<frmCatList>& instance()
{
    static QPointer<frmCatList> w;
    return w;
}

const QString kSelectFirst = QStringLiteral("Please select a category to edit first.");

} // namespace

frmCatList::frmCatList(QWidget* parent)
    : RecordListWindow({QStringLiteral("Category List"), QStringLiteral("frmCatList"), QStringLiteral("categor.ico"),
                        45, ListMenu::Categories, QStringLiteral("CatID"), QStringLiteral("category"),
                        QStringLiteral("categories"), [] { PrintCategoryReport(); }},
                       parent)
{
    // So does a category added in the browser grid or the item wizard.
    connect(&dataNotifier(), &DataNotifier::categoryAdded, this, [this] { PopulateForm(); });
    resize(640, 360);
}

void frmCatList::PopulateForm()
{
    const QVariant key = selectedKey();
    DataGrid* grid = listGrid();
    grid->clearColumns();
    GridColumn& name = grid->addColumn(QStringLiteral("Category"), QStringLiteral("CatName"));
    name.setLocked(true);
    name.setWidth(2400);
    addViewableColumn();
    GridColumn& note = grid->addColumn(QStringLiteral("Description"), QStringLiteral("CatNote"));
    note.setLocked(true);
    note.setWrapText(true);
    // Comes after the last addColumn, because the remembered widths and visibility apply to
    // columns that exist; the width of 2400 above is the starting value.
    restoreGridLayout(QStringLiteral("CatListColumns"), QStringLiteral("Category List"));
    bindStatement(CategoryListStatement(), key);
}

void frmCatList::activated()
{
    refreshRows();
}

void frmCatList::updateBrowser()
{
    frmBrowser* browser = browserWindow();
    if (!browser)
        return;
    browser->tabViewType->setTabEnabled(viewTypeIndex(QString::fromLatin1(kViewCategories)), true);
    // The Category column takes its choices from the categories, so they are filled again after a
    // change. The Categories view is left out, and the column count is checked first because
    // column() is asked for index ColCategory.
    if (browser->viewTypeShown() != QLatin1String(kViewCategories) && browser->Grid1->columnCount() > ColCategory) {
        FillCategoryValueItems(browser->Grid1->column(ColCategory).valueItems());
        browser->Grid1->column(ColCategory).valueItemsChanged();
    }
    browser->UpdateInactiveBrowser(browser->tabShown());
    browser->refreshData();
}

void frmCatList::refreshAfterChange()
{
    PopulateForm();
    updateBrowser();
}

void frmCatList::btnNewClick()
{
    // Taken before the dialog, to find the new row by comparison: with keys 3 and 5 before and 3,
    // 5 and 8 after, the row with key 8 becomes current.
    const QList<QVariant> before = shownKeys();
    const bool made = EditCategory(std::nullopt, window());
    refreshAfterChange();
    if (made)
        makeNewRowCurrent(before);
}

void frmCatList::btnEditClick()
{
    if (selectedRow() < 0) {
        ShowMessage(kSelectFirst);
        return;
    }
    // The result is not looked at, so the list and the browser are refreshed even when the dialog
    // was cancelled.
    EditCategory(selectedValue(QStringLiteral("CatID")).toInt(), window());
    refreshAfterChange();
}

void frmCatList::btnDeleteClick()
{
    if (selectedRow() < 0) {
        ShowMessage(kSelectFirst);
        return;
    }
    const int catID = selectedValue(QStringLiteral("CatID")).toInt();
    if (AskYesNo(QStringLiteral("Deleting the category will cause it to be removed from all items classified with this "
                                "category.  Do you want to continue?"))
        == PromptAnswer::Yes)
        DeleteCategory(catID);
    // Runs after either answer; No skips just the deletion.
    updateBrowser();
    PopulateForm();
}

void frmCatList::btnBrowseClick()
{
    if (selectedRow() < 0) {
        ShowMessage(QStringLiteral("Please select a category to browse first."));
        return;
    }
    BrowseCategory(selectedValue(QStringLiteral("CatName")).toString(),
                   dao::IsYes(selectedValue(QStringLiteral("Viewable"))));
}

void frmCatList::btnCloseClick()
{
    closeFromCode();
}

frmCatList* categoryListWindow()
{
    return instance().data();
}

void ShowCategoryList()
{
    if (!isDatabaseOpen()) {
        DebugMessage(QStringLiteral("This function should be disabled, because there is no database opened."));
        return;
    }
    frmCatList* w = instance();
    if (!w) {
        w = new frmCatList;
        instance() = w;
    }
    w->PopulateForm();
    w->showWindow();
}

} // namespace ov
