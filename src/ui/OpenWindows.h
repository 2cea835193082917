#pragma once
// Which child windows were open at exit, topmost first ([Zorder] F1, F2, ...),
// and reopening them at the next start. The windows are named by caption
// ("Browser", "Location List", "Category List", "Transfers", "Find").

#include <QString>
#include <functional>
#include <vector>

class QWidget;

namespace ov {

// One window that can be reopened. load: loads the window without showing
// it (may be empty); show: its normal show operation.
struct RestorableWindow {
    QString caption;
    std::function<void()> show;
    std::function<void()> load = {};
};
using RestorableWindows = std::vector<RestorableWindow>;

// Writes the captions of the MDI children of the main window (its QMdiArea),
// topmost first, as [Zorder] F1, F2, ...; F1 to F5 are emptied first.
void SaveWindowZOrder(QWidget* mainWindow);

// Loads, then shows, the windows named by [Zorder] F5 down to F1, so that F1
// ends up on top. Captions not among windows are skipped.
void RestoreOpenWindows(const RestorableWindows& windows);

} // namespace ov
