#pragma once
// Wiring the wizards into the main window.

namespace ov {

// Sets the main window's hooks the wizards serve (File, New, Create New
// Location).
void installWizardHooks();

// Sets the browser's hooks the wizards serve (New, Edit, double-click,
// Transfer) and tells the browser of categories the item wizard adds. Built
// only together with the browser.
void installWizardBrowserHooks();

} // namespace ov
