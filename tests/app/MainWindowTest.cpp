// The main window: menu states, toolbar, delayed tooltips, status bar, the
// Browser menu's lists and the File and View commands, with real widgets
// offscreen and a scripted Prompter.

#include "data/DatabasePassword.h"
#include "data/access/CurrentDatabase.h"
#include "engine/Dao.h"
#include "data/lifecycle/OpenDatabaseFile.h"
#include "base/DateText.h"
#include "app/MainCommands.h"
#include "app/MainMenus.h"
#include "app/StatusPanels.h"
#include "app/Startup.h"
#include "app/Toolbar.h"
#include "app/frmMain.h"
#include "ui/DelayedToolTip.h"
#include "ui/MainWindowParts.h"
#include "ui/grid/DataGrid.h"
#include "guidance/dlgTips.h"
#include "guidance/frmAbout.h"
#include "guidance/frmGettingStarted.h"
#include "guidance/frmMultimedia.h"
#include "browser/BrowserQuery.h"
#include "browser/frmBrowser.h"
#include "browser/Search.h"
#include "browser/frmFind2.h"
#include "exchange/dlgExport.h"
#include "exchange/dlgImport.h"
#include "support/ModalDriver.h"
#include "wizards/WizardFramework.h"
#include "wizards/WizardWindow.h"
#include "reports/ShippedReports.h"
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
#include <QMap>
#include <QPointer>
#include <QPushButton>
#include <QMenuBar>
#include <QSet>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

using ov::PromptAnswer;

namespace {

// These tests run the main window against a throwaway program folder and check what it shows,
// enables, writes to the settings and asks the user. A test usually puts counting or recording
// lambdas into the global hook tables, has the window work out its menu state, then triggers
// actions or sends events and reads back the counters, widgets and settings. Tests that need data
// build a database file with makeDatabase() and open it through openDatabase(). Hooks, options,
// clock and current database are global, so the fixture sets them up before each test and puts
// them back after it.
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
        EXPECT_TRUE(
            db->Execute(QStringLiteral("INSERT INTO Categories (CatID, CatName, Viewable) VALUES (%1, '%2', True)")
                            .arg(id++)
                            .arg(name)))
            << dao::Err().Description.toStdString();
    }
    db->Close();
    return path;
}

// Reads the visible flag of each title's action, not what is painted, so it works while the window
// is hidden. Titles come in bar order with their & marks, and the expected lists must match both.
QStringList visibleTopMenus(ov::frmMain& w)
{
    QStringList names;
    for (QAction* a : w.menuBar()->actions())
        if (a->isVisible())
            names << a->text();
    return names;
}

// Separators count as "-", so an expected list also checks the grouping: a separator left over
// after its group is hidden makes the comparison fail.
QStringList visibleEntries(QMenu* menu)
{
    QStringList names;
    for (QAction* a : menu->actions())
        if (a->isVisible())
            names << (a->isSeparator() ? QStringLiteral("-") : a->text());
    return names;
}

// Unlike visibleEntries() this keeps hidden actions too, so a popup filled from the database
// cannot pass with surplus entries that are merely hidden.
QStringList entryTexts(QMenu* menu)
{
    QStringList names;
    for (QAction* a : menu->actions())
        names << (a->isSeparator() ? QStringLiteral("-") : a->text());
    return names;
}

// A paper filed in the first folder of a location of the file.
void fileItem(const QString& path, int locID, const QString& name)
{
    auto db = dao::Workspaces(0)->OpenDatabase(path, false, false, QStringLiteral(";pwd=") + ov::DatabasePassword());
    ASSERT_TRUE(db);
    ASSERT_TRUE(db->Execute(QStringLiteral("INSERT INTO Items (NumItemID, TextItemID, LocID, ItemName, Status) "
                                           "VALUES (1, '1', %1, '%2', 1)")
                                .arg(locID)
                                .arg(name)))
        << dao::Err().Description.toStdString();
    db->Close();
}

double twipsX(int px)
{
    return ov::pixelsToTwipsX(px);
}
double twipsY(int px)
{
    return ov::pixelsToTwipsY(px);
}

class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ov::setFixedNow(QDateTime(QDate(2026, 12, 21), QTime(9, 30)));
        m_dir = std::make_unique<ovtest::TestProgramDir>(kIni);
        ov::options() = ov::Options();
        ov::LoadOptions();
        m_window = std::make_unique<ov::frmMain>();
    }
    void TearDown() override
    {
        if (ov::frmBrowser* b = ov::browserWindow())
            b->closeFromCode();
        delete ov::findDialog();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ov::browserQuery().Clear();
        ov::currentSearch().Clear();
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
    // A database with the location Drawer, a paper filed in its first folder
    // and the second folder empty, open as the program's: enough for the
    // browser to show.
    void openFiledDatabase()
    {
        m_data = std::make_unique<QTemporaryDir>();
        const QString path = makeDatabase(m_data->path(), {{QStringLiteral("Drawer"), true}});
        {
            auto db =
                dao::Workspaces(0)->OpenDatabase(path, false, false, QStringLiteral(";pwd=") + ov::DatabasePassword());
            ASSERT_TRUE(db);
            ASSERT_TRUE(
                db->Execute(QStringLiteral("INSERT INTO Items (ID, NumItemID, TextItemID, LocID, ItemName, Status) "
                                           "VALUES (1, 1, '1', 1, 'Car insurance', 1)")));
            ASSERT_TRUE(
                db->Execute(QStringLiteral("INSERT INTO Items (ID, NumItemID, TextItemID, LocID, ItemName, Status) "
                                           "VALUES (2, 2, '2', 1, '(open)', 0)")));
            db->Close();
        }
        openDatabase(path);
    }

    std::unique_ptr<QTemporaryDir> m_data;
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
    EXPECT_TRUE(w.toolbar()->isVisible()); // the strip, empty
    EXPECT_FALSE(w.toolbar()->button(1)->isVisible());
    EXPECT_FALSE(w.cboFastFind()->isVisible());

    w.SetMenusNoDatabase();
    EXPECT_EQ(visibleTopMenus(w), (QStringList{QStringLiteral("&File"), QStringLiteral("&Help")}));
    EXPECT_FALSE(w.toolbar()->isVisible());
    EXPECT_EQ(visibleEntries(m.menu("mnuFile")),
              (QStringList{QStringLiteral("&New"), QStringLiteral("&Open Existing Database ..."),
                           QStringLiteral("C&heck and Repair Database"), QStringLiteral("&Database Properties ..."),
                           QStringLiteral("Printer &Setup ..."), QStringLiteral("-"), QStringLiteral("E&xit")}));
    EXPECT_EQ(visibleEntries(m.menu("mnuFileNew")), QStringList{QStringLiteral("Create New &Database ...")});

    w.SetMenusDatabaseOpen();
    EXPECT_EQ(visibleTopMenus(w),
              (QStringList{QStringLiteral("&File"), QStringLiteral("&Edit"), QStringLiteral("&View"),
                           QStringLiteral("&Browser"), QStringLiteral("&Reports"), QStringLiteral("&Window"),
                           QStringLiteral("&Help")}));
    EXPECT_EQ(visibleEntries(m.menu("mnuFile")),
              (QStringList{QStringLiteral("&New"), QStringLiteral("&Open Existing Database ..."),
                           QStringLiteral("&Close Current Database"), QStringLiteral("-"),
                           QStringLiteral("C&heck and Repair Database"), QStringLiteral("I&mport"),
                           QStringLiteral("&Export ..."), QStringLiteral("&Backup Current Database ..."),
                           QStringLiteral("&Database Properties ..."), QStringLiteral("Change Database &Password..."),
                           QStringLiteral("Empty the &Trash ..."), QStringLiteral("-"),
                           QStringLiteral("Printer &Setup ..."), QStringLiteral("-"), QStringLiteral("E&xit")}));
    EXPECT_EQ(visibleEntries(m.menu("mnuFileNew")).size(), 3);
    EXPECT_FALSE(m.action("mnuOpenDatabaseAdmin")->isVisible());
    EXPECT_TRUE(w.toolbar()->isVisible());
    for (int i = 0; i < ov::ToolbarStrip::kButtonCount; ++i)
        EXPECT_TRUE(w.toolbar()->button(i)->isVisible()) << i;
    EXPECT_TRUE(w.cboFastFind()->isVisible());

    // The list windows' menus come one at a time, with their window.
    ov::WindowNotifier& windows = ov::windowNotifier();
    emit windows.listWindowActive(ov::ListMenu::Categories, true);
    EXPECT_TRUE(visibleTopMenus(w).contains(QStringLiteral("&Categories")));
    emit windows.listWindowActive(ov::ListMenu::Transfers, true);
    EXPECT_FALSE(visibleTopMenus(w).contains(QStringLiteral("&Categories")));
    EXPECT_TRUE(visibleTopMenus(w).contains(QStringLiteral("&Transfers")));
    emit windows.listWindowActive(ov::ListMenu::Transfers, false);
    EXPECT_FALSE(visibleTopMenus(w).contains(QStringLiteral("&Transfers")));

    // Back to no database: the list menus and the strip go again.
    emit windows.listWindowActive(ov::ListMenu::Locations, true);
    w.SetMenusNoDatabase();
    EXPECT_EQ(visibleTopMenus(w), (QStringList{QStringLiteral("&File"), QStringLiteral("&Help")}));
}

// Every window of the program is built: each entry that opens one is
// enabled with a database open.
TEST_F(MainWindowTest, EveryEntryOpensItsWindow)
{
    ov::frmMain& w = win();
    ov::MainMenus& m = menus();
    ovtest::ScopedPrompter p;
    openFiledDatabase();
    w.show();
    for (const char* name :
         {"mnuViewBrowser", "mnuPreferences", "mnuOpenDatabase", "mnuEmptyTrash", "mnuFind", "mnuViewLocations",
          "mnuNewLocation", "mnuNewCategory", "mnuDatabaseProperties", "mnuImportText", "mnuImportDatabase",
          "mnuExport", "mnuLocationReport", "mnuCategoryReport", "mnuTransferReport", "mnuItemListReport",
          "mnuFileIndexReport", "mnuRetentionWorksheet", "mnuPrintLabels"})
        EXPECT_TRUE(m.action(name)->isEnabled()) << name;
    for (const char* name : {"mnuAbout", "mnuGettingStarted", "mnuTutorial"})
        EXPECT_TRUE(m.action(name)->isEnabled()) << name;
    EXPECT_TRUE(w.toolbar()->button(5)->isEnabled()); // the tutorial
    EXPECT_TRUE(w.toolbar()->button(4)->isEnabled()); // help is always there
    ASSERT_TRUE(w.toolbar()->button(1)->isEnabled());
    QTest::mouseClick(w.toolbar()->button(1), Qt::LeftButton);
    ov::frmBrowser* browser = ov::browserWindow();
    ASSERT_NE(browser, nullptr);

    // With the browser active, its tools are there, Print too.
    w.SetMenusDatabaseOpen();
    const QList<QAction*> tools = m.menu("mnuBrowserTools")->actions();
    ASSERT_EQ(tools.size(), 6);
    ASSERT_TRUE(ov::isBrowserActive());
    for (int i = 0; i < 6; ++i)
        EXPECT_TRUE(tools.at(i)->isEnabled()) << i;
    // With the browser shown but another window active, they are off.
    QMdiSubWindow* other = w.mdiArea()->addSubWindow(new QWidget);
    other->show();
    w.mdiArea()->setActiveSubWindow(other);
    ASSERT_FALSE(ov::isBrowserActive());
    w.SetMenusDatabaseOpen();
    for (int i = 0; i < 6; ++i)
        EXPECT_FALSE(tools.at(i)->isEnabled()) << i;
}

// The Reports menu's wizards open from their entries, each its own kind.
TEST_F(MainWindowTest, TheReportEntriesOpenTheirWizards)
{
    ovtest::ScopedPrompter p;
    openFiledDatabase();
    win().show();
    ASSERT_TRUE(ovtest::copyResourceLibrary(*m_dir));
    const struct {
        const char* entry;
        const char* wizard;
    } table[] = {
        {"mnuItemListReport", "ov::dlgItemListWiz"},
        {"mnuFileIndexReport", "ov::dlgFileIndexWiz"},
        {"mnuRetentionWorksheet", "ov::dlgRetentionWiz"},
        {"mnuPrintLabels", "ov::dlgLabelWiz"},
    };
    for (const auto& row : table) {
        QString opened;
        ovtest::ModalDriver<ov::WizardWindow> cancel([&opened](ov::WizardWindow& w) {
            opened = QString::fromLatin1(w.metaObject()->className());
            ov::WizardCancel(w);
        });
        menus().action(row.entry)->trigger();
        EXPECT_TRUE(cancel.done()) << row.entry;
        EXPECT_EQ(opened, QString::fromLatin1(row.wizard)) << row.entry;
    }
}

// The table is where commands are added: a row that names a menu not above
// it, a name used twice or a toolbar button with no command or two would be
// built wrongly without a word.
TEST_F(MainWindowTest, CommandTableHoldsTogether)
{
    using Kind = ov::MainCommand::Kind;
    // QByteArray compares the characters. Sets of plain char pointers would compare addresses, and
    // a name spelled twice could slip through.
    QSet<QByteArray> names, menuNames;
    QMap<int, int> buttons;
    // Popup names are only collected in the loop and checked after it, because a row may pop up a
    // menu that stands further down. A parent menu, on the other hand, has to stand above its row
    // and is checked at once.
    QList<std::pair<const char*, QByteArray>> popups;
    for (const ov::MainCommand& c : ov::mainCommandTable()) {
        const QByteArray name(c.name);
        EXPECT_FALSE(names.contains(name)) << c.name << " is in the table twice";
        names.insert(name);
        if (c.menu) {
            EXPECT_TRUE(menuNames.contains(QByteArray(c.menu))) << c.name << ": no menu " << c.menu << " above it";
        } else {
            // Only a menu or a toolbar button can stand by itself; an entry without a menu would
            // have nowhere to appear.
            EXPECT_TRUE(c.kind == Kind::Menu || c.kind == Kind::Button) << c.name << " stands in no menu";
        }
        // The name is added after the row's own parent was checked, so a menu that names itself as
        // its parent fails too.
        if (c.kind == Kind::Menu)
            menuNames.insert(name);
        // A negative number means the row has no toolbar button.
        if (c.button >= 0)
            ++buttons[c.button];
        if (c.popup)
            popups << std::pair(c.name, QByteArray(c.popup));
        if (c.kind == Kind::Entry || c.kind == Kind::CheckEntry) {
            EXPECT_TRUE(c.caption && *c.caption) << c.name;
        }
    }
    for (const auto& [name, popup] : popups)
        EXPECT_TRUE(menuNames.contains(popup)) << name << " pops up " << popup.constData() << ", no menu";
    // value() gives 0 for a number that never came up, so one comparison catches both a button
    // without a command and a button with two.
    for (int i = 0; i < ov::ToolbarStrip::kButtonCount; ++i)
        EXPECT_EQ(buttons.value(i), 1) << "toolbar button " << i;
    // Every row stands where it says.
    for (const ov::MainMenus::Placed& p : menus().placed()) {
        // Rows of kind Button stand in no menu, so there is no menu action to compare.
        if (p.command->kind == Kind::Button)
            continue;
        ASSERT_NE(p.action, nullptr) << p.command->name;
        EXPECT_EQ(p.action->objectName(), QString::fromLatin1(p.command->name));
    }
}

// The Reports menu's entries and the browser's Print open their previews,
// owned by the main window.
TEST_F(MainWindowTest, ReportsMenuOpensThePreviews)
{
    ov::frmMain& w = win();
    ovtest::ScopedPrompter p;
    openFiledDatabase();
    w.show();
    ovtest::ShippedReports reports(m_data->filePath(QStringLiteral("Reports")));
    ov::ShowBrowserForm();
    ASSERT_TRUE(ov::browserWindow());
    const std::pair<const char*, const char*> entries[] = {
        {"mnuLocationReport", "Orvane Report - Locations"}, {"mnuCategoryReport", "Orvane Report - Categories"},
        {"mnuTransferReport", "Orvane Report - Transfers"}, {"mnuPrintBrowser", "Orvane Browser Report"},
        {"mnuBrowserTool4", "Orvane Browser Report"},
    };
    for (const auto& [name, title] : entries) {
        SCOPED_TRACE(name);
        ov::reportControl().LastPreview = nullptr;
        ASSERT_TRUE(menus().action(name)->isEnabled());
        menus().action(name)->trigger();
        ov::frmReportPreview* preview = reports.preview();
        ASSERT_TRUE(preview) << qPrintable(p->texts().join(QLatin1Char('\n')));
        EXPECT_EQ(preview->windowTitle(), QLatin1String(title));
        EXPECT_EQ(preview->parentWidget(), &w);
        EXPECT_TRUE(w.isEnabled());
    }
    EXPECT_EQ(p->count(), 0);
}

// Read-only files: the commands that write to the database are disabled
// while it takes no changes; everything else keeps its own rule.
TEST_F(MainWindowTest, CommandsThatWriteNeedADatabaseThatTakesChanges)
{
    ov::frmMain& w = win();
    ovtest::ScopedPrompter p;
    openFiledDatabase();
    w.show();
    ov::ShowBrowserForm();
    ASSERT_TRUE(ov::isBrowserActive());
    w.SetMenusDatabaseOpen();
    const char* writers[] = {"mnuNewLocation",      "mnuNewCategory",      "mnuEmptyTrash",       "mnuChangePassword",
                             "mnuBackupDatabase",   "mnuBrowserTool0",     "mnuBrowserTool1",     "mnuBrowserTool2",
                             "mnuBrowserTool3",     "mnuLocationCommand0", "mnuLocationCommand2", "mnuTransferCommand0",
                             "mnuTransferCommand1", "mnuImportText",       "mnuImportDatabase"};
    // Printing only reads: the reports work on a file that takes no changes.
    const char* readers[] = {"mnuOpenDatabase",   "mnuBrowserTool5",   "mnuLocationCommand3", "mnuDatabaseProperties",
                             "mnuExport",         "mnuBrowserTool4",   "mnuLocationCommand4", "mnuTransferCommand2",
                             "mnuPrintBrowser",   "mnuLocationReport", "mnuCategoryReport",   "mnuTransferReport",
                             "mnuItemListReport", "mnuPrintLabels"};
    for (bool takesChanges : {false, true}) {
        w.applyCommandStates(takesChanges);
        for (const char* name : writers)
            EXPECT_EQ(menus().action(name)->isEnabled(), takesChanges) << name;
        for (const char* name : readers)
            EXPECT_TRUE(menus().action(name)->isEnabled()) << name;
    }
}

TEST_F(MainWindowTest, ShortcutsRunTheirCommandsOnlyWhileTheirMenuIsShown)
{
    ov::frmMain& w = win();
    ovtest::ScopedPrompter p;
    openFiledDatabase();
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));

    w.SetMenusNoDatabase();
    QTest::keyClick(&w, Qt::Key_F, Qt::ControlModifier);
    QTest::keyClick(&w, Qt::Key_B, Qt::ControlModifier);
    EXPECT_EQ(ov::findDialog(), nullptr);
    EXPECT_EQ(ov::browserWindow(), nullptr);

    w.SetMenusDatabaseOpen();
    QTest::keyClick(&w, Qt::Key_F, Qt::ControlModifier);
    ASSERT_NE(ov::findDialog(), nullptr);
    EXPECT_TRUE(ov::findDialog()->isVisible());
    ov::findDialog()->hide();
    QApplication::setActiveWindow(&w);
    QTest::keyClick(&w, Qt::Key_B, Qt::ControlModifier);
    EXPECT_NE(ov::browserWindow(), nullptr);

    const struct {
        const char* entry;
        QKeySequence keys;
    } table[] = {
        {"mnuCut", QKeySequence(Qt::CTRL | Qt::Key_X)},
        {"mnuCopy", QKeySequence(Qt::CTRL | Qt::Key_C)},
        {"mnuPaste", QKeySequence(Qt::CTRL | Qt::Key_V)},
        {"mnuFind", QKeySequence(Qt::CTRL | Qt::Key_F)},
        {"mnuViewBrowser", QKeySequence(Qt::CTRL | Qt::Key_B)},
        {"mnuViewLocations", QKeySequence(Qt::CTRL | Qt::Key_L)},
        {"mnuViewCategories", QKeySequence(Qt::CTRL | Qt::Key_A)},
        {"mnuViewTransfers", QKeySequence(Qt::CTRL | Qt::Key_T)},
        {"mnuPreferences", QKeySequence(Qt::CTRL | Qt::Key_P)},
        {"mnuTutorial", QKeySequence(Qt::CTRL | Qt::Key_U)},
        {"mnuGettingStarted", QKeySequence(Qt::CTRL | Qt::Key_G)},
    };
    for (const auto& row : table) {
        QAction* a = menus().action(row.entry);
        ASSERT_NE(a, nullptr) << row.entry;
        EXPECT_EQ(a->shortcut(), row.keys) << row.entry;
    }
}

TEST_F(MainWindowTest, ToolbarControlsStandAtTheirPlacesInTwips)
{
    ov::frmMain& w = win();
    w.SetMenusDatabaseOpen();
    w.show();
    const double tx = ov::twipsPerPixelX();
    const double ty = ov::twipsPerPixelY();
    // The tolerance is one pixel throughout, because a place in twips is rounded to whole pixels.
    // At 96 dpi the 900 twips are 60 pixels and a difference of 15 twips is let pass.
    EXPECT_NEAR(twipsY(w.toolbar()->height()), 900, ty);

    const struct {
        // The rows run from left to right, and the index is the button's number, not its position.
        // Each left edge is 870 twips after the last, a width of 855 plus a gap of 15: 3300, 4170,
        // 5040 and so on to 8520.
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
    // The strip's left part adds up in the same way: the box from 30 to 2115, a gap of 45, the
    // Fast Find button from 2160 to 3255, a gap of 45, then the first button at 3300.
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
        {{3300, 45, 855, 780},
         {1500, 300},
         {14000, 9000},
         {14000, 900},
         {4155, 560},
         "in the strip: beside the button, inside the strip"},
        {{100, 100, 500, 400}, {1000, 300}, {10000, 8000}, {10000, 8000}, {100, 540}, "room below"},
        {{100, 7500, 500, 400}, {1000, 300}, {10000, 8000}, {10000, 8000}, {100, 7160}, "no room below: above"},
        {{9500, 100, 400, 400}, {1000, 300}, {10000, 8000}, {10000, 8000}, {8900, 540}, "right edge: right-aligned"},
        {{100, 20, 500, 300}, {1000, 400}, {10000, 700}, {10000, 8000}, {600, 50}, "no room above either: beside"},
        {{5000, 45, 855, 780},
         {5500, 300},
         {14000, 9000},
         {10000, 900},
         {-500, 560},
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
    ovtest::ScopedPrompter p;
    openFiledDatabase();
    w.show();
    QToolButton* browse = w.toolbar()->button(1);
    ov::DelayedToolTip* tip = ov::DelayedToolTip::of(&w);
    ASSERT_TRUE(tip);
    EXPECT_FALSE(tip->isPending()); // the set-up leaves it stopped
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
    EXPECT_NE(ov::browserWindow(), nullptr);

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
    // Panels are numbered from 1, not from 0.
    EXPECT_EQ(s->panel(1)->text(), QStringLiteral("Reading data..."));
    EXPECT_EQ(s->panel(2)->text(), QStringLiteral("12/21/26"));
    EXPECT_EQ(s->panel(3)->text(), QStringLiteral("9:30 AM"));
    EXPECT_EQ(s->panel(4)->text(), QStringLiteral("CAPS"));
    EXPECT_EQ(s->panel(5)->text(), QStringLiteral("NUM"));
    // One pixel is added before comparing because 1000 twips need not be a whole number of pixels:
    // at 96 dpi 66 pixels are 990 twips, and with 15 added they pass.
    for (int i = 2; i <= 5; ++i)
        EXPECT_GE(ov::pixelsToTwipsX(s->panel(i)->width()) + ov::twipsPerPixelX(), 1000) << i;
    // The message panel takes the free width.
    EXPECT_GT(s->panel(1)->width(), s->panel(2)->width());
}

TEST_F(MainWindowTest, QuickPreferencesWriteTheSettingsAndRefreshTheBrowser)
{
    ov::frmMain& w = win();
    ovtest::ScopedPrompter p;
    openFiledDatabase();
    w.show();
    ov::ShowBrowserForm(QStringLiteral("LOCATIONS"), QStringLiteral("Drawer"));
    ov::frmBrowser* b = ov::browserWindow();
    ASSERT_NE(b, nullptr);
    ov::MainMenus& m = menus();

    // What the open browser shows for each option: the empty folder, edits
    // in the grid, the All Locations tab. The status bar has no part in it.
    const auto openShown = [b] { return b->Grid1->rowCount() == 2; };
    const auto editable = [b] { return b->Grid1->allowUpdates(); };
    const auto allTab = [b] { return b->tabWindow().count() == 2; };
    const auto statusBar = [&w] { return w.statusBar()->isVisible(); };
    const struct {
        QAction* entry;
        const char* key;
        qint16 ov::Options::*field;
        std::function<bool()> shown;
    } table[] = {
        {m.action("mnuShowOpenItems"), "ShowOpenItems", &ov::Options::ShowOpenItems, openShown},
        {m.action("mnuAllowGridEdits"), "EditGrids", &ov::Options::EditGrids, editable},
        {m.action("mnuShowAllLocationsTab"), "ShowAllLocationsTab", &ov::Options::ShowAllLocationsTab, allTab},
        {m.action("mnuShowStatusBar"), "ShowStatusBar", &ov::Options::ShowStatusBar, statusBar},
    };
    for (const auto& row : table) {
        QMetaObject::invokeMethod(m.menu("mnuView"), "aboutToShow"); // the marks come from the options
        const bool before = row.entry->isChecked();
        EXPECT_EQ(before, ov::options().*row.field != 0) << row.key;
        EXPECT_EQ(row.shown(), before) << row.key;
        row.entry->trigger();
        const QString expected = before ? QStringLiteral("0") : QStringLiteral("-1");
        EXPECT_EQ(ov::ReadIni(QStringLiteral("AppOptions"), QString::fromLatin1(row.key)), expected) << row.key;
        EXPECT_EQ(ov::options().*row.field, before ? 0 : -1) << row.key;
        EXPECT_EQ(row.entry->isChecked(), !before) << row.key;
        EXPECT_EQ(row.shown(), !before) << row.key << ": the browser follows";
        ASSERT_EQ(ov::browserWindow(), b) << row.key;
    }
    // The status bar was on and is now off.
    EXPECT_FALSE(w.statusBar()->isVisible());
    m.action("mnuShowStatusBar")->trigger();
    EXPECT_TRUE(w.statusBar()->isVisible());
}

TEST_F(MainWindowTest, RightClickOnLocationsButtonListsTheViewableLocations)
{
    QTemporaryDir data;
    const QString path = makeDatabase(data.path(),
                                      {{QStringLiteral("Drawer"), true},
                                       {QStringLiteral("Attic Box"), true},
                                       {QStringLiteral("Hidden Safe"), false},
                                       {QStringLiteral("Cabinet & Co"), true}},
                                      {QStringLiteral("Taxes"), QStringLiteral("Medical")});
    fileItem(path, 4, QStringLiteral("Lease"));
    ovtest::ScopedPrompter p;
    ov::frmMain& w = win();
    openDatabase(path);
    w.show();

    QTest::mousePress(w.toolbar()->button(2), Qt::RightButton);
    QMenu* list = menus().menu("mnuLocationList");
    ASSERT_TRUE(list->isVisible());
    EXPECT_EQ(entryTexts(list),
              (QStringList{QStringLiteral("Choose a location"), QStringLiteral("-"), QStringLiteral("Attic Box"),
                           QStringLiteral("Cabinet && Co"), QStringLiteral("Drawer")}));
    list->actions().at(0)->trigger(); // a heading only
    EXPECT_EQ(ov::browserWindow(), nullptr);
    list->actions().at(3)->trigger();
    ASSERT_NE(ov::browserWindow(), nullptr);
    EXPECT_EQ(ov::browserWindow()->viewTypeShown(), QStringLiteral("LOCATIONS"));
    EXPECT_EQ(ov::browserWindow()->tabShown(), QStringLiteral("Cabinet & Co"));
    list->hide();

    // Button 3: the categories; button 1: the whole Browser menu, both lists
    // read afresh; the other buttons pop nothing up.
    QTest::mousePress(w.toolbar()->button(3), Qt::RightButton);
    ASSERT_TRUE(menus().menu("mnuCategoryList")->isVisible());
    EXPECT_EQ(entryTexts(menus().menu("mnuCategoryList")),
              (QStringList{QStringLiteral("Choose a Category"), QStringLiteral("-"), QStringLiteral("Medical"),
                           QStringLiteral("Taxes")}));
    menus().menu("mnuCategoryList")->hide();
    QTest::mousePress(w.toolbar()->button(1), Qt::RightButton);
    EXPECT_TRUE(menus().menu("mnuBrowser")->isVisible());
    menus().menu("mnuBrowser")->hide();
    for (int i : {0, 4, 5, 6})
        EXPECT_EQ(w.toolbarPopup(i), nullptr) << i;
    EXPECT_EQ(p->count(), 0);
}

TEST_F(MainWindowTest, SearchResultsBeforeAnySearchSays10062)
{
    ovtest::ScopedPrompter p;
    openFiledDatabase();
    p->expectMessage();
    menus().action("mnuSearchResults")->trigger();
    EXPECT_EQ(p->last().text, QStringLiteral("There is not a current search defined.  To create a search, use the "
                                             "Fast Find box on the toolbar or the 'Edit | Find' menu."));
    EXPECT_EQ(ov::browserWindow(), nullptr);
    ASSERT_TRUE(ov::RunFastFind(QStringLiteral("insurance")));
    menus().action("mnuSearchResults")->trigger();
    ASSERT_NE(ov::browserWindow(), nullptr);
    EXPECT_EQ(ov::browserWindow()->viewTypeShown(), QStringLiteral("SEARCH RESULTS"));
}

TEST_F(MainWindowTest, OpenExistingDatabaseThroughTheFilePrompt)
{
    QTemporaryDir data1, data2;
    const QString first = makeDatabase(data1.path(), {{QStringLiteral("Drawer"), true}});
    const QString second = makeDatabase(data2.path(), {{QStringLiteral("Attic"), true}});
    fileItem(second, 1, QStringLiteral("Deed"));
    ovtest::ScopedPrompter p;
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
    ASSERT_NE(ov::browserWindow(), nullptr);
    EXPECT_EQ(ov::browserWindow()->viewTypeShown(), QStringLiteral("LOCATIONS")) << "the remembered view is forgotten";
    EXPECT_EQ(p->pendingAnswers(), 0);
}

TEST_F(MainWindowTest, EmptyTheTrashAsksFirst)
{
    QTemporaryDir data;
    const QString path = makeDatabase(data.path(), {{QStringLiteral("Drawer"), true}});
    ovtest::ScopedPrompter p;
    openDatabase(path);
    p->expectMessage(PromptAnswer::No);
    menus().action("mnuEmptyTrash")->trigger();
    // The question is still the last prompt, so answering No led to no further message.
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
    EXPECT_EQ(ov::mainWindowParts().window, w.get());
    w.reset();
    EXPECT_FALSE(ov::mainWindowParts().window);
}

TEST_F(MainWindowTest, FastFindBoxAndButtonAskTheSearch)
{
    ov::frmMain& w = win();
    ovtest::ScopedPrompter p;
    openFiledDatabase();
    w.show();
    QComboBox* box = w.cboFastFind();
    ASSERT_TRUE(box->isEnabled());
    // Enter: the search runs on the box's text and the browser shows it.
    box->setEditText(QStringLiteral(" insurance "));
    box->setFocus();
    QTest::keyClick(box, Qt::Key_Return);
    ASSERT_NE(ov::browserWindow(), nullptr);
    EXPECT_EQ(ov::browserWindow()->viewTypeShown(), QStringLiteral("SEARCH RESULTS"));
    EXPECT_EQ(box->itemText(0), QStringLiteral("insurance"));
    // The button runs the search of the text as it stands.
    ov::currentSearch().Clear();
    box->setEditText(QStringLiteral("car"));
    QTest::mouseClick(w.toolbar()->fastFindButton(), Qt::LeftButton);
    EXPECT_TRUE(ov::isSearchDefined());
    EXPECT_EQ(box->itemText(0), QStringLiteral("car"));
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

    edit->setSelection(4, 9); // "insurance"
    QMetaObject::invokeMethod(menus().menu("mnuEdit"), "aboutToShow");
    EXPECT_TRUE(menus().action("mnuCut")->isEnabled());
    EXPECT_FALSE(menus().action("mnuPaste")->isEnabled());
    menus().action("mnuCut")->trigger();
    EXPECT_EQ(edit->text(), QStringLiteral("Car "));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("insurance"));

    QMetaObject::invokeMethod(menus().menu("mnuEdit"), "aboutToShow");
    EXPECT_FALSE(menus().action("mnuCut")->isEnabled()); // nothing selected now
    EXPECT_FALSE(menus().action("mnuCopy")->isEnabled());
    EXPECT_TRUE(menus().action("mnuPaste")->isEnabled());
    edit->setCursorPosition(0);
    menus().action("mnuPaste")->trigger();
    EXPECT_EQ(edit->text(), QStringLiteral("insuranceCar "));

    edit->selectAll();
    QMetaObject::invokeMethod(menus().menu("mnuEdit"), "aboutToShow");
    menus().action("mnuCopy")->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("insuranceCar "));
    EXPECT_EQ(edit->text(), QStringLiteral("insuranceCar "));

    // A button has no selection: Cut and Copy keep their state.
    auto* button = new QToolButton(&w);
    button->setFocusPolicy(Qt::StrongFocus);
    button->show();
    button->setFocus();
    menus().action("mnuCut")->setEnabled(true);
    QMetaObject::invokeMethod(menus().menu("mnuEdit"), "aboutToShow");
    EXPECT_TRUE(menus().action("mnuCut")->isEnabled());
    menus().action("mnuCut")->trigger(); // ignored
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("insuranceCar "));
}

TEST_F(MainWindowTest, MinimizingHidesTheFindDialogAndRestoringBringsItBack)
{
    ov::frmMain& w = win();
    ovtest::ScopedPrompter p;
    openFiledDatabase();
    w.show();
    ov::ShowBrowserForm();
    ov::ShowFindDialog();
    QWidget* find = ov::findDialog();
    ov::frmBrowser* b = ov::browserWindow();
    ASSERT_TRUE(find && b);
    ASSERT_TRUE(find->isVisible());
    ASSERT_TRUE(b->tabViewType->isVisible());
    w.showMinimized();
    QTest::qWait(50);
    ASSERT_TRUE(w.isMinimized());
    EXPECT_FALSE(find->isVisible());
    EXPECT_TRUE(b->tabViewType->isHidden());
    w.showNormal();
    QTest::qWait(50);
    EXPECT_TRUE(find->isVisible());
    EXPECT_FALSE(b->tabViewType->isHidden());
    find->hide();
}

TEST_F(MainWindowTest, HideAllWindowsUnloadsEveryChild)
{
    ov::frmMain& w = win();
    w.SetMenusDatabaseOpen();
    w.show();
    auto* child = new QWidget;
    child->setAttribute(Qt::WA_DeleteOnClose);
    // The child deletes itself when it is closed. This pointer turns null then, which tells a real
    // unload from a window that was only hidden.
    QPointer<QWidget> watch(child);
    w.mdiArea()->addSubWindow(child)->show();
    // A separate top-level window, not in the MDI area: the command has to reach it too, yet leave
    // the main window standing.
    QWidget other;
    other.show();
    ASSERT_EQ(w.mdiArea()->subWindowList().size(), 1);

    // The window list names the child.
    child->setWindowTitle(QStringLiteral("Browser"));
    // The window list is built when the menu is about to open, so a title set after the child was
    // added still appears, here with 1 as its shortcut letter.
    QMetaObject::invokeMethod(menus().menu("mnuWindow"), "aboutToShow");
    EXPECT_TRUE(visibleEntries(menus().menu("mnuWindow")).contains(QStringLiteral("&1 Browser")));

    menus().action("mnuHideAllWindows")->trigger();
    // Closing may finish through the event loop, so it gets a moment to run before the child is
    // looked for.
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

    // The tips need their file; the first run's old ".mdb" name means the
    // ".txt" beside it.
    const QString tips = m_dir->filePath(QStringLiteral("tips.txt"));
    ov::WriteIni(QStringLiteral("Files"), QStringLiteral("TipsDB"), m_dir->filePath(QStringLiteral("tips.mdb")));
    QMetaObject::invokeMethod(menus().menu("mnuHelp"), "aboutToShow");
    EXPECT_FALSE(menus().action("mnuTips")->isEnabled());
    m_dir->write(QStringLiteral("tips.txt"), "Label your folders.\n");
    QMetaObject::invokeMethod(menus().menu("mnuHelp"), "aboutToShow");
    EXPECT_TRUE(menus().action("mnuTips")->isEnabled());
    {
        ovtest::ModalDriver<ov::dlgTips> driver([](ov::dlgTips& d) {
            EXPECT_EQ(d.lblTipBody->text(), "Label your folders.");
            d.btnClose->click();
        });
        menus().action("mnuTips")->trigger();
        EXPECT_TRUE(driver.done());
    }
    EXPECT_EQ(ov::ReadIni(QStringLiteral("Files"), QStringLiteral("TipsDB")), tips);

    // The about box, modal with its OK button.
    {
        ovtest::ModalDriver<ov::frmAbout> driver([](ov::frmAbout& box) {
            EXPECT_TRUE(box.btnOK->isVisible());
            box.btnOK->click();
        });
        menus().action("mnuAbout")->trigger();
        EXPECT_TRUE(driver.done());
    }

    // Getting started: not modal; it goes with the main window's minimizing
    // and comes back with its restoring.
    menus().action("mnuGettingStarted")->trigger();
    ov::frmGettingStarted* gs = ov::GettingStartedWindow();
    ASSERT_TRUE(gs);
    EXPECT_TRUE(gs->isVisible());
    w.showMinimized();
    QTest::qWait(50);
    EXPECT_FALSE(gs->isVisible());
    w.showNormal();
    QTest::qWait(50);
    EXPECT_TRUE(gs->isVisible());

    // The tutorial button takes the getting-started window away and asks
    // for the media set, which is not there.
    ovtest::ScopedPrompter p;
    p->expectMessage(ov::PromptAnswer::Cancel);
    QTest::mouseClick(w.toolbar()->button(5), Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_FALSE(ov::GettingStartedWindow());
    ASSERT_EQ(p->count(), 1);
    EXPECT_EQ(p->last().text, "Insert the Orvane CD-ROM to view the tutorial.");
    EXPECT_FALSE(ov::TutorialWindow());
}

TEST_F(MainWindowTest, PrinterSetupWithoutDefaultPrinterSaysSo)
{
    if (ov::HasDefaultPrinter())
        GTEST_SKIP() << "a default printer is set up here; its dialog would wait for a user";
    ovtest::ScopedPrompter p;
    p->expectMessage();
    menus().action("mnuPrinterSetup")->trigger();
    EXPECT_EQ(p->last().text, QStringLiteral("There is no default printer defined."));
}

} // namespace

// The File menu's import entries open the import dialog of their kind, the
// export entry the export dialog; the 16-bit kind has a hidden entry.
TEST_F(MainWindowTest, ImportAndExportEntriesOpenTheirDialogs)
{
    ov::frmMain& w = win();
    ovtest::ScopedPrompter p;
    openFiledDatabase();
    w.show();
    w.SetMenusDatabaseOpen();
    EXPECT_FALSE(menus().action("mnuImport16")->isVisible());
    for (const auto& [entry, tag] :
         {std::pair{"mnuImportText", "TEXT"}, std::pair{"mnuImportDatabase", "OV32"}, std::pair{"mnuImport16", "OV"}}) {
        QString seen;
        bool sourceShown = false;
        ovtest::ModalDriver<ov::dlgImport> driver([&](ov::dlgImport& d) {
            seen = d.tag();
            sourceShown = d.cboSrcLocation->isVisible();
            d.btnClose->click();
        });
        menus().action(entry)->trigger();
        EXPECT_TRUE(driver.done()) << entry;
        EXPECT_EQ(seen, QString::fromLatin1(tag)) << entry;
        EXPECT_EQ(sourceShown, QByteArray(tag) != "TEXT") << entry;
    }
    bool exportShown = false;
    ovtest::ModalDriver<ov::dlgExport> driver([&](ov::dlgExport& d) {
        exportShown = d.cboLocations->count() > 0;
        d.btnClose->click();
    });
    menus().action("mnuExport")->trigger();
    EXPECT_TRUE(driver.done());
    EXPECT_TRUE(exportShown);
}
