/*
 * Describes the main window's menus, entries and toolbar commands in one table, and holds many of
 * the functions those rows run. Each row names its parent menu and carries an action with an
 * optional rule, built by direct(), calls() and onlyWhen(); commandEnabled() turns that rule and
 * the row's writes flag into an answer. Lists that depend on the database are refilled by the
 * rows' opened functions, and a chosen entry hands its name to the browser. The table is built
 * once and stays constant: options, database and windows are looked up when a command runs or a
 * rule is asked.
 */
#include "app/MainCommands.h"

#include "data/access/CurrentDatabase.h"
#include "data/access/Recordsets.h"
#include "engine/Dao.h"
#include "data/lifecycle/BackupDatabase.h"
#include "data/lifecycle/CloseDatabase.h"
#include "data/lifecycle/DatabaseCommands.h"
#include "filing/Items.h"
#include "platform/ProgramDir.h"
#include "platform/RecentDocuments.h"
#include "platform/ShellOpen.h"
#include "platform/SystemMetrics.h"
#include "app/EditCommands.h"
#include "app/MainMenus.h"
#include "app/Startup.h"
#include "app/dlgChangePassword.h"
#include "app/dlgDBProps.h"
#include "app/frmMain.h"
#include "browser/BrowserQuery.h"
#include "browser/frmBrowser.h"
#include "browser/frmFind2.h"
#include "guidance/Tips.h"
#include "guidance/dlgTips.h"
#include "guidance/frmAbout.h"
#include "guidance/frmGettingStarted.h"
#include "guidance/frmMultimedia.h"
#include "lists/ListWindows.h"
#include "lists/frmCatList.h"
#include "lists/frmLocList.h"
#include "lists/frmTransfers.h"
#include "reports/PrintReports.h"
#include "reports/ReportPrinter.h"
#include "wizards/dlgFileIndexWiz.h"
#include "wizards/dlgItemListWiz.h"
#include "wizards/dlgLabelWiz.h"
#include "wizards/dlgLocationWiz.h"
#include "wizards/dlgRetentionWiz.h"
#include "exchange/dlgExport.h"
#include "exchange/dlgImport.h"
#include "app/dlgPreferences.h"
#include "common/FileDialogs.h"
#include "common/Files.h"
#include "common/Messages.h"
#include "common/Settings.h"

#include <QAction>
#include <QDir>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPageSetupDialog>
#include <QPrinter>
#include <QPrinterInfo>

#include <memory>
#include <type_traits>

namespace ov {
namespace {

// A message number, for the form of ShowMessage() that takes one; the other messages in this file
// are passed as text.
constexpr int kNoSearchDefinedText = 10062;

// The printer every report of the run prints on; set up by Printer Setup.
QPrinter& programPrinter()
{
    return ReportPrinter();
}

// Rebuilds a list menu below its two fixed entries, one action per row of the query. The old
// entries go first, so with no open database, or when the query gives no recordset, the menu is
// left with its heading and separator and no names from an earlier database.
void fillList(QMenu* menu, const QString& sql, const QString& idField, const QString& nameField)
{
    // The menus are looked up by name, and a lookup that finds none ends here.
    if (!menu)
        return;
    // The loop below walks this list, not the menu itself, so removing an action does not shift
    // the indexes still to come.
    const QList<QAction*> entries = menu->actions();
    // Entries 0 and 1 are the "Choose a ..." heading and its separator, which the command table
    // puts first in both lists. A third fixed entry there would be deleted by this loop unless the
    // start index moved with it.
    for (int i = 2; i < entries.size(); ++i) {
        menu->removeAction(entries.at(i));
        // removeAction() only takes the action off the menu. Its deletion waits for the event
        // loop, so an action whose signal is still being handled is not destroyed under its own
        // handler.
        entries.at(i)->deleteLater();
    }
    if (!isDatabaseOpen())
        return;
    auto rs = OpenSnapshot(sql);
    if (!rs)
        return;
    while (!rs->EOF_()) {
        // The names go in as they are: an ampersand in a name is no mnemonic.
        QString caption = rs->value(nameField).toString();
        // Qt shows a doubled ampersand as one: "Smith & Sons" is stored as "Smith && Sons" and
        // reads "Smith & Sons" in the menu. A single one would vanish and underline the character
        // after it.
        QAction* a = menu->addAction(QString(caption).replace(QLatin1Char('&'), QStringLiteral("&&")));
        // The name without the doubling. showBrowserTab() passes this on, so taking the action's
        // text instead would give a name with "&&" in it that matches no record.
        a->setData(caption);
        // The record's id travels with the entry as a dynamic property; showBrowserTab() does not
        // use it and goes by the name.
        a->setProperty("recordID", rs->value(idField));
        rs->MoveNext();
    }
    rs->Close();
}

// For option changes that alter what an open browser shows. With no browser window there is
// nothing to redraw, and none is opened for it.
void refreshBrowserIfLoaded()
{
    if (browserWindow())
        RefreshBrowserView();
}

// Gives a reference into the program's live options, so ToggleQuickPreference() changes the option
// itself and QuickPreferenceOn() reads the same field. A new QuickPreference needs its own case
// here, or it would silently share the status bar's option.
qint16& optionOf(QuickPreference which)
{
    Options& o = options();
    switch (which) {
    case QuickPreference::ShowOpenItems: return o.ShowOpenItems;
    case QuickPreference::AllowGridEdits: return o.EditGrids;
    case QuickPreference::ShowAllLocationsTab: return o.ShowAllLocationsTab;
    // Leaves the switch for the return below, which gives the function a result on every path.
    case QuickPreference::ShowStatusBar: break;
    }
    return o.ShowStatusBar;
}

using Kind = MainCommand::Kind;

// A command of a window below the main window, always there.
template <typename F>
CommandAction direct(F f)
{
    // Wraps f so that every row has the same signature: if constexpr picks the call with or
    // without the main window at compile time, and the branch that does not fit F is never
    // compiled. The rule answers true instead of being left empty, so commandEnabled() gives a
    // definite yes or no for these rows.
    return {[f](frmMain& w) {
                if constexpr (std::is_invocable_v<F, frmMain&>)
                    f(w);
                else
                    f();
            },
            [] { return true; }};
}

// A command of the main window itself, always there.
template <typename F>
CommandAction calls(F f)
{
    // The rule is left empty here, which is the difference from direct(): unless the row also
    // writes, commandEnabled() gives no answer for it, and the entry's state is left to whoever
    // else sets it.
    if constexpr (std::is_invocable_v<F, frmMain&>)
        return {[f](frmMain& w) { f(w); }, {}};
    else
        return {[f](frmMain&) { f(); }, {}};
}

// The action with one more condition on its rule.
CommandAction onlyWhen(CommandAction action, std::function<bool()> condition)
{
    // The old rule is copied out before the field is overwritten; a new rule that called
    // action.enabled itself would call itself without end. The old rule is asked first and an
    // empty one counts as true, so calls can be nested, as browserTool() does for Print.
    std::function<bool()> rule = action.enabled;
    action.enabled = [rule, condition] { return (!rule || rule()) && condition(); };
    return action;
}

// Browser > Tools act on the active browser only.
CommandAction browserTool(BrowserTool tool)
{
    // The tool is captured by value, since the action lives in the table long after this call
    // returns. Print ends up with two conditions, an active browser and BrowserCanPrint(); the
    // other tools have the first one only.
    CommandAction action = onlyWhen(direct([tool] { RunBrowserTool(tool); }), isBrowserActive);
    if (tool == BrowserTool::Print) // the browser prints through the report printer
        action = onlyWhen(action, BrowserCanPrint);
    return action;
}

// Runs as the Browser menu opens and refills both of its lists at once, so they are current before
// the user reaches either submenu. fillListShownAlone() relies on this and does nothing while the
// Browser menu is visible.
void fillBrowserLists(frmMain& w, QMenu*)
{
    PopulateLocationListContextMenu(w.menus()->menu("mnuLocationList"));
    PopulateCategoryListContextMenu(w.menus()->menu("mnuCategoryList"));
}

// A list shown on its own (toolbar buttons 2 and 3) rather than from the
// Browser menu, which has just filled it.
void fillListShownAlone(frmMain& w, QMenu* list)
{
    // Without this test, opening a submenu from the Browser menu would run its query again and
    // replace the entries just made.
    if (w.menus()->menu("mnuBrowser")->isVisible())
        return;
    // Decides by object name, which has to equal the row's name in the table. Any other menu is
    // filled with categories, so this function suits just the two list menus it is attached to.
    if (list->objectName() == QLatin1String("mnuLocationList"))
        PopulateLocationListContextMenu(list);
    else
        PopulateCategoryListContextMenu(list);
}

// Makes the function for a list's chosen entry: the view type is fixed when the table is built,
// the name comes from the entry the user picked. For an entry made by fillList() that is the plain
// name stored as its data.
std::function<void(frmMain&, QAction*)> showBrowserTab(const QString& viewType)
{
    return [viewType](frmMain&, QAction* entry) { ShowBrowserForm(viewType, entry->data().toString()); };
}

// Built with calls(), so these entries have no rule and commandEnabled() gives no answer for them.
CommandAction quickPreference(QuickPreference which)
{
    return calls([which] { ToggleQuickPreference(which); });
}

// Returns a function and not a value: the mark is read from the options each time it is asked for,
// so it also follows changes made elsewhere, such as in a dialog.
std::function<bool()> quickPreferenceMark(QuickPreference which)
{
    return [which] { return QuickPreferenceOn(which); };
}

// Builds the rows from top to bottom, each parent menu before the rows that name it. Names are the
// links between rows: .menu gives the parent, .popup the menu tied to a toolbar button, and other
// code looks menus and actions up by the same strings. Renaming a row therefore means changing
// those uses too, and a misspelt name still compiles.
std::vector<MainCommand> buildCommandTable()
{
    // Each of these eleven shortcuts belongs to one entry below, and a new one must not repeat a
    // combination. Ctrl+A shows the categories and Ctrl+P the preferences, not the select-all and
    // print they stand for in many programs.
    const QKeySequence ctrl_X(Qt::CTRL | Qt::Key_X), ctrl_C(Qt::CTRL | Qt::Key_C), ctrl_V(Qt::CTRL | Qt::Key_V),
        ctrl_F(Qt::CTRL | Qt::Key_F), ctrl_B(Qt::CTRL | Qt::Key_B), ctrl_L(Qt::CTRL | Qt::Key_L),
        ctrl_A(Qt::CTRL | Qt::Key_A), ctrl_T(Qt::CTRL | Qt::Key_T), ctrl_P(Qt::CTRL | Qt::Key_P),
        ctrl_U(Qt::CTRL | Qt::Key_U), ctrl_G(Qt::CTRL | Qt::Key_G);
    // Helper for rows that show the browser in a given view. mnuViewBrowser passes an empty view
    // type, mnuReminders a named one; the second argument, the name within the view, stays empty
    // for both.
    const auto browserView = [](const QString& viewType) {
        return direct([viewType] { ShowBrowserForm(viewType, QString()); });
    };
    // The number is the index of a button in the list window, so the rows below must keep the
    // order of that window's buttons. Captured by value, because i is gone when the entry is
    // chosen.
    const auto locationList = [](int i) { return direct([i] { RunLocationListCommand(i); }); };
    const auto categoryList = [](int i) { return direct([i] { RunCategoryListCommand(i); }); };
    // The transfers window has its own numbering: 0 deletes and 3 closes here, while in the two
    // list windows 2 deletes and 5 closes.
    const auto transfers = [](int i) { return direct([i] { RunTransfersCommand(i); }); };

    // The fields of a row must stand in the order MainCommand declares them, or the designated
    // initializers do not compile; a field left out takes its default. A row that changes the
    // database needs .writes, since that flag alone makes commandEnabled() refuse it when the
    // database takes no changes: Edit in the browser tools has it, Print and Close do not.
    return {
        // Keeps the menu bar from collapsing while the program starts.
        {.kind = Kind::Menu, .name = "mnuBlank", .caption = " ", .shown = shown::startUpOnly},

        {.kind = Kind::Menu, .name = "mnuFile", .caption = "&File", .shown = shown::afterStartUp},
        {.kind = Kind::Menu, .name = "mnuFileNew", .menu = "mnuFile", .caption = "&New"},
        {.kind = Kind::Entry,
         .name = "mnuNewLocation",
         .menu = "mnuFileNew",
         .caption = "Create New &Location ...",
         .does = direct([](frmMain& w) { ShowLocationWizard(std::nullopt, &w); }),
         .shown = shown::withDatabase,
         .writes = true},
        {.kind = Kind::Entry,
         .name = "mnuNewCategory",
         .menu = "mnuFileNew",
         .caption = "Create New &Category ...",
         .does = direct([](frmMain& w) { NewCategory(&w); }),
         .shown = shown::withDatabase,
         .writes = true},
        {.kind = Kind::Entry,
         .name = "mnuNewDatabase",
         .menu = "mnuFileNew",
         .caption = "Create New &Database ...",
         .does = calls([] { CreateNewDatabase(); })},
        {.kind = Kind::Entry,
         .name = "mnuOpenDatabase",
         .menu = "mnuFile",
         .caption = "&Open Existing Database ...",
         .does = calls([] { OpenExistingDatabase(false); })},
        // Never offered in this release.
        {.kind = Kind::Entry,
         .name = "mnuOpenDatabaseAdmin",
         .menu = "mnuFile",
         .caption = "O&pen Existing Database for Administration ...",
         .does = calls([] { OpenExistingDatabase(true); }),
         .shown = shown::never},
        {.kind = Kind::Entry,
         .name = "mnuCloseDatabase",
         .menu = "mnuFile",
         .caption = "&Close Current Database",
         .does = calls([] { CloseDatabase(); }),
         .shown = shown::withDatabase},
        {.kind = Kind::Separator, .name = "mnuFileSep1", .menu = "mnuFile", .shown = shown::withDatabase},
        {.kind = Kind::Entry,
         .name = "mnuRepairDatabase",
         .menu = "mnuFile",
         .caption = "C&heck and Repair Database",
         .does = calls([] { CheckAndRepairDatabase(); })},
        {.kind = Kind::Menu,
         .name = "mnuImport",
         .menu = "mnuFile",
         .caption = "I&mport",
         .shown = shown::withDatabase},
        {.kind = Kind::Entry,
         .name = "mnuImportText",
         .menu = "mnuImport",
         .caption = "From &Text File ...",
         .does = direct([](frmMain& w) { ShowImportDialog(&w, QString::fromLatin1(kImportText)); }),
         .writes = true},
        {.kind = Kind::Entry,
         .name = "mnuImportDatabase",
         .menu = "mnuImport",
         .caption = "From &Orvane database ...",
         .does = direct([](frmMain& w) { ShowImportDialog(&w, QString::fromLatin1(kImportDatabase)); }),
         .writes = true},
        // Files of the 16-bit release: never offered in the menu.
        {.kind = Kind::Entry,
         .name = "mnuImport16",
         .menu = "mnuImport",
         .caption = "16 bit Orvane ...",
         .does = direct([](frmMain& w) { ShowImportDialog(&w, QString::fromLatin1(kImportDatabase16)); }),
         .shown = shown::never,
         .writes = true},
        {.kind = Kind::Entry,
         .name = "mnuExport",
         .menu = "mnuFile",
         .caption = "&Export ...",
         .does = direct([](frmMain& w) { ShowExportDialog(&w); }),
         .shown = shown::withDatabase},
        {.kind = Kind::Entry,
         .name = "mnuBackupDatabase",
         .menu = "mnuFile",
         .caption = "&Backup Current Database ...",
         .does = calls([] { BackupDatabase(); }),
         .shown = shown::withDatabase,
         .writes = true},
        {.kind = Kind::Entry,
         .name = "mnuDatabaseProperties",
         .menu = "mnuFile",
         .caption = "&Database Properties ...",
         .does = direct([](frmMain& w) { ShowDatabaseProperties(&w); })},
        {.kind = Kind::Entry,
         .name = "mnuChangePassword",
         .menu = "mnuFile",
         .caption = "Change Database &Password...",
         .does = calls([](frmMain& w) { ShowChangePasswordDialog(&w); }),
         .shown = shown::withDatabase,
         .writes = true},
        {.kind = Kind::Entry,
         .name = "mnuEmptyTrash",
         .menu = "mnuFile",
         .caption = "Empty the &Trash ...",
         .does = calls([] { EmptyTheTrashCommand(); }),
         .shown = shown::withDatabase,
         .writes = true},
        {.kind = Kind::Separator, .name = "mnuFileSep2", .menu = "mnuFile", .shown = shown::withDatabase},
        {.kind = Kind::Entry,
         .name = "mnuPrinterSetup",
         .menu = "mnuFile",
         .caption = "Printer &Setup ...",
         .does = calls([](frmMain& w) { PrinterSetup(&w); })},
        {.kind = Kind::Separator, .name = "mnuFileSep3", .menu = "mnuFile"},
        {.kind = Kind::Entry, .name = "mnuExit", .menu = "mnuFile", .caption = "E&xit", .does = calls([] {
                                                                                            ShutDown();
                                                                                        })},

        {.kind = Kind::Menu,
         .name = "mnuEdit",
         .caption = "&Edit",
         .shown = shown::withDatabaseMenu,
         .opened =
             [](frmMain& w, QMenu*) {
                 // The main window's menus are asked for when the Edit menu opens, not when the
                 // table is built, so the table can exist before them.
                 MainMenus& m = *w.menus();
                 // The three entries are built with calls() and do not write, so commandEnabled()
                 // gives no answer for them and the states set here stand. Giving them a rule
                 // would put two sources in charge of the same state.
                 UpdateEditMenu(ActiveControl(), m.action("mnuCut"), m.action("mnuCopy"), m.action("mnuPaste"));
             }},
        // The clipboard entries' states follow the focused control as the menu opens.
        {.kind = Kind::Entry,
         .name = "mnuCut",
         .menu = "mnuEdit",
         .caption = "&Cut",
         .keys = ctrl_X,
         .does = calls([] { CutSelection(ActiveControl()); })},
        {.kind = Kind::Entry,
         .name = "mnuCopy",
         .menu = "mnuEdit",
         .caption = "C&opy",
         .keys = ctrl_C,
         .does = calls([] { CopySelection(ActiveControl()); })},
        {.kind = Kind::Entry,
         .name = "mnuPaste",
         .menu = "mnuEdit",
         .caption = "&Paste",
         .keys = ctrl_V,
         .does = calls([] { PasteIntoSelection(ActiveControl()); })},
        {.kind = Kind::Separator, .name = "mnuEditSep1", .menu = "mnuEdit"},
        {.kind = Kind::Entry,
         .name = "mnuFind",
         .menu = "mnuEdit",
         .caption = "&Find",
         .keys = ctrl_F,
         .does = direct([] { ShowFindDialog(); }),
         .button = 0},

        {.kind = Kind::Menu, .name = "mnuView", .caption = "&View", .shown = shown::withDatabaseMenu},
        {.kind = Kind::Entry,
         .name = "mnuViewBrowser",
         .menu = "mnuView",
         .caption = "&Browser",
         .keys = ctrl_B,
         .does = browserView(QString()),
         .button = 1,
         .popup = "mnuBrowser"},
        {.kind = Kind::Entry,
         .name = "mnuViewLocations",
         .menu = "mnuView",
         .caption = "&Locations",
         .keys = ctrl_L,
         .does = direct([] { ShowLocationList(); }),
         .button = 2,
         .popup = "mnuLocationList"},
        {.kind = Kind::Entry,
         .name = "mnuViewCategories",
         .menu = "mnuView",
         .caption = "&Categories",
         .keys = ctrl_A,
         .does = direct([] { ShowCategoryList(); }),
         .button = 3,
         .popup = "mnuCategoryList"},
        {.kind = Kind::Entry,
         .name = "mnuViewTransfers",
         .menu = "mnuView",
         .caption = "&Transfers",
         .keys = ctrl_T,
         .does = direct([] { ShowTransfersForm(); }),
         .button = 6},
        {.kind = Kind::Separator, .name = "mnuViewSep1", .menu = "mnuView"},
        {.kind = Kind::Entry,
         .name = "mnuPreferences",
         .menu = "mnuView",
         .caption = "Pr&eferences ...",
         .keys = ctrl_P,
         .does = direct([] { ShowPreferences(); })},
        {.kind = Kind::Separator, .name = "mnuViewSep2", .menu = "mnuView", .shown = shown::onceDatabaseOpen},
        {.kind = Kind::Menu, .name = "mnuQuickPreferences", .menu = "mnuView", .caption = "&Quick Preferences"},
        {.kind = Kind::CheckEntry,
         .name = "mnuShowOpenItems",
         .menu = "mnuQuickPreferences",
         .caption = "Show &Open Items",
         .does = quickPreference(QuickPreference::ShowOpenItems),
         .checked = quickPreferenceMark(QuickPreference::ShowOpenItems)},
        {.kind = Kind::CheckEntry,
         .name = "mnuAllowGridEdits",
         .menu = "mnuQuickPreferences",
         .caption = "Allow Grid &Edits",
         .does = quickPreference(QuickPreference::AllowGridEdits),
         .checked = quickPreferenceMark(QuickPreference::AllowGridEdits)},
        {.kind = Kind::CheckEntry,
         .name = "mnuShowAllLocationsTab",
         .menu = "mnuQuickPreferences",
         .caption = "Show &All Locations Tab",
         .does = quickPreference(QuickPreference::ShowAllLocationsTab),
         .checked = quickPreferenceMark(QuickPreference::ShowAllLocationsTab)},
        {.kind = Kind::CheckEntry,
         .name = "mnuShowStatusBar",
         .menu = "mnuQuickPreferences",
         .caption = "Show &Status Bar",
         .does = quickPreference(QuickPreference::ShowStatusBar),
         .checked = quickPreferenceMark(QuickPreference::ShowStatusBar)},

        // The Browser menu's two lists are read afresh each time they are shown.
        {.kind = Kind::Menu,
         .name = "mnuBrowser",
         .caption = "&Browser",
         .shown = shown::withDatabaseMenu,
         .opened = fillBrowserLists},
        {.kind = Kind::Menu,
         .name = "mnuBrowserTools",
         .menu = "mnuBrowser",
         .caption = "&Tools",
         .does = {{}, isBrowserActive}},
        {.kind = Kind::Entry,
         .name = "mnuBrowserTool0",
         .menu = "mnuBrowserTools",
         .caption = "&Add",
         .does = browserTool(BrowserTool::Add),
         .writes = true},
        {.kind = Kind::Entry,
         .name = "mnuBrowserTool1",
         .menu = "mnuBrowserTools",
         .caption = "&Edit",
         .does = browserTool(BrowserTool::Edit),
         .writes = true},
        {.kind = Kind::Entry,
         .name = "mnuBrowserTool2",
         .menu = "mnuBrowserTools",
         .caption = "T&ransfer",
         .does = browserTool(BrowserTool::Transfer),
         .writes = true},
        {.kind = Kind::Entry,
         .name = "mnuBrowserTool3",
         .menu = "mnuBrowserTools",
         .caption = "&Toss",
         .does = browserTool(BrowserTool::Toss),
         .writes = true},
        {.kind = Kind::Entry,
         .name = "mnuBrowserTool4",
         .menu = "mnuBrowserTools",
         .caption = "&Print",
         .does = browserTool(BrowserTool::Print)},
        {.kind = Kind::Entry,
         .name = "mnuBrowserTool5",
         .menu = "mnuBrowserTools",
         .caption = "&Close",
         .does = browserTool(BrowserTool::Close)},
        // "Choose a ..." and the separator are headings only.
        {.kind = Kind::Menu,
         .name = "mnuLocationList",
         .menu = "mnuBrowser",
         .caption = "&Locations",
         .opened = fillListShownAlone,
         .chosen = showBrowserTab(QStringLiteral("LOCATIONS"))},
        {.kind = Kind::Entry, .name = "mnuChooseLocation", .menu = "mnuLocationList", .caption = "Choose a location"},
        {.kind = Kind::Separator, .name = "mnuLocationListSep", .menu = "mnuLocationList"},
        {.kind = Kind::Menu,
         .name = "mnuCategoryList",
         .menu = "mnuBrowser",
         .caption = "&Categories",
         .opened = fillListShownAlone,
         .chosen = showBrowserTab(QStringLiteral("CATEGORIES"))},
        {.kind = Kind::Entry, .name = "mnuChooseCategory", .menu = "mnuCategoryList", .caption = "Choose a Category"},
        {.kind = Kind::Separator, .name = "mnuCategoryListSep", .menu = "mnuCategoryList"},
        {.kind = Kind::Entry,
         .name = "mnuReminders",
         .menu = "mnuBrowser",
         .caption = "&Reminders",
         .does = browserView(QStringLiteral("REMINDERS"))},
        {.kind = Kind::Entry,
         .name = "mnuSearchResults",
         .menu = "mnuBrowser",
         .caption = "&Search Results",
         .does = calls([] { ShowSearchResults(); })},

        // The list windows' menus run their buttons, by index.
        {.kind = Kind::Menu, .name = "mnuLocations", .caption = "&Locations", .shown = shown::withItsWindow},
        {.kind = Kind::Entry,
         .name = "mnuLocationCommand0",
         .menu = "mnuLocations",
         .caption = "&New",
         .does = locationList(0),
         .writes = true},
        {.kind = Kind::Entry,
         .name = "mnuLocationCommand1",
         .menu = "mnuLocations",
         .caption = "&Edit",
         .does = locationList(1),
         .writes = true},
        {.kind = Kind::Entry,
         .name = "mnuLocationCommand2",
         .menu = "mnuLocations",
         .caption = "&Delete",
         .does = locationList(2),
         .writes = true},
        {.kind = Kind::Entry,
         .name = "mnuLocationCommand3",
         .menu = "mnuLocations",
         .caption = "&Browse",
         .does = locationList(3)},
        {.kind = Kind::Entry,
         .name = "mnuLocationCommand4",
         .menu = "mnuLocations",
         .caption = "&Print",
         .does = locationList(4)},
        {.kind = Kind::Entry,
         .name = "mnuLocationCommand5",
         .menu = "mnuLocations",
         .caption = "&Close",
         .does = locationList(5)},
        {.kind = Kind::Menu, .name = "mnuCategories", .caption = "&Categories", .shown = shown::withItsWindow},
        {.kind = Kind::Entry,
         .name = "mnuCategoryCommand0",
         .menu = "mnuCategories",
         .caption = "&New",
         .does = categoryList(0),
         .writes = true},
        {.kind = Kind::Entry,
         .name = "mnuCategoryCommand1",
         .menu = "mnuCategories",
         .caption = "&Edit",
         .does = categoryList(1),
         .writes = true},
        {.kind = Kind::Entry,
         .name = "mnuCategoryCommand2",
         .menu = "mnuCategories",
         .caption = "&Delete",
         .does = categoryList(2),
         .writes = true},
        {.kind = Kind::Entry,
         .name = "mnuCategoryCommand3",
         .menu = "mnuCategories",
         .caption = "&Browse",
         .does = categoryList(3)},
        {.kind = Kind::Entry,
         .name = "mnuCategoryCommand4",
         .menu = "mnuCategories",
         .caption = "&Print",
         .does = categoryList(4)},
        {.kind = Kind::Entry,
         .name = "mnuCategoryCommand5",
         .menu = "mnuCategories",
         .caption = "&Close",
         .does = categoryList(5)},
        {.kind = Kind::Menu, .name = "mnuTransfers", .caption = "&Transfers", .shown = shown::withItsWindow},
        {.kind = Kind::Entry,
         .name = "mnuTransferCommand0",
         .menu = "mnuTransfers",
         .caption = "&Delete",
         .does = transfers(0),
         .writes = true},
        {.kind = Kind::Entry,
         .name = "mnuTransferCommand1",
         .menu = "mnuTransfers",
         .caption = "C&onfirm",
         .does = transfers(1),
         .writes = true},
        {.kind = Kind::Entry,
         .name = "mnuTransferCommand2",
         .menu = "mnuTransfers",
         .caption = "&Print",
         .does = transfers(2)},
        {.kind = Kind::Entry,
         .name = "mnuTransferCommand3",
         .menu = "mnuTransfers",
         .caption = "&Close",
         .does = transfers(3)},

        {.kind = Kind::Menu, .name = "mnuReports", .caption = "&Reports", .shown = shown::withDatabaseMenu},
        {.kind = Kind::Entry,
         .name = "mnuItemListReport",
         .menu = "mnuReports",
         .caption = "&Item List Report ...",
         .does = direct([](frmMain& w) { ShowItemListWizard(&w); })},
        {.kind = Kind::Entry,
         .name = "mnuFileIndexReport",
         .menu = "mnuReports",
         .caption = "&File Index Report ...",
         .does = direct([](frmMain& w) { ShowFileIndexWizard(&w); })},
        {.kind = Kind::Entry,
         .name = "mnuRetentionWorksheet",
         .menu = "mnuReports",
         .caption = "&Retention Worksheet ...",
         .does = direct([](frmMain& w) { ShowRetentionWizard(&w); })},
        {.kind = Kind::Separator, .name = "mnuReportsSep1", .menu = "mnuReports"},
        {.kind = Kind::Entry,
         .name = "mnuLocationReport",
         .menu = "mnuReports",
         .caption = "&Location Report",
         .does = direct([] { PrintLocationReport(); })},
        {.kind = Kind::Entry,
         .name = "mnuCategoryReport",
         .menu = "mnuReports",
         .caption = "&Category Report",
         .does = direct([] { PrintCategoryReport(); })},
        {.kind = Kind::Entry,
         .name = "mnuTransferReport",
         .menu = "mnuReports",
         .caption = "&Transfer Report",
         .does = direct([] { PrintTransferReport(); })},
        {.kind = Kind::Separator, .name = "mnuReportsSep2", .menu = "mnuReports"},
        {.kind = Kind::Entry,
         .name = "mnuPrintBrowser",
         .menu = "mnuReports",
         .caption = "Print Browser Contents",
         .does =
             onlyWhen(direct([] { RunBrowserTool(BrowserTool::Print); }), [] { return browserWindow() != nullptr; })},
        {.kind = Kind::Entry,
         .name = "mnuPrintLabels",
         .menu = "mnuReports",
         .caption = "&Print Labels ...",
         .does = direct([](frmMain& w) { ShowLabelWizard(&w); })},

        {.kind = Kind::Menu,
         .name = "mnuWindow",
         .caption = "&Window",
         .shown = shown::withDatabaseMenu,
         .opened = [](frmMain& w, QMenu*) { w.fillWindowList(); }},
        {.kind = Kind::Entry,
         .name = "mnuTile",
         .menu = "mnuWindow",
         .caption = "&Tile",
         .does = calls([](frmMain& w) { w.mdiArea()->tileSubWindows(); })},
        {.kind = Kind::Entry,
         .name = "mnuCascade",
         .menu = "mnuWindow",
         .caption = "&Cascade",
         .does = calls([](frmMain& w) { w.mdiArea()->cascadeSubWindows(); })},
        {.kind = Kind::Entry,
         .name = "mnuArrangeIcons",
         .menu = "mnuWindow",
         .caption = "&Arrange Icons",
         .does = calls([](frmMain& w) { ArrangeIcons(w.mdiArea()); })},
        {.kind = Kind::Entry,
         .name = "mnuHideAllWindows",
         .menu = "mnuWindow",
         .caption = "&Hide All Windows",
         .does = calls([](frmMain& w) { w.HideAllWindows(); })},
        // The open child windows follow it.
        {.kind = Kind::Separator, .name = "mnuWindowListSep", .menu = "mnuWindow"},

        {.kind = Kind::Menu, .name = "mnuHelp", .caption = "&Help", .shown = shown::afterStartUp},
        {.kind = Kind::Entry, .name = "mnuContents", .menu = "mnuHelp", .caption = "&Contents", .does = calls([] {
                                                                                                    // The same call that ShowActiveWindowHelp() makes
                                                                                                    // when no child window is open.
                                                                                                    ShowHelp(3);
                                                                                                })},
        {.kind = Kind::Entry,
         .name = "mnuTutorial",
         .menu = "mnuHelp",
         .caption = "T&utorial",
         .keys = ctrl_U,
         .does = direct([] { ContinueTutorial(); }),
         .button = 5},
        {.kind = Kind::Entry,
         .name = "mnuGettingStarted",
         .menu = "mnuHelp",
         .caption = "&Getting Started Tips",
         .keys = ctrl_G,
         .does = direct([] { ShowGettingStarted(false); })},
        {.kind = Kind::Entry,
         .name = "mnuTips",
         .menu = "mnuHelp",
         .caption = "&Orvane Tips ...",
         .does = onlyWhen(direct([] { ShowTips(); }), [] { return FileExists(TipsFilePath()); })},
        {.kind = Kind::Separator, .name = "mnuHelpSep1", .menu = "mnuHelp"},
        {.kind = Kind::Entry, .name = "mnuAbout", .menu = "mnuHelp", .caption = "&About Orvane ...", .does = direct([] {
                                                                                                         ShowAbout();
                                                                                                     })},
        {.kind = Kind::Separator, .name = "mnuHelpSep2", .menu = "mnuHelp"},
        {.kind = Kind::Entry,
         .name = "mnuWebSite",
         .menu = "mnuHelp",
         .caption = "Orvane on the &Web ...",
         .does = calls([] { OpenWebSite(); })},

        {.kind = Kind::Button,
         .name = "cmdToolbar4",
         .does = {[](frmMain& w) { ShowActiveWindowHelp(w.mdiArea()); }, [] { return true; }},
         .button = 4},
    };
}

} // namespace

// Built on the first call and kept for the rest of the run. Every caller gets the same constant
// vector, so references to its rows and to their functions stay valid.
const std::vector<MainCommand>& mainCommandTable()
{
    static const std::vector<MainCommand> table = buildCommandTable();
    return table;
}

// The answer commandEnabled() expects as its second argument. Passing it in lets a caller ask once
// and use the result for a whole pass over the table.
bool DatabaseTakesChanges()
{
    return !CurrentDatabaseIsReadOnly();
}

// Gives yes, no, or no answer when the row has neither a rule nor the writes flag. With a
// read-only database, mnuNewLocation gives false although its rule is true; mnuTile gives no
// answer; mnuBrowserTool4 depends on its two conditions alone, as printing writes nothing.
std::optional<bool> commandEnabled(const MainCommand& command, bool databaseTakesChanges)
{
    const std::function<bool()>& rule = command.does.enabled;
    // No answer is not the same as false: a caller that treated it as false would disable entries
    // such as Exit and Cut.
    if (!rule && !command.writes)
        return std::nullopt;
    // A missing rule counts as true, so mnuBackupDatabase, which has only the writes flag, follows
    // databaseTakesChanges alone. The rule is asked first, and when it says no the rest is not
    // looked at.
    return (!rule || rule()) && (!command.writes || databaseTakesChanges);
}

// Lines the minimized child windows up in a single row along the bottom edge, from the left,
// without wrapping. Windows that are not minimized stay where they are.
void ArrangeIcons(QMdiArea* area)
{
    // The left edge of the next icon. It grows only for minimized windows, so the others leave no
    // gaps in the row.
    int x = 0;
    for (QMdiSubWindow* w : area->subWindowList()) {
        if (!w->isMinimized())
            continue;
        const QSize s = w->size();
        // The position is the top left corner, hence the subtraction. In a viewport 600 high,
        // three icons of 160 by 30 go to (0, 570), (160, 570) and (320, 570).
        w->move(x, area->viewport()->height() - s.height());
        x += s.width();
    }
}

// Shows help for the current child window, or the general help when none is open. The toolbar's
// help button runs it.
void ShowActiveWindowHelp(QMdiArea* area)
{
    QMdiSubWindow* child = area->currentSubWindow();
    // Qt may report no current window although some are open. The first of the list is taken then,
    // which is the oldest, since subWindowList() goes by creation order unless told otherwise.
    if (!child && !area->subWindowList().isEmpty())
        child = area->subWindowList().first();
    if (child) {
        // The help context is set on the form inside the MDI frame, so the form is asked; the
        // frame itself stands in only when it holds no widget.
        QWidget* w = child->widget() ? child->widget() : child;
        // A window without the property passes an invalid QVariant, so ShowHelp() is still called,
        // just with no context.
        ShowHelp(1, w->property("helpContext"));
    } else {
        ShowHelp(3);
    }
}

// Asks for a file, opens it and brings the main window into its open state. True only when a
// database was opened; a cancelled dialog and a failed open both give false, and neither touches
// the menus or shows the browser.
bool OpenExistingDatabase(bool administration)
{
    const QString path = AskOpenFileName(QStringLiteral("Select a file"), QStringLiteral("Database"));
    // An empty path means the dialog was cancelled, so the current database stays open: it is
    // closed only in the call below.
    if (path.isEmpty())
        return false;
    // Reports a missing file, closes the current database, clears the
    // browser's remembered views and opens the file.
    if (!OpenExistingDatabaseFile(path, administration))
        return false;
    addRecentDocument(path); // a failure here changes nothing
    // The menus change only after the open has succeeded, and the main window may not exist yet.
    if (frmMain* w = mainWindow())
        w->SetMenusDatabaseOpen();
    // Comes last, once the new database is in place, because the browser reads its contents from
    // it.
    ShowBrowserForm();
    return true;
}

// Qt returns a null printer info when the system names no default printer.
bool HasDefaultPrinter()
{
    return !QPrinterInfo::defaultPrinter().isNull();
}

void PrinterSetup(QWidget* parent)
{
    // Checked before the dialog is made, so without a default printer the user gets a message and
    // no page setup for a printer that is not there.
    if (!HasDefaultPrinter()) {
        ShowMessage(QStringLiteral("There is no default printer defined."));
        return;
    }
    // The dialog works on the shared report printer itself and not on a copy, so accepted settings
    // apply to every later report of the run without being handed on.
    QPageSetupDialog dialog(&programPrinter(), parent);
    dialog.setWindowTitle(QStringLiteral("Printer Setup"));
    dialog.exec(); // a cancel keeps the settings as they were
}

// The menu entry has no rule and can be chosen before any search was made, so the check is here:
// without a defined search a message takes the place of an empty view.
void ShowSearchResults()
{
    if (isSearchDefined()) {
        ShowBrowserForm(QStringLiteral("SEARCH RESULTS"));
        return;
    }
    ShowMessage(kNoSearchDefinedText);
}

// Lists only the locations marked viewable, by name. The two field names must be columns of the
// SELECT, as fillList() reads the caption and the id through them.
void PopulateLocationListContextMenu(QMenu* menu)
{
    fillList(menu, QStringLiteral("SELECT LocID, LocName From Locations WHERE Viewable=True ORDER BY LocName"),
             QStringLiteral("LocID"), QStringLiteral("LocName"));
}

// The same for categories; the names end up in the CATEGORIES view through the chosen function of
// the menu.
void PopulateCategoryListContextMenu(QMenu* menu)
{
    fillList(menu, QStringLiteral("SELECT CatID, CatName From Categories WHERE Viewable=True ORDER BY CatName"),
             QStringLiteral("CatID"), QStringLiteral("CatName"));
}

// Worked out from the settings at each call. The rule of mnuTips uses it, so the entry is offered
// only while the file exists, without a restart.
QString TipsFilePath()
{
    // The first run names the old tips.mdb; the dialog reads tips.txt for it.
    return TipsPathOf(ReadIni(QStringLiteral("Files"), QStringLiteral("TipsDB")));
}

// Starts the given module with the autoplay choice in force at that moment. ContinueTutorial()
// passes 0.
void RunTutorial(int module)
{
    // The note is given before the tutorial starts, so it does not come up over a running one;
    // WarnOnce() is used because a user who starts the tutorial often need not see it each time.
    if (slowMachineIndicator() == 4)
        WarnOnce(10057);
    StartTutorial(module, TutorialAutoplay());
}

void ContinueTutorial()
{
    // The Getting Started window is closed before the tutorial begins, so the two are not on the
    // screen together. It is asked for first, because usually none is open.
    if (GettingStartedWindow())
        UnloadGettingStarted();
    RunTutorial(0);
}

// The address in the settings wins; a missing or empty entry falls back to the built-in one, so
// the result is never empty.
QString WebSiteAddress()
{
    const QString configured = ReadIni(QStringLiteral("Help"), QStringLiteral("WebSite"));
    return configured.isEmpty() ? QStringLiteral("https://www.orvane.example/") : configured;
}

void OpenWebSite()
{
    const QString address = WebSiteAddress();
    // Only a failed start is reported. The address fills the placeholder in the message, so the
    // user can still type it into a browser by hand.
    if (!shellOpen(address))
        ShowMessage(QStringLiteral("The World Wide Web browser could not be started to show the web site <%>."),
                    {address});
}

// Reads through the same optionOf() the toggle writes through, so a check mark and its option
// cannot drift apart.
bool QuickPreferenceOn(QuickPreference which)
{
    return Options::isOn(optionOf(which));
}

// Flips one option, saves it, then brings the open windows in line. The order matters: the windows
// read the options while they redraw, so the new value has to be in place first.
void ToggleQuickPreference(QuickPreference which)
{
    // Must stay a reference; with a copy the next line would change nothing that is saved or
    // shown.
    qint16& option = optionOf(which);
    // An option that is on becomes 0 and one that is off becomes -1, so -1 goes to 0 and back to
    // -1. The test goes through isOn() rather than comparing with -1, which leaves the meaning of
    // other stored values to Options.
    option = Options::isOn(option) ? 0 : -1;
    // Saved at once, so the choice does not depend on the program ending in order.
    SaveOptions();
    // Needed because ShowBrowserForm() would open a browser where there was none; a change of the
    // tab option should not do that.
    const bool browserLoaded = browserWindow() != nullptr;
    switch (which) {
    case QuickPreference::ShowOpenItems:
    // Both options affect what the grid shows or allows, so reading the view again is enough and
    // the tabs can stay.
    case QuickPreference::AllowGridEdits: refreshBrowserIfLoaded(); break;
    case QuickPreference::ShowAllLocationsTab:
        // The tabs are rebuilt by showing the browser again.
        if (browserLoaded)
            ShowBrowserForm();
        break;
    case QuickPreference::ShowStatusBar:
        if (frmMain* w = mainWindow())
            w->applyStatusBarOption();
        // The bar is shown or hidden before the browser is refreshed, so the browser redraws with
        // the main window already in its new layout.
        refreshBrowserIfLoaded();
        break;
    }
}

} // namespace ov
