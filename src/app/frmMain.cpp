#include "app/frmMain.h"

#include "app/MainCommands.h"
#include "app/MainMenus.h"
#include "app/StatusPanels.h"
#include "app/Startup.h"
#include "app/Toolbar.h"
#include "browser/Search.h"
#include "browser/frmBrowser.h"
#include "browser/frmFind2.h"
#include "guidance/frmGettingStarted.h"
#include "data/DataEvents.h"
#include "data/lifecycle/MainCaption.h"
#include "lists/frmLocList.h"
#include "ui/DelayedToolTip.h"
#include "ui/MainWindowParts.h"
#include "common/Messages.h"
#include "common/Settings.h"
#include "ui/WindowMemory.h"
#include "ui/WindowRoutines.h"
#include "ui/resources/ImageResources.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QResizeEvent>
#include <QShortcut>
#include <QShowEvent>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>
#include <utility>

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

// Ctrl+F4 closes the active child window on every desktop. The key goes to
// the child's own Close (the entry of its window menu), so that the child
// knows the user closed it; the key scheme of some desktops gives that entry
// Ctrl+W alone.
void addCloseKey(QMdiSubWindow* sub)
{
    if (!sub || !sub->systemMenu())
        return;
    const QKeySequence key(Qt::CTRL | Qt::Key_F4);
    const QList<QKeySequence> closeKeys = QKeySequence::keyBindings(QKeySequence::Close);
    const QList<QAction*> entries = sub->systemMenu()->actions();
    for (QAction* entry : entries) {
        QList<QKeySequence> keys = entry->shortcuts();
        const bool isClose =
            std::any_of(keys.cbegin(), keys.cend(), [&](const QKeySequence& k) { return closeKeys.contains(k); });
        if (!isClose || keys.contains(key))
            continue;
        keys << key;
        entry->setShortcuts(keys);
    }
}

} // namespace

frmMain* mainWindow()
{
    return theMainWindow().data();
}

frmMain::frmMain(QWidget* parent) : QMainWindow(parent)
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
    connectNotifiers();

    // The keyboard: F6 and Ctrl+K reach the fast-find box from anywhere in
    // the frame, F10 the menu bar; the rest is watched application-wide.
    new QShortcut(QKeySequence(Qt::Key_F6), this, [this] { switchFastFindFocus(); });
    new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_K), this, [this] { focusFastFind(); });
    new QShortcut(QKeySequence(Qt::Key_F10), this, [this] { enterMenuBar(); });
    connect(m_mdi, &QMdiArea::subWindowActivated, this, [](QMdiSubWindow* sub) { addCloseKey(sub); });
    qApp->installEventFilter(this);
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (!now)
            scheduleFocusCheck();
    });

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
    mainWindowParts() = MainWindowParts();
}

void frmMain::connectNotifiers()
{
    // A list window shows its top menu while it is the active child.
    WindowNotifier& windows = windowNotifier();
    connect(&windows, &WindowNotifier::listWindowActive, this, [this](ListMenu menu, bool active) {
        QMenu* m = m_menus->menu(menu == ListMenu::Locations    ? "mnuLocations"
                                 : menu == ListMenu::Categories ? "mnuCategories"
                                                                : "mnuTransfers");
        if (active)
            ShowListMenu(m);
        else
            m->menuAction()->setVisible(false);
    });
    // Browser > Tools follow the browser's activation.
    connect(&windows, &WindowNotifier::browserActive, this, [this] { refreshCommandStates(); });
    connect(&windows, &WindowNotifier::commandStatesChanged, this, [this] { refreshCommandStates(); });
    connect(&windows, &WindowNotifier::fastFindBoxWanted, this, [this] { m_toolbar->fastFindBox()->setFocus(); });

    // The caption names the open database; a close leaves no window of it.
    DataNotifier& data = dataNotifier();
    connect(&data, &DataNotifier::databaseOpened, this,
            [this](const QString& path, bool readOnly) { setWindowTitle(MainCaption(path, readOnly)); });
    connect(&data, &DataNotifier::databaseClosed, this, [this] {
        SetMenusNoDatabase();
        HideAllWindows();
        setWindowTitle(MainCaption(QString()));
    });
    // A new database starts with its location list.
    connect(&data, &DataNotifier::databaseCreated, this, [this] {
        SetMenusDatabaseOpen();
        ShowLocationList();
    });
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
    box->setCompleter(nullptr); // the list is the memory; no guessing while typing
    connect(box->lineEdit(), &QLineEdit::returnPressed, this,
            [box] { FastFind(box, box->currentText(), FastFindKind::Enter); });
    connect(box, &QComboBox::activated, this, [box] { FastFind(box, box->currentText(), FastFindKind::ListChoice); });
    m_toolbar->onFastFindClick = [box] { FastFind(box, box->currentText(), FastFindKind::Button); };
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
    m_menus->showListMenu(nullptr); // no list window lives without a database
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
    if (QWidget* find = findDialog())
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
    if (QWidget* w = GettingStartedWindow())
        MakeTopmost(w);
    if (QWidget* w = findDialog())
        MakeTopmost(w);
}

void frmMain::onMinimized()
{
    if (QWidget* w = GettingStartedWindow())
        w->hide();
    if (QWidget* w = findDialog())
        w->hide();
    SetBrowserViewTabsHidden(true);
}

void frmMain::onRestored()
{
    if (GettingStartedWindow())
        ShowGettingStarted(false);
    // The window manager minimized it with the frame, as it belongs to it;
    // shown again as minimized, it would take the frame back down with it.
    if (QWidget* w = findDialog()) {
        w->setWindowState(w->windowState() & ~Qt::WindowMinimized);
        w->show();
    }
    // The tabs hidden with the frame come back with it.
    SetBrowserViewTabsHidden(false);
}

void frmMain::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && !m_unloaded) {
        // After the activation is through: raising windows inside it would
        // fight it.
        QTimer::singleShot(0, this, [this] { onActivated(); });
        scheduleFocusCheck();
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

// --- The keyboard -----------------------------------------------------------

QList<QWidget*> frmMain::childMnemonicTargets(const QKeyEvent& key) const
{
    const int k = key.key();
    const bool letter = (k >= Qt::Key_A && k <= Qt::Key_Z) || (k >= Qt::Key_0 && k <= Qt::Key_9);
    if (key.modifiers() != Qt::AltModifier || !letter || m_unloaded)
        return {};
    if (QApplication::activePopupWidget() || QApplication::activeModalWidget() || QApplication::activeWindow() != this)
        return {};
    // The menu bar taken with Alt or F10 keeps the letters for its menus.
    if (menuBar()->hasFocus())
        return {};
    QMdiSubWindow* sub = m_mdi->activeSubWindow();
    if (!sub || !sub->widget() || !sub->isVisible())
        return {};
    const QKeySequence wanted(Qt::ALT | Qt::Key(k));
    QList<QWidget*> found;
    const QList<QWidget*> controls = sub->widget()->findChildren<QWidget*>();
    for (QWidget* w : controls) {
        if (!w->isVisible() || !w->isEnabled())
            continue;
        if (auto* button = qobject_cast<QAbstractButton*>(w)) {
            if (QKeySequence::mnemonic(button->text()) == wanted)
                found << button;
        } else if (auto* label = qobject_cast<QLabel*>(w)) {
            const QWidget* buddy = label->buddy();
            if (buddy && buddy->isVisible() && buddy->isEnabled() && QKeySequence::mnemonic(label->text()) == wanted)
                found << label;
        }
    }
    return found;
}

void frmMain::pressMnemonic(const QList<QWidget*>& targets)
{
    const auto focusTarget = [](QWidget* w) -> QWidget* {
        auto* label = qobject_cast<QLabel*>(w);
        return label ? label->buddy() : w;
    };
    if (targets.size() == 1) {
        if (auto* button = qobject_cast<QAbstractButton*>(targets.first())) {
            button->animateClick();
            return;
        }
        focusTarget(targets.first())->setFocus(Qt::ShortcutFocusReason);
        return;
    }
    // Controls that share the letter: each press moves to the next one.
    const QWidget* focus = QApplication::focusWidget();
    qsizetype at = -1;
    for (qsizetype i = 0; i < targets.size(); ++i)
        if (focusTarget(targets.at(i)) == focus)
            at = i;
    focusTarget(targets.at((at + 1) % targets.size()))->setFocus(Qt::ShortcutFocusReason);
}

void frmMain::enterMenuBar()
{
    QMenuBar* bar = menuBar();
    // As Alt pressed and let go alone: the bar takes the keyboard with its
    // first title marked. (The event of a modifier key is made with the
    // modifiers before it; Qt reads Alt in.)
    QKeyEvent altDown(QEvent::ShortcutOverride, Qt::Key_Alt, Qt::NoModifier);
    QApplication::sendEvent(this, &altDown);
    QKeyEvent altUp(QEvent::KeyRelease, Qt::Key_Alt, Qt::NoModifier);
    QApplication::sendEvent(this, &altUp);
    if (bar->hasFocus())
        return;
    // A style that does not take the bar with Alt: its first menu opens.
    const QList<QAction*> menus = bar->actions();
    for (QAction* a : menus) {
        if (a->isVisible() && a->isEnabled()) {
            bar->setActiveAction(a);
            return;
        }
    }
}

void frmMain::leaveMenuBarAfterMenu()
{
    // Esc closed a menu of the bar. Qt leaves the bar holding the keyboard
    // with the menu's title marked, where Tab and Down stay in the bar; the
    // window gets the keyboard back instead.
    if (QApplication::activePopupWidget() || !menuBar()->hasFocus())
        return;
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(menuBar(), &escape);
    scheduleFocusCheck();
}

bool frmMain::chooseByMenuLetter(QMenu* menu, const QKeyEvent& key)
{
    const Qt::KeyboardModifiers mods = key.modifiers();
    if ((mods != Qt::NoModifier && mods != Qt::AltModifier && mods != Qt::ShiftModifier) || key.text().size() != 1)
        return false;
    const QChar c = key.text().at(0).toUpper();
    if (!c.isLetterOrNumber())
        return false;
    const QKeySequence wanted(QKeyCombination(Qt::AltModifier, Qt::Key(c.unicode())));
    // Qt would stop at a disabled entry of a shared letter and never reach
    // the next one; entries that share a letter only move the mark, one
    // that has it alone runs (or opens its submenu).
    int sharing = 0;
    QList<QAction*> enabled;
    const QList<QAction*> entries = menu->actions();
    for (QAction* a : entries) {
        if (!a->isVisible() || a->isSeparator() || QKeySequence::mnemonic(a->text()) != wanted)
            continue;
        ++sharing;
        if (a->isEnabled())
            enabled << a;
    }
    if (sharing == 0)
        return false;
    if (enabled.isEmpty())
        return true;
    if (sharing == 1) {
        menu->setActiveAction(enabled.first());
        if (!enabled.first()->menu()) {
            QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
            QApplication::sendEvent(menu, &enter);
        }
        return true;
    }
    const qsizetype at = enabled.indexOf(menu->activeAction());
    menu->setActiveAction(enabled.at((at + 1) % enabled.size()));
    return true;
}

bool frmMain::focusActiveChild()
{
    QMdiSubWindow* sub = m_mdi->activeSubWindow();
    if (!sub) {
        // The child on top when the area has lost its active one.
        const QList<QMdiSubWindow*> order = m_mdi->subWindowList(QMdiArea::ActivationHistoryOrder);
        for (auto it = order.rbegin(); it != order.rend() && !sub; ++it)
            if ((*it)->isVisible() && !(*it)->isMinimized())
                sub = *it;
        if (sub)
            m_mdi->setActiveSubWindow(sub);
    }
    if (!sub || !sub->widget() || sub->isMinimized())
        return false;
    QWidget* content = sub->widget();
    const auto usable = [content](QWidget* w) {
        return w && w != content && w->isVisible() && w->isEnabled() && w->focusPolicy() != Qt::NoFocus;
    };
    QWidget* target = content->focusWidget();
    if (!usable(target)) {
        // A grid takes the focus on its current row.
        target = nullptr;
        const QList<QAbstractItemView*> grids = content->findChildren<QAbstractItemView*>();
        for (QAbstractItemView* grid : grids)
            if (!target && usable(grid))
                target = grid;
    }
    if (!target) {
        const QList<QAbstractButton*> buttons = content->findChildren<QAbstractButton*>();
        for (QAbstractButton* button : buttons)
            if (!target && usable(button))
                target = button;
    }
    if (!target)
        return false;
    target->setFocus(Qt::OtherFocusReason);
    return true;
}

void frmMain::focusActiveWindow()
{
    if (!focusActiveChild())
        focusFastFind();
}

void frmMain::switchFastFindFocus()
{
    QComboBox* box = m_toolbar->fastFindBox();
    QWidget* focus = QApplication::focusWidget();
    if (focus && (focus == box || box->isAncestorOf(focus)))
        focusActiveChild();
    else
        focusFastFind();
}

void frmMain::focusFastFind()
{
    QComboBox* box = m_toolbar->fastFindBox();
    if (!box->isVisible() || !box->isEnabled())
        return;
    box->setFocus(Qt::ShortcutFocusReason);
    box->lineEdit()->selectAll();
}

void frmMain::scheduleFocusCheck()
{
    if (m_focusCheckPending || m_unloaded)
        return;
    m_focusCheckPending = true;
    QTimer::singleShot(0, this, [this] {
        m_focusCheckPending = false;
        checkFocus();
    });
}

void frmMain::checkFocus()
{
    if (m_unloaded || isShuttingDown() || !isVisible())
        return;
    if (activateBehindModal())
        return;
    if (QApplication::activePopupWidget() || QApplication::activeModalWidget() || QApplication::activeWindow() != this)
        return;
    QWidget* focus = QApplication::focusWidget();
    // Widgets that hold the focus without showing it.
    const bool nowhere = !focus || focus == this || focus == centralWidget() || focus == m_mdi
                         || focus == m_mdi->viewport() || focus == m_toolbar || qobject_cast<QMdiSubWindow*>(focus)
                         || (focus == menuBar() && !menuBar()->activeAction());
    if (!nowhere && focus->isVisible() && focus->isEnabled())
        return;
    focusActiveWindow();
}

bool frmMain::activateBehindModal()
{
    // A window manager now and then activates nothing when a modal window
    // closes; the keys would go nowhere until the user clicked.
    QWidget* behind = m_activateAfterModal;
    QWidget* active = QApplication::activeWindow();
    if (!behind || (active && active->isVisible()))
        return false;
    if (QApplication::activeModalWidget() || QApplication::activePopupWidget() || !behind->isVisible()
        || behind->isMinimized())
        return false;
    m_activateAfterModal = nullptr;
    behind->activateWindow();
    return true;
}

void frmMain::windowCameOrWent(QWidget* window)
{
    const Qt::WindowType type = window->windowType();
    if (type == Qt::Popup || type == Qt::ToolTip || type == Qt::SplashScreen || type == Qt::Desktop)
        return;
    if (!window->isModal() && !window->windowFlags().testFlag(Qt::WindowStaysOnTopHint))
        return;
    if (m_modalCheckPending)
        return;
    m_modalCheckPending = true;
    QTimer::singleShot(0, this, [this] {
        m_modalCheckPending = false;
        keepModalOnTop();
    });
}

void frmMain::keepAboveTheFrame(QWidget* window)
{
    // A topmost window of no parent (the Find dialog, the getting-started
    // window) belongs to the frame: above it also while it is not topmost,
    // that is while a modal window is up. Set while it is being shown, as
    // the window system reads it when the window appears.
    const Qt::WindowType type = window->windowType();
    if (window->parentWidget() || window->isModal() || type == Qt::Popup || type == Qt::ToolTip
        || type == Qt::SplashScreen)
        return;
    if (!window->windowFlags().testFlag(Qt::WindowStaysOnTopHint) && !m_loweredForModal.contains(window))
        return;
    QWindow* handle = window->windowHandle();
    if (handle && windowHandle() && !handle->transientParent())
        handle->setTransientParent(windowHandle());
}

void frmMain::keepModalOnTop()
{
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal) {
        // The last modal window closed: the windows lowered for it are
        // topmost again.
        const QList<QPointer<QWidget>> lowered = std::exchange(m_loweredForModal, {});
        for (const QPointer<QWidget>& w : lowered)
            if (w && w->isVisible())
                MakeTopmost(w);
        return;
    }
    // A topmost window (the Find dialog, the getting-started window) would
    // stand above the modal one and hide it: it loses the mark while the
    // modal one is up. A window the modal one belongs to keeps it; the
    // modal one stands above its own window.
    bool lowered = false;
    const QList<QWidget*> windows = QApplication::topLevelWidgets();
    for (QWidget* w : windows) {
        const Qt::WindowType type = w->windowType();
        if (w == modal || !w->isVisible() || !w->windowFlags().testFlag(Qt::WindowStaysOnTopHint) || type == Qt::Popup
            || type == Qt::ToolTip || type == Qt::SplashScreen || w->isAncestorOf(modal))
            continue;
        if (!m_loweredForModal.contains(w))
            m_loweredForModal << w;
        MakeNotTopmost(w);
        lowered = true;
    }
    if (lowered && QApplication::activeModalWidget() == modal) {
        modal->raise();
        modal->activateWindow();
    }
}

bool frmMain::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::ShortcutOverride:
        // The active child's own letter: taken from the shortcut map, where
        // the menu bar's titles would share it; it comes back as a key press.
        if (!childMnemonicTargets(*static_cast<QKeyEvent*>(event)).isEmpty()) {
            event->accept();
            return true;
        }
        break;
    case QEvent::KeyPress: {
        const auto* key = static_cast<QKeyEvent*>(event);
        const QList<QWidget*> targets = childMnemonicTargets(*key);
        if (!targets.isEmpty()) {
            pressMnemonic(targets);
            return true;
        }
        auto* menu = qobject_cast<QMenu*>(watched);
        if (!menu || watched != QApplication::activePopupWidget() || !m_menus->commandOf(menu->menuAction()))
            break;
        if (key->key() == Qt::Key_Escape && menuBar()->actions().contains(menu->menuAction()))
            QTimer::singleShot(0, this, [this] { leaveMenuBarAfterMenu(); });
        else if (chooseByMenuLetter(menu, *key))
            return true;
        break;
    }
    case QEvent::Show:
    case QEvent::Hide: {
        auto* w = qobject_cast<QWidget*>(watched);
        if (!w || w == this)
            break;
        if (w->isWindow()) {
            if (event->type() == QEvent::Show)
                keepAboveTheFrame(w);
            windowCameOrWent(w);
        }
        if (event->type() == QEvent::Hide && w->isWindow() && w->isModal()
            && (QApplication::activeWindow() == w || !QApplication::activeWindow())) {
            QWidget* parent = w->parentWidget() ? w->parentWidget()->window() : nullptr;
            m_activateAfterModal = parent && parent->isVisible() ? parent : this;
            // The window system tells of the lost activation a moment later.
            QTimer::singleShot(150, this, [this] {
                if (!activateBehindModal())
                    m_activateAfterModal = nullptr;
            });
        }
        if (event->type() == QEvent::Hide && (w->isWindow() || qobject_cast<QMdiSubWindow*>(w)))
            scheduleFocusCheck();
        break;
    }
    default: break;
    }
    return QMainWindow::eventFilter(watched, event);
}

} // namespace ov
