/*
 * Starts real scripts and checks that arguments reach them unchanged, and that a program which
 * cannot start is reported as false. Success covers only the start, so the first test polls for
 * the script's output.
 */
#include "platform/StartProgram.h"

#include "TestSupport.h"

#include <QDeadlineTimer>
#include <QFileInfo>
#include <QThread>

namespace {

TEST(StartProgram, PassesArgumentsAsTheyStandWithoutAShell)
{
    QTemporaryDir dir;
    const QString log = dir.path() + "/args.txt";
    // The script collects its arguments in args.tmp and renames the file at the end, so the loop
    // below never reads a half-written log. PWD is the working folder passed to startProgram().
    const QString program = ov::test::writeScript(
        dir.path() + "/start me.sh", "for a in \"$@\"; do printf '%s\\n' \"$a\" >> \"$PWD/args.tmp\"; done\n"
                                     "mv \"$PWD/args.tmp\" \"$PWD/args.txt\"\n");
    ASSERT_FALSE(program.isEmpty());

    // The find utility passes the database path: blanks and shell characters
    // must arrive as one argument, and nothing may run.
    const QStringList args{dir.path() + "/My Files; touch " + dir.path() + "/pwned $(id).ovd", "`x`"};
    ASSERT_TRUE(ov::startProgram(program, args, dir.path()));

    QDeadlineTimer deadline(10000);
    while (!QFileInfo::exists(log) && !deadline.hasExpired())
        QThread::msleep(20);
    const QStringList lines = QString::fromUtf8(ov::test::readAll(log)).split('\n', Qt::SkipEmptyParts);
    EXPECT_EQ(lines, args);
    EXPECT_FALSE(QFileInfo::exists(dir.path() + "/pwned"));
}

TEST(StartProgram, ReportsAProgramThatCannotStart)
{
    QTemporaryDir dir;
    EXPECT_FALSE(ov::startProgram(dir.path() + "/no such program"));
    EXPECT_FALSE(ov::startProgram(QString()));
}

} // namespace
