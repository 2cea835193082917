/*
 * Checks the order in which the program folder is chosen: a folder set by call, then
 * OV_PROGRAM_DIR, then the folder of the running executable.
 */
#include "platform/ProgramDir.h"
#include "platform/StartProgram.h"

#include "TestSupport.h"

#include <QCoreApplication>

namespace {

using ov::test::ScopedEnv;

// Paths come back cleaned: "/env/../Program" becomes "/Program", and a trailing slash is dropped.
// Setting an empty folder lifts the override, so the environment counts again.
TEST(ProgramDir, OverrideBeatsEnvironmentAndEmptyRestores)
{
    QTemporaryDir dir;
    ScopedEnv env("OV_PROGRAM_DIR", (dir.path() + "/env/../Program").toUtf8());
    EXPECT_EQ(ov::programDir(), dir.path() + "/Program"); // cleaned

    ov::setProgramDir(dir.path() + "/other/");
    EXPECT_EQ(ov::programDir(), dir.path() + "/other");
    EXPECT_EQ(ov::siblingProgramPath("orvdesk"), dir.path() + "/other/orvdesk");

    ov::setProgramDir(QString());
    EXPECT_EQ(ov::programDir(), dir.path() + "/Program");
}

TEST(ProgramDir, DefaultsToTheExecutablesFolder)
{
    ScopedEnv env("OV_PROGRAM_DIR", QByteArray());
    qunsetenv("OV_PROGRAM_DIR");
    EXPECT_EQ(ov::programDir(), QCoreApplication::applicationDirPath());
}

} // namespace
