/*
 * Covers the desktop-entry quoting and the run-once autostart entries built on it. Small readers
 * here take an entry apart in two steps, first the escapes of the value and then the quoting of
 * the Exec line, and must arrive at the arguments that went in. The later tests start a real
 * script from such an entry, directly and through gio. The script logs its arguments and whether
 * the entry still existed, then writes a new entry, which shows that the old one is removed before
 * the program starts and not after.
 */
#include "platform/DesktopEntry.h"
#include "platform/RunOnce.h"

#include "TestSupport.h"

#include <QDeadlineTimer>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>

namespace {

using ov::RunOnce;
using ov::test::ScopedEnv;
using ov::test::ScratchHome;

// The reading side of the desktop-entry rules, written from the rules and not
// from our writer: a string value's escapes, then the Exec line's quoting.
QString unescapeValue(const QString& value)
{
    // Any other character after a backslash stands for itself, so a doubled backslash becomes one.
    // A lone backslash at the very end is kept.
    QString out;
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (value[i] == '\\' && i + 1 < value.size()) {
            const QChar next = value[++i];
            if (next == 's')
                out += ' ';
            else if (next == 'n')
                out += '\n';
            else if (next == 't')
                out += '\t';
            else if (next == 'r')
                out += '\r';
            else
                out += next;
        } else {
            out += value[i];
        }
    }
    return out;
}

// Splits at blanks outside double quotes. Quoted and bare pieces that touch form one argument, and
// runs of blanks yield no empty ones.
QStringList splitExec(const QString& line)
{
    QStringList args;
    QString current;
    // Kept apart from current so that "" counts as an empty argument: the opening quote sets the
    // flag although no character follows.
    bool inArg = false;
    bool quoted = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        if (quoted) {
            // Within quotes a backslash escapes only these four characters; before any other it is
            // an ordinary character. The ++i steps over the escaped one, so an escaped quote does
            // not end the quoted part.
            if (c == '\\' && i + 1 < line.size() && QStringLiteral("\"`$\\").contains(line[i + 1]))
                current += line[++i];
            else if (c == '"')
                quoted = false;
            else
                current += c;
        } else if (c == ' ') {
            if (inArg)
                args << current;
            current.clear();
            inArg = false;
        } else if (c == '"') {
            quoted = inArg = true;
        } else {
            current += c;
            inArg = true;
        }
    }
    if (inArg)
        args << current;
    // Done only after splitting. Field codes are not expanded: a single % stays as it is.
    for (QString& arg : args)
        arg.replace(QStringLiteral("%%"), QStringLiteral("%"));
    return args;
}

// Takes the first line that starts with the key and "=", so "Name" does not match a longer key
// beginning with the same letters. Going line by line works because a newline within a value is
// written as an escape.
QString keyOf(const QString& entryFile, const QString& key)
{
    const QString text = QString::fromUtf8(ov::test::readAll(entryFile));
    for (const QString& line : text.split('\n')) {
        if (line.startsWith(key + '='))
            return unescapeValue(line.mid(key.size() + 1));
    }
    return {};
}

// Looks every 20 ms and once more after the deadline, so a file that appears during the last sleep
// still counts.
bool waitForFile(const QString& path, int ms = 10000)
{
    QDeadlineTimer deadline(ms);
    while (!QFileInfo::exists(path) && !deadline.hasExpired())
        QThread::msleep(20);
    return QFileInfo::exists(path);
}

// Paths that break naive quoting: blanks, both quotes, $, backquote,
// backslash, percent, a semicolon and a newline.
const QString kOddFolder = QStringLiteral("my \"odd\" $HOME `id` 50% back\\slash; it's\nhere");

TEST(DesktopEntry, QuotesOnlyWhatNeedsIt)
{
    // Percent doubling and quoting are independent: "100%" is doubled but stays bare, while "100%
    // sure" needs both because of its blank. The empty argument must become a pair of quotes, or
    // it would vanish from the line.
    struct Case {
        QString in;
        QString out;
    };
    const Case cases[] = {
        {"/usr/bin/orvdesk", "/usr/bin/orvdesk"},
        {"", "\"\""},
        {"/a b/c", "\"/a b/c\""},
        {"say \"hi\"", "\"say \\\"hi\\\"\""},
        {"$HOME", "\"\\$HOME\""},
        {"`x`", "\"\\`x\\`\""},
        {"a\\b", "\"a\\\\b\""},
        {"it's", "\"it's\""},
        {"100%", "100%%"},
        {"100% sure", "\"100%% sure\""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ov::desktopentry::quoteExecArgument(c.in), c.out) << c.in.toStdString();

    // The blank at the front becomes \s, as a reader may drop plain blanks after the "=".
    EXPECT_EQ(ov::desktopentry::escapeValue(" a\\b\nc\t"), "\\sa\\\\b\\nc\\t");
}

TEST(DesktopEntry, ExecLineReadsBackAsTheSameArguments)
{
    const QStringList argv{"/bin/sh",
                           "-c",
                           "rm -f -- \"$0\"; exec \"$@\"",
                           "/x/" + kOddFolder + "/e.desktop",
                           "/x/" + kOddFolder + "/prog",
                           "",
                           "--flag=%f",
                           "two words"};
    // Two layers apply, so one backslash in an argument becomes two by quoting and four by
    // escaping. The reader undoes them in reverse order.
    const QString line = ov::desktopentry::execValue(argv);
    // A raw newline would end the Exec line early and leave the rest as a line of its own.
    EXPECT_FALSE(line.contains('\n'));
    EXPECT_EQ(splitExec(unescapeValue(line)), argv);
}

TEST(RunOnce, EntryFolderFollowsXdgConfigHome)
{
    ScratchHome home;
    EXPECT_EQ(RunOnce::autostartDir(), home.path("config") + "/autostart");
    {
        ScopedEnv relative("XDG_CONFIG_HOME", "relative/config"); // must be ignored
        EXPECT_EQ(RunOnce::autostartDir(), home.path("home") + "/.config/autostart");
    }
    qunsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(RunOnce::autostartDir(), home.path("home") + "/.config/autostart");
}

TEST(RunOnce, SetIsSetRemove)
{
    ScratchHome home;
    EXPECT_FALSE(RunOnce::isSet("The Orvane"));
    ASSERT_TRUE(RunOnce::set("The Orvane", "/opt/orvane/Program/orvdesk"));
    EXPECT_TRUE(RunOnce::isSet("The Orvane"));
    EXPECT_FALSE(RunOnce::isSet("Orvane Find"));

    const QString entry = RunOnce::entryPath("The Orvane");
    EXPECT_EQ(QFileInfo(entry).absolutePath(), home.path("config") + "/autostart");
    EXPECT_EQ(keyOf(entry, "Name"), "The Orvane");
    EXPECT_EQ(keyOf(entry, "Type"), "Application");
    EXPECT_TRUE(ov::test::readAll(entry).startsWith("[Desktop Entry]\n"));

    // Setting again replaces the value.
    ASSERT_TRUE(RunOnce::set("The Orvane", "/opt/orvane/Program/orvdesk", {"--second"}));
    // The last argument comes from the second call, so the entry was replaced and not left as it
    // was.
    EXPECT_EQ(splitExec(keyOf(entry, "Exec")).last(), "--second");

    EXPECT_TRUE(RunOnce::remove("The Orvane"));
    EXPECT_FALSE(RunOnce::isSet("The Orvane"));
    EXPECT_TRUE(RunOnce::remove("The Orvane")); // nothing left to remove is fine
}

TEST(RunOnce, RefusesBadInputAndKeepsNamesInsideTheFolder)
{
    ScratchHome home;
    EXPECT_FALSE(RunOnce::set("", "/bin/true"));
    EXPECT_FALSE(RunOnce::set("x", "relative/prog"));
    EXPECT_FALSE(RunOnce::isSet(""));

    // A name with slashes and ".." is accepted, but the file made from it must lie directly in the
    // autostart folder. The last check looks for a stray folder where the dots would lead.
    ASSERT_TRUE(RunOnce::set("../../escape/me", "/bin/true"));
    const QString entry = RunOnce::entryPath("../../escape/me");
    EXPECT_EQ(QFileInfo(entry).absolutePath(), home.path("config") + "/autostart");
    EXPECT_TRUE(QFileInfo::exists(entry));
    EXPECT_FALSE(QFileInfo::exists(home.root() + "/escape"));
}

// Prepares a script whose folder and file name both need quoting, sets it as the entry with
// equally awkward arguments, and leaves it to each test how to launch the entry.
class RunOnceLaunch : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(QDir().mkpath(m_home.path(kOddFolder)));
        m_log = m_home.path("log.txt");
        // The program logs its arguments, one a line, and whether its entry
        // was still there when it ran; then it sets a fresh entry, as the
        // main program does when the session ends while it runs.
        m_program = ov::test::writeScript(
            m_home.path(kOddFolder) + "/prog's \"run\".sh",
            "log=\"$OV_TEST_LOG\"\n"
            "for a in \"$@\"; do printf '%s\\n' \"$a\" >> \"$log.tmp\"; done\n"
            "if [ -e \"$OV_TEST_ENTRY\" ]; then echo present >> \"$log.tmp\"; else echo gone >> \"$log.tmp\"; fi\n"
            "echo renewed > \"$OV_TEST_ENTRY\"\n"
            "mv \"$log.tmp\" \"$log\"\n");
        ASSERT_FALSE(m_program.isEmpty());
        m_args = {"first arg", "$HOME", "a\"b", "50%"};
        ASSERT_TRUE(RunOnce::set("The Orvane", m_program, m_args));
        m_entry = RunOnce::entryPath("The Orvane");
    }

    void expectRanOnceAndRenewed()
    {
        ASSERT_TRUE(waitForFile(m_log));
        const QStringList lines = QString::fromUtf8(ov::test::readAll(m_log)).split('\n', Qt::SkipEmptyParts);
        // "gone" after the arguments means the entry had been removed by the time the script ran.
        // Had it been removed later, the "renewed" entry would be lost too.
        EXPECT_EQ(lines, m_args + QStringList{"gone"});
        EXPECT_EQ(ov::test::readAll(m_entry), "renewed\n");
    }

    ScratchHome m_home;
    // Members are built in the order they are declared: m_home must come first, as both values
    // below are worked out from the scratch home.
    ScopedEnv m_logEnv{"OV_TEST_LOG", m_home.path("log.txt").toUtf8()};
    ScopedEnv m_entryEnv{"OV_TEST_ENTRY", RunOnce::entryPath("The Orvane").toUtf8()};
    QString m_log;
    QString m_program;
    QStringList m_args;
    QString m_entry;
};

// What a session does at log-on, by the desktop-entry rules: the entry is
// gone before the program runs, so the entry the program sets survives.
TEST_F(RunOnceLaunch, ExecLineRunsTheProgramWithItsArgumentsAfterRemovingItself)
{
    // The arguments go to QProcess as a list with no shell in between, so nothing but splitExec
    // interprets the line.
    const QStringList argv = splitExec(keyOf(m_entry, "Exec"));
    ASSERT_GE(argv.size(), 1);
    QProcess process;
    process.start(argv.first(), argv.mid(1));
    ASSERT_TRUE(process.waitForFinished(10000));
    EXPECT_EQ(process.exitCode(), 0);
    expectRanOnceAndRenewed();
}

// The same through GLib's own reader of desktop entries, when it is there.
TEST_F(RunOnceLaunch, GioLaunchesTheEntryTheSameWay)
{
    const QString gio = QStandardPaths::findExecutable("gio");
    if (gio.isEmpty())
        GTEST_SKIP() << "gio is not installed";
    QProcess process;
    // The copy is taken while the fixture's variables are set, so the script still finds its log
    // and entry paths. Without the display and session bus variables the launch does not depend on
    // a running desktop.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("DISPLAY");
    env.remove("WAYLAND_DISPLAY");
    env.remove("DBUS_SESSION_BUS_ADDRESS");
    process.setProcessEnvironment(env);
    process.start(gio, {"launch", m_entry});
    ASSERT_TRUE(process.waitForFinished(10000));
    ASSERT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    // gio may return before the script has finished, so the result is awaited through the log file
    // and not through the process.
    expectRanOnceAndRenewed();
}

} // namespace
