#include "app/MainCommands.h"

#include "data/access/CurrentDatabase.h"
#include "data/access/Recordsets.h"
#include "engine/Dao.h"
#include "data/lifecycle/DatabaseCommands.h"
#include "platform/ProgramDir.h"
#include "platform/RecentDocuments.h"
#include "platform/ShellOpen.h"
#include "platform/SystemMetrics.h"
#include "app/Startup.h"
#include "app/frmMain.h"
#include "ui/MainWindowHooks.h"
#include "common/FileDialogs.h"
#include "common/Files.h"
#include "common/Messages.h"
#include "common/Settings.h"

#include <QAction>
#include <QDir>
#include <QMenu>
#include <QPageSetupDialog>
#include <QPrinter>
#include <QPrinterInfo>

#include <memory>

namespace ov {
namespace {

constexpr int kNoSearchDefinedText = 10062;
constexpr int kSlowDisplayCard = 4;
constexpr int kSlowDisplayText = 10057;

// The printer every report of the run prints on; set up by Printer Setup.
QPrinter& programPrinter()
{
    static std::unique_ptr<QPrinter> printer;
    if (!printer)
        printer = std::make_unique<QPrinter>(QPrinterInfo::defaultPrinter(), QPrinter::HighResolution);
    return *printer;
}

void fillList(QMenu* menu, const QString& sql, const QString& idField, const QString& nameField)
{
    if (!menu)
        return;
    const QList<QAction*> entries = menu->actions();
    for (int i = 2; i < entries.size(); ++i) {
        menu->removeAction(entries.at(i));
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
        QAction* a = menu->addAction(QString(caption).replace(QLatin1Char('&'), QStringLiteral("&&")));
        a->setData(caption);
        a->setProperty("recordID", rs->value(idField));
        rs->MoveNext();
    }
    rs->Close();
}

void refreshBrowserIfLoaded()
{
    const MainWindowHooks& h = mainWindowHooks();
    if (h.isBrowserLoaded && h.isBrowserLoaded() && h.refreshBrowserView)
        h.refreshBrowserView();
}

qint16& optionOf(QuickPreference which)
{
    Options& o = options();
    switch (which) {
    case QuickPreference::ShowOpenItems: return o.ShowOpenItems;
    case QuickPreference::AllowGridEdits: return o.EditGrids;
    case QuickPreference::ShowAllLocationsTab: return o.ShowAllLocationsTab;
    case QuickPreference::ShowStatusBar: break;
    }
    return o.ShowStatusBar;
}

} // namespace

bool OpenExistingDatabase(bool administration)
{
    const QString path = AskOpenFileName(QStringLiteral("Select a file"), QStringLiteral("Database"));
    if (path.isEmpty())
        return false;
    // Reports a missing file, closes the current database, clears the
    // browser's remembered views and opens the file.
    if (!OpenExistingDatabaseFile(path, administration))
        return false;
    addRecentDocument(path);   // a failure here changes nothing
    if (frmMain* w = mainWindow())
        w->SetMenusDatabaseOpen();
    const MainWindowHooks& h = mainWindowHooks();
    if (h.showBrowserForm)
        h.showBrowserForm(QString(), QString());
    return true;
}

bool HasDefaultPrinter()
{
    return !QPrinterInfo::defaultPrinter().isNull();
}

void PrinterSetup(QWidget* parent)
{
    if (!HasDefaultPrinter()) {
        ShowMessage(QStringLiteral("There is no default printer defined."));
        return;
    }
    QPageSetupDialog dialog(&programPrinter(), parent);
    dialog.setWindowTitle(QStringLiteral("Printer Setup"));
    dialog.exec();   // a cancel keeps the settings as they were
}

void ShowSearchResults()
{
    const MainWindowHooks& h = mainWindowHooks();
    if (h.isSearchDefined && h.isSearchDefined()) {
        if (h.showBrowserForm)
            h.showBrowserForm(QStringLiteral("SEARCH RESULTS"), QString());
        return;
    }
    ShowMessage(kNoSearchDefinedText);
}

void PopulateLocationListContextMenu(QMenu* menu)
{
    fillList(menu, QStringLiteral("SELECT LocID, LocName From Locations WHERE Viewable=True ORDER BY LocName"),
             QStringLiteral("LocID"), QStringLiteral("LocName"));
}

void PopulateCategoryListContextMenu(QMenu* menu)
{
    fillList(menu, QStringLiteral("SELECT CatID, CatName From Categories WHERE Viewable=True ORDER BY CatName"),
             QStringLiteral("CatID"), QStringLiteral("CatName"));
}

QString TipsFilePath()
{
    const QString configured = ReadIni(QStringLiteral("Files"), QStringLiteral("TipsDB"));
    return configured.isEmpty() ? QDir(programDir()).filePath(QStringLiteral("tips.txt")) : configured;
}

QString WebSiteAddress()
{
    const QString configured = ReadIni(QStringLiteral("Help"), QStringLiteral("WebSite"));
    return configured.isEmpty() ? QStringLiteral("https://www.orvane.example/") : configured;
}

void OpenWebSite()
{
    const QString address = WebSiteAddress();
    if (!shellOpen(address))
        ShowMessage(QStringLiteral("The World Wide Web browser could not be started to show the web site <%>."),
                    {address});
}

bool TutorialAvailable()
{
    return bool(startupHooks().startTutorial);
}

void ContinueTutorial()
{
    const MainWindowHooks& h = mainWindowHooks();
    if (h.gettingStartedWindow && h.gettingStartedWindow() && h.unloadGettingStarted)
        h.unloadGettingStarted();
    if (!TutorialAvailable())
        return;
    if (slowMachineIndicator() == kSlowDisplayCard)
        WarnOnce(kSlowDisplayText);
    startupHooks().startTutorial(0);
}

bool QuickPreferenceOn(QuickPreference which)
{
    return Options::isOn(optionOf(which));
}

void ToggleQuickPreference(QuickPreference which)
{
    qint16& option = optionOf(which);
    option = Options::isOn(option) ? 0 : -1;
    SaveOptions();
    const MainWindowHooks& h = mainWindowHooks();
    const bool browserLoaded = h.isBrowserLoaded && h.isBrowserLoaded();
    switch (which) {
    case QuickPreference::ShowOpenItems:
    case QuickPreference::AllowGridEdits:
        refreshBrowserIfLoaded();
        break;
    case QuickPreference::ShowAllLocationsTab:
        // The tabs are rebuilt by showing the browser again.
        if (browserLoaded && h.showBrowserForm)
            h.showBrowserForm(QString(), QString());
        break;
    case QuickPreference::ShowStatusBar:
        if (frmMain* w = mainWindow())
            w->applyStatusBarOption();
        refreshBrowserIfLoaded();
        break;
    }
}

} // namespace ov
