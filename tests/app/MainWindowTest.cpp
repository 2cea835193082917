// The main window: menu states, toolbar, delayed tooltips, status bar, the
// Browser menu's lists and the File and View commands, with real widgets
// offscreen and a scripted Prompter.

#include "data/DatabasePassword.h"
#include "data/access/CurrentDatabase.h"
#include "engine/Dao.h"
#include "data/lifecycle/LifecycleHooks.h"
#include "data/lifecycle/OpenDatabaseFile.h"
#include "base/DateText.h"
#include "app/MainCommands.h"
#include "app/MainMenus.h"
#include "app/StatusPanels.h"
#include "app/Startup.h"
#include "app/Toolbar.h"
#include "app/frmMain.h"
#include "ui/DelayedToolTip.h"
#include "ui/MainWindowHooks.h"
#include "common/Messages.h"
#include "common/ScreenUnits.h"
#include "common/Settings.h"
#include "support/ScriptedPrompter.h"
#include "support/TestEnvironment.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using ov::PromptAnswer;

namespace {

const QByteArray kIni = "[StartUp]\r\nFirstTime=2026-01-01 10:00:00\r\n[Files]\r\nRootPath=/tmp\r\n"
                        "[AppOptions]\r\nSkipOpenRepair=-1\r\nShowToolTips=-1\r\nShowStatusBar=-1\r\n";

// A filing database with the given locations (name, viewable) and categories.
QString makeDatabase(const QString& folder, const QList<std::pair<QString, bool>>& locations,
                     const QStringList& categories = {})
{
    EXPECT_EQ(ov::MakeEmptyDatabase(folder), 0);
    const QString path = QDir(folder).filePath(QStringLiteral("empty.ovd"));
    auto db = dao::Workspaces(0)->OpenDatabase(path, false, false, QStringLiteral(";pwd=") + ov::DatabasePassword());
    EXPECT_TRUE(db) << dao::Err().Description.toStdString();
    int id = 1;
    for (const auto& [name, viewable] : locations) {
        EXPECT_TRUE(db->Execute(QStringLiteral("INSERT INTO Locations (LocID, LocName, MaxCapacity, Viewable) "
                                               "VALUES (%1, '%2', 10, %3)")
                                    .arg(id++)
                                    .arg(name, viewable ? QStringLiteral("True") : QStringLiteral("False"))))
            << dao::Err().Description.toStdString();
    }
    id = 100;
    for (const QString& name : categories) {
        EXPECT_TRUE(db->Execute(
            QStringLiteral("INSERT INTO Categories (CatID, CatName, Viewable) VALUES (%1, '%2', True)").arg(id++).arg(name)))
            << dao::Err().Description.toStdString();
    }
    db->Close();
    return path;
}

QStringList visibleTopMenus(ov::frmMain& w)
{
    QStringList names;
    for (QAction* a : w.menuBar()->actions())
        if (a->isVisible())
            names << a->text();
    return names;
}

QStringList visibleEntries(QMenu* menu)
{
    QStringList names;
    for (QAction* a : menu->actions())
        if (a->isVisible())
            names << (a->isSeparator() ? QStringLiteral("-") : a->text());
    return names;
}

QStringList entryTexts(QMenu* menu)
{
    QStringList names;
    for (QAction* a : menu->actions())
        names << (a->isSeparator() ? QStringLiteral("-") : a->text());
    return names;
}

double twipsX(int px) { return ov::pixelsToTwipsX(px); }
double twipsY(int px) { return ov::pixelsToTwipsY(px); }

class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ov::setFixedNow(QDateTime(QDate(2026, 12, 21), QTime(9, 30)));
        m_dir = std::make_unique<ovtest::TestProgramDir>(kIni);
        ov::options() = ov::Options();
        ov::LoadOptions();
        m_window = std::make_unique<ov::frmMain>();
        ov::frmMain* w = m_window.get();
        ov::LifecycleHooks& lh = ov::lifecycleHooks();
        lh.setMenusNoDatabase = [w] { w->SetMenusNoDatabase(); };
        lh.setMenusDatabaseOpen = [w] { w->SetMenusDatabaseOpen(); };
        lh.setMainCaption = [w](const QString& caption) { w->setWindowTitle(caption); };
    }
    void TearDown() override
    {
        ov::mainWindowHooks() = ov::MainWindowHooks();
        ov::startupHooks() = ov::StartupHooks();
        ov::lifecycleHooks() = ov::LifecycleHooks();
        if (m_window)
            m_window->closeFromCode();
        m_window.reset();
        if (ov::currentDatabase())
            ov::currentDatabase()->Close();
        ov::currentDatabase().reset();
        ov::CurrentDatabasePath().clear();
        dao::Err().Clear();
        m_dir.reset();
        ov::options() = ov::Options();
        ov::setFixedNow(QDateTime());
    }

    ov::frmMain& win() { return *m_window; }
    ov::MainMenus& menus() { return *m_window->menus(); }

    void openDatabase(const QString& path)
    {
        ASSERT_TRUE(ov::OpenDatabaseFile(path)) << dao::Err().Description.toStdString();
        win().SetMenusDatabaseOpen();
    }

    std::unique_ptr<ovtest::TestProgramDir> m_dir;
    std::unique_ptr<ov::frmMain> m_window;
};

TEST_F(MainWindowTest, MenuStatesShowTheEntriesOfTheTable)
{
    ov::frmMain& w = win();
    ov::MainMenus& m = menus();
    w.show();

    w.SetMenusStartUp();
    EXPECT_EQ(visibleTopMenus(w), QStringList{QStringLiteral(" ")});
    EXPECT_TRUE(w.toolbar()->isVisible());   // the strip, empty
    EXPECT_FALSE(w.toolbar()->button(1)->isVisible());
    EXPECT_FALSE(w.cboFastFind()->isVisible());

    w.SetMenusNoDatabase();
    EXPECT_EQ(visibleTopMenus(w), (QStringList{QStringLiteral("&File"), QStringLiteral("&Help")}));
    EXPECT_FALSE(w.toolbar()->isVisible());
    EXPECT_EQ(visibleEntries(m.file),
              (QStringList{QStringLiteral("&New"), QStringLiteral("&Open Existing Database ..."),
                           QStringLiteral("C&heck and Repair Database"), QStringLiteral("&Database Properties ..."),
                           QStringLiteral("Printer &Setup ..."), QStringLiteral("-"), QStringLiteral("E&xit")}));
    EXPECT_EQ(visibleEntries(m.fileNew), QStringList{QStringLiteral("Create New &Database ...")});

    w.SetMenusDatabaseOpen();
    EXPECT_EQ(visibleTopMenus(w),
              (QStringList{QStringLiteral("&File"), QStringLiteral("&Edit"), QStringLiteral("&View"),
                           QStringLiteral("&Browser"), QStringLiteral("&Reports"), QStringLiteral("&Window"),
                           QStringLiteral("&Help")}));
    EXPECT_EQ(visibleEntries(m.file),
              (QStringList{QStringLiteral("&New"), QStringLiteral("&Open Existing Database ..."),
                           QStringLiteral("&Close Current Database"), QStringLiteral("-"),
                           QStringLiteral("C&heck and Repair Database"), QStringLiteral("I&mport"),
                           QStringLiteral("&Export ..."), QStringLiteral("&Backup Current Database ..."),
                           QStringLiteral("&Database Properties ..."), QStringLiteral("&Empty the Trash ..."),
                           QStringLiteral("-"), QStringLiteral("Printer &Setup ..."), QStringLiteral("-"),
                           QStringLiteral("E&xit")}));
    EXPECT_EQ(visibleEntries(m.fileNew).size(), 3);
    EXPECT_FALSE(m.openDatabaseAdmin->isVisible());
    EXPECT_TRUE(w.toolbar()->isVisible());
    for (int i = 0; i < ov::ToolbarStrip::kButtonCount; ++i)
        EXPECT_TRUE(w.toolbar()->button(i)->isVisible()) << i;
    EXPECT_TRUE(w.cboFastFind()->isVisible());

    // The list windows' menus come one at a time, with their window.
    ov::ShowListMenu(ov::ListMenu::Categories);
    EXPECT_TRUE(visibleTopMenus(w).contains(QStringLiteral("&Categories")));
    ov::ShowListMenu(ov::ListMenu::Transfers);
    EXPECT_FALSE(visibleTopMenus(w).contains(QStringLiteral("&Categories")));
    EXPECT_TRUE(visibleTopMenus(w).contains(QStringLiteral("&Transfers")));
    ov::HideListMenu(ov::ListMenu::Transfers);
    EXPECT_FALSE(visibleTopMenus(w).contains(QStringLiteral("&Transfers")));

    // Back to no database: the list menus and the strip go again.
    ov::ShowListMenu(ov::ListMenu::Locations);
    w.SetMenusNoDatabase();
    EXPECT_EQ(visibleTopMenus(w), (QStringList{QStringLiteral("&File"), QStringLiteral("&Help")}));
}

TEST_F(MainWindowTest, EntriesWithoutTheirWindowStayDisabledUntilWired)
{
    ov::frmMain& w = win();
    ov::MainMenus& m = menus();
    w.SetMenusDatabaseOpen();
    EXPECT_FALSE(m.viewBrowser->isEnabled());
    EXPECT_FALSE(m.itemListReport->isEnabled());
    EXPECT_FALSE(m.preferences->isEnabled());
    EXPECT_FALSE(w.toolbar()->button(1)->isEnabled());
    EXPECT_TRUE(w.toolbar()->button(4)->isEnabled());   // help is always there
    EXPECT_TRUE(m.openDatabase->isEnabled());
    EXPECT_TRUE(m.emptyTrash->isEnabled());

    int shown = 0;
    ov::mainWindowHooks().showBrowserForm = [&shown](const QString&, const QString&) { ++shown; };
    ov::mainWindowHooks().showItemListWizard = [] {};
    w.SetMenusDatabaseOpen();
    EXPECT_TRUE(m.viewBrowser->isEnabled());
    EXPECT_TRUE(m.itemListReport->isEnabled());
    EXPECT_TRUE(w.toolbar()->button(1)->isEnabled());
    QTest::mouseClick(w.toolbar()->button(1), Qt::LeftButton);
    EXPECT_EQ(shown, 1);

    // With the browser shown, its tools are there except Print, which waits
    // for the report printer.
    ov::mainWindowHooks().isBrowserLoaded = [] { return true; };
    ov::mainWindowHooks().browserTool = [](ov::BrowserTool) {};
    w.SetMenusDatabaseOpen();
    ASSERT_EQ(m.browserToolEntries.size(), 6);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(m.browserToolEntries.at(i)->isEnabled(), ov::BrowserTool(i) != ov::BrowserTool::Print) << i;
    EXPECT_FALSE(m.printBrowser->isEnabled());
    ov::mainWindowHooks().printBrowserReport = [] {};
    w.SetMenusDatabaseOpen();
    EXPECT_TRUE(m.browserToolEntries.at(int(ov::BrowserTool::Print))->isEnabled());
    EXPECT_TRUE(m.printBrowser->isEnabled());
}

TEST_F(MainWindowTest, ShortcutsRunTheirCommandsOnlyWhileTheirMenuIsShown)
{
    ov::frmMain& w = win();
    int finds = 0, browsers = 0;
    ov::mainWindowHooks().showFindDialog = [&finds] { ++finds; };
    ov::mainWindowHooks().showBrowserForm = [&browsers](const QString&, const QString&) { ++browsers; };
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));

    w.SetMenusNoDatabase();
    QTest::keyClick(&w, Qt::Key_F, Qt::ControlModifier);
    QTest::keyClick(&w, Qt::Key_B, Qt::ControlModifier);
    EXPECT_EQ(finds, 0);
    EXPECT_EQ(browsers, 0);

    w.SetMenusDatabaseOpen();
    QTest::keyClick(&w, Qt::Key_F, Qt::ControlModifier);
    QTest::keyClick(&w, Qt::Key_B, Qt::ControlModifier);
    EXPECT_EQ(finds, 1);
    EXPECT_EQ(browsers, 1);

    const struct {
        QAction* action;
        QKeySequence keys;
    } table[] = {
        {menus().cut, QKeySequence(Qt::CTRL | Qt::Key_X)},        {menus().copy, QKeySequence(Qt::CTRL | Qt::Key_C)},
        {menus().paste, QKeySequence(Qt::CTRL | Qt::Key_V)},      {menus().find, QKeySequence(Qt::CTRL | Qt::Key_F)},
        {menus().viewBrowser, QKeySequence(Qt::CTRL | Qt::Key_B)}, {menus().viewLocations, QKeySequence(Qt::CTRL | Qt::Key_L)},
        {menus().viewCategories, QKeySequence(Qt::CTRL | Qt::Key_A)},
        {menus().viewTransfers, QKeySequence(Qt::CTRL | Qt::Key_T)},
        {menus().preferences, QKeySequence(Qt::CTRL | Qt::Key_P)}, {menus().tutorial, QKeySequence(Qt::CTRL | Qt::Key_U)},
        {menus().gettingStarted, QKeySequence(Qt::CTRL | Qt::Key_G)},
    };
    for (const auto& row : table)
        EXPECT_EQ(row.action->shortcut(), row.keys) << row.action->text().toStdString();
}

TEST_F(MainWindowTest, ToolbarControlsStandAtTheirPlacesInTwips)
{
    ov::frmMain& w = win();
    w.SetMenusDatabaseOpen();
    w.show();
    const double tx = ov::twipsPerPixelX();
    const double ty = ov::twipsPerPixelY();
    EXPECT_NEAR(twipsY(w.toolbar()->height()), 900, ty);

    const struct {
        int index;
        double left;
    } buttons[] = {{1, 3300}, {0, 4170}, {2, 5040}, {3, 5910}, {6, 6780}, {4, 7650}, {5, 8520}};
    for (const auto& b : buttons) {
        const QRect g = w.toolbar()->button(b.index)->geometry();
        EXPECT_NEAR(twipsX(g.left()), b.left, tx) << b.index;
        EXPECT_NEAR(twipsY(g.top()), 45, ty) << b.index;
        EXPECT_NEAR(twipsX(g.width()), 855, tx) << b.index;
        EXPECT_NEAR(twipsY(g.height()), 780, ty) << b.index;
        EXPECT_FALSE(w.toolbar()->button(b.index)->icon().isNull()) << b.index;
    }
    const QRect find = w.toolbar()->fastFindButton()->geometry();
    EXPECT_NEAR(twipsX(find.left()), 2160, tx);
    EXPECT_NEAR(twipsX(find.width()), 1095, tx);
    EXPECT_NEAR(twipsY(find.height()), 780, ty);
    EXPECT_NEAR(twipsX(w.cboFastFind()->geometry().left()), 30, tx);
    EXPECT_NEAR(twipsX(w.cboFastFind()->width()), 2085, tx);
    // The box never reaches below the buttons.
    EXPECT_LE(w.cboFastFind()->geometry().bottom(), w.toolbar()->button(1)->geometry().bottom());
}

TEST_F(MainWindowTest, ToolTipPlacementRules)
{
    // control (left, top, width, height), tip size, window inner size,
    // container size -> expected left, top; all twips.
    const struct {
        QRectF control;
        QSizeF tip, window, container;
        QPointF expected;
        const char* why;
    } cases[] = {
        {{3300, 45, 855, 780}, {1500, 300}, {14000, 9000}, {14000, 900}, {4155, 560},
         "in the strip: beside the button, inside the strip"},
        {{100, 100, 500, 400}, {1000, 300}, {10000, 8000}, {10000, 8000}, {100, 540}, "room below"},
        {{100, 7500, 500, 400}, {1000, 300}, {10000, 8000}, {10000, 8000}, {100, 7160}, "no room below: above"},
        {{9500, 100, 400, 400}, {1000, 300}, {10000, 8000}, {10000, 8000}, {8900, 540}, "right edge: right-aligned"},
        {{100, 20, 500, 300}, {1000, 400}, {10000, 700}, {10000, 8000}, {600, 50}, "no room above either: beside"},
        {{5000, 45, 855, 780}, {5500, 300}, {14000, 9000}, {10000, 900}, {-500, 560},
         "beside would stick out right: to the left"},
    };
    for (const auto& c : cases) {
        const QPointF at = ov::PlaceToolTip(c.control, c.tip, c.window, c.container);
        EXPECT_DOUBLE_EQ(at.x(), c.expected.x()) << c.why;
        EXPECT_DOUBLE_EQ(at.y(), c.expected.y()) << c.why;
    }
}

TEST_F(MainWindowTest, ToolTipShowsAfterTwoSecondsAndGoesWithTheClick)
{
    ov::frmMain& w = win();
    int shown = 0;
    ov::mainWindowHooks().showBrowserForm = [&shown](const QString&, const QString&) { ++shown; };
    w.SetMenusDatabaseOpen();
    w.show();
    QToolButton* browse = w.toolbar()->button(1);
    ov::DelayedToolTip* tip = ov::DelayedToolTip::of(&w);
    ASSERT_TRUE(tip);
    EXPECT_FALSE(tip->isPending());   // the set-up leaves it stopped
    auto* clock = new ov::ManualTipTimer;
    tip->setTimer(std::unique_ptr<ov::TipTimer>(clock));

    // One second on the button, then off: nothing.
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(browse, &enter);
    EXPECT_TRUE(tip->isPending());
    clock->advance(1000);
    EXPECT_FALSE(tip->isShown());
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(browse, &leave);
    EXPECT_FALSE(tip->isPending());
    clock->advance(1200);
    EXPECT_FALSE(tip->isShown());

    // Long enough: the tip with the button's text, gone with the click.
    QApplication::sendEvent(browse, &enter);
    clock->advance(1999);
    EXPECT_FALSE(tip->isShown());
    clock->advance(1);
    EXPECT_TRUE(tip->isShown());
    EXPECT_EQ(tip->box()->text().trimmed(), QStringLiteral("Show or refresh the browser window"));
    EXPECT_TRUE(w.toolbar()->geometry().contains(tip->box()->geometry().translated(w.toolbar()->pos())));
    QTest::mouseClick(browse, Qt::LeftButton);
    EXPECT_FALSE(tip->isShown());
    EXPECT_EQ(shown, 1);

    // ShowToolTips "0": no tip on any button.
    ov::options().ShowToolTips = 0;
    for (int i = 0; i < ov::ToolbarStrip::kButtonCount; ++i) {
        QApplication::sendEvent(w.toolbar()->button(i), &enter);
        EXPECT_FALSE(tip->isPending()) << i;
    }
}

TEST_F(MainWindowTest, StatusBarHasItsFivePanels)
{
    ov::frmMain& w = win();
    w.show();
    ov::StatusPanels* s = w.statusPanels();
    ASSERT_EQ(s->panelCount(), 5);
    w.setStatusText(QStringLiteral("Reading data..."));
    EXPECT_EQ(s->panel(1)->text(), QStringLiteral("Reading data..."));
    EXPECT_EQ(s->panel(2)->text(), QStringLiteral("12/21/26"));
    EXPECT_EQ(s->panel(3)->text(), QStringLiteral("9:30 AM"));
    EXPECT_EQ(s->panel(4)->text(), QStringLiteral("CAPS"));
    EXPECT_EQ(s->panel(5)->text(), QStringLiteral("NUM"));
    for (int i = 2; i <= 5; ++i)
        EXPECT_GE(ov::pixelsToTwipsX(s->panel(i)->width()) + ov::twipsPerPixelX(), 1000) << i;
    // The message panel takes the free width.
    EXPECT_GT(s->panel(1)->width(), s->panel(2)->width());
}

TEST_F(MainWindowTest, QuickPreferencesWriteTheSettingsAndRefreshTheBrowser)
{
    ov::frmMain& w = win();
    int refreshes = 0, rebuilds = 0;
    ov::MainWindowHooks& h = ov::mainWindowHooks();
    h.isBrowserLoaded = [] { return true; };
    h.refreshBrowserView = [&refreshes] { ++refreshes; };
    h.showBrowserForm = [&rebuilds](const QString& view, const QString& tab) {
        EXPECT_TRUE(view.isEmpty() && tab.isEmpty());
        ++rebuilds;
    };
    w.SetMenusDatabaseOpen();
    w.show();
    ov::MainMenus& m = menus();

    const struct {
        QAction* entry;
        const char* key;
        qint16 ov::Options::*field;
        int refreshes, rebuilds;
    } table[] = {
        {m.showOpenItems, "ShowOpenItems", &ov::Options::ShowOpenItems, 1, 0},
        {m.allowGridEdits, "EditGrids", &ov::Options::EditGrids, 1, 0},
        {m.showAllLocationsTab, "ShowAllLocationsTab", &ov::Options::ShowAllLocationsTab, 0, 1},
        {m.showStatusBar, "ShowStatusBar", &ov::Options::ShowStatusBar, 1, 0},
    };
    for (const auto& row : table) {
        refreshes = rebuilds = 0;
        QMetaObject::invokeMethod(m.view, "aboutToShow");   // the marks come from the options
        const bool before = row.entry->isChecked();
        EXPECT_EQ(before, ov::options().*row.field != 0) << row.key;
        row.entry->trigger();
        const QString expected = before ? QStringLiteral("0") : QStringLiteral("-1");
        EXPECT_EQ(ov::ReadIni(QStringLiteral("AppOptions"), QString::fromLatin1(row.key)), expected) << row.key;
        EXPECT_EQ(ov::options().*row.field, before ? 0 : -1) << row.key;
        EXPECT_EQ(row.entry->isChecked(), !before) << row.key;
        EXPECT_EQ(refreshes, row.refreshes) << row.key;
        EXPECT_EQ(rebuilds, row.rebuilds) << row.key;
    }
    // The status bar was on and is now off.
    EXPECT_FALSE(w.statusBar()->isVisible());
    m.showStatusBar->trigger();
    EXPECT_TRUE(w.statusBar()->isVisible());
}

TEST_F(MainWindowTest, RightClickOnLocationsButtonListsTheViewableLocations)
{
    QTemporaryDir data;
    const QString path = makeDatabase(data.path(),
                                      {{QStringLiteral("Drawer"), true}, {QStringLiteral("Attic Box"), true},
                                       {QStringLiteral("Hidden Safe"), false}, {QStringLiteral("Cabinet & Co"), true}},
                                      {QStringLiteral("Taxes"), QStringLiteral("Medical")});
    ovtest::ScopedPrompter p;
    QStringList shown;
    ov::mainWindowHooks().showBrowserForm = [&shown](const QString& view, const QString& tab) {
        shown << view + QLatin1Char('|') + tab;
    };
    ov::frmMain& w = win();
    openDatabase(path);
    w.show();

    QTest::mousePress(w.toolbar()->button(2), Qt::RightButton);
    QMenu* list = menus().browserLocations;
    ASSERT_TRUE(list->isVisible());
    EXPECT_EQ(entryTexts(list), (QStringList{QStringLiteral("Choose a location"), QStringLiteral("-"),
                                             QStringLiteral("Attic Box"), QStringLiteral("Cabinet && Co"),
                                             QStringLiteral("Drawer")}));
    list->actions().at(0)->trigger();   // a heading only
    EXPECT_TRUE(shown.isEmpty());
    list->actions().at(3)->trigger();
    EXPECT_EQ(shown, QStringList{QStringLiteral("LOCATIONS|Cabinet & Co")});
    list->hide();

    // Button 3: the categories; button 1: the whole Browser menu, both lists
    // read afresh; the other buttons pop nothing up.
    QTest::mousePress(w.toolbar()->button(3), Qt::RightButton);
    ASSERT_TRUE(menus().browserCategories->isVisible());
    EXPECT_EQ(entryTexts(menus().browserCategories),
              (QStringList{QStringLiteral("Choose a Category"), QStringLiteral("-"), QStringLiteral("Medical"),
                           QStringLiteral("Taxes")}));
    menus().browserCategories->hide();
    QTest::mousePress(w.toolbar()->button(1), Qt::RightButton);
    EXPECT_TRUE(menus().browser->isVisible());
    menus().browser->hide();
    for (int i : {0, 4, 5, 6})
        EXPECT_EQ(w.toolbarPopup(i), nullptr) << i;
    EXPECT_EQ(p->count(), 0);
}

TEST_F(MainWindowTest, SearchResultsBeforeAnySearchSays10062)
{
    ovtest::ScopedPrompter p;
    int shown = 0;
    ov::mainWindowHooks().showBrowserForm = [&shown](const QString&, const QString&) { ++shown; };
    p->expectMessage();
    menus().searchResults->trigger();
    EXPECT_EQ(p->last().text, QStringLiteral("There is not a current search defined.  To create a search, use the "
                                             "Fast Find box on the toolbar or the 'Edit | Find' menu."));
    ov::mainWindowHooks().isSearchDefined = [] { return true; };
    menus().searchResults->trigger();
    EXPECT_EQ(shown, 1);
}

TEST_F(MainWindowTest, OpenExistingDatabaseThroughTheFilePrompt)
{
    QTemporaryDir data1, data2;
    const QString first = makeDatabase(data1.path(), {{QStringLiteral("Drawer"), true}});
    const QString second = makeDatabase(data2.path(), {{QStringLiteral("Attic"), true}});
    ovtest::ScopedPrompter p;
    QStringList shown;
    ov::mainWindowHooks().showBrowserForm = [&shown](const QString& v, const QString& t) { shown << v + t; };
    ov::frmMain& w = win();
    openDatabase(first);
    ov::WriteIni(QStringLiteral("Browser"), QStringLiteral("LastViewType"), QStringLiteral("CATEGORIES"));

    // Cancelled: nothing changes.
    p->expectFile(QString());
    EXPECT_FALSE(ov::OpenExistingDatabase());
    EXPECT_EQ(ov::CurrentDatabasePath(), first);
    EXPECT_EQ(p->last().file.title, QStringLiteral("Select a file"));

    // A file that went away after it was picked: the message, the current
    // database stays.
    const QString gone = QDir(data2.path()).filePath(QStringLiteral("gone.ovd"));
    p->expectFile(gone);
    p->expectMessage();
    EXPECT_FALSE(ov::OpenExistingDatabase());
    EXPECT_EQ(p->last().text, QStringLiteral("The specified file, %1, does not exist").arg(gone));
    EXPECT_EQ(ov::CurrentDatabasePath(), first);
    EXPECT_TRUE(ov::isDatabaseOpen());

    // Another database: opened, the browser's remembered view forgotten,
    // the database menus and the browser shown.
    w.SetMenusNoDatabase();
    p->expectFile(second);
    EXPECT_TRUE(ov::OpenExistingDatabase());
    EXPECT_EQ(ov::CurrentDatabasePath(), second);
    EXPECT_EQ(ov::ReadIni(QStringLiteral("Browser"), QStringLiteral("LastViewType")), QString());
    EXPECT_EQ(menus().state(), ov::MainMenus::State::DatabaseOpen);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Orvane - empty.ovd"));
    EXPECT_EQ(shown, QStringList{QString()});
    EXPECT_EQ(p->pendingAnswers(), 0);
}

TEST_F(MainWindowTest, EmptyTheTrashAsksFirst)
{
    QTemporaryDir data;
    const QString path = makeDatabase(data.path(), {{QStringLiteral("Drawer"), true}});
    ovtest::ScopedPrompter p;
    openDatabase(path);
    p->expectMessage(PromptAnswer::No);
    menus().emptyTrash->trigger();
    EXPECT_EQ(p->last().text,
              QStringLiteral("Are you sure you want to delete all the items stored in your Trash location?"));
    EXPECT_EQ(p->last().buttons, ov::PromptButtons::YesNo);
}

TEST_F(MainWindowTest, FastFindListComesFromTheSettingsAndGoesBackAtUnload)
{
    ov::WriteIni(QStringLiteral("FastFind"), QStringLiteral("Item0"), QStringLiteral("insurance"));
    ov::WriteIni(QStringLiteral("FastFind"), QStringLiteral("Item2"), QStringLiteral("tax"));
    ov::WriteIni(QStringLiteral("FastFind"), QStringLiteral("Item9"), QStringLiteral("warranty"));
    auto w = std::make_unique<ov::frmMain>();
    QComboBox* box = w->cboFastFind();
    ASSERT_EQ(box->count(), 3);
    EXPECT_EQ(box->itemText(0), QStringLiteral("insurance"));
    EXPECT_EQ(box->itemText(1), QStringLiteral("tax"));
    EXPECT_EQ(box->itemText(2), QStringLiteral("warranty"));
    EXPECT_TRUE(box->currentText().isEmpty());

    // The search puts new texts at the top; twelve entries, ten are kept.
    for (int i = 0; i < 9; ++i)
        box->insertItem(0, QStringLiteral("t%1").arg(i));
    w->show();
    w->Unload();
    EXPECT_EQ(ov::ReadIni(QStringLiteral("FastFind"), QStringLiteral("Item0")), QStringLiteral("t8"));
    EXPECT_EQ(ov::ReadIni(QStringLiteral("FastFind"), QStringLiteral("Item9")), QStringLiteral("insurance"));
    EXPECT_EQ(ov::mainWindowParts().fastFindBox, box);
    w.reset();
    EXPECT_FALSE(ov::mainWindowParts().fastFindBox);
}

TEST_F(MainWindowTest, FastFindBoxAndButtonAskTheSearch)
{
    ov::frmMain& w = win();
    QStringList asked;
    ov::mainWindowHooks().fastFind = [&asked](const QString& text, ov::FastFindTrigger t) {
        asked << QStringLiteral("%1:%2").arg(int(t)).arg(text);
    };
    w.SetMenusDatabaseOpen();
    w.show();
    QComboBox* box = w.cboFastFind();
    ASSERT_TRUE(box->isEnabled());
    box->setEditText(QStringLiteral(" lease "));
    box->setFocus();
    QTest::keyClick(box, Qt::Key_Return);
    QTest::mouseClick(w.toolbar()->fastFindButton(), Qt::LeftButton);
    EXPECT_EQ(asked, (QStringList{QStringLiteral("0: lease "), QStringLiteral("2: lease ")}));
    EXPECT_EQ(ov::mainWindowParts().fastFindBox, box);
}

TEST_F(MainWindowTest, EditMenuCutCopyPasteOnTheFocusedBox)
{
    ov::frmMain& w = win();
    w.SetMenusDatabaseOpen();
    auto* edit = new QLineEdit(&w);
    edit->setText(QStringLiteral("Car insurance"));
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    edit->setFocus();
    QGuiApplication::clipboard()->clear();

    edit->setSelection(4, 9);   // "insurance"
    QMetaObject::invokeMethod(menus().edit, "aboutToShow");
    EXPECT_TRUE(menus().cut->isEnabled());
    EXPECT_FALSE(menus().paste->isEnabled());
    menus().cut->trigger();
    EXPECT_EQ(edit->text(), QStringLiteral("Car "));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("insurance"));

    QMetaObject::invokeMethod(menus().edit, "aboutToShow");
    EXPECT_FALSE(menus().cut->isEnabled());   // nothing selected now
    EXPECT_FALSE(menus().copy->isEnabled());
    EXPECT_TRUE(menus().paste->isEnabled());
    edit->setCursorPosition(0);
    menus().paste->trigger();
    EXPECT_EQ(edit->text(), QStringLiteral("insuranceCar "));

    edit->selectAll();
    QMetaObject::invokeMethod(menus().edit, "aboutToShow");
    menus().copy->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("insuranceCar "));
    EXPECT_EQ(edit->text(), QStringLiteral("insuranceCar "));

    // A button has no selection: Cut and Copy keep their state.
    auto* button = new QToolButton(&w);
    button->setFocusPolicy(Qt::StrongFocus);
    button->show();
    button->setFocus();
    menus().cut->setEnabled(true);
    QMetaObject::invokeMethod(menus().edit, "aboutToShow");
    EXPECT_TRUE(menus().cut->isEnabled());
    menus().cut->trigger();   // ignored
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("insuranceCar "));
}

TEST_F(MainWindowTest, MinimizingHidesTheFindDialogAndRestoringBringsItBack)
{
    ov::frmMain& w = win();
    QWidget find;
    find.setWindowTitle(QStringLiteral("Find"));
    bool tabsHidden = false;
    ov::MainWindowHooks& h = ov::mainWindowHooks();
    h.findDialog = [&find] { return &find; };
    h.isBrowserLoaded = [] { return true; };
    h.setBrowserViewTabsHidden = [&tabsHidden](bool hidden) { tabsHidden = hidden; };
    w.show();
    find.show();
    w.showMinimized();
    QTest::qWait(50);
    ASSERT_TRUE(w.isMinimized());
    EXPECT_FALSE(find.isVisible());
    EXPECT_TRUE(tabsHidden);
    w.showNormal();
    QTest::qWait(50);
    EXPECT_TRUE(find.isVisible());
    EXPECT_FALSE(tabsHidden);
    find.hide();
}

TEST_F(MainWindowTest, HideAllWindowsUnloadsEveryChild)
{
    ov::frmMain& w = win();
    w.SetMenusDatabaseOpen();
    w.show();
    auto* child = new QWidget;
    child->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<QWidget> watch(child);
    w.mdiArea()->addSubWindow(child)->show();
    QWidget other;
    other.show();
    ASSERT_EQ(w.mdiArea()->subWindowList().size(), 1);

    // The window list names the child.
    child->setWindowTitle(QStringLiteral("Browser"));
    QMetaObject::invokeMethod(menus().window, "aboutToShow");
    EXPECT_TRUE(visibleEntries(menus().window).contains(QStringLiteral("&1 Browser")));

    menus().hideAllWindows->trigger();
    QTest::qWait(10);
    EXPECT_TRUE(w.mdiArea()->subWindowList().isEmpty());
    EXPECT_FALSE(other.isVisible());
    EXPECT_TRUE(w.isVisible());
    EXPECT_FALSE(watch);
}

} // namespace

namespace {

TEST_F(MainWindowTest, HelpCommandsFollowWhatIsThere)
{
    ov::frmMain& w = win();
    QList<std::pair<int, int>> help;
    ov::setHelpHandlers([&help](int command, int context) { help.append({command, context}); }, [] {});
    w.SetMenusDatabaseOpen();
    w.show();

    // The Help button: the contents with no child open, else the child's topic.
    QTest::mouseClick(w.toolbar()->button(4), Qt::LeftButton);
    auto* child = new QWidget;
    child->setProperty("helpContext", 36);
    w.mdiArea()->addSubWindow(child)->show();
    QTest::mouseClick(w.toolbar()->button(4), Qt::LeftButton);
    EXPECT_EQ(help, (QList<std::pair<int, int>>{{3, 0}, {1, 36}}));
    ov::setHelpHandlers({}, {});

    // The tips entry needs the tips dialog and the tips file.
    ov::startupHooks().showTips = [] {};
    const QString tips = m_dir->filePath(QStringLiteral("tips.txt"));
    ov::WriteIni(QStringLiteral("Files"), QStringLiteral("TipsDB"), tips);
    QMetaObject::invokeMethod(menus().help, "aboutToShow");
    EXPECT_FALSE(menus().tips->isEnabled());
    m_dir->write(QStringLiteral("tips.txt"), "Label your folders.\n");
    QMetaObject::invokeMethod(menus().help, "aboutToShow");
    EXPECT_TRUE(menus().tips->isEnabled());
    EXPECT_FALSE(menus().about->isEnabled());
}

TEST_F(MainWindowTest, PrinterSetupWithoutDefaultPrinterSaysSo)
{
    if (ov::HasDefaultPrinter())
        GTEST_SKIP() << "a default printer is set up here; its dialog would wait for a user";
    ovtest::ScopedPrompter p;
    p->expectMessage();
    menus().printerSetup->trigger();
    EXPECT_EQ(p->last().text, QStringLiteral("There is no default printer defined."));
}

} // namespace
