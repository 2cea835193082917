#pragma once
// Calls from the main window to the windows of other folders (browser,
// search, list windows, wizards, reports, exchange, guidance), and the parts
// of the main window those windows reach. Each window fills in its own
// members when it is built; a menu entry or toolbar button whose member is
// still empty is shown disabled and does nothing. After filling members in
// while the main window is up, call RefreshMainWindowCommands.
//
// The Help toolbar button opens the topic of the active child window: a
// child window gives it as its int property "helpContext".

#include <QPointer>
#include <QString>

#include <functional>

class QAbstractButton;
class QComboBox;
class QMdiArea;
class QWidget;

namespace ov {

// The browser's command buttons, in the order of its Tools menu.
enum class BrowserTool { Add, Edit, Transfer, Toss, Print, Close };

// How a fast find was asked for: Enter in the box, an entry picked from its
// drop-down list, or the fast-find button.
enum class FastFindTrigger { Enter, ListChoice, Button };

// The top menus of the three list windows.
enum class ListMenu { Locations, Categories, Transfers };

struct MainWindowHooks {
    // --- Browser ---------------------------------------------------------
    // ShowBrowserForm: both empty shows the last view (or refreshes it);
    // a view type ("LOCATIONS", "CATEGORIES", "REMINDERS", "SEARCH RESULTS")
    // with an optional tab caption.
    std::function<void(const QString& viewType, const QString& tabCaption)> showBrowserForm;
    std::function<bool()> isBrowserLoaded;
    // True while the browser is the active window (its Tools menu is on).
    std::function<bool()> isBrowserActive;
    // PopulateBrowserForm with the caption of the view-type tab now shown.
    std::function<void()> refreshBrowserView;
    // The browser's command buttons (Browser, Tools menu).
    std::function<void(BrowserTool tool)> browserTool;
    // The view-type tabs go while the main window is minimized.
    std::function<void(bool hidden)> setBrowserViewTabsHidden;

    // --- Search ----------------------------------------------------------
    // True when a search has been defined (the search-results view exists).
    std::function<bool()> isSearchDefined;
    std::function<void()> showFindDialog;
    // The Find dialog when it is loaded, else null.
    std::function<QWidget*()> findDialog;
    // The fast-find box asked for a search; boxText is the box's text as it
    // stands (not trimmed).
    std::function<void(const QString& boxText, FastFindTrigger trigger)> fastFind;

    // --- List windows ----------------------------------------------------
    std::function<void()> showLocationList;
    std::function<void()> showCategoryList;
    std::function<void()> showTransfers;
    // The list windows' command buttons by index (Locations and Categories:
    // 0 New, 1 Edit, 2 Delete, 3 Browse, 4 Print, 5 Close; Transfers:
    // 0 Delete, 1 Confirm, 2 Print, 3 Close).
    std::function<void(int index)> locationListCommand;
    std::function<void(int index)> categoryListCommand;
    std::function<void(int index)> transfersCommand;

    // --- Wizards and dialogs ---------------------------------------------
    std::function<void()> newLocation;      // the location wizard, new location
    std::function<void()> newCategory;      // the category dialog, new category
    std::function<void()> showPreferences;
    std::function<void()> databaseProperties;

    // --- Reports -----------------------------------------------------------
    std::function<void()> showItemListWizard;
    std::function<void()> showFileIndexWizard;
    std::function<void()> showRetentionWizard;
    std::function<void()> printLocationReport;
    std::function<void()> printCategoryReport;
    std::function<void()> printTransferReport;
    std::function<void()> printBrowserReport;
    std::function<void()> showLabelWizard;

    // --- Import and export ---------------------------------------------------
    std::function<void()> importFromTextFile;
    std::function<void()> importFromDatabase;
    std::function<void()> exportLocation;

    // --- Guidance ------------------------------------------------------------
    std::function<void()> showAbout;
    // The getting-started window when it is loaded, else null.
    std::function<QWidget*()> gettingStartedWindow;
    std::function<void()> unloadGettingStarted;
};

MainWindowHooks& mainWindowHooks();

// The parts of the main window other windows use. Null until the main window
// is built (and again after it is gone).
struct MainWindowParts {
    QPointer<QWidget> window;
    QPointer<QMdiArea> mdiArea;
    QPointer<QComboBox> fastFindBox;            // cboFastFind
    QPointer<QAbstractButton> fastFindButton;   // btnDoFastFind
};

MainWindowParts& mainWindowParts();

// Shows the top menu of one list window and hides the other two; the list
// window calls it when it becomes the active child window.
void ShowListMenu(ListMenu menu);
// Hides that list window's top menu again (it stopped being active).
void HideListMenu(ListMenu menu);
// The main window installs what the two calls above do.
void setListMenuHandler(std::function<void(ListMenu menu, bool show)> handler);

// Enables the main window's entries and buttons whose hooks are now there.
void RefreshMainWindowCommands();
void setCommandRefreshHandler(std::function<void()> handler);

} // namespace ov
