#pragma once
// The menu bar of the main window: every menu and entry with its caption and
// shortcut, named like the rest of the program (mnuFile, mnuFind, ...), and
// the three menu states. What the entries do is connected by frmMain.

#include <QList>
#include <QObject>

class QAction;
class QMenu;
class QMenuBar;

namespace ov {

class MainMenus : public QObject {
    Q_OBJECT
public:
    enum class State { StartUp, NoDatabase, DatabaseOpen };

    explicit MainMenus(QMenuBar* bar);

    // Shows and hides the entries of the state; entries the state does not
    // name keep their visibility.
    void applyState(State state);
    State state() const { return m_state; }

    // Shows one list window's top menu and hides the other two; null hides all three.
    void showListMenu(QMenu* menu);

    QMenuBar* bar;

    QMenu* blank;
    QMenu* file;
    QMenu* edit;
    QMenu* view;
    QMenu* browser;
    QMenu* locations;
    QMenu* categories;
    QMenu* transfers;
    QMenu* reports;
    QMenu* window;
    QMenu* help;

    // File
    QMenu* fileNew;
    QAction* newLocation;
    QAction* newCategory;
    QAction* newDatabase;
    QAction* openDatabase;
    QAction* openDatabaseAdmin;
    QAction* closeDatabase;
    QAction* separatorAfterClose;
    QAction* repairDatabase;
    QMenu* import;
    QAction* importText;
    QAction* importDatabase;
    QAction* exportLocation;
    QAction* backupDatabase;
    QAction* databaseProperties;
    QAction* emptyTrash;
    QAction* separatorBeforePrinter;
    QAction* printerSetup;
    QAction* exit;

    // Edit
    QAction* cut;
    QAction* copy;
    QAction* paste;
    QAction* find;

    // View
    QAction* viewBrowser;
    QAction* viewLocations;
    QAction* viewCategories;
    QAction* viewTransfers;
    QAction* preferences;
    QAction* separatorBeforeQuickPreferences;
    QMenu* quickPreferences;
    QAction* showOpenItems;
    QAction* allowGridEdits;
    QAction* showAllLocationsTab;
    QAction* showStatusBar;

    // Browser
    QMenu* browserTools;
    QList<QAction*> browserToolEntries;   // Add, Edit, Transfer, Toss, Print, Close
    QMenu* browserLocations;
    QMenu* browserCategories;
    QAction* reminders;
    QAction* searchResults;

    // The list windows' menus, by button index.
    QList<QAction*> locationEntries;
    QList<QAction*> categoryEntries;
    QList<QAction*> transferEntries;     // Delete, Confirm, Print, Close

    // Reports
    QAction* itemListReport;
    QAction* fileIndexReport;
    QAction* retentionWorksheet;
    QAction* locationReport;
    QAction* categoryReport;
    QAction* transferReport;
    QAction* printBrowser;
    QAction* printLabels;

    // Window
    QAction* tile;
    QAction* cascade;
    QAction* arrangeIcons;
    QAction* hideAllWindows;
    QAction* windowListSeparator;

    // Help
    QAction* contents;
    QAction* tutorial;
    QAction* gettingStarted;
    QAction* tips;
    QAction* about;
    QAction* webSite;

private:
    QMenu* topMenu(const QString& caption, const QString& name);
    QAction* entry(QMenu* menu, const QString& caption, const QString& name);
    QAction* separator(QMenu* menu, const QString& name);

    State m_state = State::StartUp;
};

// The caption of the web-site entry of the Help menu.
QString webSiteCaption();

} // namespace ov
