#pragma once
// Wiring the location list, the category list and the transfers window into
// the program: the main window's entries, toolbar buttons and navigation
// menus, the other windows' refresh calls, and the windows reopened at start.

namespace ov {

// Fills the main window's hooks of the three windows (View and toolbar,
// their navigation menus, File > New > Create New Category), the refresh
// hooks of the filing rules and the browser, and registers the windows for
// RestoreOpenWindows. The program calls it once at start.
void installListWindowHooks();

} // namespace ov
