// Record sets: empty sets, navigation, editing, conflicts, clones, finding,
// joins and append-only sets.

#include "EngineFixture.h"

#include <QDateTime>

using namespace enginetest;

namespace {

// Adds a row generator to the shared fixture. Many expected values below follow from its
// numbering, so a change to the pattern means working those values out again.
class RecordsetTest : public EngineTest {
protected:
    // Writes rows 1 to n with `Qty` at half above the ID and `LocID` 2 for odd IDs, 1 for even
    // ones. Row 3 is (3, 'item 3', 3.5, 2). It returns void because `ASSERT_TRUE` leaves the
    // function with a bare return.
    void fill(dao::Database& db, int n)
    {
        // One transaction around all the inserts, committed before the test opens a set on the
        // rows.
        ws->BeginTrans();
        for (int i = 1; i <= n; ++i)
            ASSERT_TRUE(
                db.Execute(QStringLiteral("INSERT INTO Items (ID, Name, Qty, LocID) VALUES (%1, 'item %1', %1.5, %2)")
                               .arg(i)
                               .arg(i % 2 + 1)))
                << errText();
        ws->CommitTrans();
    }
};

// Both kinds of set must open successfully on a table without rows: having nothing to show is not
// an error. It becomes one, 3021, when a move asks for a record, and `Edit` has no row to work on
// either.
TEST_F(RecordsetTest, EmptySetIsBofAndEofWithNoCurrentRecord)
{
    auto db = open(makeFile());
    for (int kind : {dao::dbOpenDynaset, dao::dbOpenSnapshot}) {
        auto rs = db->OpenRecordset(QStringLiteral("SELECT * FROM Items"), kind);
        ASSERT_TRUE(rs) << errText();
        EXPECT_TRUE(rs->BOF());
        EXPECT_TRUE(rs->EOF_());
        EXPECT_EQ(rs->RecordCount(), 0);
        EXPECT_FALSE(rs->MoveFirst());
        EXPECT_EQ(dao::Err().Number, 3021);
        EXPECT_FALSE(rs->Edit());
    }
}

// Walks five rows from both ends. The set stands on its first row as soon as it opens, so the
// values are read before any move.
TEST_F(RecordsetTest, NavigationAndValues)
{
    auto db = open(makeFile());
    fill(*db, 5);
    auto rs = db->OpenRecordset(QStringLiteral("SELECT ID, Name, Qty, Note, Due, Tagged FROM Items ORDER BY ID"),
                                dao::dbOpenSnapshot);
    ASSERT_TRUE(rs) << errText();
    EXPECT_FALSE(rs->EOF_());
    EXPECT_EQ(rs->Fields(QStringLiteral("ID")).Value(), QVariant(1));
    // The lower-case name finds the column `Name`: field lookup ignores case.
    EXPECT_EQ(rs->Fields(QStringLiteral("name")).Value().toString(), QStringLiteral("item 1"));
    EXPECT_DOUBLE_EQ(rs->Fields(QStringLiteral("Qty")).Value().toDouble(), 1.5);
    // Columns that `fill` leaves out of its insert read as null.
    EXPECT_TRUE(rs->Fields(QStringLiteral("Note")).Value().isNull());
    EXPECT_TRUE(rs->Fields(QStringLiteral("Due")).Value().isNull());
    EXPECT_EQ(rs->Fields(QStringLiteral("Name")).Type(), dao::dbText);
    EXPECT_EQ(rs->Fields(QStringLiteral("Name")).Size(), 20);
    int seen = 0;
    for (rs->MoveFirst(); !rs->EOF_(); rs->MoveNext())
        ++seen;
    EXPECT_EQ(seen, 5);
    // The loop stopped past the last row, and one step back from there lands on row 5.
    EXPECT_TRUE(rs->MovePrevious());
    EXPECT_EQ(rs->Fields(0).Value(), QVariant(5));
    rs->MoveFirst();
    // Stepping back from the first row sets `BOF` alone; with rows in the set, `EOF_` stays false.
    rs->MovePrevious();
    EXPECT_TRUE(rs->BOF());
    EXPECT_FALSE(rs->EOF_());
    rs->MoveLast();
    EXPECT_EQ(rs->RecordCount(), 5);
    // An unknown field name gives an invalid value and error 3265, so a caller has to look at
    // `Err` to tell it from an empty column.
    EXPECT_EQ(rs->Fields(QStringLiteral("Missing")).Value(), QVariant());
    EXPECT_EQ(dao::Err().Number, 3265);
}

// Takes one row through its whole life in a single dynaset. Stored values are checked with
// separate queries, so that a value held only in the set's edit buffer can't pass for a saved one.
TEST_F(RecordsetTest, AddNewEditUpdateAndDelete)
{
    auto db = open(makeFile());
    auto rs = db->OpenRecordset(QStringLiteral("SELECT * FROM Items"), dao::dbOpenDynaset);
    ASSERT_TRUE(rs) << errText();
    ASSERT_TRUE(rs->AddNew());
    EXPECT_EQ(rs->EditMode(), dao::dbEditAdd);
    EXPECT_EQ(rs->Fields(QStringLiteral("LocID")).Value(), QVariant(0)); // the default
    rs->Fields(QStringLiteral("ID")).setValue(7);
    rs->Fields(QStringLiteral("Name")).setValue(QStringLiteral("Seven"));
    rs->Fields(QStringLiteral("Due")).setValue(QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7)));
    rs->Fields(QStringLiteral("Tagged")).setValue(true);
    ASSERT_TRUE(rs->Update()) << errText();
    EXPECT_EQ(rs->EditMode(), dao::dbEditNone);
    EXPECT_EQ(scalar(*db, QStringLiteral("SELECT Due FROM Items WHERE ID = 7")),
              QVariant(QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7))));
    // A true value is stored the Jet way, as -1, so comparing the result with 1 would fail.
    EXPECT_EQ(scalar(*db, QStringLiteral("SELECT Tagged FROM Items WHERE ID = 7")), QVariant(-1));

    // Saving a new row does not make it the current one in DAO; the `LastModified` bookmark is the
    // way to it, and `Edit` needs a current row.
    rs->setBookmark(rs->LastModified());
    EXPECT_EQ(rs->Fields(QStringLiteral("Name")).Value().toString(), QStringLiteral("Seven"));
    ASSERT_TRUE(rs->Edit());
    rs->Fields(QStringLiteral("Name")).setValue(QStringLiteral("Sieben"));
    ASSERT_TRUE(rs->Update()) << errText();
    EXPECT_EQ(scalar(*db, QStringLiteral("SELECT Name FROM Items WHERE ID = 7")).toString(), QStringLiteral("Sieben"));

    ASSERT_TRUE(rs->Edit());
    rs->Fields(QStringLiteral("Name")).setValue(QStringLiteral("discarded"));
    // Ends the edit without writing, after which the field shows the stored value again instead of
    // the buffered one.
    rs->CancelUpdate();
    EXPECT_EQ(rs->Fields(QStringLiteral("Name")).Value().toString(), QStringLiteral("Sieben"));

    ASSERT_TRUE(rs->Delete()) << errText();
    EXPECT_EQ(scalar(*db, QStringLiteral("SELECT Count(*) FROM Items")), QVariant(0));
    // The set still stands on the deleted row. Reading there gives 3167, while writing gives 3020,
    // because no `AddNew` or `Edit` is open.
    EXPECT_FALSE(rs->Fields(QStringLiteral("Name")).Value().isValid());
    EXPECT_EQ(dao::Err().Number, 3167);
    EXPECT_FALSE(rs->Fields(QStringLiteral("Name")).setValue(QStringLiteral("x")));
    EXPECT_EQ(dao::Err().Number, 3020);
}

// A refused row changes nothing, and the transaction it was refused in goes
// on with what it had written before.
TEST_F(RecordsetTest, RefusedRowsLeaveTheTransactionAsItWas)
{
    auto db = open(makeFile());
    ASSERT_TRUE(ws->BeginTrans());
    auto rs = db->OpenRecordset(QStringLiteral("SELECT * FROM Items"), dao::dbOpenDynaset);
    ASSERT_TRUE(rs) << errText();
    for (int id : {1, 2}) {
        ASSERT_TRUE(rs->AddNew());
        rs->Fields(QStringLiteral("ID")).setValue(id);
        rs->Fields(QStringLiteral("Name")).setValue(QStringLiteral("item %1").arg(id));
        ASSERT_TRUE(rs->Update()) << errText();
    }
    // ID 1 is already taken inside the same uncommitted transaction, so the duplicate must be
    // found among pending rows too.
    ASSERT_TRUE(rs->AddNew());
    rs->Fields(QStringLiteral("ID")).setValue(1);
    rs->Fields(QStringLiteral("Name")).setValue(QStringLiteral("again"));
    EXPECT_FALSE(rs->Update());
    EXPECT_EQ(dao::Err().Number, 3022);
    rs->CancelUpdate();

    // The refused add must not have moved `LastModified`, which still has to mean row 2. On row 1,
    // setting the ID to 1 would be no conflict and the 3022 below would not come.
    ASSERT_TRUE(rs->setBookmark(rs->LastModified()));
    ASSERT_TRUE(rs->Edit());
    // `Name` alone would be acceptable, but it shares one `Update` with the duplicate ID, so both
    // changes have to be refused together.
    rs->Fields(QStringLiteral("Name")).setValue(QStringLiteral("renamed"));
    rs->Fields(QStringLiteral("ID")).setValue(1);
    EXPECT_FALSE(rs->Update());
    EXPECT_EQ(dao::Err().Number, 3022);
    rs->CancelUpdate();
    rs->Close();
    ASSERT_TRUE(ws->CommitTrans()) << errText();

    auto check = db->OpenRecordset(QStringLiteral("SELECT ID, Name FROM Items ORDER BY ID"), dao::dbOpenSnapshot);
    QStringList rows;
    // If the set failed to open, the loop is skipped and the empty list fails the comparison
    // below.
    for (; check && !check->EOF_(); check->MoveNext())
        rows << check->Fields(0).Value().toString() + QLatin1Char(' ') + check->Fields(1).Value().toString();
    EXPECT_EQ(rows, QStringList({QStringLiteral("1 item 1"), QStringLiteral("2 item 2")}));
}

// A clone shares rows and bookmarks with its original but keeps a position of its own.
TEST_F(RecordsetTest, ClonesShareBookmarks)
{
    auto db = open(makeFile());
    fill(*db, 10);
    auto rs = db->OpenRecordset(QStringLiteral("SELECT * FROM Items ORDER BY ID"), dao::dbOpenDynaset);
    ASSERT_TRUE(rs);
    // Six steps from row 1 lead to row 7.
    rs->Move(6);
    const QByteArray mark = rs->Bookmark();
    EXPECT_EQ(rs->Fields(QStringLiteral("ID")).Value(), QVariant(7));
    auto clone = rs->Clone();
    ASSERT_TRUE(clone);
    ASSERT_TRUE(clone->setBookmark(mark)) << errText();
    EXPECT_EQ(clone->Fields(QStringLiteral("ID")).Value(), QVariant(7));
    // A change through the clone shows in the original: one row cache.
    ASSERT_TRUE(clone->Edit());
    clone->Fields(QStringLiteral("Name")).setValue(QStringLiteral("changed"));
    ASSERT_TRUE(clone->Update()) << errText();
    // Read without moving or reopening `rs`, which never left this row.
    EXPECT_EQ(rs->Fields(QStringLiteral("Name")).Value().toString(), QStringLiteral("changed"));
    clone->MoveLast();
    EXPECT_EQ(rs->Fields(QStringLiteral("ID")).Value(), QVariant(7));
    // Bytes that are no bookmark of this set are turned down with false.
    EXPECT_FALSE(rs->setBookmark(QByteArray("xx")));
}

// Each search starts from where the one before it stopped, so the order of the steps matters.
TEST_F(RecordsetTest, FindFirstAndNextWithJetCriteria)
{
    auto db = open(makeFile());
    fill(*db, 10);
    auto rs = db->OpenRecordset(QStringLiteral("SELECT * FROM Items ORDER BY ID"), dao::dbOpenDynaset);
    ASSERT_TRUE(rs);
    ASSERT_TRUE(rs->FindFirst(QStringLiteral("Name = 'ITEM 4'"))) << errText(); // text compares ignore case
    EXPECT_FALSE(rs->NoMatch());
    EXPECT_EQ(rs->Fields(QStringLiteral("ID")).Value(), QVariant(4));
    // Row 4 meets this test as well (`LocID` 1, `Qty` 4.5). Getting 6 shows that the search begins
    // after the current row.
    ASSERT_TRUE(rs->FindNext(QStringLiteral("LocID = 1 AND Qty > 2")));
    EXPECT_EQ(rs->Fields(QStringLiteral("ID")).Value(), QVariant(6));
    // Going back from row 6, the first match is 'item 1'. 'item 10' fits the pattern too but lies
    // in the other direction.
    ASSERT_TRUE(rs->FindPrevious(QStringLiteral("Name Like 'item 1*'")));
    EXPECT_EQ(rs->Fields(QStringLiteral("ID")).Value(), QVariant(1));
    // Finding nothing still returns true; `NoMatch` carries the answer. False is kept for criteria
    // that can't be read, like the unfinished one below.
    ASSERT_TRUE(rs->FindFirst(QStringLiteral("Name = 'nothing'")));
    EXPECT_TRUE(rs->NoMatch());
    EXPECT_EQ(rs->Fields(QStringLiteral("ID")).Value(), QVariant(1)); // position kept
    EXPECT_FALSE(rs->FindFirst(QStringLiteral("Name = ")));
    EXPECT_NE(dao::Err().Number, 0);
}

// Uses 300 rows so that opening the set can't already have read them all. `RecordCount` is the
// full count only after `MoveLast` has visited the end.
TEST_F(RecordsetTest, RowsAreReadOnDemand)
{
    auto db = open(makeFile());
    fill(*db, 300);
    auto rs = db->OpenRecordset(QStringLiteral("SELECT * FROM Items"), dao::dbOpenSnapshot);
    ASSERT_TRUE(rs);
    EXPECT_LT(rs->RecordCount(), 300); // as in DAO: rows seen so far
    rs->MoveLast();
    EXPECT_EQ(rs->RecordCount(), 300);
    // A row is current here, so the refusal comes from the set being a snapshot, which is
    // read-only: 3027.
    EXPECT_FALSE(rs->Edit());
    EXPECT_EQ(dao::Err().Number, 3027);
}

// One edit changes a column from each side of the join, and one `Update` must write both tables.
TEST_F(RecordsetTest, JoinDynasetUpdatesEachBaseTable)
{
    auto db = open(makeFile());
    ASSERT_TRUE(db->Execute(QStringLiteral("INSERT INTO Locs (LocID, LocName) VALUES (1, 'Cabinet')")));
    ASSERT_TRUE(db->Execute(QStringLiteral("INSERT INTO Items (ID, Name, LocID) VALUES (1, 'Tax', 1)")));
    auto rs = db->OpenRecordset(QStringLiteral("SELECT Items.ID, Items.Name, Locs.LocName, Items.ID * 2 AS Twice "
                                               "FROM Items INNER JOIN Locs ON Items.LocID = Locs.LocID"),
                                dao::dbOpenDynaset);
    ASSERT_TRUE(rs) << errText();
    ASSERT_FALSE(rs->EOF_());
    ASSERT_TRUE(rs->Edit());
    EXPECT_TRUE(rs->Fields(QStringLiteral("Name")).setValue(QStringLiteral("Taxes")));
    EXPECT_TRUE(rs->Fields(QStringLiteral("LocName")).setValue(QStringLiteral("Drawer")));
    // The refusal concerns this field only. The edit stays open and the two earlier values are
    // still saved.
    EXPECT_FALSE(rs->Fields(QStringLiteral("Twice")).setValue(3)); // an expression is read-only
    ASSERT_TRUE(rs->Update()) << errText();
    EXPECT_EQ(scalar(*db, QStringLiteral("SELECT Name FROM Items")).toString(), QStringLiteral("Taxes"));
    EXPECT_EQ(scalar(*db, QStringLiteral("SELECT LocName FROM Locs")).toString(), QStringLiteral("Drawer"));
}

// The three rows from `fill` stay hidden, so the set counts only the row it adds itself: 1 in the
// set, 4 in the table.
TEST_F(RecordsetTest, AppendOnlyShowsNoRowsAndAdds)
{
    auto db = open(makeFile());
    fill(*db, 3);
    auto rs = db->OpenRecordset(QStringLiteral("SELECT * FROM Items"), dao::dbOpenDynaset, dao::dbAppendOnly);
    ASSERT_TRUE(rs) << errText();
    EXPECT_TRUE(rs->EOF_());
    ASSERT_TRUE(rs->AddNew());
    rs->Fields(QStringLiteral("ID")).setValue(99);
    ASSERT_TRUE(rs->Update()) << errText();
    EXPECT_EQ(rs->RecordCount(), 1);
    EXPECT_EQ(scalar(*db, QStringLiteral("SELECT Count(*) FROM Items")), QVariant(4));
}

// Two connections on one file. The second one writes between the first one's `Edit` and `Update`,
// which is the moment a conflict can arise.
TEST_F(RecordsetTest, UpdateDetectsARowChangedByAnotherConnection)
{
    const QString p = makeFile();
    auto a = open(p);
    auto b = open(p);
    ASSERT_TRUE(a->Execute(QStringLiteral("INSERT INTO Items (ID, Name) VALUES (1, 'one')")));
    auto rs = a->OpenRecordset(QStringLiteral("SELECT * FROM Items"), dao::dbOpenDynaset);
    ASSERT_TRUE(rs);
    // Optimistic locking: `Edit` takes no lock on the row, so the other connection's statement can
    // go through while the edit is open.
    rs->setLockEdits(false);
    ASSERT_TRUE(rs->Edit());
    rs->Fields(QStringLiteral("Name")).setValue(QStringLiteral("mine"));
    ASSERT_TRUE(b->Execute(QStringLiteral("UPDATE Items SET Name = 'theirs' WHERE ID = 1"))) << errText();
    EXPECT_FALSE(rs->Update());
    EXPECT_EQ(dao::Err().Number, 3197);
    // The edit and its values survive the refusal, which is what lets the caller simply call
    // `Update` again.
    EXPECT_EQ(rs->EditMode(), dao::dbEditInProgress);
    EXPECT_EQ(scalar(*a, QStringLiteral("SELECT Name FROM Items")).toString(), QStringLiteral("theirs"));
    // Asked again, the save goes through over the other change.
    EXPECT_TRUE(rs->Update()) << errText();
    EXPECT_EQ(scalar(*b, QStringLiteral("SELECT Name FROM Items")).toString(), QStringLiteral("mine"));

    // A row deleted by the other connection.
    ASSERT_TRUE(rs->Edit());
    rs->Fields(QStringLiteral("Name")).setValue(QStringLiteral("again"));
    ASSERT_TRUE(b->Execute(QStringLiteral("DELETE * FROM Items")));
    // With the row gone there is nothing to save over, so the error is 3167 and not the 3197 of a
    // changed row.
    EXPECT_FALSE(rs->Update());
    EXPECT_EQ(dao::Err().Number, 3167);
}

// A statement text the translator refuses is an engine error on the
// object model's paths, never the end of the process.
TEST_F(RecordsetTest, RefusedTextsAreEngineErrors)
{
    auto db = open(makeFile());
    for (const char* text : {"UPDATE Items SET X(", "UPDATE Items SET Items.( = 1"}) {
        // Cleared before each call, so that a 3144 left by an earlier one can't satisfy the check.
        dao::Err().Clear();
        EXPECT_FALSE(db->Execute(QString::fromLatin1(text))) << text;
        EXPECT_EQ(dao::Err().Number, 3144) << text;
        auto q = db->CreateQueryDef(QString(), QString::fromLatin1(text));
        // Making the query object succeeds even with a bad text; the error is expected from
        // `Execute`.
        ASSERT_TRUE(q);
        dao::Err().Clear();
        EXPECT_FALSE(q->Execute()) << text;
        EXPECT_EQ(dao::Err().Number, 3144) << text;
    }
    dao::Err().Clear();
    // Builds 'SELECT 1+1+1...' with 3000 additions, about 6000 characters. The syntax is valid, so
    // the refusal is for its size and has its own number, 3360.
    EXPECT_FALSE(db->OpenRecordset(QStringLiteral("SELECT 1")
                                   + QString(3000, u'+').replace(QLatin1String("+"), QLatin1String("+1"))));
    EXPECT_EQ(dao::Err().Number, 3360);
}

// Texts that differ in the literals they compare with share a translation
// and a prepared statement: each set still reads its own rows, two open at
// once each have a statement, and an edit through one finds its row.
TEST_F(RecordsetTest, SetsOverTextsOfOneShapeReadTheirOwnRows)
{
    auto db = open(makeFile());
    fill(*db, 6);
    const QString text = QStringLiteral("SELECT ID, Name FROM Items WHERE LocID = %1 AND Name <> '%2' ORDER BY ID");
    // Rewinds first, so it can be used on a set in any position, and leaves the set at its end.
    auto ids = [](dao::Recordset& rs) {
        QList<int> out;
        for (rs.MoveFirst(); !rs.EOF_(); rs.MoveNext())
            out << rs.Fields(0).Value().toInt();
        return out;
    };
    auto a = db->OpenRecordset(text.arg(1).arg(QStringLiteral("item 4")), dao::dbOpenDynaset);
    // The doubled quote is one quote inside the literal, so the name compared is it's. No row has
    // it, and all the odd IDs remain.
    auto b = db->OpenRecordset(text.arg(2).arg(QStringLiteral("it''s")), dao::dbOpenSnapshot);
    ASSERT_TRUE(a && b) << errText();
    // `b` is read first although `a` was opened first, and both are still open. Shared literals
    // would show here as wrong rows.
    EXPECT_EQ(ids(*b), (QList<int>{1, 3, 5}));
    EXPECT_EQ(ids(*a), (QList<int>{2, 6}));
    a->Close();
    b->Close();
    // The same text twice: the second set gets the first one's statement
    // back and sees what the first one wrote.
    const QList<int> expected[2] = {{1, 5}, {5}};
    for (int round = 0; round < 2; ++round) {
        auto c = db->OpenRecordset(text.arg(2).arg(QStringLiteral("item 3")), dao::dbOpenDynaset);
        ASSERT_TRUE(c) << errText();
        EXPECT_EQ(ids(*c), expected[round]);
        // Needed because `ids` left the set past its last row, where there is nothing to edit.
        ASSERT_TRUE(c->MoveFirst());
        ASSERT_TRUE(c->Edit());
        ASSERT_TRUE(c->setValue(QStringLiteral("Name"), QStringLiteral("item 3")));
        ASSERT_TRUE(c->Update()) << errText();
    }
    // Row 3 had the name from the start, and rows 1 and 5 received it in the two rounds.
    EXPECT_EQ(scalar(*db, QStringLiteral("SELECT Count(*) FROM Items WHERE Name = 'ITEM 3'")), QVariant(3));
}

} // namespace
