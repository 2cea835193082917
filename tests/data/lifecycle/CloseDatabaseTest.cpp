/*
 * Checks the closing of the current database and the question about a backup that may come before
 * it. Two plain tests cover the counting of days and the wording of the question, without any
 * database. The others open a file, choose whether the question is asked, script the answers and
 * close. Each of them ends by checking that no database or path remains current and that the
 * closing was announced once.
 */
#include "LifecycleFixture.h"

#include "data/access/CurrentDatabase.h"
#include "engine/Dao.h"
#include "data/lifecycle/CloseDatabase.h"
#include "data/lifecycle/OpenDatabaseFile.h"
#include "common/Settings.h"

#include <QLocale>

namespace {

using ov::PromptAnswer;
using ovtest::LifecycleTest;

TEST(BackupQuestion, CountsCalendarDaysEitherWay)
{
    const QDateTime now(QDate(2026, 12, 21), QTime(9, 30, 15));
    struct Case {
        QDateTime last;
        int days;
    };
    // Dates are subtracted, not hours. From November 21 to December 21 is 30 days, and a last
    // backup on December 23 gives 2 rather than -2, since the sign is dropped.
    const Case cases[] = {
        {QDateTime(QDate(2026, 12, 21), QTime(8, 0)), 0}, // earlier the same day
        {QDateTime(QDate(2026, 12, 21), QTime(23, 59)), 0}, // later the same day
        {QDateTime(QDate(2026, 12, 20), QTime(23, 59)), 1}, // one minute short of ten hours, yet yesterday
        {QDateTime(QDate(2026, 11, 21), QTime(12, 0)), 30},
        {QDateTime(QDate(2026, 12, 23), QTime(1, 0)), 2}, // a clock set back
    };
    for (const Case& c : cases)
        EXPECT_EQ(ov::DaysSinceBackup(c.last, now), c.days) << qPrintable(c.last.toString());
}

TEST(BackupQuestion, TextOfANeverBackedUpAndABackedUpFile)
{
    const QDateTime now(QDate(2026, 12, 21), QTime(9, 30, 15));
    const QString head = QStringLiteral("Do you want to backup your Orvane database \n\n   /data/home.ovd ?\n\n\n");
    // A null value stands for a file without any recorded backup and selects the other closing
    // sentence.
    EXPECT_EQ(ov::BackupQuestionText(QStringLiteral("/data/home.ovd"), QVariant(), now),
              head + QStringLiteral("\nThis database has never been backed up before."));

    const QDateTime last(QDate(2026, 12, 21), QTime(8, 5, 0));
    // The expected date and time are formatted with the system locale, as the question does, so
    // the test does not depend on the language of the machine.
    const QLocale locale = QLocale::system();
    EXPECT_EQ(ov::BackupQuestionText(QStringLiteral("/data/home.ovd"), last, now),
              head + QStringLiteral("\nThe last backup of this database was made 0 days ago on \n\n   ")
                  + locale.toString(last.date(), QLocale::LongFormat) + QStringLiteral(" at ")
                  + locale.toString(last.time(), QLocale::LongFormat) + QStringLiteral("\n"));
}

class CloseDatabaseTest : public LifecycleTest {
protected:
    void SetUp() override
    {
        LifecycleTest::SetUp();
        ov::options().SkipOpenRepair = -1;
        file = makeFilingFile();
        ASSERT_TRUE(ov::OpenDatabaseFile(file));
        // Opening the file may have recorded calls of its own. The list is emptied because
        // expectClosed() compares all of it.
        calls.clear();
    }
    void expectClosed()
    {
        EXPECT_FALSE(ov::currentDatabase());
        EXPECT_TRUE(ov::CurrentDatabasePath().isEmpty());
        // Comparing the whole list catches a missing announcement as well as a second one or any
        // other call in between.
        EXPECT_EQ(calls, QStringList{QStringLiteral("closed")});
    }
    QString file;
};

TEST_F(CloseDatabaseTest, WithoutPromptForBackupClosesQuietly)
{
    ov::CloseDatabase();
    EXPECT_EQ(prompts->count(), 0);
    expectClosed();
    calls.clear();
    ov::CloseDatabase(); // nothing open: nothing happens
    EXPECT_TRUE(calls.isEmpty());
}

TEST_F(CloseDatabaseTest, BackupMadeEarlierTodayAsksWithZeroDays)
{
    // The time is written straight into DBInfo, on the same calendar day as the fixture's fixed
    // time, so the question has to say 0 days.
    exec(*ov::currentDatabase(), QStringLiteral("UPDATE DBInfo SET LastBackupTime = #12/21/2026 08:00:00#"));
    ov::options().PromptForBackup = -1;
    // No declines the backup but not the closing, which goes ahead as usual.
    prompts->expectMessage(PromptAnswer::No);
    ov::CloseDatabase();
    ASSERT_EQ(prompts->count(), 1);
    EXPECT_EQ(prompts->last().buttons, ov::PromptButtons::YesNo);
    EXPECT_TRUE(prompts->last().text.contains(
        QStringLiteral("The last backup of this database was made 0 days ago on \n\n   ")))
        << qPrintable(prompts->last().text);
    EXPECT_TRUE(prompts->last().text.contains(QStringLiteral("   ") + file + QStringLiteral(" ?")));
    expectClosed();
}

TEST_F(CloseDatabaseTest, YesMakesTheBackupBeforeClosing)
{
    ov::options().PromptForBackup = 1; // any value but 0 asks
    const QString backup = path(QStringLiteral("OV Backup 1.ovd"));
    // The answers are scripted in the order they are used: first Yes to the question, then the
    // name for the file dialog that follows from it.
    prompts->expectMessage(PromptAnswer::Yes);
    prompts->expectFile(backup);
    ov::CloseDatabase();
    EXPECT_TRUE(prompts->prompts()[0].text.endsWith(QStringLiteral("This database has never been backed up before.")));
    EXPECT_EQ(prompts->prompts()[1].file.title, QStringLiteral("Choose a name for the backup database file"));
    EXPECT_TRUE(QFile::exists(backup));
    expectClosed();
    // The database is closed by now, so it is opened again to read the time. Finding it there
    // shows that the backup was recorded in the file before the connection was given up.
    auto db = openShared(file);
    ASSERT_TRUE(db);
    EXPECT_EQ(value(*db, QStringLiteral("SELECT LastBackupTime FROM DBInfo")).toDateTime(), fixedNow);
    db->Close();
}

} // namespace
