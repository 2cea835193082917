#pragma once
// Calls from the wizards to the windows that open them, installed by those
// windows (the browser, the category list). Each may stay empty.

#include <QString>

#include <functional>

namespace ov {

struct WizardHooks {
    // After the item wizard: refresh the browser's data and make the row of
    // that Items.ID current again.
    std::function<void(int itemRecID)> refindBrowserRow;
    // A category was added by the item wizard: the browser grid's category
    // column learns the name, the category list (when open) repopulates.
    std::function<void(int catID, const QString& name)> categoryAdded;
    // After the transfer wizard closed: repaint the browser grid.
    std::function<void()> repaintBrowserGrid;
};

WizardHooks& wizardHooks();

} // namespace ov
