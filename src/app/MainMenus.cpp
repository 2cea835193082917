#include "app/MainMenus.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>

namespace ov {

QString webSiteCaption()
{
    return QStringLiteral("Orvane on the &Web ...");
}

QMenu* MainMenus::topMenu(const QString& caption, const QString& name)
{
    QMenu* m = bar->addMenu(caption);
    m->setObjectName(name);
    m->menuAction()->setObjectName(name);
    return m;
}

QAction* MainMenus::entry(QMenu* menu, const QString& caption, const QString& name)
{
    QAction* a = menu->addAction(caption);
    a->setObjectName(name);
    return a;
}

QAction* MainMenus::separator(QMenu* menu, const QString& name)
{
    QAction* a = menu->addSeparator();
    a->setObjectName(name);
    return a;
}

MainMenus::MainMenus(QMenuBar* menuBar)
    : QObject(menuBar)
    , bar(menuBar)
{
    // Keeps the menu bar from collapsing while the program starts.
    blank = topMenu(QStringLiteral(" "), QStringLiteral("mnuBlank"));

    file = topMenu(QStringLiteral("&File"), QStringLiteral("mnuFile"));
    fileNew = file->addMenu(QStringLiteral("&New"));
    fileNew->setObjectName(QStringLiteral("mnuFileNew"));
    fileNew->menuAction()->setObjectName(QStringLiteral("mnuFileNew"));
    newLocation = entry(fileNew, QStringLiteral("Create New &Location ..."), QStringLiteral("mnuNewLocation"));
    newCategory = entry(fileNew, QStringLiteral("Create New &Category ..."), QStringLiteral("mnuNewCategory"));
    newDatabase = entry(fileNew, QStringLiteral("Create New &Database ..."), QStringLiteral("mnuNewDatabase"));
    openDatabase = entry(file, QStringLiteral("&Open Existing Database ..."), QStringLiteral("mnuOpenDatabase"));
    openDatabaseAdmin = entry(file, QStringLiteral("O&pen Existing Database for Administration ..."),
                              QStringLiteral("mnuOpenDatabaseAdmin"));
    openDatabaseAdmin->setVisible(false);   // never offered in this release
    closeDatabase = entry(file, QStringLiteral("&Close Current Database"), QStringLiteral("mnuCloseDatabase"));
    separatorAfterClose = separator(file, QStringLiteral("mnuFileSep1"));
    repairDatabase = entry(file, QStringLiteral("C&heck and Repair Database"), QStringLiteral("mnuRepairDatabase"));
    import = file->addMenu(QStringLiteral("I&mport"));
    import->setObjectName(QStringLiteral("mnuImport"));
    import->menuAction()->setObjectName(QStringLiteral("mnuImport"));
    importText = entry(import, QStringLiteral("From &Text File ..."), QStringLiteral("mnuImportText"));
    importDatabase = entry(import, QStringLiteral("From &Orvane database ..."), QStringLiteral("mnuImportDatabase"));
    exportLocation = entry(file, QStringLiteral("&Export ..."), QStringLiteral("mnuExport"));
    backupDatabase = entry(file, QStringLiteral("&Backup Current Database ..."), QStringLiteral("mnuBackupDatabase"));
    databaseProperties =
        entry(file, QStringLiteral("&Database Properties ..."), QStringLiteral("mnuDatabaseProperties"));
    emptyTrash = entry(file, QStringLiteral("&Empty the Trash ..."), QStringLiteral("mnuEmptyTrash"));
    separatorBeforePrinter = separator(file, QStringLiteral("mnuFileSep2"));
    printerSetup = entry(file, QStringLiteral("Printer &Setup ..."), QStringLiteral("mnuPrinterSetup"));
    separator(file, QStringLiteral("mnuFileSep3"));
    exit = entry(file, QStringLiteral("E&xit"), QStringLiteral("mnuExit"));

    edit = topMenu(QStringLiteral("&Edit"), QStringLiteral("mnuEdit"));
    cut = entry(edit, QStringLiteral("&Cut"), QStringLiteral("mnuCut"));
    cut->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_X));
    copy = entry(edit, QStringLiteral("C&opy"), QStringLiteral("mnuCopy"));
    copy->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
    paste = entry(edit, QStringLiteral("&Paste"), QStringLiteral("mnuPaste"));
    paste->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_V));
    separator(edit, QStringLiteral("mnuEditSep1"));
    find = entry(edit, QStringLiteral("&Find"), QStringLiteral("mnuFind"));
    find->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));

    view = topMenu(QStringLiteral("&View"), QStringLiteral("mnuView"));
    viewBrowser = entry(view, QStringLiteral("&Browser"), QStringLiteral("mnuViewBrowser"));
    viewBrowser->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_B));
    viewLocations = entry(view, QStringLiteral("&Locations"), QStringLiteral("mnuViewLocations"));
    viewLocations->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_L));
    viewCategories = entry(view, QStringLiteral("&Categories"), QStringLiteral("mnuViewCategories"));
    viewCategories->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_A));
    viewTransfers = entry(view, QStringLiteral("&Transfers"), QStringLiteral("mnuViewTransfers"));
    viewTransfers->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_T));
    separator(view, QStringLiteral("mnuViewSep1"));
    preferences = entry(view, QStringLiteral("Pr&eferences ..."), QStringLiteral("mnuPreferences"));
    preferences->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    separatorBeforeQuickPreferences = separator(view, QStringLiteral("mnuViewSep2"));
    quickPreferences = view->addMenu(QStringLiteral("&Quick Preferences"));
    quickPreferences->setObjectName(QStringLiteral("mnuQuickPreferences"));
    quickPreferences->menuAction()->setObjectName(QStringLiteral("mnuQuickPreferences"));
    showOpenItems = entry(quickPreferences, QStringLiteral("Show &Open Items"), QStringLiteral("mnuShowOpenItems"));
    allowGridEdits = entry(quickPreferences, QStringLiteral("Allow Grid &Edits"), QStringLiteral("mnuAllowGridEdits"));
    showAllLocationsTab =
        entry(quickPreferences, QStringLiteral("Show &All Locations Tab"), QStringLiteral("mnuShowAllLocationsTab"));
    showStatusBar = entry(quickPreferences, QStringLiteral("Show &Status Bar"), QStringLiteral("mnuShowStatusBar"));
    for (QAction* a : {showOpenItems, allowGridEdits, showAllLocationsTab, showStatusBar})
        a->setCheckable(true);

    browser = topMenu(QStringLiteral("&Browser"), QStringLiteral("mnuBrowser"));
    browserTools = browser->addMenu(QStringLiteral("&Tools"));
    browserTools->setObjectName(QStringLiteral("mnuBrowserTools"));
    browserTools->menuAction()->setObjectName(QStringLiteral("mnuBrowserTools"));
    {
        const char* captions[] = {"&Add", "&Edit", "T&ransfer", "&Toss", "&Print", "&Close"};
        for (int i = 0; i < 6; ++i)
            browserToolEntries << entry(browserTools, QString::fromLatin1(captions[i]),
                                        QStringLiteral("mnuBrowserTool%1").arg(i));
    }
    browserLocations = browser->addMenu(QStringLiteral("&Locations"));
    browserLocations->setObjectName(QStringLiteral("mnuLocationList"));
    browserLocations->menuAction()->setObjectName(QStringLiteral("mnuLocationList"));
    entry(browserLocations, QStringLiteral("Choose a location"), QStringLiteral("mnuChooseLocation"));
    separator(browserLocations, QStringLiteral("mnuLocationListSep"));
    browserCategories = browser->addMenu(QStringLiteral("&Categories"));
    browserCategories->setObjectName(QStringLiteral("mnuCategoryList"));
    browserCategories->menuAction()->setObjectName(QStringLiteral("mnuCategoryList"));
    entry(browserCategories, QStringLiteral("Choose a Category"), QStringLiteral("mnuChooseCategory"));
    separator(browserCategories, QStringLiteral("mnuCategoryListSep"));
    reminders = entry(browser, QStringLiteral("&Reminders"), QStringLiteral("mnuReminders"));
    searchResults = entry(browser, QStringLiteral("&Search Results"), QStringLiteral("mnuSearchResults"));

    {
        const char* listCaptions[] = {"&New", "&Edit", "&Delete", "&Browse", "&Print", "&Close"};
        locations = topMenu(QStringLiteral("&Locations"), QStringLiteral("mnuLocations"));
        categories = topMenu(QStringLiteral("&Categories"), QStringLiteral("mnuCategories"));
        for (int i = 0; i < 6; ++i) {
            locationEntries << entry(locations, QString::fromLatin1(listCaptions[i]),
                                     QStringLiteral("mnuLocationCommand%1").arg(i));
            categoryEntries << entry(categories, QString::fromLatin1(listCaptions[i]),
                                     QStringLiteral("mnuCategoryCommand%1").arg(i));
        }
        transfers = topMenu(QStringLiteral("&Transfers"), QStringLiteral("mnuTransfers"));
        const char* transferCaptions[] = {"&Delete", "C&onfirm", "&Print", "&Close"};
        for (int i = 0; i < 4; ++i)
            transferEntries << entry(transfers, QString::fromLatin1(transferCaptions[i]),
                                     QStringLiteral("mnuTransferCommand%1").arg(i));
        // Each shows only while its window is the active child.
        for (QMenu* m : {locations, categories, transfers})
            m->menuAction()->setVisible(false);
    }

    reports = topMenu(QStringLiteral("&Reports"), QStringLiteral("mnuReports"));
    itemListReport = entry(reports, QStringLiteral("&Item List Report ..."), QStringLiteral("mnuItemListReport"));
    fileIndexReport = entry(reports, QStringLiteral("&File Index Report ..."), QStringLiteral("mnuFileIndexReport"));
    retentionWorksheet =
        entry(reports, QStringLiteral("&Retention Worksheet ..."), QStringLiteral("mnuRetentionWorksheet"));
    separator(reports, QStringLiteral("mnuReportsSep1"));
    locationReport = entry(reports, QStringLiteral("&Location Report"), QStringLiteral("mnuLocationReport"));
    categoryReport = entry(reports, QStringLiteral("&Category Report"), QStringLiteral("mnuCategoryReport"));
    transferReport = entry(reports, QStringLiteral("&Transfer Report"), QStringLiteral("mnuTransferReport"));
    separator(reports, QStringLiteral("mnuReportsSep2"));
    printBrowser = entry(reports, QStringLiteral("Print Browser Contents"), QStringLiteral("mnuPrintBrowser"));
    printLabels = entry(reports, QStringLiteral("Print &Labels ..."), QStringLiteral("mnuPrintLabels"));

    window = topMenu(QStringLiteral("&Window"), QStringLiteral("mnuWindow"));
    tile = entry(window, QStringLiteral("&Tile"), QStringLiteral("mnuTile"));
    cascade = entry(window, QStringLiteral("&Cascade"), QStringLiteral("mnuCascade"));
    arrangeIcons = entry(window, QStringLiteral("&Arrange Icons"), QStringLiteral("mnuArrangeIcons"));
    hideAllWindows = entry(window, QStringLiteral("&Hide All Windows"), QStringLiteral("mnuHideAllWindows"));
    windowListSeparator = separator(window, QStringLiteral("mnuWindowListSep"));

    help = topMenu(QStringLiteral("&Help"), QStringLiteral("mnuHelp"));
    contents = entry(help, QStringLiteral("&Contents"), QStringLiteral("mnuContents"));
    tutorial = entry(help, QStringLiteral("T&utorial"), QStringLiteral("mnuTutorial"));
    tutorial->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_U));
    gettingStarted = entry(help, QStringLiteral("&Getting Started Tips"), QStringLiteral("mnuGettingStarted"));
    gettingStarted->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_G));
    tips = entry(help, QStringLiteral("&Orvane Tips ..."), QStringLiteral("mnuTips"));
    separator(help, QStringLiteral("mnuHelpSep1"));
    about = entry(help, QStringLiteral("&About Orvane ..."), QStringLiteral("mnuAbout"));
    separator(help, QStringLiteral("mnuHelpSep2"));
    webSite = entry(help, webSiteCaption(), QStringLiteral("mnuWebSite"));
}

void MainMenus::applyState(State state)
{
    m_state = state;
    const bool startUp = state == State::StartUp;
    const bool open = state == State::DatabaseOpen;

    blank->menuAction()->setVisible(startUp);
    file->menuAction()->setVisible(!startUp);
    for (QMenu* m : {edit, view, browser, reports, window})
        m->menuAction()->setVisible(open);
    help->menuAction()->setVisible(!startUp);
    if (startUp)
        return;   // the entries keep what they had

    for (QAction* a : {newLocation, newCategory, closeDatabase, separatorAfterClose, import->menuAction(),
                       exportLocation, backupDatabase, emptyTrash, separatorBeforePrinter})
        a->setVisible(open);
    openDatabaseAdmin->setVisible(false);
    if (open)
        separatorBeforeQuickPreferences->setVisible(true);
}

void MainMenus::showListMenu(QMenu* menu)
{
    for (QMenu* m : {locations, categories, transfers})
        m->menuAction()->setVisible(m == menu);
}

} // namespace ov
