// The program's windows under a real X server and window manager, where
// they went wrong for a user: minimizing and restoring the main window with
// the Find dialog open, a restart into the browser's Locations view, the
// list windows after a refresh and after a restart, where the dialogs open,
// the status bar's help when another window is active, and help from the
// Find dialog. run-gui-smoke.sh beside this file starts the X server and
// the window manager and runs it.

#include "GuiDriver.h"
#include "GuiProgram.h"

#include "app/Startup.h"
#include "app/Toolbar.h"
#include "app/frmMain.h"
#include "browser/BrowserGrid.h"
#include "browser/frmBrowser.h"
#include "lists/frmCatList.h"
#include "lists/frmLocList.h"
#include "lists/frmTransfers.h"
#include "lists/dlgEditCategory.h"
#include "ui/grid/DataGrid.h"
#include "ui/grid/GridColumn.h"
#include "ui/grid/GridDelegate.h"
#include "wizards/dlgLocationWiz.h"
#include "browser/frmFind2.h"
#include "app/StatusPanels.h"
#include "data/access/CurrentDatabase.h"
#include "ui/HelpTopics.h"
#include "ui/HelpViewer.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QToolButton>
#include <QHeaderView>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabBar>
#include <QTableView>
#include <QMdiSubWindow>
#include <QScreen>
#include <QElapsedTimer>
#include <QPointer>

#include "filing/FilingEvents.h"
#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>

using namespace guitest;

namespace {

// Holds for the whole time (or fails at once).
bool holdsFor(const std::function<bool()>& condition, int ms)
{
    // This is for a state that may be lost again: the condition has to be true at each sample, and
    // one false sample ends the wait with false. With 1500 ms that is at most about 30 samples.
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms) {
        if (!condition())
            return false;
        // qWait keeps the event loop running, so window events arrive between two samples. A plain
        // sleep would hold them back, and the condition would read the same stale state each time.
        QTest::qWait(50);
    }
    // One last sample after the time is up, so the condition is asked at least once even when ms
    // is 0.
    return condition();
}

// The top-level windows from the bottom up, as the window manager stacks
// them (their X window numbers).
QList<qulonglong> stackingOrder()
{
    // The order comes from the window manager through a property of the root window, because Qt
    // itself does not tell how top-level windows are stacked.
    QProcess xprop;
    xprop.start(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_CLIENT_LIST_STACKING")});
    // The wait is bounded at 5 seconds. If xprop does not start or prints nothing, the text is
    // empty, the list comes back empty and stackedAbove answers false.
    xprop.waitForFinished(5000);
    const QString text = QString::fromLatin1(xprop.readAllStandardOutput());
    QList<qulonglong> order;
    // The property is printed as hexadecimal numbers separated by commas. From "0x1a00007,
    // 0x1c00003" the pattern takes two matches, and the first becomes 27262983, which can be
    // compared with winId().
    const QRegularExpression id(QStringLiteral("0x[0-9a-fA-F]+"));
    for (auto m = id.globalMatch(text); m.hasNext();)
        order << m.next().captured(0).toULongLong(nullptr, 16);
    return order;
}

// Under xcb a top-level widget's winId() is its X window number, the same number stackingOrder()
// lists. With the order A, B, C, C stands above A because its index 2 is greater than 0.
bool stackedAbove(QWidget* upper, QWidget* lower)
{
    // Both positions are looked up in one snapshot. Asking twice could compare places from two
    // different moments.
    const QList<qulonglong> order = stackingOrder();
    const qsizetype u = order.indexOf(qulonglong(upper->winId()));
    const qsizetype l = order.indexOf(qulonglong(lower->winId()));
    // indexOf gives -1 for a window that is not in the list, for instance one not mapped yet. That
    // counts as "not above", so a caller that polls simply asks again.
    return u >= 0 && l >= 0 && u > l;
}

// The tests share one running program and depend on their order: Starts brings up the main window,
// and the tests after it use that window without starting the program themselves.
class GuiWindowsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        program = new Program;
        modals = new ModalWatch;
    }
    static void TearDownTestSuite()
    {
        // After a failed start there is no main window and nothing to shut down. The shutdown
        // comes before the deletes, so that the modal watch and the program object still exist
        // while windows close.
        if (ov::mainWindow())
            ov::ShutDown();
        delete modals;
        delete program;
    }
    void TearDown() override
    {
        // Both checks run after each test, so a stray message box is charged to the test that
        // caused it and not to a later one.
        EXPECT_EQ(modals->unexpected(), QStringList()) << "modal windows nobody expected";
        EXPECT_EQ(modals->unmet(), QStringList()) << "modal windows that never came";
        // The next test starts with no standing answers of this one.
        delete modals;
        modals = new ModalWatch;
    }

    // The windows are asked for anew at each use. The restart test ends the program and starts it
    // again, so a pointer kept across ShutDown would point to a window that is gone.
    static ov::frmMain* mainWin() { return ov::mainWindow(); }
    static ov::frmBrowser* browser() { return ov::browserWindow(); }

    // True means that the main window is up and active, which matters because keys sent through
    // the X server go to the active window. StartUp's rc is required by the call but not reported
    // here.
    static bool start()
    {
        int rc = 0;
        if (!ov::StartUp(QString(), ov::StartupOptions(), rc))
            return false;
        return waitFor([] { return mainWin() && mainWin()->isVisible() && mainWin()->isActiveWindow(); });
    }

    static inline Program* program = nullptr;
    static inline ModalWatch* modals = nullptr;
};

TEST_F(GuiWindowsTest, Starts)
{
    ASSERT_TRUE(program->sampleMade);
    // The answer has to be in place before start(), because the note comes up while the program is
    // starting and waits there for its OK.
    modals->expect(QStringLiteral("the sample-database note"), warnOnceSaying(QStringLiteral("A sample database")),
                   clickButton(QStringLiteral("OK")));
    ASSERT_TRUE(start());
    ASSERT_TRUE(modals->waitUntilMet());
    EXPECT_TRUE(ov::isDatabaseOpen());
}

TEST_F(GuiWindowsTest, TheMainWindowComesBackFromMinimizedWithTheFindDialogOpen)
{
    RealInput::keys(QStringLiteral("ctrl+f"));
    ASSERT_TRUE(waitFor([] { return ov::findDialog() && ov::findDialog()->isVisible(); }));
    // The QPointer becomes null when the dialog is deleted, so the conditions below can test it
    // without touching a dead object.
    QPointer<ov::frmFind2> find(ov::findDialog());
    // The second round minimizes a frame that has already been restored once, which is a different
    // starting point from the first.
    for (int round = 0; round < 2; ++round) {
        // Asked again when the window manager was busy with something else.
        for (int ask = 0; ask < 3 && !mainWin()->isMinimized(); ++ask) {
            // At most three requests, each given 3 seconds. The loop ends as soon as the frame is
            // minimized, so a prompt window manager gets a single request.
            RealInput::minimize(mainWin());
            waitFor([] { return mainWin()->isMinimized(); }, 3000);
        }
        ASSERT_TRUE(mainWin()->isMinimized()) << round;
        EXPECT_TRUE(waitFor([find] { return !find->isVisible(); }))
            << "the Find dialog stays while the frame is minimized";
        RealInput::activate(mainWin());
        ASSERT_TRUE(waitFor([] { return !mainWin()->isMinimized() && mainWin()->isVisible(); })) << round;
        // Becoming visible is not enough here: the frame might be restored and then minimized
        // again a moment later. It has to stay up for 1.5 seconds.
        EXPECT_TRUE(holdsFor([] { return !mainWin()->isMinimized(); }, 1500))
            << "the frame went back to minimized after its restore (round " << round << ")";
        EXPECT_TRUE(waitFor([find] { return find && find->isVisible() && !find->isMinimized(); }, 5000))
            << "the Find dialog does not come back with the frame";
        // After a failed check above, this puts the frame back on the screen, so that the next
        // round and the following tests have a window to work with.
        if (mainWin()->isMinimized())
            mainWin()->showNormal();
    }
    screenshot(QStringLiteral("w01-restored-with-find"));
    find->close();
    ASSERT_TRUE(waitFor([find] { return !find || !find->isVisible(); }));
}

TEST_F(GuiWindowsTest, DialogsWithNoPlaceOfTheirOwnOpenCentred)
{
    // Each opened for the first time: nothing is saved of its place.
    const struct {
        // The entry is the name menuEntry() looks up, and the class name is the one
        // windowOfClass() matches, written with its namespace.
        const char* entry;
        const char* className;
    } dialogs[] = {{"mnuPreferences", "ov::dlgPreferences"},
                   {"mnuChangePassword", "ov::dlgChangePassword"},
                   {"mnuDatabaseProperties", "ov::dlgDBProps"},
                   {"mnuNewCategory", "ov::dlgEditCategory"}};
    for (const auto& d : dialogs) {
        // The handler fills this through a reference while the dialog is open. waitUntilMet()
        // below has to succeed before it is read; until then it is an empty rectangle.
        QRect framed;
        modals->expect(QString::fromLatin1(d.className), windowOfClass(d.className), [&framed](QWidget* w) {
            // Before the window manager has put its frame around the dialog, both geometries are
            // equal. Measuring then would leave out the title bar and shift the centre.
            waitFor([w] { return w->frameGeometry() != w->geometry(); }, 3000);
            QTest::qWait(100);
            framed = w->frameGeometry();
            // reject() leaves the dialog as Cancel does, so nothing entered in it is accepted.
            static_cast<QDialog*>(w)->reject();
        });
        QAction* entry = menuEntry(d.entry);
        // Triggering a disabled action does nothing, and the test would then wait for a dialog
        // that cannot come. This check names the entry at once.
        ASSERT_TRUE(entry && entry->isEnabled()) << d.entry;
        entry->trigger();
        ASSERT_TRUE(modals->waitUntilMet()) << d.className;
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        // A framed dialog of 400 x 300 at 440,250 has its centre at 639,399. That is also the
        // centre of a 1280 x 800 screen, so the offset is 0,0. A negative offset means left of the
        // centre or above it.
        const QPoint off = framed.center() - screen.center();
        EXPECT_LE(std::abs(off.x()), 12) << d.className << " stands " << off.x() << " px right of the centre";
        EXPECT_LE(std::abs(off.y()), 16) << d.className << " stands " << off.y() << " px below the centre";
    }
}

TEST_F(GuiWindowsTest, ListWindowsReopenWhereTheyWereLeft)
{
    // The lambdas capture nothing, so they convert to plain function pointers. The casts give the
    // three window classes one common return type, which lets one loop serve them.
    const struct {
        const char* name;
        void (*open)();
        QWidget* (*window)();
    } lists[] = {
        {"location list", &ov::ShowLocationList, [] { return static_cast<QWidget*>(ov::locationListWindow()); }},
        {"category list", &ov::ShowCategoryList, [] { return static_cast<QWidget*>(ov::categoryListWindow()); }},
        {"transfers window", &ov::ShowTransfersForm, [] { return static_cast<QWidget*>(ov::transfersWindow()); }}};
    // This staggers the windows: the three lists are placed at y 20, 60 and 100, so one that took
    // over another's saved place would be noticed.
    int i = 0;
    for (const auto& list : lists) {
        // Narrower than it was designed, at the right of the area, as a user
        // arranges the windows side by side.
        const QRect left(641, 20 + 40 * i++, 560, 300);
        list.open();
        ASSERT_TRUE(waitFor([&list] { return list.window() && list.window()->isVisible(); })) << list.name;
        // The list lives inside an MDI subwindow. That frame carries the position and is the
        // object to close, so the checks work on the parent and not on the list itself.
        QPointer<QWidget> frame(list.window()->parentWidget());
        ASSERT_TRUE(qobject_cast<QMdiSubWindow*>(frame.data())) << list.name;
        // A maximized subwindow fills the area, so it is brought back to normal before it gets the
        // geometry to be remembered.
        if (frame->isMaximized())
            frame->showNormal();
        frame->setGeometry(left);
        QTest::qWait(50);
        // Both rounds compare with the first rectangle, so a drift adds up. One pixel per
        // reopening passes in round 0 and fails in round 1 with two.
        for (int round = 0; round < 2; ++round) {
            frame->close();
            // The frame has to be deleted and not merely hidden. Otherwise open() could bring the
            // old window back, and nothing would be learnt about the saved place.
            ASSERT_TRUE(waitFor([frame] { return !frame; })) << list.name;
            list.open();
            ASSERT_TRUE(waitFor([&list] { return list.window() && list.window()->isVisible(); })) << list.name;
            frame = list.window()->parentWidget();
            const QRect back = frame->geometry();
            // The two offsets are added, so one pixel in one direction is the whole allowance.
            // 642,20 for 641,20 passes, while 642,21 gives 2 and fails.
            EXPECT_LE(std::abs(back.x() - left.x()) + std::abs(back.y() - left.y()), 1)
                << list.name << " reopened at " << back.x() << "," << back.y() << " for " << left.x() << "," << left.y()
                << " (round " << round << ")";
            EXPECT_LE(std::abs(back.width() - left.width()) + std::abs(back.height() - left.height()), 1)
                << list.name << " reopened " << back.width() << " x " << back.height();
        }
        frame->close();
        ASSERT_TRUE(waitFor([frame] { return !frame; })) << list.name;
    }
}

TEST_F(GuiWindowsTest, TheListWindowsKeepTheirColumnsAfterARefresh)
{
    // The first column must leave more than half of the view free, and the second must have a
    // width and begin inside the view. In a view of 600 px a first column of 150 passes and one of
    // 590 fails. The reason is written on success too, so a message can show the last state seen.
    const auto columnsShow = [](ov::ListWindow* w, QString* why) {
        QTableView* view = w->listGrid()->view();
        QHeaderView* heads = view->horizontalHeader();
        const int first = heads->sectionSize(0);
        const bool ok = first < view->viewport()->width() / 2 && heads->sectionSize(1) > 0
                        && heads->sectionViewportPosition(1) < view->viewport()->width();
        *why = QStringLiteral("first column %1 px of %2, second at %3")
                   .arg(first)
                   .arg(view->viewport()->width())
                   .arg(heads->sectionViewportPosition(1));
        return ok;
    };
    const struct {
        const char* name;
        void (*open)();
        ov::ListWindow* (*window)();
        void (*refresh)(ov::ListWindow*);
    } lists[] = {
        {"location list", &ov::ShowLocationList, [] { return static_cast<ov::ListWindow*>(ov::locationListWindow()); },
         [](ov::ListWindow* w) { static_cast<ov::frmLocList*>(w)->PopulateForm(); }},
        {"category list", &ov::ShowCategoryList, [] { return static_cast<ov::ListWindow*>(ov::categoryListWindow()); },
         [](ov::ListWindow* w) { static_cast<ov::frmCatList*>(w)->PopulateForm(); }}};
    for (const auto& list : lists) {
        list.open();
        ASSERT_TRUE(waitFor([&list] { return list.window() && list.window()->isVisible(); })) << list.name;
        ov::ListWindow* w = list.window();
        QString why;
        EXPECT_TRUE(waitFor([&] { return columnsShow(w, &why); }, 3000))
            << list.name << " when opened: " << why.toStdString();
        // What Edit and Cancel, or New and OK, do to the list.
        list.refresh(w);
        // After this pause the columns are checked once and not polled, so they have to be right
        // by then.
        QTest::qWait(200);
        EXPECT_TRUE(columnsShow(w, &why)) << list.name << " after a refresh: " << why.toStdString();
        // Spaces become hyphens for the file name: "location list" gives
        // w02-location-list-refreshed.
        screenshot(QStringLiteral("w02-%1-refreshed").arg(QString::fromLatin1(list.name).replace(' ', '-')));
        QPointer<QWidget> frame(w->parentWidget());
        frame->close();
        ASSERT_TRUE(waitFor([frame] { return !frame; })) << list.name;
    }
}

TEST_F(GuiWindowsTest, NewInAListMakesTheNewEntryCurrent)
{
    const auto currentName = [](ov::ListWindow* w, const char* field) {
        return w->selectedValue(QString::fromLatin1(field)).toString();
    };
    // A category: the dialog's name typed, OK.
    ov::ShowCategoryList();
    ASSERT_TRUE(waitFor([] { return ov::categoryListWindow() && ov::categoryListWindow()->isVisible(); }));
    ov::frmCatList* cats = ov::categoryListWindow();
    // The handler is registered before the click on New, because it has to work the dialog while
    // that dialog is open and the test itself is waiting.
    modals->expect(QStringLiteral("the category dialog"), windowOfClass("ov::dlgEditCategory"), [](QWidget* w) {
        auto* dialog = static_cast<ov::dlgEditCategory*>(w);
        RealInput::click(dialog->txtName);
        // Typed keys go to whatever has the focus when they arrive, so the typing waits for the
        // box. In the same way OK waits until the whole name has arrived.
        waitFor([dialog] { return dialog->txtName->hasFocus(); }, 3000);
        RealInput::type(QStringLiteral("Pets"));
        waitFor([dialog] { return dialog->txtName->text() == QLatin1String("Pets"); }, 3000);
        RealInput::click(dialog->btnOK);
    });
    RealInput::click(cats->button(0)); // &New
    ASSERT_TRUE(modals->waitUntilMet());
    EXPECT_TRUE(waitFor([&] { return currentName(cats, "CatName") == QLatin1String("Pets"); }, 3000))
        << "after New the current category is \"" << currentName(cats, "CatName").toStdString() << "\"";
    QPointer<QWidget> frame(cats->parentWidget());
    frame->close();
    ASSERT_TRUE(waitFor([frame] { return !frame; }));

    // A location: the wizard's name and capacity, its steps to Finish.
    ov::ShowLocationList();
    ASSERT_TRUE(waitFor([] { return ov::locationListWindow() && ov::locationListWindow()->isVisible(); }));
    ov::frmLocList* locs = ov::locationListWindow();
    // In the wizard's field arrays index 1 is the field of a step. The values are set from code
    // here, since this test is about the list afterwards and not about typing.
    modals->expect(QStringLiteral("the location wizard"), windowOfClass("ov::dlgLocationWiz"), [](QWidget* w) {
        auto* wizard = static_cast<ov::dlgLocationWiz*>(w);
        wizard->txtName[1]->setText(QStringLiteral("Attic shelf"));
        wizard->txtCapacity[1]->setText(QStringLiteral("12"));
        for (int i = 0; i < 8 && wizard->isVisible(); ++i) {
            // The caption is read before the click, because the click may change it. "&Finish"
            // without its ampersand is "Finish", and that click is the last; the bound of 8 stops
            // a wizard that does not get on.
            const bool finish = wizard->btnForward->text().remove(QLatin1Char('&')) == QLatin1String("Finish");
            RealInput::click(wizard->btnForward);
            QTest::qWait(150);
            if (finish)
                break;
        }
    });
    // Allowed and not expected: the test does not depend on a message box coming, but one that
    // comes gets its OK.
    modals->allow(QStringLiteral("a word from the location wizard"), windowOfClass("QMessageBox"),
                  clickButton(QStringLiteral("OK")));
    RealInput::click(locs->button(0)); // &New
    ASSERT_TRUE(modals->waitUntilMet());
    EXPECT_TRUE(waitFor([&] { return currentName(locs, "LocName") == QLatin1String("Attic shelf"); }, 3000))
        << "after New the current location is \"" << currentName(locs, "LocName").toStdString() << "\"";
    frame = locs->parentWidget();
    frame->close();
    ASSERT_TRUE(waitFor([frame] { return !frame; }));
}

TEST_F(GuiWindowsTest, TheBrowserComesBackOnItsLocationsViewWithItsTabsAfterARestart)
{
    // The current tab must lie in the strip except for one pixel, and the visible tabs together
    // must not be wider than the strip. A tab of 80 px starting at 460 in a strip of 500 px shows
    // 40 px and fails.
    const auto tabsShow = [](QString* why) {
        ov::frmBrowser* b = browser();
        if (!b || !b->tabView->isVisible() || b->tabView->count() == 0) {
            *why = QStringLiteral("no tab strip");
            return false;
        }
        const int current = b->tabView->currentIndex();
        const QRect shown = b->tabView->tabRect(current).intersected(b->tabView->rect());
        *why = QStringLiteral("tab %1 \"%2\" at %3,%4 %5 px wide in a strip of %6 px")
                   .arg(current)
                   .arg(b->tabView->tabText(current))
                   .arg(b->tabView->tabRect(current).x())
                   .arg(b->tabView->tabRect(current).y())
                   .arg(b->tabView->tabRect(current).width())
                   .arg(b->tabView->width());
        // A null rectangle united with another gives the other one, so the first visible tab sets
        // the bounds and the rest extend them. Hidden tabs are left out.
        QRect all;
        for (int i = 0; i < b->tabView->count(); ++i)
            if (b->tabView->isTabVisible(i))
                all |= b->tabView->tabRect(i);
        *why += QStringLiteral(", the tabs shown %1 px wide").arg(all.width());
        return shown.width() >= b->tabView->tabRect(current).width() - 1 && shown.width() > 10
               && all.width() <= b->tabView->width();
    };
    modals->allow(QStringLiteral("the sample-database note"), warnOnceSaying(QStringLiteral("A sample database")),
                  clickButton(QStringLiteral("OK")));
    // Round 0 leaves the browser on its last tab and the later rounds on the first, so rounds 1
    // and 2 check a start that follows each choice. The last round restarts too and leaves a
    // running program for the next tests.
    for (int round = 0; round < 3; ++round) {
        mainWin()->activateWindow();
        ASSERT_TRUE(waitFor([] { return mainWin()->isActiveWindow(); }));
        RealInput::keys(QStringLiteral("ctrl+b"));
        ASSERT_TRUE(waitFor([] { return browser() && browser()->isVisible() && browser()->Grid1->rowCount() > 0; }))
            << round;
        EXPECT_EQ(browser()->viewTypeShown(), QStringLiteral("LOCATIONS"));
        QString why;
        EXPECT_TRUE(waitFor([&] { return tabsShow(&why); }, 3000)) << "round " << round << ": " << why.toStdString();
        screenshot(QStringLiteral("w03-browser-after-restart-%1").arg(round));
        // The next start comes back on another tab: the last, then the first.
        browser()->chooseViewTab(round == 0 ? browser()->tabView->count() - 1 : 0);
        QTest::qWait(100);
        // The program ends with the browser open and starts again.
        ov::ShutDown();
        // The old browser has to be gone. If it were still there, the next round's wait could be
        // met by the window from before the restart.
        ASSERT_FALSE(browser());
        // The order matters: the startup state is reset, then the test's prompter is installed
        // again, and then the program starts with both in place.
        ov::ResetStartupState();
        ov::InstallProgramServices(program->prompter);
        ASSERT_TRUE(start()) << round;
    }
}

TEST_F(GuiWindowsTest, TheBrowsersColumnHelpGoesWithTheBrowsersActivation)
{
    mainWin()->activateWindow();
    RealInput::keys(QStringLiteral("ctrl+b"));
    ASSERT_TRUE(waitFor([] { return browser() && browser()->isVisible() && browser()->Grid1->rowCount() > 0; }));
    ov::frmBrowser* b = browser();
    QTableView* grid = b->Grid1->view();
    const auto status = [] { return mainWin()->statusPanels()->message(); };
    // visualRect() is in viewport coordinates, so the click is addressed to the viewport and not
    // to the view, whose origin lies further out by its headers.
    RealInput::click(grid->viewport(), grid->visualRect(grid->model()->index(1, ov::ColLocation)).center());
    ASSERT_TRUE(waitFor([&] { return !status().trimmed().isEmpty(); }, 3000)) << "no column help in the browser";
    // The text is kept for comparison. The checks below ask only whether this help is shown,
    // whatever the status bar says instead.
    const QString help = status();

    ov::ShowTransfersForm();
    ASSERT_TRUE(waitFor([] { return ov::transfersWindow() && ov::transfersWindow()->isVisible(); }));
    ASSERT_TRUE(waitFor([&] { return status() != help; }, 3000))
        << "the column help stays when the transfers window opens";
    // What a confirmation or a deletion in the transfers window does to the
    // browser behind it.
    emit ov::filingNotifier().containersChanged(0);
    // The check that follows is that something does not happen, so there is nothing to poll for.
    // The pause gives a wrong reaction time to show itself.
    QTest::qWait(200);
    EXPECT_NE(status(), help) << "the browser's column help came back while the transfers window is active";
    QPointer<QWidget> frame(ov::transfersWindow()->parentWidget());
    frame->close();
    ASSERT_TRUE(waitFor([frame] { return !frame; }));
}

TEST_F(GuiWindowsTest, HelpFromTheFindDialogComesInFrontOfIt)
{
    mainWin()->activateWindow();
    ASSERT_TRUE(waitFor([] { return mainWin()->isActiveWindow(); }));
    RealInput::keys(QStringLiteral("ctrl+f"));
    ASSERT_TRUE(waitFor([] { return ov::findDialog() && ov::findDialog()->isActiveWindow(); }));
    QPointer<ov::frmFind2> find(ov::findDialog());
    RealInput::click(find->btnHelp);
    ASSERT_TRUE(waitFor([] { return ov::helpViewerWindow() && ov::helpViewerWindow()->isVisible(); }));
    QPointer<ov::HelpViewer> help(ov::helpViewerWindow());
    // The pointers are tested first, because stackedAbove() calls winId() on both windows and must
    // not get null.
    EXPECT_TRUE(waitFor([help, find] { return help && find && stackedAbove(help, find); }, 3000))
        << "the help window stands behind the Find dialog";
    EXPECT_TRUE(waitFor([help] { return help && help->isActiveWindow(); }, 3000));
    screenshot(QStringLiteral("w04-help-from-find"));
    // The title must not name the help twice, neither for the dialog's topic here nor for the
    // contents page below.
    EXPECT_FALSE(help->windowTitle().contains(QLatin1String("Help - Orvane Help")))
        << help->windowTitle().toStdString();
    // The contents page.
    ov::showHelpViewer(ov::kHelpCommandContents, 0);
    ASSERT_TRUE(waitFor([help] { return help && !help->currentTitle().isEmpty(); }, 3000));
    EXPECT_FALSE(help->windowTitle().contains(QLatin1String("Help - Orvane Help")))
        << help->windowTitle().toStdString();
    help->close();
    find->close();
    // A window counts as closed whether it was deleted or merely hidden.
    ASSERT_TRUE(waitFor([help, find] { return (!help || !help->isVisible()) && (!find || !find->isVisible()); }));
}

TEST_F(GuiWindowsTest, AClickIntoTheFastFindBoxSelectsItsText)
{
    QComboBox* box = mainWin()->cboFastFind();
    mainWin()->activateWindow();
    ASSERT_TRUE(waitFor([] { return mainWin()->isActiveWindow(); }));
    box->setEditText(QStringLiteral("Kestrel"));
    // The focus elsewhere in the main window, then a click into the box.
    mainWin()->toolbar()->button(1)->setFocus();
    // The box must really have lost the focus. A click into a box that already has it places the
    // cursor, as the end of this test checks, and selects nothing.
    ASSERT_TRUE(waitFor([box] { return !box->hasFocus(); }, 3000));
    RealInput::click(box->lineEdit());
    ASSERT_TRUE(waitFor([box] { return box->lineEdit()->hasFocus(); }));
    EXPECT_TRUE(waitFor([box] { return box->lineEdit()->selectedText() == QLatin1String("Kestrel"); }, 3000))
        << "selected after the click: \"" << box->lineEdit()->selectedText().toStdString() << "\"";
    // This shows that the selection is real: typing replaces it and leaves "Receipt", whereas
    // without a selection "Kestrel" would stay in the box as well.
    RealInput::type(QStringLiteral("Receipt"));
    EXPECT_TRUE(waitFor([box] { return box->currentText() == QLatin1String("Receipt"); }, 3000))
        << "the box holds \"" << box->currentText().toStdString() << "\"";
    // A second click into the box that has the focus places the cursor.
    RealInput::click(box->lineEdit(), QPoint(4, box->lineEdit()->height() / 2));
    EXPECT_TRUE(waitFor([box] { return box->lineEdit()->selectedText().isEmpty(); }, 3000));
    // The box is emptied, so that the text is not left for the tests that follow.
    box->setEditText(QString());
}

TEST_F(GuiWindowsTest, APastActionDateToBeCorrectedStaysInItsCell)
{
    mainWin()->activateWindow();
    RealInput::keys(QStringLiteral("ctrl+b"));
    ASSERT_TRUE(waitFor([] { return browser() && browser()->isVisible() && browser()->Grid1->rowCount() > 1; }));
    ov::frmBrowser* b = browser();
    QTableView* grid = b->Grid1->view();
    RealInput::click(grid->viewport(), grid->visualRect(grid->model()->index(0, ov::ColActionDate)).center());
    // Typing goes to the current cell, so the test waits until the click has made the date cell
    // current before it sends a key.
    ASSERT_TRUE(waitFor([b] { return b->Grid1->col() == ov::ColActionDate && b->Grid1->row() == 0; }, 3000));
    const QString typed = QStringLiteral("1/2/20");
    RealInput::type(typed);
    // The editor is a child of the viewport. It is looked up at each call, because after the
    // question the grid may show another editor than the one typed into.
    const auto editor = [grid]() -> QLineEdit* {
        for (QLineEdit* e : grid->viewport()->findChildren<QLineEdit*>())
            if (e->isVisible())
                return e;
        return nullptr;
    };
    ASSERT_TRUE(waitFor([&] { return b->Grid1->isEditing() && editor() && editor()->text() == typed; }, 3000));
    modals->expect(QStringLiteral("the question about a past date"),
                   messageSaying(QStringLiteral("before today's date")), clickButton(QStringLiteral("Yes")));
    RealInput::keys(QStringLiteral("Return"));
    ASSERT_TRUE(modals->waitUntilMet());
    // Yes to the question means that the user wants to correct the date, so the same text must
    // still stand in an open editor with the focus.
    EXPECT_TRUE(waitFor(
        [&] { return b->Grid1->isEditing() && editor() && editor()->text() == typed && editor()->hasFocus(); }, 3000))
        << "after Yes the cell holds \"" << (editor() ? editor()->text().toStdString() : std::string("no editor"))
        << "\" (editing: " << b->Grid1->isEditing() << ", focus: "
        << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "none") << ")";
    // Escape abandons the edit. The wait after it is there to tidy up, so its result is not
    // checked.
    RealInput::keys(QStringLiteral("Escape"));
    waitFor([b] { return !b->Grid1->isEditing(); }, 3000);
}

TEST_F(GuiWindowsTest, TheDefaultLocationColumnShowsTheSamplesNamesWhole)
{
    if (QGuiApplication::primaryScreen()->geometry().width() < 1280)
        GTEST_SKIP() << "the default widths are made for 1280 pixels";
    mainWin()->activateWindow();
    RealInput::keys(QStringLiteral("ctrl+b"));
    ASSERT_TRUE(waitFor([] { return browser() && browser()->isVisible() && browser()->Grid1->rowCount() > 0; }));
    ov::frmBrowser* b = browser();
    // An earlier test may have left the browser in another view, and the column is measured in the
    // Locations view.
    if (b->viewTypeShown() != QLatin1String("LOCATIONS")) {
        b->chooseViewType(0);
        ASSERT_TRUE(waitFor([b] { return b->viewTypeShown() == QLatin1String("LOCATIONS"); }));
    }
    QTableView* grid = b->Grid1->view();
    const QFontMetrics fm(grid->font());
    QStringList cut;
    for (int tab = 0; tab < b->tabView->count(); ++tab) {
        b->chooseViewTab(tab);
        // The result is not checked: a tab without rows is no failure, it just adds no names to
        // the list.
        waitFor([b] { return b->Grid1->rowCount() > 0; }, 3000);
        for (int row = 0; row < b->Grid1->rowCount() && row < 40; ++row) {
            const QString text = b->Grid1->cellText(row, ov::ColLocation);
            QRect area = grid->visualRect(grid->model()->index(row, ov::ColLocation));
            if (!area.isValid())
                area = QRect(0, 0, grid->columnWidth(ov::ColLocation), 20);
            // The grid's own delegate is asked how it would split the text, with 4 px off at each
            // side: a column of 120 px leaves 112 for the name.
            const auto parts = ov::GridDelegate::layOutTail(fm, area.adjusted(4, 0, -4, 0), text,
                                                            b->Grid1->column(ov::ColLocation).keptTail());
            // U+2026 is the ellipsis, so a head that contains it was shortened. Each name is noted
            // once, however many rows it has.
            if (parts.head.contains(QChar(0x2026)) && !cut.contains(text.simplified()))
                cut << text.simplified();
        }
    }
    EXPECT_TRUE(cut.isEmpty()) << "cut in a " << grid->columnWidth(ov::ColLocation)
                               << "-pixel column: " << cut.join(QStringLiteral(", ")).toStdString();
    // The location tabs shown fit their strip beside the arrows.
    const auto tabsWidth = [b] {
        QRect tabs;
        for (int i = 0; i < b->tabView->count(); ++i)
            if (b->tabView->isTabVisible(i))
                tabs |= b->tabView->tabRect(i);
        return tabs.width();
    };
    EXPECT_TRUE(waitFor([&] { return tabsWidth() <= b->tabView->width(); }, 2000))
        << "the tabs shown are cut off: " << tabsWidth() << " px in a strip of " << b->tabView->width();
    screenshot(QStringLiteral("w05-location-column"));
}

} // namespace

int main(int argc, char** argv)
{
    // The QApplication has to exist before the program is configured and before a widget is made.
    QApplication app(argc, argv);
    ov::ConfigureApplication();
    // Another platform is reported but does not stop the run. The tests that need X windows then
    // fail by themselves.
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        std::fprintf(stderr, "gui run: platform %s, not xcb\n", qPrintable(QGuiApplication::platformName()));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
