// Several processes on one file: exclusive opens, writers waiting for each
// other, a lock held beyond the wait, and processes killed in the middle of their work.

#include "EngineFixture.h"
#include "engine/detail/Sqlite.h"
#include "support/ChildProcess.h"

#include <QElapsedTimer>
#include <QFile>
#include <QThread>

using namespace enginetest;

namespace {

// The engine's helper process.
class Child : public ovtest::ChildProcess {
public:
    explicit Child(const QStringList& args) : ChildProcess(QStringLiteral(OV_ENGINE_CHILD), args) { }
};

// Adds a check of the file's structure that goes past the engine, straight through SQLite.
class ConcurrencyTest : public EngineTest {
protected:
    // Opens the file read-only, so the check cannot repair or create anything, and takes just the
    // single row "ok" as success. A file that cannot be opened counts as damaged.
    static bool integrityOk(const QString& p)
    {
        sqlite3* raw = nullptr;
        if (sqlite3_open_v2(p.toUtf8().constData(), &raw, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
            return false;
        dao::detail::Stmt s(raw, QStringLiteral("PRAGMA quick_check"));
        const bool ok = s.ok() && s.step() == SQLITE_ROW && s.column(0).toString() == QLatin1String("ok");
        // The answer is already in ok, so the statement can be reset here; sqlite3_close refuses a
        // handle that still has unfinalized statements.
        s.reset();
        sqlite3_close(raw);
        return ok;
    }
};

// Takes the two kinds of holder in turn, exclusive and shared, and then repeats the exclusive case
// inside one process.
TEST_F(ConcurrencyTest, ExclusiveOpenKeepsOtherProcessesOut)
{
    const QString p = makeFile();
    {
        Child holder({QStringLiteral("hold"), p, QStringLiteral("1")});
        // The child prints "ready" after its open succeeded, so from here on the lock is held;
        // without the wait the opens below could come first.
        ASSERT_TRUE(holder.waitFor("ready")) << holder.output().constData();
        for (bool exclusive : {false, true}) {
            // Cleared in each round, so that the number checked belongs to this attempt and not to
            // the one before.
            dao::Err().Clear();
            EXPECT_FALSE(ws->OpenDatabase(p, exclusive));
            EXPECT_EQ(dao::Err().Number, 3356);
            EXPECT_TRUE(dao::Err().Description.startsWith(
                QLatin1String("You attempted to open a database that is already opened exclusively")));
        }
        // The child reads stdin until it ends, so closing its input is what makes it leave with
        // exit code 0.
        holder.closeInput();
        EXPECT_EQ(holder.finish(), 0);
    }
    {
        EXPECT_FALSE(dao::DatabaseInUse(p));
        Child sharer({QStringLiteral("hold"), p, QStringLiteral("0")});
        ASSERT_TRUE(sharer.waitFor("ready"));
        EXPECT_TRUE(dao::DatabaseInUse(p));
        // A shared holder refuses an exclusive open with 3045, not the 3356 an exclusive holder
        // gives; a second shared open is let in.
        EXPECT_FALSE(ws->OpenDatabase(p, true));
        EXPECT_EQ(dao::Err().Number, 3045);
        EXPECT_TRUE(open(p));
        sharer.closeInput();
        EXPECT_EQ(sharer.finish(), 0);
    }
    // Within one process the same rules hold, and the lock goes with the close.
    auto mine = open(p, true);
    EXPECT_FALSE(ws->OpenDatabase(p));
    EXPECT_EQ(dao::Err().Number, 3356);
    mine->Close();
    // The database opened here is dropped at the end of the statement, which leaves the file
    // without users for the check of t.ldb below.
    EXPECT_TRUE(open(p));
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("t.ldb")))); // the last user removes it
}

TEST_F(ConcurrencyTest, TwoProcessesWriteWaitingForEachOther)
{
    const QString p = makeFile();
    auto db = open(p);
    // The child inserts IDs 1000 to 1149 and the parent 1 to 150, so the primary key cannot clash
    // and a failure can only come from the locking.
    Child writer({QStringLiteral("writer"), p, QStringLiteral("1000"), QStringLiteral("150")});
    ASSERT_TRUE(writer.waitFor("ready")) << writer.output().constData();
    // One transaction per row gives the lock back after each insert, so the two processes can take
    // turns.
    for (int i = 1; i <= 150; ++i) {
        ws->BeginTrans();
        ASSERT_TRUE(db->Execute(QStringLiteral("INSERT INTO Items (ID, Name) VALUES (%1, 'parent')").arg(i)))
            << errText();
        ASSERT_TRUE(ws->CommitTrans()) << errText();
    }
    // The child exits with 0 only if its inserts and commits all succeeded; together with the
    // total of 300 this shows that no write was lost.
    EXPECT_EQ(writer.finish(), 0) << writer.output().constData();
    EXPECT_EQ(scalar(*db, QStringLiteral("SELECT Count(*) FROM Items")), QVariant(300));
}

TEST_F(ConcurrencyTest, LockHeldBeyondTheWaitGives3260)
{
    const QString p = makeFile();
    auto db = open(p);
    // The child keeps an uncommitted row for 9000 ms, longer than the engine is willing to wait.
    // It rolls back at the end, so the row does not count in the reads.
    Child locker({QStringLiteral("lock"), p, QStringLiteral("9000")});
    ASSERT_TRUE(locker.waitFor("ready")) << locker.output().constData();
    // Readers are not blocked by the writer.
    EXPECT_EQ(scalar(*db, QStringLiteral("SELECT Count(*) FROM Items")), QVariant(0));
    QElapsedTimer t;
    t.start();
    EXPECT_FALSE(db->Execute(QStringLiteral("INSERT INTO Items (ID) VALUES (1)")));
    EXPECT_EQ(dao::Err().Number, 3260);
    // A lower bound: the insert has to have waited for the lock, not failed at once.
    EXPECT_GE(t.elapsed(), 4000);
    // Waits until the child has rolled back and gone; the same insert then succeeds, so the failed
    // attempt left the connection usable.
    EXPECT_EQ(locker.finish(), 0);
    EXPECT_TRUE(db->Execute(QStringLiteral("INSERT INTO Items (ID) VALUES (1)"))) << errText();
}

TEST_F(ConcurrencyTest, ProcessKilledInsideALargeTransactionLosesOnlyThatTransaction)
{
    const QString p = makeFile();
    {
        auto db = open(p);
        ws->BeginTrans();
        for (int i = 1; i <= 100; ++i)
            ASSERT_TRUE(db->Execute(QStringLiteral("INSERT INTO Items (ID) VALUES (%1)").arg(i)));
        ws->CommitTrans();
    }
    // The child inserts from ID 100000 in one transaction and says "ready" at 102000, with 2001
    // rows pending, then goes on until it is killed. The long wait allows for those rows.
    Child big({QStringLiteral("bigtx"), p});
    ASSERT_TRUE(big.waitFor("ready", 120000)) << big.output().constData();
    big.kill();
    auto db = open(p);
    ASSERT_TRUE(db);
    EXPECT_EQ(scalar(*db, QStringLiteral("SELECT Count(*) FROM Items")), QVariant(100));
    // The killed rows have IDs from 100000 up, so a maximum of 100 shows that none of them got in.
    EXPECT_EQ(scalar(*db, QStringLiteral("SELECT Max(ID) FROM Items")), QVariant(100));
    db->Close();
    EXPECT_TRUE(integrityOk(p));
    EXPECT_TRUE(dao::RepairDatabase(p)) << errText();
}

// Kills the child at different moments of setting a password. Either the plain file or the
// finished protected one may be in place afterwards, but not something in between.
TEST_F(ConcurrencyTest, ProcessKilledDuringNewPasswordLeavesAWholeFile)
{
    const QString master = makeFile(QStringLiteral("master.ovd"));
    {
        auto db = open(master);
        ws->BeginTrans();
        // 3000 rows with 500 characters of note each make a file large enough for the encryption
        // to take time, which gives the short delays something to interrupt.
        auto rs = db->OpenRecordset(QStringLiteral("Items"), dao::dbOpenDynaset, dao::dbAppendOnly);
        for (int i = 1; i <= 3000; ++i) {
            rs->AddNew();
            rs->Fields(QStringLiteral("ID")).setValue(i);
            rs->Fields(QStringLiteral("Note")).setValue(QString(500, QLatin1Char('x')));
            ASSERT_TRUE(rs->Update());
        }
        ws->CommitTrans();
    }
    int encrypted = 0;
    // From a kill right after "ready" to one after 5 seconds. Each delay gets its own copy of the
    // master, so one kill cannot affect the next.
    for (int delay : {0, 2, 10, 30, 80, 200, 5000}) {
        SCOPED_TRACE(delay);
        const QString p = path(QStringLiteral("k%1.ovd").arg(delay));
        ASSERT_TRUE(QFile::copy(master, p));
        Child rekey({QStringLiteral("rekey"), p, QStringLiteral("s3cret")});
        ASSERT_TRUE(rekey.waitFor("ready")) << rekey.output().constData();
        QThread::msleep(delay);
        rekey.kill();
        // Whichever file is in place opens with the password and holds every row.
        auto db = ws->OpenDatabase(p, false, false, QStringLiteral(";pwd=s3cret"));
        ASSERT_TRUE(db) << errText();
        EXPECT_EQ(scalar(*db, QStringLiteral("SELECT Count(*) FROM Items")), QVariant(3000));
        db->Close();
        // Opening without a password tells the two outcomes apart: it succeeds on a file that is
        // still plain and gives 3031 on one that is protected. The open above cannot tell, since a
        // plain file accepts any password.
        auto plain = ws->OpenDatabase(p);
        if (!plain) {
            EXPECT_EQ(dao::Err().Number, 3031);
            ++encrypted;
        }
    }
    EXPECT_GE(encrypted, 1); // the slowest kill came after the new file was in place
}

} // namespace
