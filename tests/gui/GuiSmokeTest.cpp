// The program under a real X server and window manager, as a person uses
// it: every window opened, used and closed - the main window, the browser
// and its views, the Find dialog after a search that finds something (closed
// with its button, the window manager and Escape), the date picker, the
// wizards, the database properties, help and the message boxes. Pointer and
// keys go through the X server, so activation and focus come from the
// window manager as they do for a user; the sanitizers report whatever goes
// wrong on the way. run-gui-smoke.sh beside this file starts the X server
// and the window manager and runs it.

#include "GuiDriver.h"
#include "GuiProgram.h"

#include "app/Startup.h"
#include "app/Toolbar.h"
#include "app/frmMain.h"
#include "app/frmSplash.h"
#include "browser/BrowserGrid.h"
#include "browser/BrowserQuery.h"
#include "browser/frmBrowser.h"
#include "browser/frmFind2.h"
#include "common/Messages.h"
#include "common/Settings.h"
#include "data/access/CurrentDatabase.h"
#include "ui/DelayedToolTip.h"
#include "ui/HelpViewer.h"
#include "ui/calendar/frmCalendar.h"
#include "ui/grid/DataGrid.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTabBar>
#include <QTableView>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

using namespace guitest;

namespace {

// The tests share one Program and one ModalWatch and build on each other in the order they stand
// here. The Find test needs the browser closed and leaves it open for the tests after it, the date
// picker test compares a position the Find test stored, and the exit test starts from the closed
// database the test before it leaves. Moving a test or running it alone breaks these links.
class GuiSmokeTest : public ::testing::Test {
protected:
    // The Program comes first because its constructor writes the folder and settings that the
    // start sequence in the first test reads.
    static void SetUpTestSuite()
    {
        program = new Program;
        modals = new ModalWatch;
    }
    static void TearDownTestSuite()
    {
        delete modals;
        delete program;
    }
    // Runs after a test that stopped at a failed ASSERT too, so a modal window that never came is
    // named as well as the step that failed.
    void TearDown() override
    {
        EXPECT_EQ(modals->unexpected(), QStringList()) << "modal windows nobody expected";
        EXPECT_EQ(modals->unmet(), QStringList()) << "modal windows that never came";
    }

    static ov::frmMain* mainWin() { return ov::mainWindow(); }
    static ov::frmBrowser* browser() { return ov::browserWindow(); }

    // The browser, opened with the toolbar's Browser button.
    static ov::frmBrowser* openBrowser()
    {
        // The button is taken by its position, so a change in the toolbar's order changes what is
        // clicked here.
        RealInput::click(mainWin()->toolbar()->button(1));
        // Waits for rows as well as for the window, because callers go on to use the grid.
        if (!waitFor([] { return browser() && browser()->isVisible() && browser()->Grid1->rowCount() > 0; }))
            return nullptr;
        return browser();
    }

    // Does not report a tab that failed to change, so callers check the rows themselves. When the
    // tab is already the current one the wait ends at once.
    static void chooseViewType(ov::frmBrowser* b, int index)
    {
        RealInput::click(b->tabViewType, b->tabViewType->tabRect(index).center());
        waitFor([b, index] { return b->tabViewType->currentIndex() == index; });
    }

    // Takes a hidden scroll bar as the sign that all columns fit into the view.
    static bool noColumnsOffToTheRight(ov::frmBrowser* b)
    {
        return !b->Grid1->view()->horizontalScrollBar()->isVisible();
    }

    // Ctrl+F in the main window, the text typed, Enter (Find All).
    static ov::frmFind2* searchWithFind(const QString& text)
    {
        // Keys go to whichever window has the keyboard, so the main window must really be active
        // before Ctrl+F is sent.
        mainWin()->activateWindow();
        waitFor([] { return mainWin()->isActiveWindow(); });
        RealInput::keys(QStringLiteral("ctrl+f"));
        if (!waitFor([] { return ov::findDialog() && ov::findDialog()->isActiveWindow(); }))
            return nullptr;
        ov::frmFind2* dlg = ov::findDialog();
        // The field may still hold an earlier text, so it is cleared first. The typed keys arrive
        // as events, and Return is sent only after the field has been given time to show the whole
        // text.
        RealInput::click(dlg->txtTarget[0]);
        waitFor([dlg] { return dlg->txtTarget[0]->hasFocus(); });
        dlg->txtTarget[0]->clear();
        RealInput::type(text);
        waitFor([dlg, text] { return dlg->txtTarget[0]->text() == text; });
        RealInput::keys(QStringLiteral("Return"));
        // This search's rows and their count.
        const bool found = waitFor([text] {
            // Results of an earlier search may still be on show, so the clause must contain this
            // text: after "bank", a search for "tax" counts only once the clause holds "*tax*".
            return ov::currentSearch().WhereClause.contains(QLatin1Char('*') + text + QLatin1Char('*')) && browser()
                   && browser()->viewTypeShown() == QLatin1String("SEARCH RESULTS")
                   && browser()->Grid1->caption().contains(QLatin1String("found"));
        });
        // The dialog is still open at this point; closing it is left to the caller, since the way
        // of closing is what the Find test varies.
        return found ? dlg : nullptr;
    }

    static inline Program* program = nullptr;
    // Top left corner of the Find dialog's frame, noted just before the dialog closes and compared
    // at its next opening, across tests too.
    static inline QPoint placeOfFind;
    static inline ModalWatch* modals = nullptr;
};

TEST_F(GuiSmokeTest, StartsOnTheSampleDatabase)
{
    ASSERT_TRUE(program->sampleMade);
    // The expectation is set before the call that brings the window up, because the window is
    // modal and has to be answered while that call is still running. The other tests keep the same
    // order.
    modals->expect(QStringLiteral("the sample-database note"), warnOnceSaying(QStringLiteral("A sample database")),
                   clickButton(QStringLiteral("OK")));
    int rc = 0;
    ASSERT_TRUE(ov::StartUp(QString(), ov::StartupOptions(), rc)) << rc;
    ASSERT_TRUE(modals->waitUntilMet());
    ASSERT_TRUE(mainWin());
    // Activation comes from the window manager some time after the window is shown, so it is
    // waited for and not checked once.
    ASSERT_TRUE(waitFor([] { return mainWin()->isVisible() && mainWin()->isActiveWindow(); }));
    EXPECT_TRUE(ov::isDatabaseOpen());
    EXPECT_EQ(program->soundsPlayed, 1); // the start-up sound
    screenshot(QStringLiteral("01-main"));

    // A message box while the splash is up hides it; the splash comes back
    // afterwards without playing the start-up sound again.
    ov::ShowSplash();
    ASSERT_TRUE(waitFor([] { return ov::SplashVisible(); }));
    modals->expect(QStringLiteral("a message over the splash"), messageSaying(QStringLiteral("over the splash")),
                   [](QWidget* w) {
                       // Checked while the box is still up. clickButton only builds an action, so
                       // the action is called here with the window.
                       EXPECT_FALSE(ov::SplashVisible());
                       clickButton(QStringLiteral("OK"))(w);
                   });
    ov::ShowMessage(QStringLiteral("A message over the splash."));
    ASSERT_TRUE(modals->waitUntilMet());
    // No wait: the splash must be back by the time the message call has returned.
    EXPECT_TRUE(ov::SplashVisible());
    ov::HideSplash();
    // The counter runs for the whole Program, so 1 here still means the play at start-up and no
    // second one.
    EXPECT_EQ(program->soundsPlayed, 1) << "the splash replays the start-up sound each time it comes back";
    ASSERT_TRUE(waitFor([] { return mainWin()->isActiveWindow(); }));
}

TEST_F(GuiSmokeTest, TheFindDialogClosesAfterASearchThatFoundSomething)
{
    // Its own Close button, after a search that opened the browser.
    ASSERT_FALSE(browser());
    ov::frmFind2* dlg = searchWithFind(QStringLiteral("bank"));
    ASSERT_TRUE(dlg);
    screenshot(QStringLiteral("06-find"));
    // The pointer turns null when the dialog is deleted, while dlg would be left dangling. Waiting
    // on it proves that the Close button destroys the dialog and does not merely hide it.
    QPointer<ov::frmFind2> guard(dlg);
    placeOfFind = dlg->frameGeometry().topLeft();
    RealInput::click(dlg->btnClose);
    ASSERT_TRUE(waitFor([guard] { return !guard; }));
    // The window manager activates the main window again: where it crashed.
    ASSERT_TRUE(waitFor([] { return mainWin()->isActiveWindow(); })); // the window manager's activation events come

    // The window manager's close (Alt+F4 on the active dialog). The dialog
    // comes back where it was.
    const QPoint place = placeOfFind;
    // The earlier dialog is gone, so dlg is taken anew from the search.
    dlg = searchWithFind(QStringLiteral("tax"));
    ASSERT_TRUE(dlg);
    EXPECT_EQ(dlg->frameGeometry().topLeft(), place) << "the Find dialog moved between two openings";
    guard = dlg;
    // The search may have moved the activation to another window. The click brings it back, as
    // otherwise Alt+F4 would close whichever window is active.
    RealInput::click(dlg->txtTarget[0]);
    ASSERT_TRUE(waitFor([guard] { return guard && guard->isActiveWindow(); }));
    placeOfFind = dlg->frameGeometry().topLeft();
    RealInput::keys(QStringLiteral("alt+F4"));
    // Here a hidden dialog is enough, deleted or not. The guard is tested first so that a deleted
    // one is never touched.
    ASSERT_TRUE(waitFor([guard] { return !guard || !guard->isVisible(); }));
    ASSERT_TRUE(waitFor([] { return mainWin()->isActiveWindow(); }));

    // Escape.
    dlg = searchWithFind(QStringLiteral("insurance"));
    ASSERT_TRUE(dlg);
    EXPECT_EQ(dlg->frameGeometry().topLeft(), placeOfFind) << "the Find dialog moved between two openings";
    guard = dlg;
    RealInput::click(dlg->txtTarget[0]);
    ASSERT_TRUE(waitFor([guard] { return guard && guard->isActiveWindow(); }));
    // This position is also the one the date picker test compares with.
    placeOfFind = dlg->frameGeometry().topLeft();
    RealInput::keys(QStringLiteral("Escape"));
    ASSERT_TRUE(waitFor([guard] { return !guard || !guard->isVisible(); }));
    ASSERT_TRUE(waitFor([] { return mainWin()->isActiveWindow(); }));
    EXPECT_TRUE(mainWin()->isVisible());
}

TEST_F(GuiSmokeTest, FastFindShowsTheBrowserAndItsButtonsRestWhileTheBoxHasTheFocus)
{
    QComboBox* box = mainWin()->cboFastFind();
    ov::frmBrowser* b = browser();
    ASSERT_TRUE(b);
    // True only when all three buttons are in the asked state; a mixture of on and off satisfies
    // neither question.
    const auto buttonsOn = [](ov::frmBrowser* w, bool on) {
        return w->btnEdit->isEnabled() == on && w->btnClose->isEnabled() == on && w->btnToss->isEnabled() == on;
    };
    RealInput::click(box);
    ASSERT_TRUE(waitFor([box] { return box->hasFocus(); }));
    EXPECT_TRUE(waitFor([&] { return buttonsOn(b, false); }))
        << "the browser's buttons stay on while the fast-find box has the focus";
    screenshot(QStringLiteral("02-fast-find-focus"));

    // Nothing found: the message, and back in the box the buttons rest again.
    modals->expect(QStringLiteral("the nothing-found message"), messageSaying(QStringLiteral("were found")),
                   clickButton(QStringLiteral("OK")));
    RealInput::type(QStringLiteral("zzqx"));
    RealInput::keys(QStringLiteral("Return"));
    ASSERT_TRUE(modals->waitUntilMet());
    // The box lost the focus to the message, so its return is waited for before the buttons are
    // looked at.
    ASSERT_TRUE(waitFor([box] { return box->hasFocus(); }));
    EXPECT_TRUE(waitFor([&] { return buttonsOn(b, false); }));

    // Found: the rows take the focus, and the buttons are on.
    box->lineEdit()->selectAll();
    // Typing replaces the selected text, so the box ends up with "tax" and not "zzqxtax".
    RealInput::type(QStringLiteral("tax"));
    ASSERT_TRUE(waitFor([box] { return box->currentText() == QLatin1String("tax"); }));
    RealInput::keys(QStringLiteral("Return"));
    ASSERT_TRUE(waitFor([b] { return b->Grid1->view()->hasFocus(); }));
    EXPECT_EQ(b->viewTypeShown(), QStringLiteral("SEARCH RESULTS"));
    EXPECT_TRUE(waitFor([&] { return buttonsOn(b, true); }));

    // Back into the box and out of it with the pointer.
    RealInput::click(box);
    EXPECT_TRUE(waitFor([&] { return buttonsOn(b, false); }));
    QTableView* grid = b->Grid1->view();
    // visualRect gives viewport coordinates, so the click must go to the viewport and not to the
    // view, whose origin lies above and left of the headings.
    RealInput::click(grid->viewport(), grid->visualRect(grid->model()->index(0, ov::ColItemName)).center());
    EXPECT_TRUE(waitFor([&] { return buttonsOn(b, true); }));
}

TEST_F(GuiSmokeTest, TheBrowsersViewsFitTheScreenAndKeepTheContainerNumbers)
{
    ov::frmBrowser* b = browser();
    ASSERT_TRUE(b);
    // Ends on view 0 again, so that the checks after the loop and the next test find the first
    // view.
    for (int view : {0, 1, 2, 0}) {
        chooseViewType(b, view);
        ASSERT_TRUE(waitFor([b] { return b->Grid1->rowCount() > 0; })) << view;
        const int screenWidth = QGuiApplication::primaryScreen()->geometry().width();
        // The fit is asked for only from 1280 pixels up: a 1024-pixel screen checks the rows
        // alone.
        if (screenWidth >= 1280) {
            EXPECT_TRUE(waitFor([b] { return noColumnsOffToTheRight(b); }))
                << "view " << view << ": columns off to the right on a " << screenWidth << "-pixel screen";
        }
    }
    EXPECT_EQ(b->Grid1->column(ov::ColLocation).keptTail(), 10);
    screenshot(QStringLiteral("03-browser-locations"));
    // A heading click sorts.
    QHeaderView* heads = b->Grid1->view()->horizontalHeader();
    // Ten pixels in from the section's left edge keeps the click off the divider, where a press
    // would start resizing the column.
    RealInput::click(heads->viewport(),
                     QPoint(heads->sectionViewportPosition(ov::ColItemName) + 10, heads->height() / 2));
    // The sort is read back from the settings, where the browser keeps its order field, so no
    // knowledge of the sorted rows is needed.
    EXPECT_TRUE(waitFor([] {
        return ov::ReadIni(QStringLiteral("Browser"), QStringLiteral("OrderField1")) == QLatin1String("[ItemName]");
    }));
}

TEST_F(GuiSmokeTest, ThePrintTipGoesForADialog)
{
    ov::frmBrowser* b = browser();
    ASSERT_TRUE(b);
    ov::DelayedToolTip* tip = ov::DelayedToolTip::of(b);
    ASSERT_TRUE(tip);
    // Only moves the pointer: a click would press Print.
    RealInput::moveTo(b->btnPrint);
    ASSERT_TRUE(waitFor([tip] { return tip->isShown(); })) << "no tip over Print";
    screenshot(QStringLiteral("04-print-tip"));
    // The file dialog of File > Open Existing Database, with the pointer
    // still over Print: no tip over it.
    bool tipOverDialog = true;
    // tipOverDialog starts as true, so the check at the end also fails when these steps never ran.
    // It is captured by reference and must live until the expectation is met.
    modals->expect(QStringLiteral("the file dialog"), windowOfClass("QFileDialog"), [tip, &tipOverDialog](QWidget* w) {
        // Gone, and nothing armed that could bring it up over the dialog.
        tipOverDialog = tip->isShown() || tip->isPending();
        screenshot(QStringLiteral("05-file-dialog"));
        // Cancelling picks no file, so the database already open has to stay open, which the last
        // check confirms.
        static_cast<QDialog*>(w)->reject();
    });
    QAction* open = menuEntry("mnuOpenDatabase");
    ASSERT_TRUE(open);
    // Triggered directly and not through the menu, because moving the pointer to the menu would
    // take it off Print and end the tip by itself.
    open->trigger();
    ASSERT_TRUE(modals->waitUntilMet());
    EXPECT_FALSE(tipOverDialog);
    EXPECT_TRUE(ov::isDatabaseOpen());
}

TEST_F(GuiSmokeTest, TheDatePickerFromTheFindDialog)
{
    mainWin()->activateWindow();
    RealInput::keys(QStringLiteral("ctrl+f"));
    ASSERT_TRUE(waitFor([] { return ov::findDialog() && ov::findDialog()->isActiveWindow(); }));
    ov::frmFind2* dlg = ov::findDialog();
    EXPECT_EQ(dlg->frameGeometry().topLeft(), placeOfFind) << "the Find dialog moved after Escape";
    // The class name carries its namespace, and the cast in the steps relies on this match.
    modals->expect(QStringLiteral("the date picker"), windowOfClass("ov::frmCalendar"), [](QWidget* w) {
        auto* picker = static_cast<ov::frmCalendar*>(w);
        EXPECT_EQ(picker->windowTitle(), QStringLiteral("Select a date"));
        EXPECT_EQ(picker->property("helpContext").toInt(), 56);
        EXPECT_FALSE(picker->windowIcon().isNull());
        screenshot(QStringLiteral("07-date-picker"));
        RealInput::click(picker->btnOK);
    });
    // Button 0 belongs to date field 0, which is checked below.
    RealInput::click(dlg->btnShowCalendar[0]);
    ASSERT_TRUE(modals->waitUntilMet());
    // OK was clicked without choosing a day, so the date the picker opens with must reach the
    // field.
    EXPECT_FALSE(dlg->txtDate[0]->text().isEmpty());
    QPointer<ov::frmFind2> guard(dlg);
    RealInput::click(dlg->btnClose);
    ASSERT_TRUE(waitFor([guard] { return !guard; }));
}

TEST_F(GuiSmokeTest, TheWizardsOpenStepAndCancel)
{
    // Finds the buttons by object name, so the same steps serve all three wizards. A failed ASSERT
    // leaves only this lambda, and the test itself runs on.
    const auto stepAndCancel = [](QWidget* w) {
        auto* forward = w->findChild<QPushButton*>(QStringLiteral("btnForward"));
        auto* back = w->findChild<QPushButton*>(QStringLiteral("btnBack"));
        auto* cancel = w->findChild<QPushButton*>(QStringLiteral("btnCancel"));
        ASSERT_TRUE(forward && back && cancel);
        RealInput::click(forward);
        // Back becoming enabled shows that a further page was reached. The result is not checked
        // and the limit is short, so a wizard that stays on its page is still cancelled.
        waitFor([back] { return back->isEnabled(); }, 3000);
        RealInput::click(back);
        RealInput::click(cancel);
    };
    // Allowed and not expected, since a wizard may close without asking. The question comes while
    // the wizard's own steps are still running, so the watch then handles both windows at once.
    modals->allow(QStringLiteral("the question whether to leave a wizard"), messageSaying(QStringLiteral("cancel")),
                  clickButton(QStringLiteral("Yes")));

    ov::frmBrowser* b = browser();
    ASSERT_TRUE(b);
    // Goes back to the first view and waits for rows, because the click below needs a row 0.
    chooseViewType(b, 0);
    ASSERT_TRUE(waitFor([b] { return b->Grid1->rowCount() > 0; }));
    QTableView* grid = b->Grid1->view();
    RealInput::click(grid->viewport(), grid->visualRect(grid->model()->index(0, ov::ColItemName)).center());
    modals->expect(QStringLiteral("the item wizard"), windowOfClass("ov::dlgItemWiz"), [&](QWidget* w) {
        screenshot(QStringLiteral("08-item-wizard"));
        stepAndCancel(w);
    });
    RealInput::click(b->btnEdit);
    ASSERT_TRUE(modals->waitUntilMet());

    QHeaderView* rows = grid->verticalHeader();
    // A click on the row heading selects the whole row, which Transfer needs. The point is the
    // middle of row 0: a section at 0 that is 20 high gives y = 10.
    RealInput::click(rows->viewport(),
                     QPoint(rows->width() / 2, rows->sectionViewportPosition(0) + rows->sectionSize(0) / 2));
    ASSERT_TRUE(waitFor([b] { return b->selectedItemIDs().size() == 1; }));
    modals->expect(QStringLiteral("the transfer wizard"), windowOfClass("ov::dlgXferWiz"), stepAndCancel);
    RealInput::click(b->btnTransfer);
    ASSERT_TRUE(modals->waitUntilMet());

    modals->expect(QStringLiteral("the location wizard"), windowOfClass("ov::dlgLocationWiz"), stepAndCancel);
    QAction* newLocation = menuEntry("mnuNewLocation");
    // Triggering a disabled action does nothing, and the wait below would then only run out of
    // time, so the state is checked first.
    ASSERT_TRUE(newLocation && newLocation->isEnabled());
    newLocation->trigger();
    ASSERT_TRUE(modals->waitUntilMet());
}

TEST_F(GuiSmokeTest, DatabasePropertiesHelpAndAMessageBox)
{
    modals->expect(QStringLiteral("the database properties"), windowOfClass("ov::dlgDBProps"), [](QWidget* w) {
        screenshot(QStringLiteral("09-database-properties"));
        RealInput::click(w->findChild<QPushButton*>(QStringLiteral("btnOK")));
    });
    QAction* properties = menuEntry("mnuDatabaseProperties");
    ASSERT_TRUE(properties);
    properties->trigger();
    ASSERT_TRUE(modals->waitUntilMet());

    // F1 in the browser: its help topic, closed by the window manager.
    ov::frmBrowser* b = browser();
    ASSERT_TRUE(b);
    QTableView* grid = b->Grid1->view();
    // Puts the focus into the grid, so that F1 is pressed in the browser and not elsewhere in the
    // main window.
    RealInput::click(grid->viewport(), grid->visualRect(grid->model()->index(0, ov::ColKeywords)).center());
    ASSERT_TRUE(waitFor([grid] { return grid->hasFocus(); }));
    RealInput::keys(QStringLiteral("F1"));
    // Help must be the active window before Alt+F4 is sent, or the key would close the main
    // window.
    ASSERT_TRUE(waitFor([] { return ov::helpViewerWindow() && ov::helpViewerWindow()->isActiveWindow(); }));
    screenshot(QStringLiteral("10-help"));
    RealInput::keys(QStringLiteral("alt+F4"));
    ASSERT_TRUE(waitFor([] { return !ov::helpViewerWindow() || !ov::helpViewerWindow()->isVisible(); }));

    // Toss with nothing selected: the message box, answered with the pointer.
    RealInput::click(grid->viewport(), grid->visualRect(grid->model()->index(1, ov::ColKeywords)).center());
    modals->expect(QStringLiteral("the nothing-to-toss message"),
                   messageSaying(QStringLiteral("no selected items to toss")), clickButton(QStringLiteral("OK")));
    // The click before this went to a cell and not to a row heading, so no row is selected for
    // Toss.
    RealInput::click(b->btnToss);
    ASSERT_TRUE(modals->waitUntilMet());
}

TEST_F(GuiSmokeTest, OnlyTheUsersCloseOfTheBrowserShowsTheNote)
{
    ov::frmBrowser* b = browser();
    ASSERT_TRUE(b);
    // The MDI area wraps the browser in a sub-window, and the close box belongs to that frame.
    auto* frame = qobject_cast<QMdiSubWindow*>(b->parentWidget());
    ASSERT_TRUE(frame);
    // The browser comes maximized: its close box sits in the menu bar.
    modals->expect(QStringLiteral("note 10059"),
                   warnOnceSaying(QStringLiteral("even though the browser will be closed")),
                   clickButton(QStringLiteral("OK")));
    // Qt moves a maximized sub-window's buttons into the menu bar's right corner, with close
    // outermost. Eight pixels from the right edge hits it: x = 52 in a corner 60 wide.
    if (frame->isMaximized()) {
        QWidget* corner = mainWin()->menuBar()->cornerWidget(Qt::TopRightCorner);
        ASSERT_TRUE(corner);
        RealInput::click(corner, QPoint(corner->width() - 8, corner->height() / 2));
    } else {
        // Not maximized, the frame has its own title bar, and the close box is near its top right
        // corner.
        RealInput::click(frame, QPoint(frame->width() - 12, 10));
    }
    ASSERT_TRUE(modals->waitUntilMet());
    ASSERT_TRUE(waitFor([] { return !browser(); }));

    // The program's own closes: Hide All Windows and Close Database.
    ASSERT_TRUE(openBrowser());
    // No expectation is set for these two closes, so a note that came up would be recorded as
    // unexpected and fail the test in TearDown.
    menuEntry("mnuHideAllWindows")->trigger();
    ASSERT_TRUE(waitFor([] { return !browser(); }));
    ASSERT_TRUE(openBrowser());
    screenshot(QStringLiteral("11-browser-again"));
    // Must take the browser along with the database. The next test starts from this state and
    // opens the sample again.
    menuEntry("mnuCloseDatabase")->trigger();
    ASSERT_TRUE(waitFor([] { return !browser() && !ov::isDatabaseOpen(); }));
    ASSERT_TRUE(waitFor([] { return mainWin()->isActiveWindow(); }));
}

TEST_F(GuiSmokeTest, ExitWithTheBrowserOpen)
{
    // File > Open Existing Database, the sample chosen in the file dialog.
    const QString database = program->database;
    // The object name is the one Qt's own file dialog gives its name field. The path is captured
    // by value, so the steps do not depend on the local variable.
    modals->expect(QStringLiteral("the file dialog"), windowOfClass("QFileDialog"), [database](QWidget* w) {
        auto* name = w->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_TRUE(name);
        RealInput::click(name);
        waitFor([name] { return name->hasFocus(); });
        name->clear();
        RealInput::type(database);
        // Return is held back until the whole path has arrived, since a partly typed path would
        // name another file.
        waitFor([name, database] { return name->text() == database; });
        RealInput::keys(QStringLiteral("Return"));
    });
    menuEntry("mnuOpenDatabase")->trigger();
    ASSERT_TRUE(modals->waitUntilMet());
    ASSERT_TRUE(waitFor([] { return ov::isDatabaseOpen() && mainWin()->isActiveWindow(); }));
    // The browser is opened on purpose, so that the shutdown has a window with rows to close.
    ASSERT_TRUE(openBrowser());
    ov::ShutDown();
    // Not waited for: the browser and the database must both be gone when ShutDown returns.
    EXPECT_FALSE(browser());
    EXPECT_FALSE(ov::isDatabaseOpen());
}

} // namespace

// The application object comes before the tests because the fixture and the windows need it. It
// also takes Qt's own options out of the arguments before GoogleTest reads the rest. On a platform
// other than xcb the run only prints a line and goes on.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    ov::ConfigureApplication();
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        std::fprintf(stderr, "gui run: platform %s, not xcb\n", qPrintable(QGuiApplication::platformName()));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
