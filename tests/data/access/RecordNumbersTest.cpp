/*
 * Checks the handing out of record numbers from the counters in IDTable. Single-process tests
 * cover the normal path, the error messages, setting a counter and a write conflict between two
 * connections. The last two tests belong together: the parent starts this same test program twice,
 * filtered to the child test, and passes the database, output file and number of rounds through
 * environment variables. Each child writes its numbers to its own file, and the parent joins the
 * files to look for duplicates and gaps.
 */
#include "support/FilingFixture.h"

#include "data/access/CurrentDatabase.h"
#include "data/access/RecordNumbers.h"
#include "engine/Dao.h"
#include "common/Messages.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSet>
#include <QTextStream>

#include <cstdlib>

namespace {

using ov::PromptAnswer;
using ovtest::FilingTest;

class RecordNumbersTest : public FilingTest {
protected:
    void SetUp() override
    {
        FilingTest::SetUp();
        ASSERT_TRUE(openAsCurrent(makeFilingFile()));
    }
    // Valid just while a database is current. A test that resets the current database has to open
    // one again before it uses db() or nextId().
    dao::Database& db() { return *ov::currentDatabase(); }
    // Reads the counter with plain SQL and not through GetNextID, so looking at it does not
    // advance it.
    double nextId(const char* table)
    {
        return value(
                   db(),
                   QStringLiteral("SELECT NextID FROM IDTable WHERE TableName = '%1'").arg(QString::fromLatin1(table)))
            .toDouble();
    }
};

TEST_F(RecordNumbersTest, FreshDatabaseHandsOutOneAndLeavesTwo)
{
    const char* const pairs[][2] = {
        {"Categories", "CatID"}, {"Items", "ID"}, {"Locations", "LocID"}, {"Transfers", "TransferID"}};
    for (const auto& pair : pairs) {
        int first = 0, last = 0;
        // With a count of 1 the returned number, the first and the last are the same, and the
        // counter moves on by one.
        EXPECT_EQ(ov::GetNextID(QString::fromLatin1(pair[0]), QString::fromLatin1(pair[1]), 1, &first, &last), 1)
            << pair[0];
        EXPECT_EQ(first, 1);
        EXPECT_EQ(last, 1);
        EXPECT_EQ(nextId(pair[0]), 2.0) << pair[0];
    }
    int first = 0, last = 0;
    // The counter stands at 2 after the loop. Asking for three numbers reserves 2, 3 and 4,
    // returns the first of them and leaves 5 as the next.
    EXPECT_EQ(ov::GetNextID(QStringLiteral("Items"), QStringLiteral("ID"), 3, &first, &last), 2);
    EXPECT_EQ(last, 4);
    EXPECT_EQ(nextId("Items"), 5.0);
    EXPECT_EQ(prompts->count(), 0);
}

TEST_F(RecordNumbersTest, MissingCounterRowGivesMinusOne)
{
    prompts->expectMessage();
    // The table exists in IDTable but not with this field, which shows that the counter is looked
    // up by both names together.
    EXPECT_EQ(ov::GetNextID(QStringLiteral("Items"), QStringLiteral("NoSuchField"), 1), -1);
    EXPECT_EQ(prompts->last().title, QStringLiteral("Internal Error: Orvane"));
    EXPECT_TRUE(prompts->last().text.contains(
        QStringLiteral("The Table/Field combination could not be found in the ID table")));
}

TEST_F(RecordNumbersTest, UnreadableCounterTableOffersToGiveUp)
{
    // Without the table each read fails, which drives GetNextID into its retry question.
    ASSERT_TRUE(db().TableDefs().Delete(QStringLiteral("IDTable")));
    // Each failed open: the conflict message, then the retry question.
    prompts->expectMessage();
    // Yes leads to a second round and No ends it. Two rounds of two prompts make the four counted
    // below, followed by one shutdown and the result -1.
    prompts->expectMessage(PromptAnswer::Yes);
    prompts->expectMessage();
    prompts->expectMessage(PromptAnswer::No);
    EXPECT_EQ(ov::GetNextID(QStringLiteral("Items"), QStringLiteral("ID"), 1), -1);
    ASSERT_EQ(prompts->count(), 4);
    EXPECT_TRUE(prompts->prompts()[0].text.startsWith(QStringLiteral("Conflict accessing IDTable\n\nError: ")))
        << qPrintable(prompts->prompts()[0].text);
    EXPECT_EQ(prompts->prompts()[1].buttons, ov::PromptButtons::YesNo);
    EXPECT_TRUE(prompts->prompts()[1].text.contains(QStringLiteral("Do you want to try to read the database again?")));
    EXPECT_EQ(shutDowns, 1);
}

TEST_F(RecordNumbersTest, SetNextIdChangesOnlyItsCounter)
{
    // The value set is the next number to hand out, not the last one used: after setting 40,
    // GetNextID returns 40.
    ov::SetNextID(QStringLiteral("Locations"), QStringLiteral("LocID"), 40);
    EXPECT_EQ(nextId("Locations"), 40.0);
    EXPECT_EQ(nextId("Items"), 1.0);
    EXPECT_EQ(ov::GetNextID(QStringLiteral("Locations"), QStringLiteral("LocID"), 1), 40);

    prompts->expectMessage();
    // An unknown pair is reported with the same message as in GetNextID.
    ov::SetNextID(QStringLiteral("Nothing"), QStringLiteral("Here"), 5);
    EXPECT_TRUE(prompts->last().text.contains(QStringLiteral("could not be found in the ID table")));
}

// A counter row changed by another writer between read and write is read
// again: the number read first is not handed out.
TEST_F(RecordNumbersTest, CounterChangedBetweenReadAndWriteIsReadAgain)
{
    // A second connection, as another program would have.
    auto other = openShared(path());
    ASSERT_TRUE(other);
    auto mine = db().OpenRecordset(QStringLiteral("SELECT * FROM IDTable WHERE TableName='Items'"), dao::dbOpenDynaset);
    ASSERT_TRUE(mine);
    // The order matters: this connection begins its edit first, the other one then changes the
    // row, and the Update that follows meets a row that differs from the one it read.
    ASSERT_TRUE(mine->Edit());
    mine->setValue(QStringLiteral("NextID"), 2.0);
    exec(*other, QStringLiteral("UPDATE IDTable SET NextID = 7 WHERE TableName = 'Items'"));
    EXPECT_FALSE(mine->Update()) << "the engine must see the change";
    EXPECT_EQ(dao::Err().Number, dao::errWriteConflict);
    // The failed edit is dropped, the recordset released and the error cleared, so that none of
    // them can influence the GetNextID call below.
    mine->CancelUpdate();
    mine.reset();
    dao::Err().Clear();

    // 7 is the other writer's value. The 2 from the refused edit was never stored, so it leaves no
    // trace in the counter.
    EXPECT_EQ(ov::GetNextID(QStringLiteral("Items"), QStringLiteral("ID"), 1), 7);
    EXPECT_EQ(nextId("Items"), 8.0);
    other->Close();
}

// Run as a child process by the test below: hands out numbers and writes
// each one on a line of its own.
TEST_F(RecordNumbersTest, ChildHandsOutNumbers)
{
    // The variable is set by the parent test alone. In an ordinary run it is empty and the test
    // skips itself.
    const QByteArray file = qgetenv("OV_NEXTID_CHILD_DB");
    if (file.isEmpty())
        GTEST_SKIP() << "runs only as the child of TwoProcessesNeverShareANumber";
    // SetUp has already opened a new file of this process's own. It is closed so that the child
    // can work on the file shared with its sibling.
    ov::currentDatabase()->Close();
    ASSERT_TRUE(openAsCurrent(QString::fromLocal8Bit(file)));
    QFile out(QString::fromLocal8Bit(qgetenv("OV_NEXTID_CHILD_OUT")));
    ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QTextStream stream(&out);
    const int rounds = qEnvironmentVariableIntValue("OV_NEXTID_CHILD_ROUNDS");
    for (int i = 0; i < rounds; ++i) {
        const int id = ov::GetNextID(QStringLiteral("Items"), QStringLiteral("ID"), 1);
        // A failed call returns -1 and stops the child here; the parent then sees an exit code
        // other than 0.
        ASSERT_GT(id, 0);
        stream << id << '\n';
    }
}

TEST_F(RecordNumbersTest, TwoProcessesNeverShareANumber)
{
    constexpr int kRounds = 1000;
    // The parent lets go of its connection, leaving the file to the two children. path() still
    // names it for them and for the reopening at the end.
    ov::currentDatabase()->Close();
    ov::currentDatabase().reset();
    // On Linux this link leads to the running program, so the children are the same test binary
    // wherever it was built.
    const QString self = QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget();
    ASSERT_FALSE(self.isEmpty());

    QList<QProcess*> children;
    for (int n = 0; n < 2; ++n) {
        auto* child = new QProcess;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("OV_NEXTID_CHILD_DB"), path());
        env.insert(QStringLiteral("OV_NEXTID_CHILD_OUT"), dir.filePath(QStringLiteral("ids%1.txt").arg(n)));
        env.insert(QStringLiteral("OV_NEXTID_CHILD_ROUNDS"), QString::number(kRounds));
        child->setProcessEnvironment(env);
        // Standard error joins standard output, so the readAll() in the check of the exit code
        // shows everything the child printed.
        child->setProcessChannelMode(QProcess::MergedChannels);
        // Both children are started before either is waited for; otherwise they would run one
        // after the other and never compete for the counter.
        child->start(self, {QStringLiteral("--gtest_filter=RecordNumbersTest.ChildHandsOutNumbers")});
        children << child;
    }
    for (QProcess* child : children) {
        ASSERT_TRUE(child->waitForStarted(10000));
        EXPECT_TRUE(child->waitForFinished(240000));
        EXPECT_EQ(child->exitCode(), 0) << child->readAll().toStdString();
        delete child;
    }

    // One set serves both files, so a number repeated within a child or between the children is
    // caught.
    QSet<int> seen;
    int total = 0;
    for (int n = 0; n < 2; ++n) {
        QFile in(dir.filePath(QStringLiteral("ids%1.txt").arg(n)));
        ASSERT_TRUE(in.open(QIODevice::ReadOnly));
        int mine = 0;
        while (!in.atEnd()) {
            const int id = in.readLine().trimmed().toInt();
            EXPECT_FALSE(seen.contains(id)) << "number " << id << " handed out twice";
            seen.insert(id);
            ++mine;
        }
        EXPECT_EQ(mine, kRounds);
        total += mine;
    }
    EXPECT_EQ(total, 2 * kRounds);
    // Unique numbers are not enough, they must also be without gaps: two times 1000 rounds have to
    // give exactly 1 to 2000, with 2001 left in the counter.
    for (int id = 1; id <= 2 * kRounds; ++id)
        EXPECT_TRUE(seen.contains(id)) << "number " << id << " was skipped";
    ASSERT_TRUE(openAsCurrent(path()));
    EXPECT_EQ(nextId("Items"), 2.0 * kRounds + 1);
}

} // namespace
