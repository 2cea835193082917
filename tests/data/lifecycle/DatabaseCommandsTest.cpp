/*
 * Drives the commands that create, open and repair a database as a user would, with the dialogs
 * answered from a queue. A test queues its answers in the order the prompts will appear, runs the
 * command, then looks at the prompts shown, at the recorded open, close and create calls, and at
 * the current database. The current database is shared state that commands replace or close, so
 * several tests open one first and clear the recorded calls before the step they are about.
 */
#include "LifecycleFixture.h"

#include "data/access/CurrentDatabase.h"
#include "engine/Dao.h"
#include "data/lifecycle/DatabaseCommands.h"
#include "data/lifecycle/OpenDatabaseFile.h"
#include "common/Settings.h"

#include <QFile>

namespace {

using ov::PromptAnswer;
using ovtest::LifecycleTest;

class DatabaseCommandsTest : public LifecycleTest {
protected:
    void SetUp() override
    {
        LifecycleTest::SetUp();
        // Set after the fixture's own set-up, so nothing done there can override it. The option
        // takes -1 or 0, and the file safety tests run the open with both.
        ov::options().SkipOpenRepair = -1;
    }
};

TEST_F(DatabaseCommandsTest, CreateNewDatabaseProposesAFreeNameAndOpensTheNewFile)
{
    // Only the name matters here, not the content: with db1.ovd taken, the proposal must move on
    // to db2.ovd. The user then picks family.ovd, which shows that the answer counts and not the
    // proposal.
    ASSERT_TRUE(dir.write(QStringLiteral("db1.ovd"), "taken"));
    const QString chosen = path(QStringLiteral("family.ovd"));
    prompts->expectFile(chosen);
    ov::CreateNewDatabase();
    ASSERT_EQ(prompts->count(), 1);
    EXPECT_EQ(prompts->last().file.title, QStringLiteral("Select a name for the new database"));
    EXPECT_TRUE(prompts->last().file.defaultName.endsWith(QStringLiteral("db2.ovd")))
        << qPrintable(prompts->last().file.defaultName);
    ASSERT_TRUE(ov::currentDatabase());
    EXPECT_EQ(ov::CurrentDatabasePath(), chosen);
    // The order is part of the check: the new file is reported as opened before it is reported as
    // created.
    EXPECT_EQ(calls, (QStringList{QStringLiteral("opened: family.ovd"), QStringLiteral("created: family.ovd")}));
    // A new file already holds one location, with ID -50, the same one the item rows of the other
    // tests point to.
    EXPECT_EQ(value(*ov::currentDatabase(), QStringLiteral("SELECT LocID FROM Locations")).toInt(), -50);
}

TEST_F(DatabaseCommandsTest, CreatingOverTheOpenDatabaseClosesItFirst)
{
    const QString file = makeFilingFile();
    ASSERT_TRUE(ov::OpenDatabaseFile(file));
    exec(*ov::currentDatabase(), QStringLiteral("INSERT INTO Locations (LocID, LocName) VALUES (7, 'Box')"));
    // Drops the call recorded by the open above, so the first entry left belongs to the creation.
    calls.clear();
    ASSERT_TRUE(ov::CreateNewDatabaseAt(file));
    EXPECT_EQ(calls.first(), QStringLiteral("closed"));
    // The old file held two locations, -50 and the added 7. A count of 1 therefore means a fresh
    // file and not the old one opened again.
    EXPECT_EQ(value(*ov::currentDatabase(), QStringLiteral("SELECT Count(*) FROM Locations")).toInt(), 1)
        << "the new file replaced the old one";
}

TEST_F(DatabaseCommandsTest, CreateFailureRemovesTheFileAndSaysSo)
{
    ASSERT_TRUE(dir.write(QStringLiteral("plainfile"), "x"));
    // A path below a regular file cannot be created by anyone, not even root, so the failure does
    // not depend on permissions.
    const QString chosen = dir.filePath(QStringLiteral("plainfile/new.ovd"));
    // Failing may take more than one message, so all are answered and only the last text is
    // checked.
    prompts->answerAllMessages(PromptAnswer::Ok);
    EXPECT_FALSE(ov::CreateNewDatabaseAt(chosen));
    EXPECT_EQ(prompts->last().text, QStringLiteral("The database '%1' was not created successfully.").arg(chosen));
    EXPECT_FALSE(ov::currentDatabase());
    EXPECT_TRUE(calls.isEmpty());
}

TEST_F(DatabaseCommandsTest, CancelledDialogsChangeNothing)
{
    // An empty file name stands for a cancelled dialog.
    prompts->expectFile(QString());
    ov::CreateNewDatabase();
    prompts->expectFile(QString());
    ov::CheckAndRepairDatabase();
    // Two dialogs and nothing else: neither command goes on to show a message after a cancel.
    EXPECT_EQ(prompts->count(), 2);
    EXPECT_TRUE(calls.isEmpty());
    EXPECT_FALSE(ov::currentDatabase());
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("db1.ovd"))));
}

TEST_F(DatabaseCommandsTest, OpenExistingClosesTheCurrentOneAndForgetsTheBrowserViews)
{
    const QString first = makeFilingFile(QStringLiteral("first.ovd"));
    const QString second = makeFilingFile(QStringLiteral("second.ovd"));
    ASSERT_TRUE(ov::OpenDatabaseFile(first));
    // These keys are read back by the same list further down, so the two lists must stay alike.
    for (const char* key : {"LastViewType", "LastViewLocations", "LastViewSearch Results"})
        ov::WriteIni(QStringLiteral("Browser"), QString::fromLatin1(key), QStringLiteral("x"));
    calls.clear();

    ASSERT_TRUE(ov::OpenExistingDatabaseFile(second));
    EXPECT_EQ(ov::CurrentDatabasePath(), second);
    EXPECT_EQ(calls.first(), QStringLiteral("closed"));
    EXPECT_EQ(calls.last(), QStringLiteral("opened: second.ovd"));
    for (const char* key : {"LastViewType", "LastViewLocations", "LastViewSearch Results"})
        EXPECT_TRUE(iniValue(QStringLiteral("Browser"), QString::fromLatin1(key)).isEmpty()) << key;
    EXPECT_EQ(iniValue(QStringLiteral("Files"), QStringLiteral("LastDB")), second);

    prompts->expectMessage();
    const QString missing = path(QStringLiteral("missing.ovd"));
    // A missing file is noticed before anything is closed, so second.ovd stays open. The junk file
    // below exists and is found to be no database only after the open one was closed, so that
    // failure ends with no database and an empty path.
    EXPECT_FALSE(ov::OpenExistingDatabaseFile(missing));
    EXPECT_EQ(prompts->last().text, QStringLiteral("The specified file, %1, does not exist").arg(missing));
    EXPECT_EQ(ov::CurrentDatabasePath(), second) << "a missing file leaves the open database alone";

    ASSERT_TRUE(dir.write(QStringLiteral("junk.ovd"), QByteArray(4096, 'j')));
    prompts->expectMessage();
    EXPECT_FALSE(ov::OpenExistingDatabaseFile(path(QStringLiteral("junk.ovd"))));
    EXPECT_FALSE(ov::currentDatabase());
    EXPECT_TRUE(ov::CurrentDatabasePath().isEmpty());
}

TEST_F(DatabaseCommandsTest, RepairReportsSuccessAndFailure)
{
    const QString file = makeFilingFile();
    // Answers are used up in the order the prompts come: first the file dialog, then the result
    // message.
    prompts->expectFile(file);
    prompts->expectMessage();
    ov::CheckAndRepairDatabase();
    ASSERT_EQ(prompts->count(), 2);
    EXPECT_EQ(prompts->prompts()[0].file.title, QStringLiteral("Select a file to repair"));
    EXPECT_EQ(prompts->last().text, QStringLiteral("Database %1 was repaired successfully.").arg(file));

    // The open database is in use: the repair says so.
    ASSERT_TRUE(ov::OpenDatabaseFile(file));
    prompts->expectMessage();
    EXPECT_FALSE(ov::RepairDatabaseFile(file));
    // Only the start of the text is compared, so what follows it may vary.
    EXPECT_TRUE(prompts->last().text.startsWith(
        QStringLiteral(
            "An error occurred while attempting to repair the database '%1'.  Make sure the file is not in use "
            "by another instance of The Orvane.")
            .arg(file)))
        << qPrintable(prompts->last().text);
}

TEST_F(DatabaseCommandsTest, CheckAndRepairOfTheOpenDatabaseOffersToCloseItFirst)
{
    const QString file = makeFilingFile();
    ASSERT_TRUE(ov::OpenDatabaseFile(file));
    // No: nothing is tried, the database stays open.
    prompts->expectFile(file);
    prompts->expectMessage(PromptAnswer::No);
    ov::CheckAndRepairDatabase();
    // A third prompt would mean that the repair was tried in spite of the No.
    ASSERT_EQ(prompts->count(), 2);
    EXPECT_EQ(prompts->last().text,
              QStringLiteral("'%1' is the database open now.  It must be closed before it can be checked and "
                             "repaired.\n\nClose it and check it now?")
                  .arg(file));
    EXPECT_TRUE(ov::currentDatabase());
    // Yes: closed, then checked and repaired.
    prompts->expectFile(file);
    prompts->expectMessage(PromptAnswer::Yes);
    prompts->expectMessage();
    ov::CheckAndRepairDatabase();
    // The count runs over both halves: two prompts from the No, then the file dialog, the question
    // and the result make five.
    ASSERT_EQ(prompts->count(), 5);
    // After the repair the file stays closed; the command does not open it again.
    EXPECT_FALSE(ov::currentDatabase());
    EXPECT_EQ(prompts->last().text, QStringLiteral("Database %1 was repaired successfully.").arg(file));
}

} // namespace
