#pragma once
// The main window's own commands: those that are not another window's
// business. Each is a plain function so that tests can run it.

#include <QString>

class QMenu;
class QWidget;

namespace ov {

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

// Help: the tips file ([Files] TipsDB, else tips.txt beside the program).
QString TipsFilePath();
// The maker's web address: [Help] WebSite, or the built-in one.
QString WebSiteAddress();
// Opens the web site, or says why it cannot.
void OpenWebSite();

// The tutorial as toolbar button 5 starts it; false when it is not there.
bool TutorialAvailable();
void ContinueTutorial();

// Quick Preferences: the option becomes the opposite of its check mark,
// is saved, and the windows that show it follow.
enum class QuickPreference { ShowOpenItems, AllowGridEdits, ShowAllLocationsTab, ShowStatusBar };
void ToggleQuickPreference(QuickPreference which);
bool QuickPreferenceOn(QuickPreference which);

} // namespace ov
