// The browser's commands and their checks.

#include "reports/ShippedReports.h"

#include <QRegularExpression>
#include "BrowserFixture.h"

#include "browser/BrowserGrid.h"
#include "browser/BrowserQuery.h"
#include "browser/frmBrowser.h"
#include "ui/MainWindowParts.h"
#include "ui/grid/DataGrid.h"
#include "ui/DelayedToolTip.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <QTimer>

#include <functional>
#include <memory>

#include <QPushButton>
#include "common/Messages.h"

#include <QTableView>
#include <QTest>

namespace browsertest {
namespace {

// Sets up a location "Shelf" with containers 1 to 4, of which 1 (Bank) and 3 (Lease) are filed and
// 2 and 4 stay open. The row numbers in the tests rest on this: with open items hidden the grid
// has rows 0 Bank and 1 Lease; with them shown, row 1 is open container 2 and Lease moves to row
// 2.
class BrowserCommandsTest : public BrowserTest {
protected:
    void SetUp() override
    {
        BrowserTest::SetUp();
        loc = makeLocation(QStringLiteral("Shelf"), 4);
        fileItem(loc, 1, QStringLiteral("Bank"));
        fileItem(loc, 3, QStringLiteral("Lease"));
    }
    int loc = 0;
    // Must stay above the two references below, which bind to its members; members are built in
    // the order they are declared.
    WizardRecorder recorder{dir};
    QStringList& wizards = recorder.items;
    QList<QList<int>>& transfers = recorder.transfers;
};

TEST_F(BrowserCommandsTest, NewNeedsTheOpenItemsShown)
{
    ov::frmBrowser* b = openBrowser(QStringLiteral("LOCATIONS"), QStringLiteral("Shelf"));
    ASSERT_TRUE(b);
    // The expected message is announced before the click that raises it, here and in the other
    // tests.
    prompts->expectMessage();
    QTest::mouseClick(b->btnAdd, Qt::LeftButton);
    EXPECT_EQ(prompts->last().text, ov::LoadText(10004));
    EXPECT_TRUE(wizards.isEmpty());

    setOption(QStringLiteral("ShowOpenItems"), QStringLiteral("-1"));
    // The option was changed with the browser already open, so the form is filled again to take it
    // up.
    b->PopulateBrowserForm(QStringLiteral("LOCATIONS"));
    QTest::mouseClick(b->btnAdd, Qt::LeftButton);
    // New picks container 2, the first open one, though the test selected no row, and the grid's
    // current row ends up on it.
    EXPECT_EQ(wizards, QStringList{QStringLiteral("NEW %1 [2 Shelf]").arg(loc)});
    EXPECT_EQ(b->Grid1->fieldValue(b->Grid1->row(), QStringLiteral("NumItemID")).toInt(), 2);
}

TEST_F(BrowserCommandsTest, TransferRefusesOpenAndPendingContainers)
{
    setOption(QStringLiteral("ShowOpenItems"), QStringLiteral("-1"));
    ov::frmBrowser* b = openBrowser(QStringLiteral("LOCATIONS"), QStringLiteral("Shelf"));
    ASSERT_TRUE(b);
    prompts->expectMessage();
    b->btnTransferClick();
    EXPECT_EQ(prompts->last().text, ov::LoadText(10005));

    // Rows 0 and 1 are selected as a range. One open container among them is enough to refuse the
    // whole transfer, so Bank isn't sent on its own.
    clickRowHeader(0);
    clickRowHeader(1, Qt::ShiftModifier); // Bank and an open container
    prompts->expectMessage();
    b->btnTransferClick();
    EXPECT_EQ(prompts->last().text, ov::LoadText(10020));
    EXPECT_TRUE(transfers.isEmpty());

    // A plain click replaces the earlier range, leaving only Lease in the selection; the recorder
    // then gets one transfer holding one entry.
    clickRowHeader(2);
    b->btnTransferClick();
    ASSERT_EQ(transfers.size(), 1);
    EXPECT_EQ(transfers.first().size(), 1);
}

TEST_F(BrowserCommandsTest, EditAndDoubleClickOpenTheItemWizard)
{
    setOption(QStringLiteral("ShowOpenItems"), QStringLiteral("-1"));
    ov::frmBrowser* b = openBrowser(QStringLiteral("LOCATIONS"), QStringLiteral("Shelf"));
    ASSERT_TRUE(b);
    // Edit works on the current row, not on a row header selection: row 2 is Lease, in container
    // 3.
    b->Grid1->setRow(2);
    b->btnEditClick();
    EXPECT_EQ(wizards.value(0), QStringLiteral("EDIT %1 [Shelf 3]").arg(loc));
    QTableView* v = b->Grid1->view();
    // Row 1 is open container 2, so the double click is expected to start a NEW wizard where a
    // filled row would give EDIT. The plain click before it moves the current row there from row
    // 2.
    const QPoint at = v->visualRect(v->model()->index(1, 1)).center();
    QTest::mouseClick(v->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseDClick(v->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    EXPECT_EQ(wizards.value(1), QStringLiteral("NEW %1 [Shelf 2]").arg(loc));
}

TEST_F(BrowserCommandsTest, TossMovesTheSelectionToTheTrash)
{
    ov::frmBrowser* b = openBrowser(QStringLiteral("LOCATIONS"), QStringLiteral("Shelf"));
    ASSERT_TRUE(b);
    prompts->expectMessage();
    b->btnTossClick();
    EXPECT_EQ(prompts->last().text, QStringLiteral("There are no selected items to toss.  You need to select one or "
                                                   "more items first, by clicking on the row headers."));
    ASSERT_EQ(b->Grid1->rowCount(), 2);
    // Open items are hidden in this test, so row 1 is Lease and not container 2.
    clickRowHeader(1);
    b->Grid1->view()->setFocus();
    QTest::keyClick(b->Grid1->view(), Qt::Key_Delete);
    // Tossing empties the container and keeps its record: Status of Shelf 3 becomes 0, so the
    // grid, which hides open items, drops from 2 rows to 1. The item itself turns up under LocID
    // -50, the Trash.
    EXPECT_EQ(field(loc, 3, QStringLiteral("Status")).toInt(), 0);
    EXPECT_EQ(b->Grid1->rowCount(), 1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT Count(*) FROM Items WHERE LocID=-50 AND ItemName='Lease'")), 1);
}

TEST_F(BrowserCommandsTest, ButtonTipsWaitTwoSecondsAndGoOnLeaving)
{
    ov::frmBrowser* b = openBrowser(QStringLiteral("LOCATIONS"), QStringLiteral("Shelf"));
    ASSERT_TRUE(b);
    ov::DelayedToolTip* tip = ov::DelayedToolTip::of(b);
    ASSERT_TRUE(tip);
    // The tip takes ownership of the timer, and clock is kept only to move time by hand. Don't
    // give the tip another timer while clock is still in use.
    auto* clock = new ov::ManualTipTimer;
    tip->setTimer(std::unique_ptr<ov::TipTimer>(clock));
    QEvent enter(QEvent::Enter);
    QCoreApplication::sendEvent(b->btnToss, &enter);
    EXPECT_TRUE(tip->isPending());
    EXPECT_FALSE(tip->isShown());
    EXPECT_EQ(tip->timer()->interval(), 2000);
    // Half of the 2000 ms delay must show nothing; the second 1000 ms reaches it exactly, and the
    // tip has to appear at that point.
    clock->advance(1000);
    EXPECT_FALSE(tip->isShown());
    clock->advance(1000);
    EXPECT_TRUE(tip->isShown());
    EXPECT_EQ(tip->box()->text().trimmed(), QStringLiteral("Move the selected records to the Trash"));
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(b->btnToss, &leave);
    EXPECT_FALSE(tip->isShown());
}

// The tip never stays on the screen once the user is elsewhere: a command
// run from the keyboard or a menu, the window no longer the active one, or
// a dialog of another window open when its time comes.
TEST_F(BrowserCommandsTest, ThePrintTipGoesWhenTheUserIsElsewhere)
{
    ovtest::ShippedReports reports(dir.filePath(QStringLiteral("Reports")));
    ov::frmBrowser* b = openBrowser(QStringLiteral("LOCATIONS"), QStringLiteral("Shelf"));
    ASSERT_TRUE(b);
    ov::DelayedToolTip* tip = ov::DelayedToolTip::of(b);
    ASSERT_TRUE(tip);
    auto* clock = new ov::ManualTipTimer;
    tip->setTimer(std::unique_ptr<ov::TipTimer>(clock));
    // Enters the button and lets the full delay run out, then tells whether the tip came up. No
    // Leave is sent between calls, so each hiding below must come from the event under test.
    const auto tipOnPrint = [&] {
        QEvent enter(QEvent::Enter);
        QCoreApplication::sendEvent(b->btnPrint, &enter);
        clock->advance(ov::DelayedToolTip::kDelayMs);
        return tip->isShown();
    };
    ASSERT_TRUE(tipOnPrint());
    // The handler is called directly, with no mouse event, so the command itself has to take the
    // tip down.
    b->btnPrintClick(); // the Tools menu's Print
    EXPECT_FALSE(tip->isShown());

    ASSERT_TRUE(tipOnPrint());
    QEvent deactivate(QEvent::WindowDeactivate);
    QCoreApplication::sendEvent(b, &deactivate);
    EXPECT_FALSE(tip->isShown());

    // A modal dialog of another window (a file dialog) is up when the time
    // runs out: no tip over it.
    QDialog dialog;
    dialog.setModal(true);
    dialog.show();
    ASSERT_EQ(QApplication::activeModalWidget(), &dialog);
    EXPECT_FALSE(tipOnPrint());
    // The tip is dropped, not put off: nothing is left waiting to pop up once the dialog closes.
    EXPECT_FALSE(tip->isPending());
    // The dialog must be gone before the next tipOnPrint, which would otherwise be held back
    // again.
    dialog.hide();

    ASSERT_TRUE(tipOnPrint());
    b->hide();
    EXPECT_FALSE(tip->isShown());
}

// Only the user's own close of the window shows note 10059: the frame's
// close box or its menu's Close. The program's closes (the Close command, and every
// window closed for Close Database, Open, New, Hide All Windows and Exit)
// show nothing.
TEST_F(BrowserCommandsTest, OnlyTheUsersOwnCloseShowsTheNote)
{
    QMdiArea area;
    area.resize(1000, 700);
    area.show();
    // The area has to be on screen first, since the close box is clicked at a position worked out
    // from the frame's real size.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&area));
    // Gives null when the browser isn't inside an MDI subwindow. It needs an open browser, as it
    // goes through browserWindow().
    const auto frame = [] { return qobject_cast<QMdiSubWindow*>(ov::browserWindow()->parentWidget()); };
    // Finds the close box by describing the title bar to the style as the subwindow would and
    // asking where that control lies, so no pixel position is fixed here. The bar is inset by the
    // border on both sides: with a width of 600 and a border of 4 it starts at x 4 and is 592
    // wide.
    const auto clickCloseBox = [](QMdiSubWindow* sub) {
        QStyleOptionTitleBar opt;
        opt.initFrom(sub);
        opt.subControls = QStyle::SC_All;
        opt.titleBarFlags = sub->windowFlags();
        opt.titleBarState = int(sub->windowState());
        opt.text = sub->windowTitle();
        opt.icon = sub->windowIcon();
        const int border = sub->style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, sub);
        const int height = sub->style()->pixelMetric(QStyle::PM_TitleBarHeight, &opt, sub);
        opt.rect = QRect(border, border, sub->width() - 2 * border, height - border);
        const QPoint at =
            sub->style()->subControlRect(QStyle::CC_TitleBar, &opt, QStyle::SC_TitleBarCloseButton, sub).center();
        // The move comes first because the subwindow acts on the title bar control the pointer is
        // over.
        QTest::mouseMove(sub, at);
        QTest::mouseClick(sub, Qt::LeftButton, Qt::NoModifier, at);
    };
    // Looks for Close by its shortcut, which doesn't depend on the wording or language of the
    // menu. Null means there is no such action; the loop below checks that before a case triggers
    // it.
    const auto menuClose = [](QMdiSubWindow* sub) {
        for (QAction* a : sub->systemMenu()->actions()) {
            if (a->shortcut() == QKeySequence(QKeySequence::Close))
                return a;
        }
        return static_cast<QAction*>(nullptr);
    };
    struct Case {
        const char* how;
        bool inFrame;
        bool note;
        std::function<void()> close;
    };
    // The functions look up the browser and its frame when they are called, so each one closes the
    // window opened in its own turn of the loop. Keep a case without a frame last: it sets mdiArea
    // back to null before the local area is destroyed.
    const Case cases[] = {
        {"every window closed by the program", true, false, [&area] { area.closeAllSubWindows(); }},
        {"the Close command", true, false, [] { ov::browserWindow()->btnCloseClick(); }},
        {"the frame's close box", true, true, [&] { clickCloseBox(frame()); }},
        {"the frame's menu", true, true, [&] { menuClose(frame())->trigger(); }},
        {"closed by the program, no frame", false, false, [] { ov::browserWindow()->close(); }},
    };
    for (const Case& c : cases) {
        ov::mainWindowParts().mdiArea = c.inFrame ? &area : nullptr;
        ov::frmBrowser* b = openBrowser(QStringLiteral("LOCATIONS"), QStringLiteral("Shelf"));
        ASSERT_TRUE(b) << c.how;
        ASSERT_EQ(frame() != nullptr, c.inFrame) << c.how;
        if (c.inFrame) {
            ASSERT_TRUE(menuClose(frame())) << c.how;
        }
        // Prompts from opening the browser are thrown away, so the count below covers the close
        // alone.
        prompts->clear();
        if (c.note)
            prompts->expectWarnOnce(false);
        c.close();
        // Runs pending deletions now, as the test never returns to an event loop; browserWindow()
        // can then be checked for null and the next case starts with a new window.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(ov::browserWindow(), nullptr) << c.how;
        EXPECT_EQ(prompts->count(ovtest::PromptKind::WarnOnce), c.note ? 1 : 0) << c.how;
        if (c.note && prompts->count() > 0) {
            EXPECT_TRUE(prompts->last().text.startsWith(QStringLiteral("Please note that even though the browser")))
                << c.how;
        }
    }
}

TEST_F(BrowserCommandsTest, F1OpensTheBrowsersHelpTopic)
{
    int topic = 0;
    // The handler holds a reference to the local topic, so it is removed again at the end of the
    // test.
    ov::setHelpHandlers([&topic](int, int context) { topic = context; }, {});
    ov::frmBrowser* b = openBrowser(QStringLiteral("LOCATIONS"), QStringLiteral("Shelf"));
    ASSERT_TRUE(b);
    EXPECT_EQ(b->property("helpContext").toInt(), 43);
    b->Grid1->view()->setFocus();
    // F1 is pressed in the grid's view, a child of the form, and must still lead to the form's own
    // help context, 43.
    QTest::keyClick(b->Grid1->view(), Qt::Key_F1);
    EXPECT_EQ(topic, 43);
    ov::setHelpHandlers({}, {});
}

// Print (the button, and the Tools menu through it) prints what the browser
// shows under its caption, and leaves its query as it was.
TEST_F(BrowserCommandsTest, PrintShowsTheBrowsersRowsInAPreview)
{
    ovtest::ShippedReports reports(dir.filePath(QStringLiteral("Reports")));
    ov::frmBrowser* b = openBrowser(QStringLiteral("LOCATIONS"), QStringLiteral("Shelf"));
    ASSERT_TRUE(b);
    EXPECT_TRUE(b->btnPrint->isEnabled());
    EXPECT_TRUE(ov::BrowserCanPrint());
    const QString statement = ov::browserQuery().SQLStatement;
    const int rows = b->Grid1->rowCount();
    // Without rows the comparison of shown with rows could pass as 0 == 0.
    ASSERT_GT(rows, 0);
    ov::RunBrowserTool(ov::BrowserTool::Print);
    ov::frmReportPreview* p = reports.preview();
    ASSERT_TRUE(p) << qPrintable(prompts->texts().join(QLatin1Char('\n')));
    EXPECT_EQ(p->windowTitle(), QStringLiteral("Orvane Browser Report"));
    QStringList texts;
    for (const ov::ReportText& t : p->pages().pages.value(0).texts)
        texts << t.text;
    // Only the first page is searched for the caption; the rows are counted over all pages.
    EXPECT_TRUE(texts.contains(b->Grid1->caption().trimmed())) << qPrintable(texts.join(QLatin1Char('|')));
    int shown = 0;
    for (const ov::ReportPage& page : p->pages().pages)
        for (const ov::ReportText& t : page.texts)
            shown += QRegularExpression(QStringLiteral("^Shelf \\d+$")).match(t.text).hasMatch();
    EXPECT_EQ(shown, rows);
    EXPECT_EQ(ov::browserQuery().SQLStatement, statement);
    EXPECT_EQ(prompts->count(), 0);
}

TEST_F(BrowserCommandsTest, CloseUnloadsWithoutTheNote)
{
    ov::frmBrowser* b = openBrowser(QStringLiteral("LOCATIONS"), QStringLiteral("Shelf"));
    ASSERT_TRUE(b);
    b->btnCloseClick();
    // Queued events run first. Outside an event loop processEvents can leave deferred deletions
    // waiting, so these are sent separately before the window is checked.
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(ov::browserWindow(), nullptr);
    EXPECT_EQ(prompts->count(), 0);
}

} // namespace
} // namespace browsertest
