// Workspace transactions: nesting, rollback, visibility to other
// connections, and a database closed while its transaction is pending.

#include "EngineFixture.h"

using namespace enginetest;

namespace {

class TransactionTest : public EngineTest {
protected:
    // A failing ASSERT leaves this helper but not the test that called it.
    static void insert(dao::Database& db, int id)
    {
        ASSERT_TRUE(db.Execute(QStringLiteral("INSERT INTO Items (ID) VALUES (%1)").arg(id))) << errText();
    }
    // Gives the IDs as "1,2,3". An empty table and a record set that failed to open both give an
    // empty text.
    static QString ids(dao::Database& db)
    {
        QStringList out;
        auto rs = db.OpenRecordset(QStringLiteral("SELECT ID FROM Items ORDER BY ID"), dao::dbOpenSnapshot);
        for (; rs && !rs->EOF_(); rs->MoveNext())
            out << rs->Fields(0).Value().toString();
        return out.join(QLatin1Char(','));
    }
};

TEST_F(TransactionTest, NestedTransactionsLandInTheirParent)
{
    struct Case {
        const char* name;
        bool commitInner;
        bool commitOuter;
        const char* expected;
    };
    const Case cases[] = {
        {"both committed", true, true, "1,2,3"},
        {"inner rolled back", false, true, "1,3"},
        {"outer rolled back", true, false, ""},
        {"both rolled back", false, false, ""},
    };
    // Row 3 is written after the inner transaction has ended, so it belongs to the outer one. With
    // the inner rolled back and the outer committed, row 2 is lost and "1,3" remains.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case has its own file, so rows committed by one do not show up in the next.
        const QString p = makeFile(QString::fromLatin1(c.name) + QStringLiteral(".ovd"));
        auto db = open(p);
        auto other = open(p);
        ASSERT_TRUE(ws->BeginTrans());
        insert(*db, 1);
        ASSERT_TRUE(ws->BeginTrans());
        EXPECT_EQ(ws->transactionLevel(), 2);
        insert(*db, 2);
        ASSERT_TRUE(c.commitInner ? ws->CommitTrans() : ws->Rollback());
        insert(*db, 3);
        EXPECT_EQ(ids(*other), QString()); // nothing shows before the outer commit
        ASSERT_TRUE(c.commitOuter ? ws->CommitTrans() : ws->Rollback());
        EXPECT_EQ(ws->transactionLevel(), 0);
        EXPECT_EQ(ids(*other), QString::fromLatin1(c.expected));
        // Closing and opening again checks the file itself, not what the open connections still
        // hold.
        db->Close();
        EXPECT_EQ(ids(*open(p)), QString::fromLatin1(c.expected));
    }
    // Every level has been ended by now, so a further commit has nothing to close and fails with
    // 3034.
    EXPECT_FALSE(ws->CommitTrans());
    EXPECT_EQ(dao::Err().Number, 3034);
}

TEST_F(TransactionTest, DatabaseClosedInsideTheTransactionCommitsWithIt)
{
    // As a new file is set up: begin, open, write, close, then commit.
    const QString p = makeFile();
    // The rollback pass comes first on the same file. If closing the database had saved its work,
    // row 1 would still be there at the end.
    for (bool commit : {false, true}) {
        ASSERT_TRUE(ws->BeginTrans());
        auto db = open(p, true);
        ASSERT_TRUE(db->NewPassword(QString(), commit ? QStringLiteral("pw") : QString()) || !commit);
        auto rs = db->OpenRecordset(QStringLiteral("SELECT * FROM Items"), dao::dbOpenDynaset);
        ASSERT_TRUE(rs);
        ASSERT_TRUE(rs->AddNew());
        rs->Fields(QStringLiteral("ID")).setValue(commit ? 2 : 1);
        ASSERT_TRUE(rs->Update()) << errText();
        // The record set is let go before its database is closed, and the transaction is ended
        // only after both are gone.
        rs.reset();
        db->Close();
        db.reset();
        ASSERT_TRUE(commit ? ws->CommitTrans() : ws->Rollback());
    }
    // The password set in the commit pass must open the file, so the change of password was
    // committed along with row 2.
    auto db = open(p, false, QStringLiteral(";pwd=pw"));
    ASSERT_TRUE(db);
    EXPECT_EQ(ids(*db), QStringLiteral("2"));
}

TEST_F(TransactionTest, RecordSetsKeepReadingAcrossCommitAndRollback)
{
    const QString p = makeFile();
    auto db = open(p);
    ws->BeginTrans();
    for (int i = 1; i <= 400; ++i)
        insert(*db, i);
    ws->CommitTrans();
    // Opened before the next transaction starts, so the rollback happens underneath a record set
    // that is still in use.
    auto rs = db->OpenRecordset(QStringLiteral("SELECT * FROM Items ORDER BY ID"), dao::dbOpenDynaset);
    ASSERT_TRUE(rs);
    ws->BeginTrans();
    ASSERT_TRUE(rs->Edit());
    rs->Fields(QStringLiteral("Name")).setValue(QStringLiteral("first"));
    ASSERT_TRUE(rs->Update());
    ws->Rollback();
    int n = 0;
    // The walk covers all rows, so reading has to carry on past whatever was loaded before the
    // rollback.
    for (rs->MoveFirst(); !rs->EOF_(); rs->MoveNext())
        ++n;
    EXPECT_EQ(n, 400);
    EXPECT_TRUE(scalar(*db, QStringLiteral("SELECT Name FROM Items WHERE ID = 1")).isNull());
}

} // namespace
