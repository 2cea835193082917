// The audit log.

#include "base/DateText.h"
#include "common/Log.h"
#include "common/Messages.h"
#include "common/Settings.h"
#include "support/ScriptedPrompter.h"
#include "support/TestEnvironment.h"

#include <QFileInfo>

#include <gtest/gtest.h>

using namespace ov;

TEST(Log, EntriesAreAppendedAsDateTimeCommaTextWithCrLf)
{
    ovtest::TestProgramDir dir;
    ovtest::ScopedPrompter p;
    // The clock is pinned so that the whole file, time stamps included, can be compared byte for
    // byte.
    setFixedNow(QDateTime(QDate(2026, 12, 21), QTime(14, 5, 9)));
    WriteLog(QStringLiteral("Tossing Tax return from location Cabinet, container 3"));
    WriteLog(QStringLiteral("Safe file is /tmp/x.ovd"));
    setFixedNow(QDateTime());
    // 14:05:09 is written as 2:05:09 PM. The comma inside the first text is not quoted, so only
    // the first comma on a line separates stamp from text.
    EXPECT_EQ(dir.read(QStringLiteral("audit.txt")),
              QByteArray("12/21/26 2:05:09 PM,Tossing Tax return from location Cabinet, container 3\r\n"
                         "12/21/26 2:05:09 PM,Safe file is /tmp/x.ovd\r\n"));
}

TEST(Log, AMissingFolderGives10033ForEveryEntryAndWritesNothing)
{
    ovtest::TestProgramDir dir;
    ovtest::ScopedPrompter p;
    const QString path = dir.filePath(QStringLiteral("NoSuchFolder/audit.txt"));
    directories().LogFile = path;
    // One answer for each WriteLog call: the second failure must be shown as well, not swallowed
    // after the first.
    p->expectMessage();
    p->expectMessage();
    WriteLog(QStringLiteral("first"));
    WriteLog(QStringLiteral("second"));
    ASSERT_EQ(p->count(), 2);
    // Text 10033 has two placeholders, filled in order: the log path, then the settings file.
    const QString expected = SubstituteArgs(LoadText(10033), {path, IniFilePath()});
    for (const auto& box : p->prompts()) {
        // The reason after "Error: " is left unchecked.
        EXPECT_TRUE(box.text.startsWith(expected + QStringLiteral("\n\nError: "))) << qPrintable(box.text);
        EXPECT_EQ(box.helpContext, -1);
    }
    EXPECT_FALSE(QFileInfo::exists(path));
}

TEST(Log, AnEmptyPathGives10032)
{
    ovtest::TestProgramDir dir;
    ovtest::ScopedPrompter p;
    directories().LogFile.clear();
    p->expectMessage();
    WriteLog(QStringLiteral("x"));
    EXPECT_EQ(p->last().text, LoadText(10032));
    // Here the help context is the message number, unlike the -1 of the failed open above.
    EXPECT_EQ(p->last().helpContext, 10032);
}

TEST(Log, WithTheDebugFlagEachEntryIsShownFirst)
{
    ovtest::TestProgramDir dir(QByteArray("[AppOptions]\r\nDebugFlag=-1\r\n"));
    ovtest::ScopedPrompter p;
    p->expectMessage();
    WriteLog(QStringLiteral("noted"));
    EXPECT_EQ(p->last().text, QStringLiteral("WriteLog: noted"));
    // The "WriteLog: " prefix belongs to the box alone; in the file the text directly follows the
    // comma.
    EXPECT_TRUE(dir.read(QStringLiteral("audit.txt")).endsWith(",noted\r\n"));
}
