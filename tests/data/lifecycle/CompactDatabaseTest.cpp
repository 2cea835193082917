/*
 * Runs CompactDatabaseFile on real files in a test folder and checks the outcome it returns
 * against what happened on disk. Each test makes its file first, changes it through a dao
 * connection, and closes that connection before compacting, except where an open connection is the
 * point of the test. The folder listing, the file's bytes, the prompts shown and the log are then
 * compared with what they were before. A rebuilt file must still open and hold its rows, and a
 * file left alone must keep its bytes or its log.
 */
#include "LifecycleFixture.h"

#include "engine/Dao.h"
#include "data/lifecycle/CompactDatabaseFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

using ov::CompactOutcome;
using ovtest::LifecycleTest;

class CompactDatabaseTest : public LifecycleTest {
protected:
    // The temporary names of the last run, from the log.
    QString safeFileFromLog() const
    {
        // Every match overwrites the one before, so after several compactions the latest name
        // wins. With no match the result is an empty string, which the caller has to check before
        // using it as a path.
        const QRegularExpression re(QStringLiteral("Safe file is (\\S+)"));
        QRegularExpressionMatch last;
        auto it = re.globalMatch(logText());
        while (it.hasNext())
            last = it.next();
        return last.captured(1);
    }
    // What the test folder holds, the log aside.
    QStringList entries() const
    {
        QStringList out =
            QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        // The log can appear or grow while a test runs, so a listing taken before would differ
        // from one taken after for that reason alone.
        out.removeAll(QStringLiteral("audit.txt"));
        return out;
    }
    QByteArray bytes(const QString& file) const
    {
        QFile f(file);
        // A file that cannot be opened gives the same empty result as an empty file, so two
        // missing files compare as equal.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

TEST_F(CompactDatabaseTest, FileIsRebuiltSmallerWithItsRowsAndNoTemporaryFilesLeft)
{
    const QString file = makeFilingFile();
    {
        auto db = openExclusive(file);
        for (int n = 1; n <= 400; ++n)
            exec(*db,
                 QStringLiteral("INSERT INTO Items (ID, NumItemID, LocID, ItemName, ItemNote) VALUES (%1, %1, -50, "
                                "'Paper', '%2')")
                     .arg(n)
                     .arg(QString(500, QLatin1Char('x'))));
        // 390 of the 400 rows go, each with a 500-character note. SQLite keeps the freed pages in
        // the file, so only a rebuild can make it smaller.
        exec(*db, QStringLiteral("DELETE FROM Items WHERE ID > 10"));
        db->Close();
    }
    // Size and listing are taken after Close, so they show the file at rest with no connection of
    // the test's own.
    const qint64 before = QFileInfo(file).size();
    const QStringList entriesBefore = entries();
    EXPECT_EQ(ov::CompactDatabaseFile(file), CompactOutcome::Compacted);
    EXPECT_EQ(prompts->count(), 0);
    EXPECT_LT(QFileInfo(file).size(), before);

    auto db = openShared(file);
    ASSERT_TRUE(db) << "the compacted file keeps the password";
    EXPECT_EQ(value(*db, QStringLiteral("SELECT Count(*) FROM Items")).toInt(), 10);
    db->Close();

    const QString safe = safeFileFromLog();
    ASSERT_FALSE(safe.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(safe).absolutePath())) << "the work folder is gone";
    EXPECT_EQ(entries(), entriesBefore) << "no work file is left beside the file";
}

TEST_F(CompactDatabaseTest, FileInUseIsSkippedSilently)
{
    const QString file = makeFilingFile();
    auto holder = openShared(file); // another user
    ASSERT_TRUE(holder);
    exec(*holder, QStringLiteral("INSERT INTO Locations (LocID, LocName) VALUES (1, 'Cabinet')"));
    const QStringList before = entries();
    const QByteArray log = bytes(file + QStringLiteral("-wal"));
    EXPECT_EQ(ov::CompactDatabaseFile(file), CompactOutcome::SkippedInUse);
    EXPECT_EQ(prompts->count(), 0);
    EXPECT_EQ(bytes(file + QStringLiteral("-wal")), log) << "the holder's log is not touched";
    EXPECT_EQ(entries(), before) << "nothing is made beside the file";
    EXPECT_EQ(value(*holder, QStringLiteral("SELECT LocName FROM Locations WHERE LocID = 1")).toString(),
              QStringLiteral("Cabinet"));
    holder->Close();
}

TEST_F(CompactDatabaseTest, FileOfAnotherPasswordStaysAsItWas)
{
    const QString file = makeFilingFile();
    {
        auto db = openExclusive(file);
        // From here the file no longer opens with the password it was made with. This ends as
        // NotCompacted, which shows no prompt, unlike Failed in the next test.
        ASSERT_TRUE(db->NewPassword(QStringLiteral("vomqa51k"), QStringLiteral("different")));
        db->Close();
    }
    const QByteArray before = bytes(file);
    EXPECT_EQ(ov::CompactDatabaseFile(file), CompactOutcome::NotCompacted);
    EXPECT_EQ(prompts->count(), 0);
    EXPECT_EQ(bytes(file), before);
}

TEST_F(CompactDatabaseTest, NoDatabaseAndMissingFileAreReported)
{
    ASSERT_TRUE(dir.write(QStringLiteral("note.ovd"), QByteArray("just a note\n").repeated(100)));
    const QString note = path(QStringLiteral("note.ovd"));
    // The answer has to be queued before the call, since the message is shown while
    // CompactDatabaseFile is still running.
    prompts->expectMessage();
    EXPECT_EQ(ov::CompactDatabaseFile(note), CompactOutcome::Failed);
    EXPECT_EQ(
        prompts->last().text,
        QStringLiteral("The file '%1' is not a valid Orvane database.  Please try to open a different database file.")
            .arg(note));
    EXPECT_EQ(bytes(note), QByteArray("just a note\n").repeated(100));

    prompts->expectMessage();
    // A missing file also ends as Failed, but with the text of the backup step instead of the one
    // about an invalid database.
    EXPECT_EQ(ov::CompactDatabaseFile(path(QStringLiteral("missing.ovd"))), CompactOutcome::Failed);
    EXPECT_TRUE(prompts->last().text.startsWith(
        QStringLiteral("The Orvane was not able to create a backup of your file before repairing it.")))
        << qPrintable(prompts->last().text);
}

} // namespace
