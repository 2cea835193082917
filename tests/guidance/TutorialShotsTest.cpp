// Screenshots of the tutorial player on a real media set, taken by hand
// under Xvfb (not part of the test run: it skips without OV_TUTORIAL_SHOTS):
//   OV_TUTORIAL_SHOTS=<media set>:<picture folder> QT_QPA_PLATFORM=xcb
//     xvfb-run -s "-screen 0 1024x768x24" build/ci/tests/guidance_tests
//     --gtest_filter='TutorialShots*'
// (one command line).
// It shows the map, starts module 2 from its hot spot, and keeps the map, a
// clip playing and the paused clip.

#include "guidance/TutorialScript.h"
#include "guidance/frmMultimedia.h"

#include "common/Settings.h"
#include "support/ProgramState.h"
#include "support/ScriptedPrompter.h"
#include "support/TestEnvironment.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QScreen>
#include <QSlider>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

void grab(const QString& file)
{
    QApplication::processEvents();
    ASSERT_TRUE(QGuiApplication::primaryScreen()->grabWindow(0).save(file)) << file.toStdString();
}

TEST(TutorialShots, MapPlayingClipAndPausedStep)
{
    const QStringList where = qEnvironmentVariable("OV_TUTORIAL_SHOTS").split(':');
    if (where.size() != 2)
        GTEST_SKIP() << "OV_TUTORIAL_SHOTS=<media set>:<picture folder> is not set";
    ovtest::ProgramStateGuard state(QDateTime{});
    ovtest::TestProgramDir dir;
    ovtest::ScopedPrompter prompter;
    prompter->answerAllMessages(ov::PromptAnswer::Ok);
    ov::directories().TutorialDir = where[0];
    ov::WriteIni("Tutorial", "AutoPlay", "False");
    ov::WriteIni("Tutorial", "LastModule", "2");

    ov::StartTutorial(0);
    ov::frmMultimedia* w = ov::TutorialWindow();
    ASSERT_TRUE(w && w->menuMode);
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 1200)
        QApplication::processEvents();
    grab(where[1] + "/tutorial-map.png");

    int stage = 0;
    QTimer watch;
    watch.setInterval(50);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        ov::frmMultimedia* p = ov::TutorialWindow();
        if (!p)
            return;
        if (stage == 0 && p->mediaState == "VIDEO" && p->sldPosition->value() >= 25) {
            grab(where[1] + "/tutorial-clip.png");
            p->Dispatch("PAUSE");
            stage = 1;
            QTimer::singleShot(800, [&stage, where] {
                grab(where[1] + "/tutorial-paused.png");
                stage = 2;
                if (ov::frmMultimedia* q = ov::TutorialWindow())
                    q->Dispatch("EXIT");
            });
        }
    });
    watch.start();
    // Module 2's hot spot; its narration plays, then its first clip.
    w->ClickStage(ov::MenuHotSpot(2).center());
    EXPECT_EQ(stage, 2);
}

} // namespace
