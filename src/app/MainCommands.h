#pragma once
// The main window's commands. The command table says, once for each command,
// where it stands (menu, caption, shortcut, toolbar button), what it runs,
// when it is enabled and in which menu states it is shown; the menus, the
// toolbar, their wiring and the three menu states are all read from it. The
// main window's own commands are plain functions here so that tests can run
// them.

#include <QKeySequence>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

class QAction;
class QMdiArea;
class QMenu;
class QWidget;

namespace ov {

class frmMain;

// What a command runs and when it may run. A null rule leaves the entry's
// enabled state to whoever else sets it (the Edit menu's clipboard entries).
struct CommandAction {
    std::function<void(frmMain& window)> run;
    std::function<bool()> enabled;
};

// Whether an entry is shown in one menu state: shown, hidden, or left as it is.
enum class InState : std::uint8_t { Keep, Shown, Hidden };

struct MenuStates {
    InState startUp = InState::Keep;
    InState noDatabase = InState::Keep;
    InState databaseOpen = InState::Keep;
    bool atFirst = true; // shown when the menus are built
};

namespace shown {
inline constexpr MenuStates always{};
inline constexpr MenuStates startUpOnly{InState::Shown, InState::Hidden, InState::Hidden};
inline constexpr MenuStates afterStartUp{InState::Hidden, InState::Shown, InState::Shown};
// Top menus that need a database; entries that need one keep their state
// during start-up.
inline constexpr MenuStates withDatabaseMenu{InState::Hidden, InState::Hidden, InState::Shown};
inline constexpr MenuStates withDatabase{InState::Keep, InState::Hidden, InState::Shown};
inline constexpr MenuStates onceDatabaseOpen{InState::Keep, InState::Keep, InState::Shown};
inline constexpr MenuStates never{InState::Keep, InState::Hidden, InState::Hidden, false};
// A list window's top menu: shown by ShowListMenu while its window is active.
inline constexpr MenuStates withItsWindow{InState::Keep, InState::Hidden, InState::Keep, false};
} // namespace shown

// One row of the command table, in the order of the menu bar.
struct MainCommand {
    enum class Kind {
        Menu, // a top menu (menu null) or a submenu
        Entry, // a menu entry
        CheckEntry, // a menu entry with a check mark
        Separator,
        Button, // a toolbar button with no menu entry
    };
    Kind kind;
    const char* name; // object name, "mnuEmptyTrash"
    const char* menu = nullptr; // name of the menu it stands in; null: the menu bar
    const char* caption = nullptr;
    QKeySequence keys = {};
    CommandAction does = {}; // Menu: its rule enables the menu's entry in its parent
    MenuStates shown = shown::always;
    bool writes = false; // changes the open database
    int button = -1; // the toolbar button (0 to 6) that runs the command too
    const char* popup = nullptr; // the menu that button's right press pops up
    std::function<bool()> checked = {}; // CheckEntry: its mark
    std::function<void(frmMain& window, QMenu* menu)> opened = {}; // Menu: just before it shows
    // Menu: one of the entries it filled in itself (opened) was chosen.
    std::function<void(frmMain& window, QAction* entry)> chosen = {};
};

const std::vector<MainCommand>& mainCommandTable();

// True when the open database takes changes; the commands marked as writing
// are disabled while it does not.
bool DatabaseTakesChanges();

// The enabled state of a command: its rule, and a database that takes
// changes when the command writes; nothing when the table leaves it alone.
std::optional<bool> commandEnabled(const MainCommand& command, bool databaseTakesChanges);

// File, Open Existing Database: asks for the file, closes the current
// database, opens the chosen one and, when it opened, shows the browser.
// True when the new database is open.
bool OpenExistingDatabase(bool administration = false);

// File, Printer Setup: the page set-up of the default printer; without a
// default printer only the message. The chosen settings stay for the run.
void PrinterSetup(QWidget* parent);
// True when the system names a default printer.
bool HasDefaultPrinter();

// Browser, Search Results: the search-results view, or message 10062 when
// no search has been defined.
void ShowSearchResults();

// The Browser menu's two lists (also the pop-ups of toolbar buttons 2 and
// 3): every entry after the first two is replaced by one per viewable
// location (category) of the open database, by name.
void PopulateLocationListContextMenu(QMenu* menu);
void PopulateCategoryListContextMenu(QMenu* menu);

// Help: the tips file ([Files] TipsDB, else tips.txt beside the program;
// an old ".mdb" name read as ".txt").
QString TipsFilePath();
// The tutorial, module 1 to 14 or 0 to go on where the user left off; on a
// slow display card the warn-once note 10057 comes first.
void RunTutorial(int module);
// Help, Tutorial and toolbar button 5: the getting-started window goes, then
// the tutorial goes on where the user left off.
void ContinueTutorial();
// The maker's web address: [Help] WebSite, or the built-in one.
QString WebSiteAddress();
// Opens the web site, or says why it cannot.
void OpenWebSite();

// Window, Arrange Icons: the minimized children in a row along the bottom.
void ArrangeIcons(QMdiArea* area);
// The Help toolbar button: the active child window's topic, or the contents
// when no child window is open.
void ShowActiveWindowHelp(QMdiArea* area);

// Quick Preferences: the option becomes the opposite of its check mark,
// is saved, and the windows that show it follow.
enum class QuickPreference { ShowOpenItems, AllowGridEdits, ShowAllLocationsTab, ShowStatusBar };
void ToggleQuickPreference(QuickPreference which);
bool QuickPreferenceOn(QuickPreference which);

} // namespace ov
