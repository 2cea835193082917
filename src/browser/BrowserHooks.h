#pragma once
// What the browser needs from windows that link it (the main window, the
// wizards, the reports). Each member may stay empty; the browser then does
// without (no MDI area: the browser is a window of its own).

#include <QList>
#include <QString>
#include <functional>

class QComboBox;
class QMdiArea;

namespace ov {

class clsQuery;

struct BrowserHooks {
    // The main window's MDI area, which holds the browser.
    std::function<QMdiArea*()> mdiArea;
    // The item wizard: mode "NEW" or "EDIT", the location's ID and name and
    // the container's label.
    std::function<void(const QString& mode, int locID, const QString& locName, const QString& label)> showItemWizard;
    // The transfer wizard in mode "NEW", modal, for the containers given by
    // their Items.ID.
    std::function<void(const QList<int>& itemIDs)> showTransferWizard;
    // Prints the browser's rows: the title and the browser query. Until it is
    // set, Print is unavailable: the browser's button, Browser > Tools > Print
    // and Reports > Print Browser Contents (installBrowserWindowHooks reads it,
    // so it is set before that runs).
    std::function<void(const QString& title, const clsQuery& query)> printBrowserReport;
    // The main window's browser Tools menu: shown while the browser is
    // active (true), disabled when it is not (false).
    std::function<void(bool active)> showBrowserTools;
    // The fast-find box of the main window (Ctrl+Alt+Q gives it the focus).
    std::function<QComboBox*()> fastFindBox;
    // The category list, when loaded, is filled again after a category was
    // added in the grid.
    std::function<void()> refillCategoryList;
    // The location list, when loaded, reads the locations again: a filing
    // rule added, changed or deleted one (the browser's own tabs follow by
    // themselves).
    std::function<void()> refreshLocationList;
};

BrowserHooks& browserHooks();

} // namespace ov
