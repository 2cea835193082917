// The getting-started window: its layout rules, the page it shows, the
// start-up check box, and the about box's lines.

#include "guidance/GettingStartedLayout.h"
#include "guidance/PrintRTF.h"
#include "guidance/RtfReader.h"
#include "guidance/frmAbout.h"
#include "guidance/frmGettingStarted.h"

#include "common/Messages.h"
#include "common/Settings.h"
#include "support/ModalDriver.h"
#include "support/ProgramState.h"
#include "support/ScriptedPrompter.h"
#include "support/TestEnvironment.h"

#include "ov_version.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QLabel>
#include <QPushButton>
#include <QTextEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The three button widths differ (80, 90 and 100), so a layout that swaps two buttons gives wrong
// numbers in the tests below.
ov::GettingStartedMetrics metrics(QSize window)
{
    ov::GettingStartedMetrics k;
    k.window = window;
    k.checkBox = {120, 20};
    k.help = {80, 30};
    k.print = {90, 30};
    k.close = {100, 30};
    k.pageLeft = 4;
    k.pageTop = 6;
    k.m = 20;
    k.scrollBar = 16;
    return k;
}

TEST(GettingStartedLayout, ButtonsRunFromTheRightAlongTheBottomAndThePageFillsTheRest)
{
    const ov::GettingStartedGeometry g = ov::LayOutGettingStarted(metrics({800, 600}));
    EXPECT_EQ(g.window, QSize(800, 600));
    // With these metrics Close starts at x = 800 - 100 - 20 = 680 and y = 600 - 30 - 20 = 550.
    EXPECT_EQ(g.close, QRect(800 - 100 - 20, 600 - 30 - 20, 100, 30));
    // QRect::right() is left + width - 1, hence the + 1 before the gap. Print therefore starts at
    // 570 and Help at 470.
    EXPECT_EQ(g.print.right() + 1 + 20, g.close.left());
    EXPECT_EQ(g.help.right() + 1 + 20, g.print.left());
    EXPECT_EQ(g.help.top(), g.close.top());
    EXPECT_EQ(g.print.top(), g.close.top());
    EXPECT_EQ(g.checkBox.left(), 20);
    // The check box is 20 high and the buttons 30, so their centres are compared and not their
    // tops.
    EXPECT_EQ(g.checkBox.center().y(), g.close.center().y());
    // The page ends one gap above the buttons: 6 + 524 = 530, which is 550 - 20.
    EXPECT_EQ(g.page, QRect(4, 6, 800 - 4 - 16, 550 - 20 - 6));
    EXPECT_EQ(g.pageRightMargin, 680);
}

TEST(GettingStartedLayout, TooSmallWindowsSpringBackToTheMinimum)
{
    // Width: the check box, the three buttons and five gaps; height: four
    // Print buttons.
    const QSize minimum(120 + 80 + 90 + 100 + 5 * 20, 4 * 30);
    // Each dimension is raised to the minimum of 490 by 120 on its own, so a window short in one
    // keeps the other as asked. The last case sits exactly on the minimum and must come back
    // unchanged.
    const struct {
        QSize asked, got;
    } cases[] = {{{100, 600}, {minimum.width(), 600}},
                 {{800, 50}, {800, minimum.height()}},
                 {{10, 10}, minimum},
                 {minimum, minimum}};
    for (const auto& c : cases) {
        const ov::GettingStartedGeometry g = ov::LayOutGettingStarted(metrics(c.asked));
        EXPECT_EQ(g.minimum, minimum);
        EXPECT_EQ(g.window, c.got);
        EXPECT_GE(g.page.height(), 0);
        // At the minimum width of 490 Help starts at 490 - 3 * 20 - 100 - 90 - 80 = 160, while the
        // check box covers 20 to 139, which leaves exactly one gap between them.
        EXPECT_GE(g.help.left(), g.checkBox.right() + 20);
    }
}

class GettingStarted : public ::testing::Test {
protected:
    // A destructor's body runs before the members are destroyed, so the window is unloaded and its
    // queued events delivered while the program directory and the prompter still exist.
    ~GettingStarted() override
    {
        ov::UnloadGettingStarted();
        QApplication::processEvents();
    }
    ovtest::ProgramStateGuard state;
    ovtest::TestProgramDir dir{"[AppOptions]\nShowStartupTips=-1\n"};
    ovtest::ScopedPrompter prompter;
};

TEST_F(GettingStarted, ShowsOurPageAndWritesTheStartupChoiceAtOnce)
{
    // -1 stands for on and 0 for off, both in the options and in the ini file.
    ov::options().ShowStartupTips = -1;
    // With false the call returns while the window is still up, so the test can work its controls.
    ov::ShowGettingStarted(false);
    ov::frmGettingStarted* w = ov::GettingStartedWindow();
    ASSERT_TRUE(w);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->windowTitle(), "Getting Started with The Orvane");
    const QString page = w->rtfText->toPlainText();
    for (const char* words : {"Welcome to Orvane", "Your first steps", "Create a database.", "Action date"})
        EXPECT_TRUE(page.contains(words)) << words;
    EXPECT_TRUE(w->chkShowAtStartup->isChecked());
    EXPECT_TRUE(w->chkShowAtStartup->font().bold());
    // The click clears the box. The option in memory and the ini entry must both change now, not
    // when the window closes.
    w->chkShowAtStartup->click();
    EXPECT_EQ(ov::options().ShowStartupTips, 0);
    EXPECT_EQ(ov::ReadIni("AppOptions", "ShowStartupTips"), "0");

    // Narrowed below its minimum, it springs back; the buttons stay inside.
    w->resize(50, 50);
    QApplication::processEvents();
    EXPECT_GE(w->btnHelp->x(), w->chkShowAtStartup->geometry().right());
    EXPECT_GE(w->height(), 4 * w->btnPrint->height());
    EXPECT_LE(w->btnClose->geometry().right(), w->width());
    EXPECT_LT(w->btnHelp->x(), w->btnPrint->x());
    EXPECT_LT(w->btnPrint->x(), w->btnClose->x());
    EXPECT_LE(w->rtfText->geometry().bottom(), w->btnClose->y());

    // Print: the page as "Getting Started" with inch margins; the window is
    // topmost again afterwards.
    QPrinter* seen = nullptr;
    // The runner takes the place of the print dialog and answers Cancelled. It checks that the
    // window has given up its topmost flag for as long as the dialog is up.
    ov::setPrintDialogRunner([&](QPrinter& printer) {
        seen = &printer;
        EXPECT_FALSE(w->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        EXPECT_EQ(printer.docName(), "Getting Started");
        return ov::PrintDialogOutcome::Cancelled;
    });
    w->btnPrint->click();
    // The runner captures locals of this test by reference, so it must be removed before they go
    // out of scope.
    ov::setPrintDialogRunner({});
    // The pointer only tells that the runner was called; the printer itself is not used after the
    // call.
    EXPECT_TRUE(seen);
    EXPECT_TRUE(w->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(prompter->count(), 0);

    w->btnClose->click();
    QApplication::processEvents();
    // Once closed, the window is no longer handed out, so w must not be used from here on.
    EXPECT_FALSE(ov::GettingStartedWindow());
    EXPECT_FALSE(ov::ReadIni("Getting Started with The Orvane", "Width").isEmpty());
}

TEST_F(GettingStarted, ModalShowingReturnsWhenClosed)
{
    // The driver has to exist before the modal call, which does not return until the window is
    // closed.
    ovtest::ModalDriver<ov::frmGettingStarted> driver([](ov::frmGettingStarted& w) { w.btnClose->click(); });
    ov::ShowGettingStarted(true);
    EXPECT_TRUE(driver.done());
}

TEST(AboutBox, TellsTheBuildsVersionAndTheProgramFile)
{
    EXPECT_EQ(ov::AboutVersionLine(), QStringLiteral("Version %1.%2").arg(OV_VERSION_MAJOR).arg(OV_VERSION_MINOR));
    ovtest::TestProgramDir dir;
    ASSERT_TRUE(dir.write("orvdesk", QByteArray(1234, 'x')));
    QFile f(dir.filePath("orvdesk"));
    // ReadWrite keeps the 1234 bytes, where WriteOnly alone would truncate the file and spoil the
    // size expected below.
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(QDateTime(QDate(2027, 1, 5), QTime(1, 2)), QFileDevice::FileModificationTime));
    f.close();
    // The date is month first, without leading zeros and with a two-digit year, so 5 January 2027
    // reads 1/5/27. The time of day is left out.
    EXPECT_EQ(ov::AboutFileLine(dir.filePath("orvdesk")), "orvdesk - 1/5/27 - 1234 bytes");

    ov::frmAbout box;
    EXPECT_EQ(box.windowTitle(), "About Orvane");
    EXPECT_EQ(box.lblVersion->text(), ov::AboutVersionLine());
    EXPECT_TRUE(box.lblVersion->font().bold());
    EXPECT_FALSE(box.findChild<QLabel*>("picSplash")->pixmap().isNull());
}

TEST(AboutBox, TheHiddenSpotPlaysTheCreditsInTheStatusBar)
{
    QStringList shown;
    ov::setStatusTextHook([&](const QString& text) { shown << text; });
    // This gives the status bar a known text to return to after the credits; the record is then
    // cleared so that it holds only what the box shows.
    ov::ShowStatusText("Ready");
    shown.clear();
    // Without a pause the whole run is over by the time mouseRelease returns, so the count can be
    // checked straight away.
    ov::setCreditsPauseMs(0);
    ov::frmAbout box;
    const Qt::KeyboardModifiers all = Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier;
    // 3000 to 3300 twips across, 1700 to 2000 down: 200 to 220 and 113 to 133 pixels.
    QTest::mouseRelease(&box, Qt::RightButton, Qt::ShiftModifier | Qt::ControlModifier, QPoint(210, 120));
    // The release before this one hits the spot but lacks Alt; this one has all three keys but
    // lies at 230, past the right edge at 220. Neither may start the credits.
    QTest::mouseRelease(&box, Qt::RightButton, all, QPoint(230, 120));
    EXPECT_TRUE(shown.isEmpty());
    QTest::mouseRelease(&box, Qt::RightButton, all, QPoint(210, 120));
    // Three credit texts are followed by the earlier text being put back.
    ASSERT_EQ(shown.size(), 4);
    EXPECT_EQ(shown.last(), "Ready");
    ov::setCreditsPauseMs(5000);
    // The hook refers to the local list and would outlive it if left in place.
    ov::setStatusTextHook({});
}

// Each RTF file we ship (the getting-started page and the tutorial's lists
// as scripts/make-tutorial writes them) reads to the same words as the
// reference converter gives for it.
TEST(ShippedRtf, ReadsToTheSameTextAsUnrtf)
{
    const QString unrtf = QStandardPaths::findExecutable("unrtf");
    if (unrtf.isEmpty())
        GTEST_SKIP() << "unrtf is not installed (scripts/setup installs it)";
    QStringList files = {QStringLiteral(OV_TEST_SOURCE_DIR "/resources/text/getting_started.rtf")};
    QTemporaryDir lists;
    // execute() returns the script's exit code, or a negative number if it cannot start or
    // crashes. The list files come from this run, so the test stops on anything but 0.
    ASSERT_EQ(QProcess::execute("python3", {OV_TEST_SOURCE_DIR "/scripts/tutorial-lists",
                                            OV_TEST_SOURCE_DIR "/resources/tutorial", lists.path()}),
              0);
    for (int n = 1; n <= 14; ++n)
        files << lists.filePath(QStringLiteral("List%1.rtf").arg(n));
    for (const QString& path : files) {
        SCOPED_TRACE(path.toStdString());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray rtf = f.readAll();
        QProcess p;
        p.start(unrtf, {"--text", path});
        ASSERT_TRUE(p.waitForFinished(30000));
        // unrtf puts "###" comment lines and a rule before the text, and
        // lays tabs out as runs of blanks and line ends.
        QStringList lines = QString::fromLatin1(p.readAllStandardOutput()).split('\n');
        // If no rule is found the loop empties the list, and the assertion after it fails instead
        // of comparing nothing.
        while (!lines.isEmpty() && !lines.first().startsWith("-----"))
            lines.removeFirst();
        ASSERT_FALSE(lines.isEmpty());
        lines.removeFirst();
        // simplified() turns each run of white space into one blank and trims the ends. Applied to
        // both sides, it leaves the words and their order to be compared, not the layout.
        const QString theirs = lines.join(' ').simplified();
        const QString ours = ov::RtfPlainText(rtf).simplified();
        // Without this check, two empty texts would count as a match.
        EXPECT_FALSE(ours.isEmpty());
        EXPECT_EQ(ours.toStdString(), theirs.toStdString());
    }
}

} // namespace
