#include "browser/frmBrowser.h"

#include "browser/BrowserQuery.h"
#include "browser/Search.h"
#include "browser/frmFind2.h"
#include "ui/ChildFrame.h"
#include "ui/grid/DataGrid.h"
#include "ui/grid/DataSource.h"
#include "data/access/CurrentDatabase.h"
#include "data/access/Recordsets.h"
#include "engine/Recordset.h"
#include "data/DataEvents.h"
#include "filing/FilingEvents.h"
#include "browser/BrowserGrid.h"
#include "ui/grid/GridColumn.h"
#include "ui/grid/ValueItems.h"
#include "ui/DelayedToolTip.h"
#include "ui/MainWindowParts.h"
#include "ui/GridMemory.h"
#include "common/Hourglass.h"
#include "common/Messages.h"
#include "ui/OpenWindows.h"
#include "common/ScreenUnits.h"
#include "common/Settings.h"
#include "ui/WindowMemory.h"
#include "ui/WindowRoutines.h"
#include "ui/resources/ImageResources.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTableView>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace ov {

namespace {

QPointer<frmBrowser>& browserInstance()
{
    static QPointer<frmBrowser> instance;
    return instance;
}

QMdiArea* mdiArea()
{
    return mainWindowParts().mdiArea;
}

// The window that is moved and sized: the MDI sub-window when there is one.
QWidget* frameOf(QWidget* w)
{
    if (auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget()))
        return sub;
    return w;
}

} // namespace

// The browser's MDI frame. It tells the browser whether a close is the
// user's: the frame's close box (its mouse handling calls close()), and its
// menu's Close, Ctrl+F4 and the close box of a maximized window in the menu
// bar (signals of the frame's own controls, so close() runs as a slot with
// a sender). The program closes it by a plain call: the Close command,
// QMdiArea::closeAllSubWindows for Close Database, Open, New, Hide All
// Windows and Exit.
class BrowserFrame : public ChildFrame {
public:
    using ChildFrame::ChildFrame;

protected:
    // The frame changed size while hidden, so the browser's resize handling
    // did not see it: the new state is remembered here.
    void stateChanged() override
    {
        if (isVisible() && qobject_cast<frmBrowser*>(widget()))
            SaveWindowSize(this, QStringLiteral("Browser"));
    }
    void closeEvent(QCloseEvent* event) override
    {
        auto* browser = qobject_cast<frmBrowser*>(widget());
        const bool user = m_inMouse || sender() != nullptr;
        if (browser)
            browser->m_userClose = user;
        ChildFrame::closeEvent(event);
        if (browser && widget() == browser)
            browser->m_userClose = false;
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        QScopedValueRollback<bool> inMouse(m_inMouse, true);
        ChildFrame::mouseReleaseEvent(event);
    }
    void mouseDoubleClickEvent(QMouseEvent* event) override
    {
        QScopedValueRollback<bool> inMouse(m_inMouse, true);
        ChildFrame::mouseDoubleClickEvent(event);
    }

private:
    bool m_inMouse = false;
};

frmBrowser::frmBrowser(QWidget* parent) : QWidget(parent)
{
    setWindowTitle(QStringLiteral("Browser"));
    setWindowIcon(LoadImageResource(QStringLiteral("browssm.ico")).icon());
    setAttribute(Qt::WA_DeleteOnClose);
    setProperty("helpContext", kHelpContext);
    new DelayedToolTip(this);
    buildWindow();
    connectGrid();
    connectNotifiers();
}

frmBrowser::~frmBrowser() = default;

QPushButton* frmBrowser::makeButton(const QString& caption, const QString& picture, const QString& tip)
{
    auto* button = new QPushButton(caption, picToolbar);
    const Picture pic = LoadImageResource(picture);
    if (!pic.isNull())
        button->setIcon(pic.icon());
    button->setIconSize(QSize(16, 16));
    // 1176 x 324 twips, no smaller than the caption needs.
    const QSize designed(twipsToPixelsX(1176), twipsToPixelsY(324));
    button->setMinimumSize(designed.expandedTo(QSize(button->sizeHint().width(), 26)));
    button->setFocusPolicy(Qt::TabFocus);
    // The window's own delayed tip, not Qt's: it shows after two seconds.
    button->setProperty("ovToolTip", tip);
    button->installEventFilter(this);
    connect(button, &QPushButton::pressed, this, [this, button] { ShowToolTip(this, button, false); });
    return button;
}

void frmBrowser::buildWindow()
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(6, 6, 6, 6);
    outer->setSpacing(6);

    picToolbar = new QWidget(this);
    auto* bar = new QHBoxLayout(picToolbar);
    bar->setContentsMargins(0, 0, 0, 0);
    bar->setSpacing(6);
    btnAdd = makeButton(QStringLiteral("&New"), QStringLiteral("new.bmp"),
                        QStringLiteral("Click here to file a new item in the next empty container"));
    btnEdit = makeButton(QStringLiteral("&Edit"), QStringLiteral("edit.bmp"),
                         QStringLiteral("Click here to edit the current item"));
    btnTransfer = makeButton(QStringLiteral("T&ransfer"), QStringLiteral("transfer.bmp"),
                             QStringLiteral("Transfer selected items to a different location"));
    btnToss = makeButton(QStringLiteral("&Toss"), QStringLiteral("toss.bmp"),
                         QStringLiteral("Move the selected records to the Trash"));
    btnPrint = makeButton(QStringLiteral("&Print"), QStringLiteral("print.bmp"),
                          QStringLiteral("Print the current contents of the browser"));
    btnClose =
        makeButton(QStringLiteral("&Close"), QStringLiteral("close.bmp"), QStringLiteral("Close the Browser window"));
    for (QPushButton* b : {btnAdd, btnEdit, btnTransfer, btnToss, btnPrint, btnClose})
        bar->addWidget(b);
    bar->addStretch(1);
    outer->addWidget(picToolbar);
    connect(btnAdd, &QPushButton::clicked, this, &frmBrowser::btnAddClick);
    connect(btnEdit, &QPushButton::clicked, this, &frmBrowser::btnEditClick);
    connect(btnTransfer, &QPushButton::clicked, this, &frmBrowser::btnTransferClick);
    connect(btnToss, &QPushButton::clicked, this, &frmBrowser::btnTossClick);
    connect(btnPrint, &QPushButton::clicked, this, &frmBrowser::btnPrintClick);
    btnPrint->setEnabled(BrowserCanPrint());
    connect(btnClose, &QPushButton::clicked, this, &frmBrowser::btnCloseClick);

    // The view-type strip with its page; the inner strip and the grid lie on
    // the page.
    auto* strip = new QVBoxLayout;
    strip->setSpacing(0);
    tabViewType = new QTabBar(this);
    tabViewType->setExpanding(false);
    tabViewType->setDrawBase(false);
    tabViewType->setIconSize(QSize(16, 16));
    const char* icons[] = {"locatn16.ico", "catego16.ico", "remind16.ico", "srchre16.ico"};
    for (int i = 0; i < viewTypeKeys().size(); ++i)
        tabViewType->addTab(LoadImageResource(QString::fromLatin1(icons[i])).icon(),
                            viewTypeCaption(viewTypeKeys().at(i)));
    strip->addWidget(tabViewType);

    auto* page = new QFrame(this);
    page->setFrameStyle(QFrame::StyledPanel | QFrame::Raised);
    page->setAutoFillBackground(true);
    QPalette pagePalette = page->palette();
    pagePalette.setColor(QPalette::Window, TabBackColor());
    page->setPalette(pagePalette);
    auto* pageLayout = new QVBoxLayout(page);
    pageLayout->setContentsMargins(8, 8, 8, 8);
    pageLayout->setSpacing(0);
    auto* innerRow = new QHBoxLayout;
    innerRow->setSpacing(4);
    picActiveTab = new QLabel(page);
    picActiveTab->setFixedSize(20, 20);
    picActiveTab->setAlignment(Qt::AlignCenter);
    innerRow->addWidget(picActiveTab);
    tabView = new QTabBar(page);
    tabView->setExpanding(false);
    tabView->setUsesScrollButtons(false);
    tabView->setElideMode(Qt::ElideNone);
    tabView->setDrawBase(false);
    tabView->installEventFilter(this);
    innerRow->addWidget(tabView);
    btnTabsLeft = new QToolButton(page);
    btnTabsLeft->setArrowType(Qt::LeftArrow);
    btnTabsLeft->setAutoRaise(true);
    btnTabsLeft->setToolTip(QStringLiteral("Previous tab"));
    btnTabsRight = new QToolButton(page);
    btnTabsRight->setArrowType(Qt::RightArrow);
    btnTabsRight->setAutoRaise(true);
    btnTabsRight->setToolTip(QStringLiteral("Next tab"));
    innerRow->addWidget(btnTabsLeft);
    innerRow->addWidget(btnTabsRight);
    innerRow->addStretch(1);
    pageLayout->addLayout(innerRow);

    Grid1 = new DataGrid(page);
    Data1 = new DataSource(this);
    Grid1->setDataSource(Data1);
    pageLayout->addWidget(Grid1, 1);
    strip->addWidget(page, 1);
    outer->addLayout(strip, 1);

    connect(tabViewType, &QTabBar::currentChanged, this, &frmBrowser::viewTypeTabChanged);
    connect(tabView, &QTabBar::currentChanged, this, &frmBrowser::viewTabChanged);
    connect(btnTabsLeft, &QToolButton::clicked, this, [this] {
        const int t = tabView->currentIndex();
        const int v = LastVisibleTab(tabView);
        chooseViewTab(t <= 0 ? v : t - 1);
    });
    connect(btnTabsRight, &QToolButton::clicked, this, [this] {
        const int t = tabView->currentIndex();
        const int v = LastVisibleTab(tabView);
        chooseViewTab(t >= v ? 0 : t + 1);
    });
    m_previousViewType = 0;
    resize(720, 460);
}

QString frmBrowser::viewTypeShown() const
{
    const int index = tabViewType->currentIndex();
    return index < 0 ? QString() : viewTypeKeys().value(index);
}

QString frmBrowser::tabShown() const
{
    const int index = tabView->currentIndex();
    return index < 0 ? QString() : tabView->tabText(index);
}

void frmBrowser::copyActiveTabPicture()
{
    const int index = tabViewType->currentIndex();
    picActiveTab->setPixmap(index < 0 ? QPixmap() : tabViewType->tabIcon(index).pixmap(16, 16));
}

void frmBrowser::closeFromCode()
{
    m_userClose = false;
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        sub->close();
    else
        close();
}

void frmBrowser::closeEvent(QCloseEvent* event)
{
    ShowToolTip(this, nullptr, false);
    // A caption count still to come is dropped: the window is going, and the
    // program may be closing its database right after.
    ++m_captionGeneration;
    Grid1->commitEdit();
    Grid1->updateRow();
    // In its own frame the frame says whose close it is; a browser without
    // one (no MDI area) is the user's when the window system asks.
    const bool user = qobject_cast<QMdiSubWindow*>(parentWidget()) ? m_userClose : event->spontaneous();
    m_userClose = false;
    if (user)
        WarnOnce(10059);
    // The state as the user left it (maximized or not) and, for a normal
    // window, its size: the next start shows the browser so.
    SaveWindowSize(frameOf(this), QStringLiteral("Browser"));
    SaveWindowPosition(frameOf(this), QStringLiteral("Browser"));
    emit windowNotifier().browserActive(false);
    ShowStatusText(9001);
    event->accept();
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        sub->setAttribute(Qt::WA_DeleteOnClose);
}

void frmBrowser::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (isVisible())
        SaveWindowSize(frameOf(this), QStringLiteral("Browser"));
}

bool frmBrowser::event(QEvent* event)
{
    // The window sees key strokes before its controls: F1 is its help topic.
    if (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_F1 && key->modifiers() == Qt::NoModifier) {
            if (event->type() == QEvent::KeyPress)
                ShowHelp(1, kHelpContext);
            event->accept();
            return true;
        }
    }
    return QWidget::event(event);
}

bool frmBrowser::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Enter || event->type() == QEvent::Leave) {
        auto* button = qobject_cast<QPushButton*>(watched);
        if (button && button->parentWidget() == picToolbar) {
            const bool show = event->type() == QEvent::Enter && options().toolTipsShown();
            ShowToolTip(this, button, show, button->property("ovToolTip").toString());
        }
    }
    // Arrow keys on the inner strip step through every tab, scrolling the
    // shown range and wrapping at the ends.
    if (watched == tabView && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const int t = tabView->currentIndex();
        const int v = LastVisibleTab(tabView);
        if (key->key() == Qt::Key_Left) {
            chooseViewTab(t <= 0 ? v : t - 1);
            return true;
        }
        if (key->key() == Qt::Key_Right) {
            chooseViewTab(t >= v ? 0 : t + 1);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// --- The program's browser ------------------------------------------------------

frmBrowser* browserWindow()
{
    return browserInstance().data();
}

bool FormIsLoaded(QWidget* window)
{
    if (!window)
        return false;
    for (QWidget* w : QApplication::allWidgets()) {
        if (w == window)
            return true;
    }
    return false;
}

int FindTabIndex(QTabBar* tabStrip, const QString& caption)
{
    for (int i = 0; tabStrip && i < tabStrip->count(); ++i) {
        if (tabStrip->tabText(i) == caption)
            return i;
    }
    return 0;
}

int LastVisibleTab(QTabBar* tabStrip)
{
    int last = 0;
    for (int i = 0; tabStrip && i < tabStrip->count(); ++i) {
        // A tab scrolled out of the shown range is still one of the strip's.
        if (tabStrip->tabData(i).toBool())
            last = i;
    }
    return last;
}

void ApplyTabFont(QTabBar* tabStrip)
{
    QFont font = tabStrip->font();
    const QString name = ReadIni(QStringLiteral("GridFont"), QStringLiteral("Name"));
    const QString size = ReadIni(QStringLiteral("GridFont"), QStringLiteral("Size"));
    const QString italic = ReadIni(QStringLiteral("GridFont"), QStringLiteral("Italic"));
    if (!name.isEmpty())
        font.setFamily(name);
    double points = 0;
    if (!size.isEmpty() && IsNumericText(size, &points) && points > 0)
        font.setPointSizeF(points);
    if (!italic.isEmpty())
        font.setItalic(italic.toInt() != 0 || italic.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0);
    tabStrip->setFont(font);
}

void SetBrowserRecordSource(frmBrowser* window, const QString& statement)
{
    if (!window)
        return;
    HourglassStack().Push(kHourglassPointer, QStringLiteral("Refreshing data display ..."));
    window->Data1->setDatabaseName(CurrentDatabasePath());
    window->Data1->setExclusive(true);
    window->Data1->setRecordSource(statement);
    window->Data1->Refresh();
    HourglassStack().Pop();
}

void ShowBrowserForm(const QString& viewType, const QString& tabCaption)
{
    ShowStatusText(9001);
    if (!isDatabaseOpen())
        return;
    {
        auto rs = OpenSnapshot(QStringLiteral("SELECT Count(*) as ItemCount From Items"));
        if (!rs)
            return;
        if (rs->EOF_() || rs->value(QStringLiteral("ItemCount")).toInt() == 0) {
            ShowMessage(10052);
            return;
        }
    }
    if (DebugFlagSet())
        HourglassStack().Push(kHourglassPointer, QStringLiteral("Loading browser..."));
    else
        HourglassStack().Push(kHourglassPointer);

    QString key = viewTypeKey(viewType);
    if (key.isEmpty())
        key = viewTypeKey(ReadIni(QStringLiteral("Browser"), QStringLiteral("LastViewType")));
    if (key.isEmpty())
        key = QString::fromLatin1(kViewLocations);
    QString tab = tabCaption;
    if (tab.isEmpty())
        tab = ReadIni(QStringLiteral("Browser"), QStringLiteral("LastView") + viewTypeCaption(key));

    frmBrowser* browser = browserInstance();
    const bool isNew = !browser;
    if (isNew) {
        browser = new frmBrowser;
        browserInstance() = browser;
        if (QMdiArea* area = mdiArea()) {
            auto* sub = new BrowserFrame;
            sub->setWidget(browser);
            area->addSubWindow(sub);
            sub->setAttribute(Qt::WA_DeleteOnClose);
            sub->setWindowIcon(browser->windowIcon());
            QObject::connect(area, &QMdiArea::subWindowActivated, browser, [sub](QMdiSubWindow* active) {
                ShowStatusText(9001);
                emit windowNotifier().browserActive(active == sub);
            });
        }
    }

    const int target = viewTypeIndex(key);
    const bool changed = browser->tabViewType->currentIndex() != target;
    if (changed) {
        if (key == QLatin1String(kViewSearchResults)) {
            browser->tabView->hide();
            browser->Grid1->hide();
        }
        browser->chooseViewType(target);
        browser->tabView->show();
        browser->Grid1->show();
    }
    const QString shown = browser->viewTypeShown();
    if (!changed || !tabCaption.isEmpty() || shown != key) {
        browser->SetViewTabs(shown);
        if (shown == key && !tab.isEmpty())
            browser->PopulateBrowserForm(shown, tab);
        else
            browser->PopulateBrowserForm(shown);
    }

    QWidget* frame = frameOf(browser);
    if (isNew) {
        // Before any remembered size: the normal size of a browser that was
        // only ever maximized (the first start) shows a good part of the
        // rows, not the few that its smallest size has room for.
        if (auto* sub = qobject_cast<QMdiSubWindow*>(frame); sub && sub->mdiArea()) {
            const QSize room = sub->mdiArea()->viewport()->size();
            sub->resize((room * 3 / 4).expandedTo(sub->minimumSizeHint()).boundedTo(room));
        }
        RestoreWindowPosition(frame, QStringLiteral("Browser"));
        RestoreWindowSize(frame, QStringLiteral("Browser"));
    }
    frame->show();
    browser->show();
    frame->raise();
    // A search from the Find dialog leaves the dialog the active window: it
    // stays open for the next search and the user's next key is its own.
    // Otherwise the main window comes to the front with the browser.
    QWidget* active = QApplication::activeWindow();
    if (!active || active == frame->window())
        frame->activateWindow();
    if (auto* sub = qobject_cast<QMdiSubWindow*>(frame))
        sub->mdiArea()->setActiveSubWindow(sub);
    // The rows take the keyboard, as in a window just brought to the front,
    // now or when the main window is activated next; otherwise the main
    // window hands the focus back to the fast-find box, which keeps every
    // window's buttons off while it has it.
    browser->Grid1->view()->setFocus(Qt::ActiveWindowFocusReason);
    HourglassStack().Pop();
}

bool isBrowserActive()
{
    frmBrowser* b = browserWindow();
    QMdiArea* area = mdiArea();
    return b && area && area->activeSubWindow() && area->activeSubWindow()->widget() == b;
}

void RefreshBrowserView()
{
    if (frmBrowser* b = browserWindow())
        b->PopulateBrowserForm(b->viewTypeShown());
}

void RunBrowserTool(BrowserTool tool)
{
    frmBrowser* b = browserWindow();
    if (!b)
        return;
    switch (tool) {
    case BrowserTool::Add: b->btnAddClick(); break;
    case BrowserTool::Edit: b->btnEditClick(); break;
    case BrowserTool::Transfer: b->btnTransferClick(); break;
    case BrowserTool::Toss: b->btnTossClick(); break;
    case BrowserTool::Print: b->btnPrintClick(); break;
    case BrowserTool::Close: b->btnCloseClick(); break;
    }
}

bool BrowserCanPrint()
{
    return true; // a preview always opens, with or without a printer
}

void SetBrowserViewTabsHidden(bool hidden)
{
    if (frmBrowser* b = browserWindow())
        b->tabViewType->setVisible(!hidden);
}

void SetFindDialogTopmost(bool topmost)
{
    QWidget* find = findDialog();
    if (!find)
        return;
    // Inside a modal window the Find dialog stays below it; the main window
    // puts it back on top when the modal window goes.
    if (!topmost)
        MakeNotTopmost(find);
    else if (!QApplication::activeModalWidget())
        MakeTopmost(find);
}

RestorableWindows browserRestorableWindows()
{
    return {
        {QStringLiteral("Browser"), [] { ShowBrowserForm(); }},
        {QStringLiteral("Find"),
         [] {
             ShowFindDialog();
             RestoreWindowPosition(findDialog(), QStringLiteral("Find"));
         },
         [] { LoadFindDialog(); }},
    };
}

void frmBrowser::connectNotifiers()
{
    // Every rule that changes rows (toss, Empty the Trash, transfers, a
    // location added, changed or deleted) leaves the browser as a fresh run
    // of its view.
    FilingNotifier& filing = filingNotifier();
    connect(&filing, &FilingNotifier::containersChanged, this, [this](int) { refreshView(); });
    connect(&filing, &FilingNotifier::locationsChanged, this, [this] { refreshView(); });
    // A category added anywhere is a name the category column can show.
    connect(&dataNotifier(), &DataNotifier::categoryAdded, this, [this](int catID, const QString& name) {
        Grid1->column(ColCategory).valueItems().add(catID, name);
        Grid1->column(ColCategory).valueItemsChanged();
    });
}

} // namespace ov
