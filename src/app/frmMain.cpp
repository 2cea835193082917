#include "app/frmMain.h"

#include "data/lifecycle/BackupDatabase.h"
#include "data/lifecycle/CloseDatabase.h"
#include "data/lifecycle/DatabaseCommands.h"
#include "filing/Items.h"
#include "app/EditCommands.h"
#include "app/MainCommands.h"
#include "app/MainMenus.h"
#include "app/StatusPanels.h"
#include "app/Startup.h"
#include "app/Toolbar.h"
#include "ui/DelayedToolTip.h"
#include "ui/MainWindowHooks.h"
#include "common/Files.h"
#include "common/Messages.h"
#include "common/Settings.h"
#include "ui/WindowMemory.h"
#include "ui/WindowRoutines.h"
#include "ui/resources/ImageResources.h"
#include "app/dlgDBProps.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QResizeEvent>
#include <QShowEvent>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace ov {

namespace {
QPointer<frmMain>& theMainWindow()
{
    static QPointer<frmMain> w;
    return w;
}

const QString kSection = QStringLiteral("MainWindow");
const QString kFastFindSection = QStringLiteral("FastFind");
constexpr int kFastFindKeys = 10;

MainWindowHooks& hooks() { return mainWindowHooks(); }

bool browserLoaded()
{
    return hooks().isBrowserLoaded && hooks().isBrowserLoaded();
}

// A hook that may be empty, called only when it is there.
template <typename F, typename... Args>
void callHook(const F& hook, Args&&... args)
{
    if (hook)
        hook(std::forward<Args>(args)...);
}

QWidget* loadedFindDialog()
{
    return hooks().findDialog ? hooks().findDialog() : nullptr;
}

QWidget* loadedGettingStarted()
{
    return hooks().gettingStartedWindow ? hooks().gettingStartedWindow() : nullptr;
}

} // namespace

frmMain* mainWindow() { return theMainWindow().data(); }

frmMain::frmMain(QWidget* parent)
    : QMainWindow(parent)
{
    theMainWindow() = this;
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QString::fromLatin1(ProductName));
    const QIcon icon = LoadImageResource(QStringLiteral("ovicon.ico")).icon();
    if (!icon.isNull())
        setWindowIcon(icon);

    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("frmMainClient"));
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_toolbar = new ToolbarStrip(this, central);
    m_mdi = new QMdiArea(central);
    m_mdi->setObjectName(QStringLiteral("MDIClient"));
    // The desktop's workspace colour behind the child windows.
    m_mdi->setBackground(palette().brush(QPalette::Dark));
    m_mdi->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_mdi->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    layout->addWidget(m_toolbar);
    layout->addWidget(m_mdi, 1);
    setCentralWidget(central);

    m_status = new StatusPanels(statusBar());
    m_menus = new MainMenus(menuBar());
    connectMenus();
    connectToolbar();

    MainWindowParts& parts = mainWindowParts();
    parts.window = this;
    parts.mdiArea = m_mdi;
    parts.fastFindBox = m_toolbar->fastFindBox();
    parts.fastFindButton = m_toolbar->fastFindButton();
    setListMenuHandler([this](ListMenu menu, bool show) {
        QMenu* m = menu == ListMenu::Locations    ? m_menus->locations
                   : menu == ListMenu::Categories ? m_menus->categories
                                                  : m_menus->transfers;
        if (show)
            ShowListMenu(m);
        else
            m->menuAction()->setVisible(false);
    });
    setCommandRefreshHandler([this] { refreshCommandStates(); });

    // Set-up: status bar, tooltip (done by the strip), pictures, the
    // remembered searches, then where the frame stood last time.
    applyStatusBarOption();
    m_toolbar->loadPictures();
    loadFastFindList();
    resize(960, 700);
    RestoreWindowPosition(this, kSection);
    RestoreWindowSize(this, kSection);
    SetMenusStartUp();
}

frmMain::~frmMain()
{
    setListMenuHandler({});
    setCommandRefreshHandler({});
    mainWindowParts() = MainWindowParts();
}

QComboBox* frmMain::cboFastFind() const
{
    return m_toolbar->fastFindBox();
}

void frmMain::connectMenus()
{
    MainMenus& m = *m_menus;
    MainWindowHooks& h = hooks();
    const auto on = [this](QAction* a, auto&& f) { connect(a, &QAction::triggered, this, f); };

    // File
    on(m.newLocation, [&h] { callHook(h.newLocation); });
    on(m.newCategory, [&h] { callHook(h.newCategory); });
    on(m.newDatabase, [] { CreateNewDatabase(); });
    on(m.openDatabase, [] { OpenExistingDatabase(false); });
    on(m.openDatabaseAdmin, [] { OpenExistingDatabase(true); });
    on(m.closeDatabase, [] { CloseDatabase(); });
    on(m.repairDatabase, [] { CheckAndRepairDatabase(); });
    on(m.importText, [&h] { callHook(h.importFromTextFile); });
    on(m.importDatabase, [&h] { callHook(h.importFromDatabase); });
    on(m.exportLocation, [&h] { callHook(h.exportLocation); });
    on(m.backupDatabase, [] { BackupDatabase(); });
    on(m.databaseProperties, [this, &h] {
        if (!h.databaseProperties) {
            ShowDatabaseProperties(this);
            return;
        }
        callHook(h.databaseProperties);
    });
    on(m.emptyTrash, [] { EmptyTheTrashCommand(); });
    on(m.printerSetup, [this] { PrinterSetup(this); });
    on(m.exit, [] { ShutDown(); });
    connect(m.file, &QMenu::aboutToShow, this, &frmMain::refreshCommandStates);

    // Edit
    connect(m.edit, &QMenu::aboutToShow, this, [this] {
        refreshCommandStates();
        UpdateEditMenu(ActiveControl(), m_menus->cut, m_menus->copy, m_menus->paste);
    });
    on(m.cut, [] { CutSelection(ActiveControl()); });
    on(m.copy, [] { CopySelection(ActiveControl()); });
    on(m.paste, [] { PasteIntoSelection(ActiveControl()); });
    on(m.find, [&h] { callHook(h.showFindDialog); });

    // View
    connect(m.view, &QMenu::aboutToShow, this, [this] {
        refreshCommandStates();
        m_menus->showOpenItems->setChecked(QuickPreferenceOn(QuickPreference::ShowOpenItems));
        m_menus->allowGridEdits->setChecked(QuickPreferenceOn(QuickPreference::AllowGridEdits));
        m_menus->showAllLocationsTab->setChecked(QuickPreferenceOn(QuickPreference::ShowAllLocationsTab));
        m_menus->showStatusBar->setChecked(QuickPreferenceOn(QuickPreference::ShowStatusBar));
    });
    on(m.viewBrowser, [&h] { callHook(h.showBrowserForm, QString(), QString()); });
    on(m.viewLocations, [&h] { callHook(h.showLocationList); });
    on(m.viewCategories, [&h] { callHook(h.showCategoryList); });
    on(m.viewTransfers, [&h] { callHook(h.showTransfers); });
    on(m.preferences, [&h] { callHook(h.showPreferences); });
    const std::pair<QAction*, QuickPreference> quick[] = {
        {m.showOpenItems, QuickPreference::ShowOpenItems},
        {m.allowGridEdits, QuickPreference::AllowGridEdits},
        {m.showAllLocationsTab, QuickPreference::ShowAllLocationsTab},
        {m.showStatusBar, QuickPreference::ShowStatusBar},
    };
    for (const auto& [action, which] : quick) {
        QAction* a = action;
        const QuickPreference w = which;
        on(a, [a, w] {
            ToggleQuickPreference(w);
            a->setChecked(QuickPreferenceOn(w));
        });
    }

    // Browser: the two lists are read afresh each time they are shown.
    connect(m.browser, &QMenu::aboutToShow, this, [this] {
        refreshCommandStates();
        PopulateLocationListContextMenu(m_menus->browserLocations);
        PopulateCategoryListContextMenu(m_menus->browserCategories);
    });
    for (QMenu* list : {m.browserLocations, m.browserCategories}) {
        // Shown on its own (toolbar buttons 2 and 3) rather than from the
        // Browser menu, which has just filled it.
        connect(list, &QMenu::aboutToShow, this, [this, list] {
            if (m_menus->browser->isVisible())
                return;
            refreshCommandStates();
            if (list == m_menus->browserLocations)
                PopulateLocationListContextMenu(list);
            else
                PopulateCategoryListContextMenu(list);
        });
        const QString viewType = list == m.browserLocations ? QStringLiteral("LOCATIONS") : QStringLiteral("CATEGORIES");
        connect(list, &QMenu::triggered, this, [list, viewType, &h](QAction* a) {
            // "Choose a ..." and the separator are headings only.
            if (list->actions().indexOf(a) < 2)
                return;
            callHook(h.showBrowserForm, viewType, a->data().toString());
        });
    }
    for (int i = 0; i < m.browserToolEntries.size(); ++i)
        on(m.browserToolEntries.at(i), [i, &h] { callHook(h.browserTool, BrowserTool(i)); });
    on(m.reminders, [&h] { callHook(h.showBrowserForm, QStringLiteral("REMINDERS"), QString()); });
    on(m.searchResults, [] { ShowSearchResults(); });

    // The list windows' menus run their buttons.
    for (int i = 0; i < m.locationEntries.size(); ++i)
        on(m.locationEntries.at(i), [i, &h] { callHook(h.locationListCommand, i); });
    for (int i = 0; i < m.categoryEntries.size(); ++i)
        on(m.categoryEntries.at(i), [i, &h] { callHook(h.categoryListCommand, i); });
    for (int i = 0; i < m.transferEntries.size(); ++i)
        on(m.transferEntries.at(i), [i, &h] { callHook(h.transfersCommand, i); });

    // Reports
    connect(m.reports, &QMenu::aboutToShow, this, &frmMain::refreshCommandStates);
    on(m.itemListReport, [&h] { callHook(h.showItemListWizard); });
    on(m.fileIndexReport, [&h] { callHook(h.showFileIndexWizard); });
    on(m.retentionWorksheet, [&h] { callHook(h.showRetentionWizard); });
    on(m.locationReport, [&h] { callHook(h.printLocationReport); });
    on(m.categoryReport, [&h] { callHook(h.printCategoryReport); });
    on(m.transferReport, [&h] { callHook(h.printTransferReport); });
    on(m.printBrowser, [&h] { callHook(h.printBrowserReport); });
    on(m.printLabels, [&h] { callHook(h.showLabelWizard); });

    // Window
    connect(m.window, &QMenu::aboutToShow, this, &frmMain::fillWindowList);
    on(m.tile, [this] { m_mdi->tileSubWindows(); });
    on(m.cascade, [this] { m_mdi->cascadeSubWindows(); });
    on(m.arrangeIcons, [this] {
        // The minimized children in a row along the bottom of the frame.
        int x = 0;
        for (QMdiSubWindow* w : m_mdi->subWindowList()) {
            if (!w->isMinimized())
                continue;
            const QSize s = w->size();
            w->move(x, m_mdi->viewport()->height() - s.height());
            x += s.width();
        }
    });
    on(m.hideAllWindows, [this] { HideAllWindows(); });

    // Help
    connect(m.help, &QMenu::aboutToShow, this, &frmMain::refreshCommandStates);
    on(m.contents, [] { ShowHelp(3); });
    on(m.tutorial, [] { ContinueTutorial(); });
    on(m.gettingStarted, [] { callHook(startupHooks().showGettingStarted, false); });
    on(m.tips, [] { callHook(startupHooks().showTips); });
    on(m.about, [&h] { callHook(h.showAbout); });
    on(m.webSite, [] { OpenWebSite(); });
}

void frmMain::connectToolbar()
{
    m_toolbar->onClick = [this](int index) { toolbarClick(index); };
    m_toolbar->onRightPress = [this](int index, const QPoint& at) {
        if (QMenu* popup = toolbarPopup(index))
            popup->popup(at);
    };
    QComboBox* box = m_toolbar->fastFindBox();
    box->setCompleter(nullptr);   // the list is the memory; no guessing while typing
    connect(box->lineEdit(), &QLineEdit::returnPressed, this,
            [box] { callHook(hooks().fastFind, box->currentText(), FastFindTrigger::Enter); });
    connect(box, &QComboBox::activated, this,
            [box] { callHook(hooks().fastFind, box->currentText(), FastFindTrigger::ListChoice); });
    m_toolbar->onFastFindClick = [box] { callHook(hooks().fastFind, box->currentText(), FastFindTrigger::Button); };
}

void frmMain::toolbarClick(int index)
{
    ShowToolTip(this, m_toolbar->button(index), false);
    MainWindowHooks& h = hooks();
    switch (index) {
    case 0: callHook(h.showFindDialog); break;
    case 1: callHook(h.showBrowserForm, QString(), QString()); break;
    case 2: callHook(h.showLocationList); break;
    case 3: callHook(h.showCategoryList); break;
    case 4: {
        // The active child's own topic, or the contents when none is open.
        QMdiSubWindow* child = m_mdi->currentSubWindow();
        if (!child && !m_mdi->subWindowList().isEmpty())
            child = m_mdi->subWindowList().first();
        if (child) {
            QWidget* w = child->widget() ? child->widget() : child;
            ShowHelp(1, w->property("helpContext"));
        } else {
            ShowHelp(3);
        }
        break;
    }
    case 5: ContinueTutorial(); break;
    case 6: callHook(h.showTransfers); break;
    default: break;
    }
}

QMenu* frmMain::toolbarPopup(int index)
{
    switch (index) {
    case 1: return m_menus->browser;
    case 2: return m_menus->browserLocations;
    case 3: return m_menus->browserCategories;
    default: return nullptr;
    }
}

void frmMain::refreshCommandStates()
{
    MainMenus& m = *m_menus;
    const MainWindowHooks& h = hooks();
    const bool loaded = browserLoaded();

    m.newLocation->setEnabled(bool(h.newLocation));
    m.newCategory->setEnabled(bool(h.newCategory));
    m.importText->setEnabled(bool(h.importFromTextFile));
    m.importDatabase->setEnabled(bool(h.importFromDatabase));
    m.import->menuAction()->setEnabled(h.importFromTextFile || h.importFromDatabase);
    m.exportLocation->setEnabled(bool(h.exportLocation));
    m.databaseProperties->setEnabled(true);

    m.find->setEnabled(bool(h.showFindDialog));

    m.viewBrowser->setEnabled(bool(h.showBrowserForm));
    m.viewLocations->setEnabled(bool(h.showLocationList));
    m.viewCategories->setEnabled(bool(h.showCategoryList));
    m.viewTransfers->setEnabled(bool(h.showTransfers));
    m.preferences->setEnabled(bool(h.showPreferences));

    const bool browserTools = loaded && h.browserTool;
    m.browserTools->menuAction()->setEnabled(browserTools);
    for (int i = 0; i < m.browserToolEntries.size(); ++i)
        m.browserToolEntries.at(i)->setEnabled(browserTools
                                               && (BrowserTool(i) != BrowserTool::Print || bool(h.printBrowserReport)));
    for (QMenu* list : {m.browserLocations, m.browserCategories}) {
        const QList<QAction*> entries = list->actions();
        for (int i = 0; i < entries.size(); ++i)
            entries.at(i)->setEnabled(i == 0 || bool(h.showBrowserForm));
    }
    m.reminders->setEnabled(bool(h.showBrowserForm));

    // Print in the list windows' menus waits for the report printer, as
    // their Print buttons do.
    for (int i = 0; i < m.locationEntries.size(); ++i)
        m.locationEntries.at(i)->setEnabled(h.locationListCommand && (i != 4 || h.printLocationReport));
    for (int i = 0; i < m.categoryEntries.size(); ++i)
        m.categoryEntries.at(i)->setEnabled(h.categoryListCommand && (i != 4 || h.printCategoryReport));
    for (int i = 0; i < m.transferEntries.size(); ++i)
        m.transferEntries.at(i)->setEnabled(h.transfersCommand && (i != 2 || h.printTransferReport));

    m.itemListReport->setEnabled(bool(h.showItemListWizard));
    m.fileIndexReport->setEnabled(bool(h.showFileIndexWizard));
    m.retentionWorksheet->setEnabled(bool(h.showRetentionWizard));
    m.locationReport->setEnabled(bool(h.printLocationReport));
    m.categoryReport->setEnabled(bool(h.printCategoryReport));
    m.transferReport->setEnabled(bool(h.printTransferReport));
    m.printBrowser->setEnabled(loaded && h.printBrowserReport);
    m.printLabels->setEnabled(bool(h.showLabelWizard));

    m.tutorial->setEnabled(TutorialAvailable());
    m.gettingStarted->setEnabled(bool(startupHooks().showGettingStarted));
    m.tips->setEnabled(startupHooks().showTips && FileExists(TipsFilePath()));
    m.about->setEnabled(bool(h.showAbout));

    const bool buttons[ToolbarStrip::kButtonCount] = {
        bool(h.showFindDialog), bool(h.showBrowserForm), bool(h.showLocationList), bool(h.showCategoryList),
        true, TutorialAvailable(), bool(h.showTransfers)};
    for (int i = 0; i < ToolbarStrip::kButtonCount; ++i)
        m_toolbar->button(i)->setEnabled(buttons[i]);
    const bool fastFind = bool(h.fastFind);
    m_toolbar->fastFindBox()->setEnabled(fastFind);
    m_toolbar->fastFindButton()->setEnabled(fastFind);
}

void frmMain::fillWindowList()
{
    QMenu* menu = m_menus->window;
    const QList<QAction*> entries = menu->actions();
    const qsizetype first = entries.indexOf(m_menus->windowListSeparator) + 1;
    for (qsizetype i = first; i < entries.size(); ++i) {
        menu->removeAction(entries.at(i));
        entries.at(i)->deleteLater();
    }
    const QList<QMdiSubWindow*> windows = m_mdi->subWindowList();
    m_menus->windowListSeparator->setVisible(!windows.isEmpty());
    QMdiSubWindow* current = m_mdi->currentSubWindow();
    int n = 0;
    for (QMdiSubWindow* w : windows) {
        ++n;
        QString caption = w->windowTitle();
        caption.replace(QLatin1Char('&'), QStringLiteral("&&"));
        QAction* a = menu->addAction(n < 10 ? QStringLiteral("&%1 %2").arg(n).arg(caption) : caption);
        a->setCheckable(true);
        a->setChecked(w == current);
        QPointer<QMdiSubWindow> target(w);
        connect(a, &QAction::triggered, this, [this, target] {
            if (!target)
                return;
            if (target->isMinimized())
                target->showNormal();
            m_mdi->setActiveSubWindow(target);
        });
    }
}

void frmMain::SetMenusStartUp()
{
    m_menus->applyState(MainMenus::State::StartUp);
    // The start sequence shows the strip empty right after this state.
    m_toolbar->setControlsVisible(false);
    m_toolbar->show();
    refreshCommandStates();
}

void frmMain::SetMenusNoDatabase()
{
    m_menus->applyState(MainMenus::State::NoDatabase);
    m_menus->showListMenu(nullptr);   // no list window lives without a database
    m_toolbar->setControlsVisible(false);
    m_toolbar->hide();
    refreshCommandStates();
}

void frmMain::SetMenusDatabaseOpen()
{
    m_menus->applyState(MainMenus::State::DatabaseOpen);
    m_toolbar->setControlsVisible(true);
    m_toolbar->show();
    refreshCommandStates();
}

void frmMain::ShowListMenu(QMenu* menu)
{
    m_menus->showListMenu(menu);
}

void frmMain::applyStatusBarOption()
{
    const bool on = Options::isOn(options().ShowStatusBar);
    statusBar()->setVisible(on);
    statusBar()->setEnabled(on);
}

void frmMain::HideAllWindows()
{
    m_mdi->closeAllSubWindows();
    if (QWidget* gettingStarted = loadedGettingStarted(); gettingStarted && hooks().unloadGettingStarted)
        hooks().unloadGettingStarted();
    if (QWidget* find = loadedFindDialog())
        find->close();
    const auto windows = QApplication::topLevelWidgets();
    for (QWidget* w : windows) {
        const Qt::WindowType type = w->windowType();
        if (w == this || !w->isVisible() || type == Qt::Popup || type == Qt::ToolTip || w->inherits("QMenu"))
            continue;
        w->close();
    }
    QCoreApplication::processEvents();
}

void frmMain::setStatusText(const QString& text)
{
    m_status->setMessage(text);
}

void frmMain::bringToFront()
{
    if (isMinimized())
        showNormal();
    raise();
    activateWindow();
}

void frmMain::loadFastFindList()
{
    QComboBox* box = m_toolbar->fastFindBox();
    box->clear();
    for (int i = 0; i < kFastFindKeys; ++i) {
        const QString text = ReadIni(kFastFindSection, QStringLiteral("Item%1").arg(i));
        if (!text.isEmpty())
            box->addItem(text);
    }
    box->setCurrentIndex(-1);
    box->setEditText(QString());
}

void frmMain::saveFastFindList()
{
    const QComboBox* box = m_toolbar->fastFindBox();
    for (int i = 0; i < kFastFindKeys; ++i)
        WriteIni(kFastFindSection, QStringLiteral("Item%1").arg(i), i < box->count() ? box->itemText(i) : QString());
}

void frmMain::Unload()
{
    if (m_unloaded)
        return;
    m_unloaded = true;
    saveFastFindList();
    QString state = ReadIni(kSection, QStringLiteral("WindowState"));
    if (state == QLatin1String("1"))
        state = QStringLiteral("2");
    SaveWindowSize(this, kSection);
    SaveWindowPosition(this, kSection);
    if (isMinimized())
        WriteIni(kSection, QStringLiteral("WindowState"), state);
    closeFromCode();
}

void frmMain::closeFromCode()
{
    m_closingFromCode = true;
    close();
}

void frmMain::showEvent(QShowEvent* event)
{
    m_everShown = true;
    // The options are loaded by now; from here on the bar follows them.
    applyStatusBarOption();
    QMainWindow::showEvent(event);
}

void frmMain::onActivated()
{
    refreshCommandStates();
    if (QWidget* w = loadedGettingStarted())
        MakeTopmost(w);
    if (QWidget* w = loadedFindDialog())
        MakeTopmost(w);
}

void frmMain::onMinimized()
{
    if (QWidget* w = loadedGettingStarted())
        w->hide();
    if (QWidget* w = loadedFindDialog())
        w->hide();
    if (browserLoaded())
        callHook(hooks().setBrowserViewTabsHidden, true);
}

void frmMain::onRestored()
{
    if (QWidget* w = loadedGettingStarted())
        w->show();
    if (QWidget* w = loadedFindDialog())
        w->show();
    // The tabs hidden with the frame come back with it.
    if (browserLoaded())
        callHook(hooks().setBrowserViewTabsHidden, false);
}

void frmMain::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && !m_unloaded) {
        // After the activation is through: raising windows inside it would
        // fight it.
        QTimer::singleShot(0, this, [this] { onActivated(); });
    }
    if (event->type() != QEvent::WindowStateChange)
        return;
    const bool minimized = isMinimized();
    if (minimized != m_minimized && !m_unloaded) {
        m_minimized = minimized;
        if (minimized)
            onMinimized();
        else
            onRestored();
    }
    if (m_everShown && !m_unloaded && !isShuttingDown())
        SaveWindowSize(this, kSection);
}

void frmMain::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    if (isVisible() && m_everShown && !m_unloaded && !isShuttingDown())
        SaveWindowSize(this, kSection);
}

void frmMain::closeEvent(QCloseEvent* event)
{
    if (!m_unloaded && m_everShown) {
        SaveWindowSize(this, kSection);
        SaveWindowPosition(this, kSection);
    }
    if (m_closingFromCode || isShuttingDown()) {
        event->accept();
        return;
    }
    // The user closed the frame: the one orderly way out.
    event->ignore();
    ShutDown();
}

} // namespace ov
