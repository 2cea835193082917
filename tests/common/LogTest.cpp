// The audit log.

#include "base/DateText.h"
#include "common/Files.h"
#include "common/Log.h"
#include "common/Messages.h"
#include "common/Settings.h"
#include "support/ScriptedPrompter.h"
#include "support/TestEnvironment.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace ov;

// With the clock pinned, both entries carry the same stamp, so the file can be compared byte for
// byte. 14:05:09 comes out as 2:05:09 PM, on a twelve-hour clock without a leading zero, then a
// comma with no blank, the text and CR LF. The rights check masks out ReadUser and WriteUser
// because Qt reports the current user's rights beside the owner's.
TEST(Log, EntriesAreAppendedAsDateTimeCommaTextWithCrLf)
{
    ovtest::TestProgramDir dir;
    ovtest::ScopedPrompter p;
    setFixedNow(QDateTime(QDate(2026, 12, 21), QTime(14, 5, 9)));
    WriteLog(QStringLiteral("Tossing Tax return from location Cabinet, container 3"));
    WriteLog(QStringLiteral("Safe file is /tmp/x.ovd"));
    // The pinned time outlives this test body, so a null date-time replaces it before the next
    // test runs.
    setFixedNow(QDateTime());
    EXPECT_EQ(dir.read(QStringLiteral("audit.txt")),
              QByteArray("12/21/26 2:05:09 PM,Tossing Tax return from location Cabinet, container 3\r\n"
                         "12/21/26 2:05:09 PM,Safe file is /tmp/x.ovd\r\n"));
    // It names items and locations: no other local user reads a new log.
    EXPECT_EQ(QFileInfo(dir.logFile()).permissions() & ~(QFileDevice::ReadUser | QFileDevice::WriteUser),
              QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

// A failed entry does not silence the next one: two calls give two boxes, and the missing folder
// is not created along the way.
TEST(Log, AMissingFolderGives10033ForEveryEntryAndWritesNothing)
{
    ovtest::TestProgramDir dir;
    ovtest::ScopedPrompter p;
    const QString path = dir.filePath(QStringLiteral("NoSuchFolder/audit.txt"));
    // directories() hands out a shared record, and WriteLog takes its path from there, so changing
    // the field redirects the calls that follow.
    directories().LogFile = path;
    p->expectMessage();
    p->expectMessage();
    WriteLog(QStringLiteral("first"));
    WriteLog(QStringLiteral("second"));
    ASSERT_EQ(p->count(), 2);
    const QString expected = SubstituteArgs(LoadText(10033), {path, IniFilePath()});
    for (const auto& box : p->prompts()) {
        // Just the start of the text is fixed, because what follows "Error: " depends on the
        // system's own message for the failed open.
        EXPECT_TRUE(box.text.startsWith(expected + QStringLiteral("\n\nError: "))) << qPrintable(box.text);
        EXPECT_EQ(box.helpContext, -1);
    }
    EXPECT_FALSE(QFileInfo::exists(path));
}

// An empty path is a case apart from a path that cannot be opened. The text is 10032 alone, with
// no error tail, and the help context is the message number instead of -1.
TEST(Log, AnEmptyPathGives10032)
{
    ovtest::TestProgramDir dir;
    ovtest::ScopedPrompter p;
    directories().LogFile.clear();
    p->expectMessage();
    WriteLog(QStringLiteral("x"));
    EXPECT_EQ(p->last().text, LoadText(10032));
    EXPECT_EQ(p->last().helpContext, 10032);
}

// The box comes in addition to the entry: the text is shown behind "WriteLog: " and still ends up
// in the file.
TEST(Log, WithTheDebugFlagEachEntryIsShownFirst)
{
    ovtest::TestProgramDir dir(QByteArray("[AppOptions]\r\nDebugFlag=-1\r\n"));
    ovtest::ScopedPrompter p;
    p->expectMessage();
    WriteLog(QStringLiteral("noted"));
    EXPECT_EQ(p->last().text, QStringLiteral("WriteLog: noted"));
    // The clock is not pinned here, so the check covers just what follows the stamp.
    EXPECT_TRUE(dir.read(QStringLiteral("audit.txt")).endsWith(",noted\r\n"));
}

TEST(Log, ControlCharactersInAnEntryAreEscapedSoItStaysOneLine)
{
    ovtest::TestProgramDir dir;
    ovtest::ScopedPrompter p;
    setFixedNow(QDateTime(QDate(2026, 12, 21), QTime(14, 5, 9)));
    // An item name that tries to end its entry and write one of its own.
    WriteLog(QStringLiteral("Tossing Tax\r\n12/21/26 2:05:09 PM,Emptied the Trash from location Cabinet, container 3"));
    setFixedNow(QDateTime());
    // In the expected bytes, \\r\\n is four visible characters, while the \r\n at the end is the
    // one real line break.
    EXPECT_EQ(dir.read(QStringLiteral("audit.txt")),
              QByteArray("12/21/26 2:05:09 PM,Tossing Tax\\r\\n12/21/26 2:05:09 PM,Emptied the Trash from location "
                         "Cabinet, container 3\r\n"));

    struct Case {
        QString text;
        const char* logged;
    };
    const Case cases[] = {
        {QStringLiteral("a\nb"), "a\\nb"},
        {QStringLiteral("a\rb"), "a\\rb"},
        {QStringLiteral("a\tb"), "a\\tb"},
        {QStringLiteral("a") + QChar(0x1b) + QStringLiteral("[2Jb"), "a\\x1b[2Jb"},
        {QStringLiteral("a") + QChar(0x0) + QStringLiteral("b"), "a\\x00b"},
        {QStringLiteral("a") + QChar(0x85) + QStringLiteral("b"), "a\\x85b"},
        {QStringLiteral("a") + QChar(0x2028) + QStringLiteral("b") + QChar(0x2029), "a\\u2028b\\u2029"},
        // Everything else is kept as it is, a backslash of a path included.
        {QStringLiteral("C:\\Orvane\\Sample.ovd, Caf\u00e9"), "C:\\Orvane\\Sample.ovd, Caf\xc3\xa9"},
    };
    for (const Case& c : cases) {
        // The file is removed before each case so that it holds a single entry, which the count of
        // line feeds below relies on.
        QFile::remove(dir.filePath(QStringLiteral("audit.txt")));
        WriteLog(c.text);
        const QByteArray log = dir.read(QStringLiteral("audit.txt"));
        EXPECT_EQ(log.count("\n"), 1) << c.logged;
        EXPECT_TRUE(log.endsWith(QByteArray(",") + c.logged + "\r\n")) << log.constData();
    }
}

// The settings, the audit log and the report database name items,
// locations and the fast-find history: an earlier release left them
// readable by every local user, and the next write narrows them.
TEST(Log, FilesThatAnEarlierReleaseLeftReadableByAllAreNarrowed)
{
    ovtest::TestProgramDir dir;
    ovtest::ScopedPrompter p;
    // ReportDir is shared state that this test points at its own folder, so the old value is kept
    // and put back after the last call that needs it.
    const QString oldReportDir = directories().ReportDir;
    directories().ReportDir = dir.path();
    const QString report = dir.filePath(QStringLiteral("RTable.mdb"));
    // Append creates a file that does not exist yet and leaves the contents of one that does,
    // where WriteOnly alone would empty it.
    for (const QString& name : {dir.logFile(), dir.iniFile(), report}) {
        QFile f(name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Append));
        f.close();
        ASSERT_TRUE(QFile::setPermissions(name, QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                    | QFileDevice::ReadGroup | QFileDevice::ReadOther));
    }
    // Three separate calls do the narrowing, one per file: WriteLog for the log, WriteIni for the
    // settings, and PrivateReportDatabasePath for the report database, which is narrowed just by
    // asking for its path.
    WriteLog(QStringLiteral("passport renewal"));
    ASSERT_TRUE(WriteIni(QStringLiteral("Files"), QStringLiteral("LastDB"), QStringLiteral("x.ovd"), dir.iniFile()));
    EXPECT_EQ(PrivateReportDatabasePath(), report);
    directories().ReportDir = oldReportDir;
    const auto ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    const auto groupOrOther = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
                              | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    for (const QString& name : {dir.logFile(), dir.iniFile(), report}) {
        EXPECT_EQ(QFileInfo(name).permissions() & groupOrOther, QFileDevice::Permissions()) << qPrintable(name);
        // The result is true when at least one of the two owner rights is left, so this guards
        // against a file stripped of all its rights.
        EXPECT_TRUE(QFileInfo(name).permissions() & ownerOnly) << qPrintable(name);
    }
    EXPECT_TRUE(dir.read(QStringLiteral("audit.txt")).contains("passport renewal"));
}
