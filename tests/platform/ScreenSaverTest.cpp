/*
 * Runs the inhibitor against a fake tool, a script placed first on PATH that logs its arguments,
 * so the tests compare the exact commands issued. Where the destructor matters, the inhibitor
 * lives in an inner block and the log is read after that block ends. The last test takes away both
 * the tool and the session bus, and suspend() then has to report false.
 */
#include "platform/ScreenSaver.h"

#include "TestSupport.h"

namespace {

using Inhibitor = ov::ScreenSaverInhibitor;
using ov::test::ScopedEnv;

// A stand-in xdg-screensaver on PATH that logs each call and answers with
// the exit code in OV_TEST_TOOL_RC.
class ScreenSaverTool : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(ov::test::writeScript(m_dir.path() + "/xdg-screensaver", "echo \"$*\" >> \"$OV_TEST_TOOL_LOG\"\n"
                                                                              "exit \"${OV_TEST_TOOL_RC:-0}\"\n")
                         .isEmpty());
    }
    QStringList calls() const
    {
        return QString::fromUtf8(ov::test::readAll(m_dir.path() + "/log")).split('\n', Qt::SkipEmptyParts);
    }

    // Declared first because the two variables below use its path when they are built. Members are
    // destroyed in reverse order, so the environment is restored before the folder goes.
    QTemporaryDir m_dir;
    ScopedEnv m_path{"PATH", (m_dir.path() + ":/usr/bin:/bin").toUtf8()};
    ScopedEnv m_log{"OV_TEST_TOOL_LOG", (m_dir.path() + "/log").toUtf8()};
};

TEST_F(ScreenSaverTool, SuspendsForTheWindowAndResumesOnce)
{
    {
        Inhibitor inhibitor(Inhibitor::Method::XdgTool);
        EXPECT_FALSE(inhibitor.resume()); // nothing to lift yet
        ASSERT_TRUE(inhibitor.suspend(0x3a00007, "The tutorial is playing"));
        EXPECT_TRUE(inhibitor.isSuspended());
        EXPECT_TRUE(inhibitor.suspend(0x3a00007, "again")); // no second call
        EXPECT_TRUE(inhibitor.resume());
        EXPECT_FALSE(inhibitor.isSuspended());
        EXPECT_FALSE(inhibitor.resume());
    }
    // 0x3a00007 is 60817415 in decimal, the form the tool receives. One pair of lines also shows
    // that the repeated suspend(), the two refused resume() calls and the destructor ran nothing.
    EXPECT_EQ(calls(), (QStringList{"suspend 60817415", "resume 60817415"}));
}

TEST_F(ScreenSaverTool, EndingTheWindowResumes)
{
    {
        Inhibitor inhibitor(Inhibitor::Method::XdgTool);
        ASSERT_TRUE(inhibitor.suspend(42, "tutorial"));
    }
    // The resume line can only come from the destructor.
    EXPECT_EQ(calls(), (QStringList{"suspend 42", "resume 42"}));
}

TEST_F(ScreenSaverTool, FailuresReportFalseAndHoldNothing)
{
    ScopedEnv rc("OV_TEST_TOOL_RC", "1");
    Inhibitor tool(Inhibitor::Method::XdgTool);
    EXPECT_FALSE(tool.suspend(42, "tutorial"));
    EXPECT_FALSE(tool.isSuspended());
    EXPECT_FALSE(tool.suspend(0, "tutorial")); // the tool needs a window

    Inhibitor none(Inhibitor::Method::None);
    EXPECT_FALSE(none.suspend(42, "tutorial"));
    EXPECT_EQ(calls(), QStringList{"suspend 42"});
}

TEST(ScreenSaver, WithoutServiceOrToolNothingHappens)
{
    QTemporaryDir empty;
    ScopedEnv path("PATH", empty.path().toUtf8());
    ScopedEnv bus("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + empty.path() + "/no-bus").toUtf8());
    Inhibitor inhibitor;
    EXPECT_FALSE(inhibitor.suspend(42, "tutorial"));
    EXPECT_FALSE(inhibitor.isSuspended());
    EXPECT_FALSE(inhibitor.resume());
}

} // namespace
