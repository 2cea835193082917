#pragma once
// The three list windows as the main window reaches them: their navigation
// menus' commands, File > New > Create New Category, and the windows
// reopened at start.

#include "ui/OpenWindows.h"

class QWidget;

namespace ov {

// The list windows' command buttons by index (Locations and Categories:
// 0 New, 1 Edit, 2 Delete, 3 Browse, 4 Print, 5 Close; Transfers: 0 Delete,
// 1 Confirm, 2 Print, 3 Close), on the loaded window.
void RunLocationListCommand(int index);
void RunCategoryListCommand(int index);
void RunTransfersCommand(int index);

// The category dialog for a new category; an open category list shows it.
void NewCategory(QWidget* parent);

// The location list, the category list and the transfers window, as the
// start reopens them.
RestorableWindows listRestorableWindows();

} // namespace ov
