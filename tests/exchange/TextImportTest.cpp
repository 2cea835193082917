// The text import: its checks, its rows and capacity, its one transaction,
// and the files users have.

#include "ExchangeFixture.h"

#include "data/access/CurrentDatabase.h"
#include "engine/Dao.h"
#include "engine/detail/Connection.h"
#include "filing/FilingEvents.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>

#include <sqlite3.h>

using namespace ovtest;

namespace {

// Runs whole imports against a test database: each test makes a target location, writes a small
// file, imports it, and then compares the message boxes, the returned outcome and the stored rows
// with what it expects. Tests of refusal or rollback take a snapshot with everything() first and
// demand the same snapshot afterwards, so a stray write shows up even where no test looks for it
// by name. The snapshot must come after all the preparation, since target, locations and triggers
// are set up through the same database.
class TextImportTest : public ExchangeTest { };

const char* const kNotEmpty = "You can only import into a location which is currently empty.";

} // namespace

// Four requests that must be refused, each by a different check: no target chosen, a file name of
// blanks only, a file that is not there, and a location that already has containers. The expected
// focus says which input the user has to correct. Only the occupied location also asks for the
// chosen target to be cleared, because choosing another file would not help there.
TEST_F(TextImportTest, ChecksStopBeforeAnythingIsWritten)
{
    const int target = makeTarget(QStringLiteral("Import here"));
    const int full = makeLocation(QStringLiteral("Full"), 2);
    const QString file = writeFile(QStringLiteral("in.txt"), "1,\"a\",\"b\"\r\n");
    const QStringList before = everything();
    struct Case {
        bool hasTarget;
        int loc;
        QString file;
        QString message;
        ov::ImportFocus focus;
        bool clearTarget;
    } cases[] = {
        {false, 0, file, QStringLiteral("Please select a Location to import data into."), ov::ImportFocus::Target,
         false},
        {true, target, QStringLiteral("   "), QStringLiteral("Please specify an import file."), ov::ImportFocus::File,
         false},
        {true, target, path(QStringLiteral("gone.txt")),
         QStringLiteral("The import file '%1' does not exist.").arg(path(QStringLiteral("gone.txt"))),
         ov::ImportFocus::File, false},
        {true, full, file, QString::fromLatin1(kNotEmpty), ov::ImportFocus::Target, true},
    };
    for (const Case& c : cases) {
        // Cleared for each case, so that boxes() holds this run's messages alone; comparing the
        // whole list then also proves that a refusal shows exactly one box.
        prompts->clear();
        prompts->answerAllMessages(ov::PromptAnswer::Ok);
        ov::ImportRequest r;
        r.kind = QStringLiteral("TEXT");
        r.hasTarget = c.hasTarget;
        r.targetLocID = c.loc;
        r.targetName = QStringLiteral("x");
        r.file = c.file;
        const ov::ImportOutcome out = ov::ImportData(r);
        EXPECT_EQ(boxes(), QStringList{c.message});
        EXPECT_EQ(out.focus, c.focus) << qPrintable(c.message);
        EXPECT_EQ(out.clearTarget, c.clearTarget) << qPrintable(c.message);
        EXPECT_FALSE(out.finished);
    }
    EXPECT_EQ(everything(), before);
}

// Capacity follows the highest container number, not the number of records: 1, 2 and 7 give three
// rows but a capacity of 7, and no rows are made for 3 to 6.
TEST_F(TextImportTest, NumbersOneTwoSevenGiveThreeContainersAndCapacitySeven)
{
    const int loc = makeTarget(QStringLiteral("Cabinet"));
    const QString file =
        writeFile(QStringLiteral("in.txt"), "1,\"Taxes\",\"irs\"\r\n2,\"\",\"\"\r\n7,\"Deeds\",\"\"\r\n");
    const int nextBefore = scalar(QStringLiteral("SELECT NextID FROM IDTable WHERE TableName='Items'"));
    int locationsChanged = 0;
    QList<int> containersChanged;
    // Both connections end with this context object. It is declared after the counters the lambdas
    // capture by reference, so it is destroyed before them and no late signal can reach a dead
    // variable.
    QObject listener;
    QObject::connect(&ov::filingNotifier(), &ov::FilingNotifier::locationsChanged, &listener,
                     [&] { ++locationsChanged; });
    QObject::connect(&ov::filingNotifier(), &ov::FilingNotifier::containersChanged, &listener,
                     [&](int id) { containersChanged << id; });
    const ov::ImportOutcome out = importText(loc, QStringLiteral("Cabinet"), file);
    EXPECT_EQ(locationsChanged, 1);
    EXPECT_EQ(containersChanged, QList<int>{loc});
    EXPECT_TRUE(out.finished);
    EXPECT_EQ(out.count, 3);
    EXPECT_EQ(boxes(), QStringList{QStringLiteral("Finished importing 3 items into Cabinet")});
    // Record 2 has an empty name and becomes an open container with status 0 and the name (open),
    // while the named ones get status 1. Empty keywords are stored as Null, not as an empty
    // string.
    EXPECT_EQ(containers(loc), (QStringList{"1|1|Taxes|irs", "2|0|(open)|<null>", "7|1|Deeds|<null>"}));
    EXPECT_EQ(capacity(loc), 7);
    // Three record numbers used, and the counter after them.
    EXPECT_EQ(scalar(QStringLiteral("SELECT Min(ID) FROM Items WHERE LocID=%1").arg(loc)), nextBefore);
    // Record numbers are handed out in one unbroken run whatever the container numbers are: with a
    // counter at n, the rows get n to n + 2 and the counter ends at n + 3.
    EXPECT_EQ(scalar(QStringLiteral("SELECT Max(ID) FROM Items WHERE LocID=%1").arg(loc)), nextBefore + 2);
    EXPECT_EQ(scalar(QStringLiteral("SELECT NextID FROM IDTable WHERE TableName='Items'")), nextBefore + 3);
    EXPECT_EQ(
        scalar(
            QStringLiteral("SELECT Count(*) FROM Items WHERE LocID=%1 AND DateCreated=#12/21/2026 9:30:15#").arg(loc)),
        3);
    // The status bar is cleared at the end.
    EXPECT_EQ(statusTexts.last(), QStringLiteral(" "));

    // Imported once, the location has rows and a capacity: not a target again.
    prompts->clear();
    prompts->answerAllMessages(ov::PromptAnswer::Ok);
    // The same file is refused the second time because the first import filled the location, so
    // importing twice cannot double the containers.
    EXPECT_TRUE(importText(loc, QStringLiteral("Cabinet"), file).clearTarget);
    EXPECT_EQ(boxes(), QStringList{QString::fromLatin1(kNotEmpty)});
}

// Four records, each with its own fate: a heading without a numeric ID is skipped, a name of 300
// letters is cut to 255, a name ending in an emoji is cut to 254, and a record cut off by the end
// of the file is skipped.
TEST_F(TextImportTest, BadRecordsAreSkippedWithTheirLineAndTheRestImported)
{
    const int loc = makeTarget(QStringLiteral("Box"));
    // An emoji takes two UTF-16 units, so the second name is 254 + 2 = 256 units long. A plain cut
    // at 255 would keep half of the pair, hence the expected 254.
    const QString longName(300, QLatin1Char('n'));
    // A name of 254 letters and an emoji: cut before the emoji, not through it.
    const QString emojiName = QString(254, QLatin1Char('e')) + QStringLiteral("😀");
    const QString file =
        writeFile(QStringLiteral("in.txt"), "Folder,\"Heading\",\"\"\r\n2,\"" + longName.toUtf8() + "\",\"k\"\r\n3,\""
                                                + emojiName.toUtf8() + "\",\"\"\r\n4,\"half");
    const ov::ImportOutcome out = importText(loc, QStringLiteral("Box"), file);
    // The count covers skipped records too: 4 were met, though just 2 rows land. The closing
    // message repeats this number.
    EXPECT_EQ(out.count, 4);
    EXPECT_EQ(boxes(),
              (QStringList{QStringLiteral("Unable to import line 1 because the ID is not numeric."),
                           QStringLiteral("Error: 62 Input past end of file\n\rInput line  4 will be skipped."),
                           QStringLiteral("Finished importing 4 items into Box")}));
    EXPECT_EQ(containers(loc),
              (QStringList{"2|1|" + longName.left(255) + "|k", "3|1|" + QString(254, QLatin1Char('e')) + "|<null>"}));
    // The highest number among the stored rows is 3; the cut-off record 4 does not raise the
    // capacity.
    EXPECT_EQ(capacity(loc), 3);
}

TEST_F(TextImportTest, StatusBarCountsEveryTenthRecord)
{
    const int loc = makeTarget(QStringLiteral("Box"));
    QByteArray text;
    for (int i = 1; i <= 25; ++i)
        text += QByteArray::number(i) + ",\"\",\"\"\n";
    importText(loc, QStringLiteral("Box"), writeFile(QStringLiteral("in.txt"), text));
    // (The busy pointer of each later read puts the text back when it ends.)
    QStringList counts = statusTexts.filter(QStringLiteral("imported"));
    // Duplicates go because a restored text may be recorded again. With 25 records the count
    // appears at 10 and 20, and the last five add none.
    counts.removeDuplicates();
    EXPECT_EQ(counts, (QStringList{"10 items imported", "20 items imported"}));
    EXPECT_EQ(statusTexts.last(), QStringLiteral(" "));
}

TEST_F(TextImportTest, RealFilesInTheirEncodingsAndLineEnds)
{
    // The same two records in three encodings, each with another line end: CRLF without a final
    // one, LF, and CR alone.
    struct Case {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"UTF-8", "1,\"Café 😀\",\"naïve\"\r\n2,\"x\",\"\""},
        {"UTF-8 with a mark", "\xEF\xBB\xBF"
                              "1,\"Café 😀\",\"naïve\"\n2,\"x\",\"\"\n"},
        {"Windows-1252, CR", "1,\"Caf\xE9 \xF0\x9F\x98\x80\",\"na\xEF"
                             "ve\"\r2,\"x\",\"\"\r"},
    };
    int n = 0;
    for (const Case& c : cases) {
        const QString name = QStringLiteral("Target %1").arg(++n);
        const int loc = makeTarget(name);
        importText(loc, name, writeFile(QStringLiteral("f%1.txt").arg(n), c.bytes));
        // The third file holds the emoji's four UTF-8 bytes, but its lone E9 byte is not valid
        // UTF-8, so the whole file is read as Windows-1252 and those bytes become four separate
        // characters.
        const QString expectedName = n < 3 ? QStringLiteral("Café 😀") : QStringLiteral("Café ðŸ˜€");
        EXPECT_EQ(containers(loc), (QStringList{"1|1|" + expectedName + "|naïve", "2|1|x|<null>"})) << c.what;
    }
}

TEST_F(TextImportTest, BadFilesGiveOneClearMessageAndWriteNothing)
{
    const int loc = makeTarget(QStringLiteral("Box"));
    QByteArray junk(4096, '\0');
    // A fixed seed gives the same junk in every run.
    QRandomGenerator rng(7);
    for (char& b : junk)
        b = char(rng.bounded(256));
    // Random bytes need not include a zero; setting one makes certain that the binary check has
    // something to find.
    junk[100] = '\0';
    const QString endless = writeFile(QStringLiteral("endless.txt"), QByteArray());
    {
        // 50 MB of one record without a line end, written in pieces.
        QFile f(endless);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("1,\"");
        // Fifty pieces of 1,048,576 letters make a line of 52,428,800, far over the limit of
        // 1,000,000. Reusing one piece keeps the test itself from holding the whole file in
        // memory.
        const QByteArray piece(1 << 20, 'x');
        for (int i = 0; i < 50; ++i)
            f.write(piece);
        f.write("\",\"\"");
    }
    const QString folder = path(QStringLiteral("a folder.txt"));
    ASSERT_TRUE(QDir().mkdir(folder));
    // Blank lines alone count as empty, just like a file of no bytes. The folder and the device
    // both exist, so a check for existence does not stop them; the device never reaches an end, so
    // an import that read until the end would not return.
    struct Case {
        QString file;
        QString message;
    } cases[] = {
        {writeFile(QStringLiteral("empty.txt"), QByteArray()), QStringLiteral("The import file '%1' is empty.")},
        {writeFile(QStringLiteral("blank.txt"), "\r\n  \r\n"), QStringLiteral("The import file '%1' is empty.")},
        {writeFile(QStringLiteral("junk.bin"), junk),
         QStringLiteral("The import file '%1' cannot be imported: it holds binary data.")},
        {endless,
         QStringLiteral("The import file '%1' cannot be imported: it has a line of more than 1000000 characters.")},
        {folder, QStringLiteral("The import file '%1' could not be read.")},
        {QStringLiteral("/dev/zero"), QStringLiteral("The import file '%1' could not be read.")},
    };
    const QStringList before = everything();
    for (const Case& c : cases) {
        prompts->clear();
        prompts->answerAllMessages(ov::PromptAnswer::Ok);
        const ov::ImportOutcome out = importText(loc, QStringLiteral("Box"), c.file);
        EXPECT_EQ(boxes(), QStringList{c.message.arg(c.file)});
        EXPECT_FALSE(out.finished);
        EXPECT_EQ(everything(), before) << qPrintable(c.file);
    }
}

TEST_F(TextImportTest, AnUnreadableFileSaysSo)
{
    const int loc = makeTarget(QStringLiteral("Box"));
    const QString file = writeFile(QStringLiteral("locked.txt"), "1,\"a\",\"b\"\r\n");
    ASSERT_TRUE(QFile::setPermissions(file, QFileDevice::Permissions()));
    QFile probe(file);
    // Removing the permissions does not stop a privileged user such as root. If the probe can
    // still open the file, the condition under test cannot be produced, so the test is skipped.
    if (probe.open(QIODevice::ReadOnly))
        GTEST_SKIP() << "this user reads any file";
    const QStringList before = everything();
    importText(loc, QStringLiteral("Box"), file);
    EXPECT_EQ(boxes(), QStringList{QStringLiteral("The import file '%1' could not be read.").arg(file)});
    EXPECT_EQ(everything(), before);
}

TEST_F(TextImportTest, ATargetDeletedMeanwhileIsRefused)
{
    const int loc = makeTarget(QStringLiteral("Box"));
    const QString file = writeFile(QStringLiteral("in.txt"), "1,\"a\",\"b\"\r\n");
    // Deleting the row after the target was chosen imitates a list that has gone stale. The
    // outcome therefore asks for the list to be refilled as well as for the choice to be cleared.
    exec(QStringLiteral("DELETE FROM Locations WHERE LocID=%1").arg(loc));
    const QStringList before = everything();
    const ov::ImportOutcome out = importText(loc, QStringLiteral("Box"), file);
    EXPECT_EQ(boxes(), QStringList{QStringLiteral("The location 'Box' no longer exists.")});
    EXPECT_TRUE(out.clearTarget);
    EXPECT_TRUE(out.refillTargets);
    EXPECT_EQ(everything(), before);
}

// The whole import is one transaction: a record given up alone is left out,
// a Cancel or a failure at the end leaves the file as it was.
TEST_F(TextImportTest, OneTransactionAllOrNothing)
{
    const int loc = makeTarget(QStringLiteral("Box"));
    QByteArray text;
    for (int i = 1; i <= 40; ++i)
        text += QByteArray::number(i) + ",\"Paper " + QByteArray::number(i) + "\",\"\"\r\n";
    const QString file = writeFile(QStringLiteral("in.txt"), text);
    const QStringList before = everything();

    // The progress callback continues while it returns true: calls 1 and 2 do, call 3 gives 3 < 3,
    // which is false, and cancels. That asked stays at 3 shows that the import does not ask again
    // after a Cancel.
    int asked = 0;
    const ov::ImportOutcome out = importText(loc, QStringLiteral("Box"), file, [&](qint64 done, qint64 total) {
        EXPECT_GT(done, 0);
        EXPECT_LE(done, total);
        return ++asked < 3;
    });
    EXPECT_TRUE(out.cancelled);
    EXPECT_EQ(asked, 3);
    // A Cancel is the user's own decision, so no box reports it.
    EXPECT_TRUE(boxes().isEmpty());
    EXPECT_EQ(everything(), before);

    // A record number already taken: that one record fails, is given up and
    // left out; the other 39 land.
    const int next = scalar(QStringLiteral("SELECT NextID FROM IDTable WHERE TableName='Items'"));
    // Record numbers run on from next, so next + 4 belongs to the fifth record, which then
    // collides with this row. The row sits in location 999 to stay out of the target's own
    // containers.
    exec(QStringLiteral("INSERT INTO Items (ID, LocID, NumItemID, TextItemID, ItemName, Status) VALUES (%1, 999, 1, "
                        "'1', 'x', 1)")
             .arg(next + 4));
    prompts->clear();
    // No declines the retry. Yes would meet the same taken number again.
    prompts->answerAllMessages(ov::PromptAnswer::No);
    importText(loc, QStringLiteral("Box"), file);
    EXPECT_EQ(boxes().first(), QStringLiteral("Update failed: Can't add imported record. Do you want to try again?"));
    EXPECT_EQ(boxes().last(), QStringLiteral("Finished importing 40 items into Box"));
    // 39 rows against a reported 40: the record given up is counted as handled but not stored, and
    // its failure does not undo the others.
    EXPECT_EQ(containers(loc).size(), 39);
    EXPECT_EQ(capacity(loc), 40);
}

TEST_F(TextImportTest, ACapacityThatCannotBeStoredLeavesTheLocationEmpty)
{
    const int loc = makeTarget(QStringLiteral("Box"));
    const QString file = writeFile(QStringLiteral("in.txt"), "1,\"a\",\"\"\r\n2,\"b\",\"\"\r\n");
    char* error = nullptr;
    // A temporary trigger belongs to the connection that made it, so it has to go through the
    // program's own connection for the import to meet it. ABORT undoes only the failing UPDATE and
    // leaves the transaction open with the new rows in it; the location ends up empty only if the
    // import itself rolls back.
    ASSERT_EQ(sqlite3_exec(ov::currentDatabase()->connection()->db(),
                           "CREATE TEMP TRIGGER refuse BEFORE UPDATE OF MaxCapacity ON main.Locations "
                           "BEGIN SELECT RAISE(ABORT, 'refused'); END",
                           nullptr, nullptr, &error),
              SQLITE_OK)
        << error;
    const QStringList before = everything();
    prompts->answerAllMessages(ov::PromptAnswer::No);
    const ov::ImportOutcome out = importText(loc, QStringLiteral("Box"), file);
    EXPECT_FALSE(out.finished);
    EXPECT_EQ(boxes().first(),
              QStringLiteral("Update failed: Can't update location's capacity. Do you want to try again?"));
    // Unlike a single failed record, a failed capacity update gives up the whole import, since
    // rows without a matching capacity would leave the location inconsistent.
    EXPECT_EQ(everything(), before);
    EXPECT_TRUE(containers(loc).isEmpty());
}
