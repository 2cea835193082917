/*
 * Passes the main window's commands on to a list window that is already loaded. Each Run function
 * looks its window up and does nothing when the lookup gives null, so a command does not load a
 * window.
 */
#include "lists/ListWindows.h"

#include "lists/EditCategory.h"
#include "lists/frmCatList.h"
#include "lists/frmLocList.h"
#include "lists/frmTransfers.h"

namespace ov {

void RunLocationListCommand(int index)
{
    if (frmLocList* w = locationListWindow())
        w->runCommand(index);
}

void RunCategoryListCommand(int index)
{
    if (frmCatList* w = categoryListWindow())
        w->runCommand(index);
}

void RunTransfersCommand(int index)
{
    if (frmTransfers* w = transfersWindow())
        w->runCommand(index);
}

void NewCategory(QWidget* parent)
{
    // A list that is not loaded needs no refresh here, as ShowCategoryList fills it before showing
    // it.
    if (EditCategory(std::nullopt, parent))
        if (frmCatList* w = categoryListWindow())
            w->PopulateForm();
}

RestorableWindows listRestorableWindows()
{
    return {
        {QStringLiteral("Location List"), [] { ShowLocationList(); }},
        {QStringLiteral("Category List"), [] { ShowCategoryList(); }},
        {QStringLiteral("Transfers"), [] { ShowTransfersForm(); }},
    };
}

} // namespace ov
