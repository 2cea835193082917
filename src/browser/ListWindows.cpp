#include "browser/ListWindows.h"

#include "browser/BrowserHooks.h"
#include "browser/EditCategory.h"
#include "browser/frmCatList.h"
#include "browser/frmLocList.h"
#include "browser/frmTransfers.h"
#include "filing/FilingHooks.h"
#include "ui/MainWindowHooks.h"
#include "ui/OpenWindows.h"

namespace ov {

void installListWindowHooks()
{
    MainWindowHooks& hooks = mainWindowHooks();
    hooks.showLocationList = [] { ShowLocationList(); };
    hooks.showCategoryList = [] { ShowCategoryList(); };
    hooks.showTransfers = [] { ShowTransfersForm(); };
    hooks.locationListCommand = [](int index) {
        if (frmLocList* w = locationListWindow())
            w->runCommand(index);
    };
    hooks.categoryListCommand = [](int index) {
        if (frmCatList* w = categoryListWindow())
            w->runCommand(index);
    };
    hooks.transfersCommand = [](int index) {
        if (frmTransfers* w = transfersWindow())
            w->runCommand(index);
    };
    hooks.newCategory = [] {
        if (EditCategory(std::nullopt, mainWindowParts().window))
            if (frmCatList* w = categoryListWindow())
                w->PopulateForm();
    };

    // A location saved or deleted elsewhere (File > New > Create New
    // Location, the browser) shows in the list at once; so does a category
    // added in the browser grid or the item wizard. The filing rules' hook
    // is the browser's, which refreshes its view and then calls this one.
    browserHooks().refreshLocationList = [] {
        if (frmLocList* w = locationListWindow())
            w->PopulateForm();
    };
    browserHooks().refillCategoryList = [] {
        if (frmCatList* w = categoryListWindow())
            w->PopulateForm();
    };

    registerRestorableWindow(QStringLiteral("Location List"), [] { ShowLocationList(); });
    registerRestorableWindow(QStringLiteral("Category List"), [] { ShowCategoryList(); });
    registerRestorableWindow(QStringLiteral("Transfers"), [] { ShowTransfersForm(); });
    RefreshMainWindowCommands();
}

} // namespace ov
