#include "app/frmMain.h"

#include "app/MainCommands.h"
#include "app/MainMenus.h"
#include "app/StatusPanels.h"
#include "app/Startup.h"
#include "app/Toolbar.h"
#include "ui/DelayedToolTip.h"
#include "ui/MainWindowHooks.h"
#include "common/Messages.h"
#include "common/Settings.h"
#include "ui/WindowMemory.h"
#include "ui/WindowRoutines.h"
#include "ui/resources/ImageResources.h"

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
        QMenu* m = m_menus->menu(menu == ListMenu::Locations    ? "mnuLocations"
                                 : menu == ListMenu::Categories ? "mnuCategories"
                                                                : "mnuTransfers");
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
    using Kind = MainCommand::Kind;
    for (const MainMenus::Placed& p : m_menus->placed()) {
        const MainCommand* c = p.command;
        if (p.menu) {
            QMenu* menu = p.menu;
            connect(menu, &QMenu::aboutToShow, this, [this, c, menu] {
                refreshCommandStates();
                if (c->opened)
                    c->opened(*this, menu);
            });
            if (c->chosen) {
                connect(menu, &QMenu::triggered, this, [this, c](QAction* a) {
                    // The table's own entries (headings) run their own rows.
                    if (!m_menus->commandOf(a))
                        c->chosen(*this, a);
                });
            }
        } else if (p.action && (c->kind == Kind::Entry || c->kind == Kind::CheckEntry)) {
            QAction* a = p.action;
            connect(a, &QAction::triggered, this, [this, c, a] {
                if (c->does.run)
                    c->does.run(*this);
                if (c->checked)
                    a->setChecked(c->checked());
            });
        }
    }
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

const MainCommand* frmMain::toolbarCommand(int index) const
{
    for (const MainCommand& c : mainCommandTable())
        if (c.button == index)
            return &c;
    return nullptr;
}

void frmMain::toolbarClick(int index)
{
    ShowToolTip(this, m_toolbar->button(index), false);
    if (const MainCommand* c = toolbarCommand(index); c && c->does.run)
        c->does.run(*this);
}

QMenu* frmMain::toolbarPopup(int index)
{
    const MainCommand* c = toolbarCommand(index);
    return c && c->popup ? m_menus->menu(c->popup) : nullptr;
}

void frmMain::refreshCommandStates()
{
    applyCommandStates(DatabaseTakesChanges());
}

void frmMain::applyCommandStates(bool databaseTakesChanges)
{
    for (const MainMenus::Placed& p : m_menus->placed()) {
        const MainCommand& c = *p.command;
        if (c.checked && p.action)
            p.action->setChecked(c.checked());
        const std::optional<bool> enabled = commandEnabled(c, databaseTakesChanges);
        if (!enabled)
            continue;
        if (p.action)
            p.action->setEnabled(*enabled);
        if (QToolButton* b = m_toolbar->button(c.button))
            b->setEnabled(*enabled);
    }
    const bool fastFind = bool(hooks().fastFind);
    m_toolbar->fastFindBox()->setEnabled(fastFind);
    m_toolbar->fastFindButton()->setEnabled(fastFind);
}

void frmMain::fillWindowList()
{
    QMenu* menu = m_menus->menu("mnuWindow");
    QAction* separator = m_menus->action("mnuWindowListSep");
    const QList<QAction*> entries = menu->actions();
    const qsizetype first = entries.indexOf(separator) + 1;
    for (qsizetype i = first; i < entries.size(); ++i) {
        menu->removeAction(entries.at(i));
        entries.at(i)->deleteLater();
    }
    const QList<QMdiSubWindow*> windows = m_mdi->subWindowList();
    separator->setVisible(!windows.isEmpty());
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
