/*
 * Connects the browser and the wizards in both directions: two browser hooks open the item and
 * transfer wizards, and one wizard hook passes a new category back. Each function looks up the
 * browser window when it is called, so no pointer is kept that could outlive the window.
 */
#include "wizards/InstallWizardHooks.h"

#include "wizards/WizardHooks.h"
#include "wizards/dlgItemWiz.h"
#include "wizards/dlgXferWiz.h"

#include "browser/BrowserGrid.h"
#include "browser/BrowserHooks.h"
#include "browser/frmBrowser.h"
#include "ui/grid/DataGrid.h"
#include "ui/grid/GridColumn.h"
#include "ui/grid/ValueItems.h"

namespace ov {

void installWizardBrowserHooks()
{
    // The browser stands on the container's row when it opens the item
    // wizard, and re-reads its rows (keeping that one current) afterwards.
    browserHooks().showItemWizard = [](const QString& mode, int locID, const QString& locName,
                                       const QString& label) {
        // Without a current row there is no ID to hand over, so the wizard does not open.
        frmBrowser* browser = browserWindow();
        if (!browser || browser->Grid1->row() < 0)
            return;
        const int id = browser->Grid1->fieldValue(browser->Grid1->row(), QStringLiteral("ID")).toInt();
        ShowItemWizard(mode, locID, locName, label, id, browser->window());
    };
    browserHooks().showTransferWizard = [](const QList<int>& itemIDs) {
        frmBrowser* browser = browserWindow();
        ShowTransferWizard(itemIDs, browser ? browser->window() : nullptr);
    };
    wizardHooks().categoryAdded = [](int catID, const QString& name) {
        if (frmBrowser* browser = browserWindow()) {
            browser->Grid1->column(ColCategory).valueItems().add(catID, name);
            browser->Grid1->column(ColCategory).valueItemsChanged();
        }
        // Runs even when there is no browser window; the test is needed because calling an empty
        // std::function throws.
        if (browserHooks().refillCategoryList)
            browserHooks().refillCategoryList();
    };
}

} // namespace ov
