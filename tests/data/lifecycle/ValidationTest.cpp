// What the validation before an open runs, and when: the quick check after a
// clean close, the full check after an unclean end and from Check and
// Repair, compaction only when the free pages are a real share of the file.

#include "HostileSupport.h"
#include "LifecycleFixture.h"

#include "data/lifecycle/CompactDatabaseFile.h"
#include "data/lifecycle/OpenDatabaseFile.h"
#include "engine/Dao.h"

#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

namespace {

using lifecycletest::Child;
using lifecycletest::childProgram;

class ValidationTest : public ovtest::LifecycleTest {
protected:
    static QString identity(const QString& path)
    {
        struct stat st { };
        return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? QString::number(st.st_ino) : QString();
    }
    // Rows of about `bytes` in all, of which all but `kept` are deleted again.
    QString fileWithFreeSpace(const QString& name, int rows, int kept)
    {
        const QString file = makeFilingFile(name);
        auto db = openExclusive(file);
        dao::Workspaces(0)->BeginTrans();
        for (int n = 1; n <= rows; ++n)
            exec(*db, QStringLiteral("INSERT INTO Items (ID, NumItemID, LocID, ItemName, ItemNote) VALUES (%1, %1, "
                                     "-50, 'Paper', '%2')")
                          .arg(n)
                          .arg(QString(900, QLatin1Char('x'))));
        dao::Workspaces(0)->CommitTrans();
        exec(*db, QStringLiteral("DELETE FROM Items WHERE ID > %1").arg(kept));
        db->Close();
        return file;
    }
};

TEST_F(ValidationTest, HealthyFileClosedCleanlyGetsTheQuickCheckAndNoCopy)
{
    const QString file = makeFilingFile();
    const QString before = identity(file);
    const ov::FileRunResult run = ov::ValidateDatabaseFile(file);
    EXPECT_FALSE(run.uncleanEnd);
    EXPECT_TRUE(run.checked);
    EXPECT_FALSE(run.fullCheck);
    EXPECT_FALSE(run.damaged);
    EXPECT_EQ(run.compaction, ov::CompactOutcome::NotCompacted);
    EXPECT_EQ(identity(file), before) << "the file stays where it is";
    EXPECT_FALSE(logText().contains(QStringLiteral("Safe file is "))) << "no copy is made";
    EXPECT_EQ(prompts->count(), 0);
}

TEST_F(ValidationTest, FileLeftOpenByAKilledProgramGetsTheFullCheckAndKeepsItsCommits)
{
    const QString file = makeFilingFile();
    {
        Child killed(childProgram(), {QStringLiteral("holder"), file, QStringLiteral("1")});
        // The holder starts at 1 and counts up only after a successful insert, so this line means
        // that 1, 2 and 3 are committed.
        ASSERT_TRUE(killed.waitFor("committed 3")) << killed.output().constData();
        // Killed in the middle of its work, the holder never reaches its Close, and the log stays
        // beside the file.
        killed.kill();
    }
    ASSERT_TRUE(QFileInfo::exists(file + QStringLiteral("-wal")));
    const ov::FileRunResult run = ov::ValidateDatabaseFile(file);
    EXPECT_TRUE(run.uncleanEnd);
    EXPECT_TRUE(run.fullCheck);
    EXPECT_FALSE(run.damaged);
    EXPECT_FALSE(QFileInfo::exists(file + QStringLiteral("-wal"))) << "the log went into the file";
    auto db = openShared(file);
    ASSERT_TRUE(db);
    // Asks for the three ids by name, since the holder may have committed more before the kill
    // took effect.
    EXPECT_EQ(value(*db, QStringLiteral("SELECT Count(*) FROM Categories WHERE CatID IN (1, 2, 3)")).toInt(), 3);
}

TEST_F(ValidationTest, CompactionRunsOnlyWhenAQuarterOfTheFileIsFree)
{
    struct Case {
        const char* what;
        int rows, kept;
        bool compacted;
    };
    // With notes of 900 characters, the first case deletes 20 of 200 rows, about a tenth of the
    // row data, and the second 390 of 400, about 97 percent. They lie well to either side of a
    // quarter, so the file's other pages do not decide the result.
    const Case cases[] = {
        {"a few free pages", 200, 180, false},
        {"most pages free", 400, 10, true},
    };
    for (const Case& c : cases) {
        const QString file = fileWithFreeSpace(QString::fromLatin1(c.what) + QStringLiteral(".ovd"), c.rows, c.kept);
        const ov::FileRunResult run = ov::ValidateDatabaseFile(file);
        ASSERT_TRUE(run.checked) << c.what;
        EXPECT_EQ(run.compaction == ov::CompactOutcome::Compacted, c.compacted)
            << c.what << ": " << run.freePages << " of " << run.pages << " pages free";
        auto db = openShared(file);
        ASSERT_TRUE(db);
        // Compacted or not, the rows that were kept must all still be there.
        EXPECT_EQ(value(*db, QStringLiteral("SELECT Count(*) FROM Items")).toInt(), c.kept) << c.what;
    }
}

TEST_F(ValidationTest, CheckAndRepairRunsTheFullCheckAndAlwaysCompacts)
{
    const QString file = makeFilingFile();
    const ov::FileRunResult run = ov::CheckAndCompactDatabaseFile(file, ov::CheckDepth::Full, ov::Compaction::Always);
    EXPECT_TRUE(run.fullCheck);
    EXPECT_EQ(run.compaction, ov::CompactOutcome::Compacted);
}

} // namespace
