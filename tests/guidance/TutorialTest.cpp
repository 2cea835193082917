// The tutorial player over a tiny generated media set and a fake media
// control whose clock moves a tenth of a second each time the player looks.

#include "guidance/MediaControl.h"
#include "guidance/TutorialScript.h"
#include "guidance/frmMultimedia.h"

#include "common/Settings.h"
#include "platform/ProgramDir.h"
#include "support/ProgramState.h"
#include "support/ScriptedPrompter.h"
#include "support/TestEnvironment.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

namespace {

using ov::TutorialStep;

// Each fake file lasts ten ticks of 100 ms, so positions seen by a hook are 100, 200 and so on up
// to 1000. A moment a test waits for must be one of these, since it is compared for equality.
constexpr qint64 kClipMs = 1000;
constexpr qint64 kTickMs = 100;

// What the fake media saw, and a hook the test uses to act at a moment of
// a step.
struct MediaLog {
    QStringList opened; // "MOD3/3_B1.AVI", relative to the media set
    // Counts seek(0) calls. A clip restarted in place shows up here, while one opened anew shows
    // up in opened.
    int seeksToStart = 0;
    // Called after the clock has moved, with the new position. It runs inside the player's own
    // polling, so a command sent from it reaches the player in the middle of a step.
    std::function<void(const QString& relative, qint64 position)> onTick;
    // Must be set before a file is opened, as open() makes paths relative to it.
    QString root;
};

// The player makes its media through a factory, so a test has no pointer to them; they report here
// instead. FakeMedia uses it without a check, so it has to be set for as long as a player can
// poll.
MediaLog* g_log = nullptr;

// Keeps only a position and two flags and plays nothing. Its clock has no timer: the player's
// polling of isStopped() drives it, so a test runs as fast as the loop turns and gives the same
// ticks each time.
class FakeMedia : public ov::MediaControl {
public:
    bool open(const QString& path, QWidget*) override
    {
        // A missing file is refused before it is logged, so opened lists only the files that did
        // open. The error text turns up in the player's message.
        if (!QFileInfo::exists(path)) {
            m_error = QStringLiteral("The file does not exist");
            return false;
        }
        m_path = QDir(g_log->root).relativeFilePath(path);
        g_log->opened << m_path;
        m_position = 0;
        m_playing = false;
        return true;
    }
    QString errorText() const override { return m_error; }
    qint64 length() const override { return kClipMs; }
    qint64 position() const override { return m_position; }
    // Moves the clock one tick, calls the hook, then answers. The interface makes this const,
    // hence the cast. From 900 the next call goes to 1000, tells the hook and returns true. While
    // paused the clock stands and the hook is silent, but the answer stays false, as a paused clip
    // has not ended.
    bool isStopped() const override
    {
        auto* self = const_cast<FakeMedia*>(this);
        if (m_playing && !m_paused) {
            self->m_position = std::min(kClipMs, m_position + kTickMs);
            if (g_log->onTick)
                g_log->onTick(m_path, m_position);
        }
        // Looked at after the hook, so a hook that seeks back at the last tick keeps the clip
        // running.
        if (m_position >= kClipMs)
            self->m_playing = false;
        return !m_playing;
    }
    // Starts from the beginning and ends a pause; resume() is the one that keeps the position.
    ov::PlayResult play() override
    {
        m_playing = true;
        m_paused = false;
        m_position = 0;
        return ov::PlayResult::Playing;
    }
    void pause() override { m_paused = true; }
    void resume() override { m_paused = false; }
    void seek(qint64 position) override
    {
        if (position == 0)
            ++g_log->seeksToStart;
        m_position = position;
    }
    void stop() override { m_playing = false; }
    void close() override { m_playing = false; }

private:
    QString m_path, m_error;
    qint64 m_position = 0;
    bool m_playing = false;
    bool m_paused = false;
};

// Makes the folders on the way. A failed ASSERT leaves only this helper, though the test is still
// marked as failed.
void writeBmp(const QString& path, QSize size, QColor colour)
{
    QDir().mkpath(QFileInfo(path).path());
    QImage img(size, QImage::Format_RGB32);
    img.fill(colour);
    ASSERT_TRUE(img.save(path, "BMP")) << path.toStdString();
}

// An empty file is enough, since FakeMedia asks only whether it exists.
void touch(const QString& path)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
}

// Runs the real player window over made-up files. StartTutorial with a module number returns only
// when playing has ended, so a test sets its hook first, starts, and then compares log.opened with
// the steps it expects. Hooks and zero-interval timers act as the user while the player runs.
class Tutorial : public ::testing::Test {
protected:
    void SetUp() override
    {
        log.root = media.path();
        g_log = &log;
        ov::setMediaControlFactory([](bool) { return std::make_unique<FakeMedia>(); });
        // No waits between steps; TearDown puts back 400 and 30.
        ov::setTutorialTimings(0, 0);
        ov::directories().TutorialDir = media.path();
        // A tiny media set: the map in "Menus" spelt as on a case-blind disk,
        // one highlight, and every step's media and picture.
        writeBmp(media.filePath("Menus/Main_Map.BMP"), {640, 480}, Qt::darkGreen);
        writeBmp(media.filePath("MENUS/Menu_05.BMP"), {100, 54}, Qt::yellow);
        // Every step gets its files, so an open that fails is one a test has arranged by removing
        // something.
        for (const TutorialStep& s : ov::TutorialSteps()) {
            touch(media.filePath(ov::StepMediaPath(s)));
            writeBmp(media.filePath(ov::StepPicturePath(s)), {8, 8}, Qt::blue);
        }
        // Continue as soon as a narration waits for it.
        continuer.setInterval(0);
        // Fires whenever the player lets events through. The window is looked up each time,
        // because it may be closed or replaced between two shots.
        QObject::connect(&continuer, &QTimer::timeout, [] {
            ov::frmMultimedia* w = ov::TutorialWindow();
            if (w && w->mediaState == "WAITFORCONTINUE")
                w->ClickStage(ov::kPlayContinueSpot.center());
        });
        continuer.start();
    }
    void TearDown() override
    {
        // Stopped first, so that it cannot click in a window that is being closed.
        continuer.stop();
        if (ov::frmMultimedia* w = ov::TutorialWindow())
            w->CloseTutorial();
        // Objects given to deleteLater() are normally freed by an event loop. Forcing it here
        // removes them while the log and the media folder still exist; only then is g_log cleared.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ov::setMediaControlFactory({});
        ov::setTutorialTimings(400, 30);
        g_log = nullptr;
    }
    // At the given step and moment, send the command once.
    void at(const QString& relative, qint64 position, const QString& command)
    {
        // The done flag lives in the hook and makes the command go out once. Without it a step
        // that is played again, as after PREV, would meet the same moment and send it again
        // without end. Setting this hook replaces the one before.
        log.onTick = [this, relative, position, command, done = false](const QString& r, qint64 p) mutable {
            if (!done && r == relative && p == position) {
                done = true;
                ov::TutorialWindow()->Dispatch(command);
            }
        };
    }
    // Steps are numbered from 1, the list is indexed from 0.
    static QString stepMedia(int number) { return ov::StepMediaPath(ov::TutorialSteps()[number - 1]); }
    QStringList stepsMedia(std::initializer_list<int> numbers) const
    {
        QStringList out;
        for (int n : numbers)
            out << stepMedia(n);
        return out;
    }
    // A closed window may still exist until its deletion is carried out, so both states count as
    // gone.
    bool windowGone() const { return !ov::TutorialWindow() || ov::TutorialWindow()->isClosed(); }

    ovtest::ProgramStateGuard state;
    ovtest::TestProgramDir dir;
    ovtest::ScopedPrompter prompter;
    QTemporaryDir media;
    MediaLog log;
    QTimer continuer;
};

TEST_F(Tutorial, PlaysEveryStepInOrderAndRemembersTheEnd)
{
    ov::StartTutorial(1);
    // Has to hold before the loop, which indexes the list up to the last step.
    ASSERT_EQ(log.opened.size(), ov::kTutorialSteps);
    for (int n = 1; n <= ov::kTutorialSteps; ++n)
        EXPECT_EQ(log.opened[n - 1], stepMedia(n));
    // Index 11 is step 12. The path is spelt out because the loop above takes its expectations
    // from the same StepMediaPath the test means to check.
    EXPECT_EQ(log.opened[11], "MOD4/4_M1.WAV");
    EXPECT_TRUE(windowGone());
    EXPECT_EQ(ov::ReadIni("Tutorial", "LastModule"), "14");
    EXPECT_EQ(ov::ReadIni("Tutorial", "AutoPlay"), "False");
}

TEST_F(Tutorial, PreviousEarlyInAClipGoesBackAStepAndLaterRestartsIt)
{
    // Step 3 (module 2, a clip): at 0.3 s back to step 2, then on again.
    at(stepMedia(3), 300, "PREV");
    // Wraps the hook set by at(): first is copied from the old onTick before the assignment
    // replaces it. The addition ends the tutorial early in step 5, so the remaining steps are not
    // played.
    log.onTick = [this, first = log.onTick](const QString& r, qint64 p) {
        first(r, p);
        if (r == stepMedia(5) && p == 100)
            ov::TutorialWindow()->Dispatch("EXIT");
    };
    ov::StartTutorial(2);
    // Step 3 is left at 300 ms for step 2, which plays through; then 3 runs to its end, since PREV
    // is sent only once, and 4 and 5 follow.
    EXPECT_EQ(log.opened, stepsMedia({2, 3, 2, 3, 4, 5}));
    EXPECT_EQ(log.seeksToStart, 0);

    // Only the list is cleared. The count of seeks was just shown to be 0, so the 1 below belongs
    // to the second run.
    log.opened.clear();
    at(stepMedia(3), 800, "PREV");
    log.onTick = [this, first = log.onTick](const QString& r, qint64 p) {
        first(r, p);
        if (r == stepMedia(4) && p == 100)
            ov::TutorialWindow()->Dispatch("EXIT");
    };
    ov::StartTutorial(2);
    // At 800 ms PREV starts step 3 again by seeking, so it is opened once and stands in the list
    // once.
    EXPECT_EQ(log.opened, stepsMedia({2, 3, 4}));
    EXPECT_EQ(log.seeksToStart, 1);
}

TEST_F(Tutorial, NextOnTheLastStepEndsTheTutorial)
{
    at(stepMedia(56), 200, "NEXT");
    ov::StartTutorial(14);
    EXPECT_EQ(log.opened, stepsMedia({56}));
    EXPECT_TRUE(windowGone());
}

TEST_F(Tutorial, BackFromAModulesFirstStepReplaysThePreviousModulesLastStep)
{
    // Step 6 is the first of module 3. Step 5 is not the end of the replay: the player goes on
    // from it through 6 into 7, where the hook stops it.
    at(stepMedia(6), 200, "PREV");
    log.onTick = [this, first = log.onTick](const QString& r, qint64 p) {
        first(r, p);
        if (r == stepMedia(7) && p == 100)
            ov::TutorialWindow()->Dispatch("EXIT");
    };
    ov::StartTutorial(3);
    EXPECT_EQ(log.opened, stepsMedia({6, 5, 6, 7}));
}

// StartTutorial(0) names no module. With no AutoPlay key stored, the player takes LastModule and
// goes one further: 5 gives module 6. The hook leaves at the first tick, so a single file is
// opened.
TEST_F(Tutorial, WithoutAutoPlayItGoesOnAfterTheLastModule)
{
    ov::WriteIni("Tutorial", "LastModule", "5");
    log.onTick = [](const QString&, qint64) { ov::TutorialWindow()->Dispatch("EXIT"); };
    ov::StartTutorial(0);
    EXPECT_EQ(log.opened, QStringList{"MOD6/6_T1.WAV"});
    EXPECT_TRUE(windowGone());
}

TEST_F(Tutorial, WithAutoPlaySetTheMapShowsAndAHotSpotStartsAModule)
{
    ov::WriteIni("Tutorial", "AutoPlay", "False");
    ov::WriteIni("Tutorial", "LastModule", "5");
    // This call returns with the map still open, unlike a start with a module number, so the
    // window can be looked at and clicked below.
    ov::StartTutorial(0);
    ov::frmMultimedia* w = ov::TutorialWindow();
    ASSERT_TRUE(w);
    EXPECT_TRUE(w->menuMode);
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(log.opened.isEmpty());
    // The highlight of the last module sits on its hot spot.
    EXPECT_EQ(w->picHighlight->geometry(), QRect(224, 318, 100, 54));
    EXPECT_FALSE(w->picHighlight->pixmap().isNull());

    // A click on module 9's spot, its very corner: the edge counts.
    log.onTick = [](const QString& r, qint64) {
        if (r == "MOD9/9_B1.AVI")
            ov::TutorialWindow()->ClickStage(ov::kPlayMenuSpot.topLeft());
    };
    // QRect::bottomRight() lies one pixel inside left + width and top + height, so adding (1, 1)
    // reaches the far edge itself. The click returns only after playing has ended, so the hook has
    // to be set before it.
    w->ClickStage(ov::MenuHotSpot(9).bottomRight() + QPoint(1, 1));
    EXPECT_EQ(log.opened, (QStringList{"MOD9/9_T1.AVI", "MOD9/9_B1.AVI"}));
    // The menu hot spot brought the map back.
    ASSERT_TRUE(ov::TutorialWindow());
    EXPECT_TRUE(ov::TutorialWindow()->menuMode);
    ov::TutorialWindow()->ClickStage(ov::kMenuExitSpot.center());
    EXPECT_TRUE(windowGone());
}

TEST_F(Tutorial, ThePrintSpotOfAWaitingStepPrintsTheModulesList)
{
    // Step 12 waits for Continue; its Print spot asks for module 4's list,
    // which this media set lacks.
    continuer.stop();
    bool printed = false;
    QTimer printer;
    printer.setInterval(0);
    QObject::connect(&printer, &QTimer::timeout, [&] {
        ov::frmMultimedia* w = ov::TutorialWindow();
        if (!w || w->mediaState != "WAITFORCONTINUE")
            return;
        EXPECT_TRUE(w->controlsHidden);
        EXPECT_FALSE(w->sldPosition->isVisible());
        if (!printed) {
            // Set before the click, so a timer shot that arrives while the click is handled does
            // not print a second time.
            printed = true;
            w->ClickStage(ov::kPlayPrintSpot.center());
            EXPECT_TRUE(w->tag().isEmpty());
            EXPECT_TRUE(w->isVisible());
        } else {
            // The next shot leaves the tutorial; until then StartTutorial below would not return.
            w->ClickStage(ov::kPlayExitSpot.center());
        }
    });
    printer.start();
    prompter->expectMessage();
    ov::StartTutorial(4);
    EXPECT_TRUE(printed);
    // Module 4 begins at step 10; steps 10 and 11 run through and 12 is the one that waits.
    EXPECT_EQ(log.opened, stepsMedia({10, 11, 12}));
    ASSERT_EQ(prompter->count(), 1);
    EXPECT_TRUE(prompter->last().text.startsWith("The list could not be printed because the file '"
                                                 + media.filePath("LISTS/List4.rtf") + "' was not found."))
        << prompter->last().text.toStdString();
    EXPECT_TRUE(windowGone());
}

TEST_F(Tutorial, AMissingClipEndsTheTutorialWithMessage10024)
{
    QFile::remove(media.filePath("MOD3/3_B1.AVI"));
    prompter->expectMessage();
    ov::StartTutorial(3);
    // Only the first step of module 3 is listed: the removed clip is the next one, and a refused
    // open is not logged.
    EXPECT_EQ(log.opened, stepsMedia({6}));
    ASSERT_EQ(prompter->count(), 1);
    EXPECT_TRUE(prompter->last().text.startsWith("Video Open Error: (3_B1.AVI)\n\nThe file does not exist."))
        << prompter->last().text.toStdString();
    EXPECT_TRUE(windowGone());
}

TEST_F(Tutorial, AMissingMediaSetAsksForTheDiscUntilCancelled)
{
    ov::directories().TutorialDir = media.filePath("nowhere");
    // Cancel is what ends the asking here. No window may be left behind.
    prompter->expectMessage(ov::PromptAnswer::Cancel);
    ov::StartTutorial(0);
    ASSERT_EQ(prompter->count(), 1);
    EXPECT_EQ(prompter->last().text, "Insert the Orvane CD-ROM to view the tutorial.");
    EXPECT_FALSE(ov::TutorialWindow());
}

TEST_F(Tutorial, PauseStopsTheClockAndSwapsTheButtons)
{
    int ticksWhilePaused = 0;
    bool paused = false;
    // The trace: the tick at 300 pauses, and a posted second PAUSE sets the clock going again. The
    // next tick is therefore 400, which exits. A clock that ran on or repeated 300 during the
    // pause would be counted in the middle branch.
    log.onTick = [&](const QString& r, qint64 p) {
        ov::frmMultimedia* w = ov::TutorialWindow();
        if (r == stepMedia(1) && p == 300 && !paused) {
            w->Dispatch("PAUSE");
            paused = true;
            // isVisibleTo() asks about the button's own state within the window, whether or not
            // the window itself is on screen.
            EXPECT_TRUE(w->btnPlay->isVisibleTo(w));
            EXPECT_FALSE(w->btnPause->isVisibleTo(w));
            // Paused, the clock stands; Play goes on.
            QTimer::singleShot(0, [w] { w->Dispatch("PAUSE"); });
        } else if (paused && p == 300) {
            ++ticksWhilePaused;
        } else if (p == 400) {
            w->Dispatch("EXIT");
        }
    };
    ov::StartTutorial(1);
    EXPECT_TRUE(paused);
    EXPECT_EQ(ticksWhilePaused, 0);
    EXPECT_TRUE(windowGone());
}

TEST(TutorialScript, StepsHotSpotsKeysAndPaths)
{
    const QList<TutorialStep>& steps = ov::TutorialSteps();
    ASSERT_EQ(steps.size(), 56);
    for (int i = 0; i < steps.size(); ++i)
        EXPECT_EQ(steps[i].number, i + 1);
    EXPECT_EQ(ov::ModuleSteps(5).size(), 7);
    EXPECT_EQ(ov::ModuleOfStep(56), 14);
    // A step beyond the last gives 0, which is no module.
    EXPECT_EQ(ov::ModuleOfStep(57), 0);
    // Index 22 is step 23, one whose last picture stays on screen and so has a file for it.
    const TutorialStep& s23 = steps[22];
    EXPECT_EQ(s23.clip, QRect(76, 120, 320, 260));
    EXPECT_TRUE(s23.keepLastFrame);
    EXPECT_EQ(ov::StepMediaPath(s23), "MOD6/6_M1.AVI");
    EXPECT_EQ(ov::StepLastFramePath(s23), "MOD6/6_M1Last.BMP");
    EXPECT_EQ(ov::StepPicturePath(steps[26]), "MOD7/7_BBG1.BMP");
    EXPECT_EQ(ov::MenuHighlightPath(7), "MENUS/Menu_07.BMP");
    EXPECT_EQ(ov::ModuleListPath(12), "LISTS/List12.rtf");

    const QRect one = ov::MenuHotSpot(1);
    EXPECT_EQ(ov::MenuModuleAt(one.topLeft()), 1);
    // Spot 1 starts at 70, 90 and is 130 by 49. The hit test counts left + width and top + height
    // as inside, one pixel more than QRect::contains() would.
    EXPECT_EQ(ov::MenuModuleAt(QPoint(70 + 130, 90 + 49)), 1); // the far edge is inside
    EXPECT_EQ(ov::MenuModuleAt(QPoint(69, 90)), 0);
    EXPECT_TRUE(ov::InHotSpot(ov::kMenuExitSpot, {627, 471}));
    EXPECT_FALSE(ov::InHotSpot(ov::kMenuExitSpot, {628, 471}));

    // Keys with a command of their own come first, then those that do nothing, with an empty
    // command. Other keys, shown by A and Space, bring back the menu.
    const struct {
        int key;
        const char* command;
    } keys[] = {{Qt::Key_Pause, "PAUSE"}, {Qt::Key_Escape, "EXIT"}, {Qt::Key_End, "END"},   {Qt::Key_Home, "HOME"},
                {Qt::Key_Left, "PREV"},   {Qt::Key_Right, "NEXT"},  {Qt::Key_PageUp, ""},   {Qt::Key_PageDown, ""},
                {Qt::Key_Shift, ""},      {Qt::Key_A, "MENU"},      {Qt::Key_Space, "MENU"}};
    for (const auto& k : keys)
        EXPECT_EQ(ov::TutorialKeyCommand(k.key), QString::fromLatin1(k.command)) << k.key;

    QTemporaryDir t;
    // Folder and file are spelt differently from the name asked for below, as on a disc copied
    // from a system that ignores case.
    writeBmp(t.filePath("Menus/MAIN_MAP.bmp"), {4, 4}, Qt::red);

    // The portable tree's Tutorial/ beside Program/ when no folder is set.
    {
        ovtest::TestProgramDir dir;
        ovtest::ProgramStateGuard state;
        QDir(t.path()).mkpath("Program");
        ov::setProgramDir(t.filePath("Program"));
        // The tutorial folder equals the program folder here, which counts as none being set.
        ov::directories().TutorialDir = t.filePath("Program") + "/";
        EXPECT_EQ(ov::TutorialFolder(), t.filePath("Program") + "/");
        QDir(t.path()).mkpath("Tutorial");
        // Now that a Tutorial folder exists beside Program it is preferred; before, the same
        // settings gave the program folder itself.
        EXPECT_EQ(ov::TutorialFolder(), t.filePath("Tutorial") + "/");
        ov::WriteIni("Files", "TutorialDir", "/media/cdrom");
        ov::directories().TutorialDir = "/media/cdrom";
        // A folder that was set wins over the one beside the program. The result ends in a slash,
        // added when the setting lacks one.
        EXPECT_EQ(ov::TutorialFolder(), "/media/cdrom/");
        // Puts back the path of this block's own program folder before dir and state are
        // destroyed.
        ov::setProgramDir(dir.path());
    }
    // Found without regard to case, and returned in the spelling on disk. A file that is not there
    // comes back as it was asked for, with the folder's trailing slash not doubled, so that a
    // message can still name it.
    EXPECT_EQ(ov::FindTutorialFile(t.path(), "MENUS/main_map.bmp"), t.filePath("Menus/MAIN_MAP.bmp"));
    EXPECT_EQ(ov::FindTutorialFile(t.path() + "/", "LISTS/List1.rtf"), t.path() + "/LISTS/List1.rtf");
}

} // namespace
