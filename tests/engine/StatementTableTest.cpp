// The statements the program runs, as it writes them, against the filing
// tables with a few rows: each runs, and gives the rows or changes Jet gives.

#include "EngineFixture.h"
#include "FilingSchema.h"

using namespace enginetest;

namespace {

// Runs a long list of SQL statements against one seeded database and compares row counts, first
// values and error numbers with fixed expectations. The SELECT list runs first, on the data
// exactly as kSeed leaves it. A dynaset edit then changes item 2, and the action list runs in
// order on one handle, each statement seeing what the earlier ones changed. At the end the test
// reads the tables those actions filled, including those in two other database files. Every
// expected number follows from these few rows, so a changed seed row means working the counts out
// again.
const char* kSeed[] = {
    "INSERT INTO Categories (CatID, CatName, Viewable) VALUES (1, 'Taxes', True)",
    "INSERT INTO Categories (CatID, CatName, Viewable) VALUES (2, 'Medical', False)",
    "INSERT INTO Locations (LocID, LocName, LocNote, AllowDecimals, MaxCapacity) VALUES (-50, 'Trash', 'Tossed', False, 0)",
    "INSERT INTO Locations (LocID, LocName, MaxCapacity, Viewable, ReviewFreqString) VALUES (1, 'Cabinet', 3, True, 'Monthly')",
    "INSERT INTO Locations (LocID, LocName, Viewable) VALUES (2, 'Drawer', True)",
    "INSERT INTO Items (ID, NumItemID, TextItemID, LocID, ItemName, Keywords, CatID, ActionDate, Status) "
    "VALUES (1, 1, '1', 1, 'Tax 2024', 'tax, irs', 1, #1/15/2026#, 1)",
    "INSERT INTO Items (ID, NumItemID, TextItemID, LocID, ItemName, Status) VALUES (2, 2, '2', 1, '(open)', 0)",
    "INSERT INTO Items (ID, NumItemID, TextItemID, LocID, ItemName, Keywords, CatID, Status) "
    "VALUES (3, 3, '3', 1, 'Medical bills', 'doctor', 2, 2)",
    "INSERT INTO Items (ID, NumItemID, TextItemID, LocID, ItemName, Status) VALUES (4, 1, '1', 2, '(open)', 0)",
    "INSERT INTO Items (ID, NumItemID, TextItemID, LocID, ItemName, Status) VALUES (5, 2, '2', 2, 'Medical bills', 4)",
    "INSERT INTO Transfers (TransferID, OldLocID, OldItemID, OldItemRecID, NewLocID, NewItemID, IsConfirmed, "
    "TransferDate, IsCancelled, TransferType) VALUES (1, 1, 3, 3, 2, 2, False, Now(), False, 'M')",
    "INSERT INTO StatusTypes (Status) VALUES (0)",
    "INSERT INTO StatusTypes (Status) VALUES (1)",
    "INSERT INTO StatusTypes (Status) VALUES (2)",
    "INSERT INTO StatusTypes (Status) VALUES (4)",
    "INSERT INTO IDTable (TableName, FieldName, NextID) VALUES ('Items', 'ID', 6)",
    "INSERT INTO IDTable (TableName, FieldName, NextID) VALUES ('Categories', 'CatID', 3)",
    "INSERT INTO DBInfo (ProgramName, Version, MajorVer, MinorVer, RevisionVer) VALUES ('Orvane', '1.0.1', 1, 0, 1)",
};

// Starts with a space so that it can be glued to a select list. The LEFT JOIN keeps items without
// a category (2, 4 and 5), and the INNER JOIN drops items whose location does not exist. With the
// seed rows and no filter it gives all five items.
const QString kItemsFrom = QStringLiteral(
    " FROM (Items LEFT JOIN Categories ON Items.CatID = Categories.CatID) INNER JOIN Locations ON Items.LocID = "
    "Locations.LocID");
// Ten @ signs make Format right-align the text in ten characters, so '2' becomes nine spaces and a
// 2. With that padding, text order agrees with number order: "Cabinet" followed by a padded 2
// sorts before "Cabinet" followed by a padded 10, where unpadded text would put 10 first.
const QString kBrowserSelect = QStringLiteral(
    "SELECT Items.ID, Items.NumItemID, Items.TextItemID, Items.ItemName, Items.Status, Categories.CatName,Items.Keywords,  "
    "Items.ActionDate, Items.CatID, Locations.LocName, Locations.LocName + Format(Items.TextItemID, \"@@@@@@@@@@\" ) As Loc");
// Locations is joined twice, as Locations_1 for the destination and under its own name for the
// source. The item is found through OldItemRecID, which holds Items.ID, not the number within a
// location. Only transfers neither confirmed nor cancelled pass. The seeded one goes from Cabinet
// 3 to Drawer 2.
const QString kTransfers = QStringLiteral(
    "SELECT DISTINCTROW Transfers.TransferID, Locations_1.LocName + Format(Transfers.NewItemID, \"@@@@@@@@@@\" ) As NewLoc, "
    "Locations.LocName + Format(Transfers.OldItemID, \"@@@@@@@@@@\" ) As OldLoc, Items.ItemName, Items.TextItemID, "
    "Transfers.OldItemID, Transfers.NewItemID, Transfers.IsConfirmed, Transfers.TransferDate, Transfers.ConfirmDate, "
    "Transfers.IsCancelled, Transfers.TransferType, '1' As GroupField FROM Items INNER JOIN ((Transfers INNER JOIN "
    "Locations AS Locations_1 ON Transfers.NewLocID = Locations_1.LocID) INNER JOIN Locations ON Transfers.OldLocID = "
    "Locations.LocID) ON Items.ID = Transfers.OldItemRecID WHERE Transfers.IsConfirmed = False And "
    "Transfers.IsCancelled = False");

struct Statement {
    QString sql;
    int rows; // SELECT: rows; action: rows changed; -1: not checked
    QVariant first; // SELECT: first column of the first row (invalid: not checked)
    // 0 means the statement must succeed. Any other value is the exact dao::Err() number expected,
    // and rows and first are then ignored.
    int error = 0;
};

class StatementTableTest : public EngineTest { };

// One test holds everything because the action statements depend on each other's results.
// SCOPED_TRACE puts the SQL text into each failure message, which is how a failing entry is found
// in the lists.
TEST_F(StatementTableTest, ProgramStatementsRunAsJetRunsThem)
{
    const QString p = path(QStringLiteral("filing.ovd"));
    {
        // The inner block ends this handle's scope before the same path is opened again for the
        // statements.
        auto db = ws->CreateDatabase(p);
        ASSERT_TRUE(db);
        ASSERT_TRUE(createFilingTables(*db)) << errText();
        // Gives a row only for locations that have an item with Status 0. In the seed these are
        // location 1 (item 2) and location 2 (item 4), each with a count of 1.
        ASSERT_TRUE(db->CreateQueryDef(
            QStringLiteral("Q_CountLocIDStatuses"),
            QStringLiteral(
                "SELECT LocId, Status, count(*) AS count  FROM Items  WHERE Status=0  GROUP BY LocID, Status;  ")));
        // Names Q_LocationStatusCross, which is created only after it, so a definition must be
        // accepted before its sources exist. Through the LEFT JOIN, locations 1 and 2 get 1 * (0 +
        // 1) = 1. Location -50 has no matching count, so its sum is Null, but its row stays.
        ASSERT_TRUE(db->CreateQueryDef(
            QStringLiteral("Q_CountOpenFolders"),
            QStringLiteral(
                "SELECT Q_LocationStatusCross.LocID, Q_LocationStatusCross.Status, 1 * (Q_LocationStatusCross.Count +  Q_CountLocIDStatuses.Count) AS Count  FROM Q_LocationStatusCross LEFT JOIN Q_CountLocIDStatuses ON Q_CountLocIDStatuses.LocId = Q_LocationStatusCross.LocId;  ")));
        // The tables are listed without a join condition, so every location pairs with every
        // status: 3 times 4 is 12 pairs, and Status=0 leaves one for each location.
        ASSERT_TRUE(db->CreateQueryDef(
            QStringLiteral("Q_LocationStatusCross"),
            QStringLiteral("SELECT LocId, Status, 0 AS Count  FROM Locations, StatusTypes  WHERE Status=0;  ")));
        // Some kSeed entries are written as two adjacent literals that the compiler joins. A comma
        // between the halves would turn them into two incomplete statements.
        for (const char* sql : kSeed)
            ASSERT_TRUE(db->Execute(QString::fromLatin1(sql))) << sql << " " << errText();
    }
    const QString backup = path(QStringLiteral("backup.ovd"));
    {
        // Gets the filing tables but no rows, so whatever is counted in it later was put there by
        // the INSERT INTO ... IN statements.
        auto copy = ws->CreateDatabase(backup);
        ASSERT_TRUE(copy && createFilingTables(*copy));
    }
    const QString report = path(QStringLiteral("RTable.mdb"));
    // Created without tables, because SELECT ... INTO ... IN has to make ReportTable itself.
    ASSERT_TRUE(ws->CreateDatabase(report));
    auto db = open(p, false, QStringLiteral(";pwd=vomqa51k"));
    ASSERT_TRUE(db);

    // Some expectations rest on Jet rules. 'taxes' finds 'Taxes' because text comparison ignores
    // case, and True reads back as -1. An unknown name such as argLocName is taken for a parameter
    // without a value, error 3061. Comparing with = Null is never true, so Drawer has to match on
    // MaxCapacity = 0 although its seed row gives no capacity. Where the order is not fixed, as in
    // TOP 1 without ORDER BY, first is left invalid. The '*bills*' filter finds items 3 and 5, and
    // Cabinet sorts before Drawer, so 3 comes first.
    const Statement selects[] = {
        {QStringLiteral("SELECT * FROM Categories"), 2, {}},
        {QStringLiteral("SELECT * FROM Categories WHERE CatID = 1"), 1, QVariant(1)},
        {QStringLiteral("SELECT CatID FROM Categories WHERE CatName = 'taxes'"), 1, QVariant(1)},
        {QStringLiteral("SELECT CatID, CatName FROM Categories ORDER By CatName"), 2, QVariant(2)},
        {QStringLiteral("SELECT CatID, CatName From Categories WHERE Viewable=True ORDER BY CatName"), 1, QVariant(1)},
        {QStringLiteral("SELECT CatName, CatID FROM Categories WHERE Viewable=True  ORDER BY CatName"), 1,
         QStringLiteral("Taxes")},
        {QStringLiteral("SELECT COUNT(*) as C FROM Categories WHERE Viewable=True "), 1, QVariant(1)},
        {QStringLiteral("SELECT Categories.*, '1' As GroupField  FROM Categories  ORDER BY Categories.CatName ASC "), 2,
         QVariant(2)},
        {QStringLiteral("SELECT Count(*) AS Count  FROM Locations WHERE [LocName] = 'Cabinet'"), 1, QVariant(1)},
        {QStringLiteral("SELECT * FROM IDTable WHERE TableName='Items' AND FieldName='ID'"), 1,
         QStringLiteral("Items")},
        {QStringLiteral("SELECT * FROM Items"), 5, {}},
        {QStringLiteral("SELECT * FROM Items WHERE ID=3"), 1, QVariant(3)},
        {QStringLiteral("SELECT * FROM Items WHERE LocID = 1"), 3, {}},
        {QStringLiteral("SELECT * FROM Items WHERE LocID=2"), 2, {}},
        {QStringLiteral("SELECT * FROM Locations"), 3, {}},
        {QStringLiteral("SELECT * FROM Locations WHERE LocID = -50"), 1, QVariant(-50)},
        {QStringLiteral("SELECT * FROM Locations WHERE LocID=2"), 1, QVariant(2)},
        {QStringLiteral("SELECT * FROM Transfers"), 1, QVariant(1)},
        {QStringLiteral("SELECT * FROM Transfers WHERE TransferID=1"), 1, QVariant(1)},
        {QStringLiteral("SELECT * from DBInfo"), 1, QVariant(1)},
        {QStringLiteral("SELECT COUNT(*) as C  FROM Locations  WHERE Viewable=True;"), 1, QVariant(2)},
        {QStringLiteral("SELECT Count(*) As C From Items WHERE LocID=1"), 1, QVariant(3)},
        {QStringLiteral("SELECT Count(*) As Cnt FROM Items WHERE LocID=1 AND Status<>0 AND Status<>1"), 1, QVariant(1)},
        {QStringLiteral("SELECT Count(*) As Count FROM Locations WHERE LocName = 'Drawer'"), 1, QVariant(1)},
        {QStringLiteral("SELECT Count(*) as C FROM Items WHERE LocID=2"), 1, QVariant(2)},
        {QStringLiteral("SELECT Count(*) as ItemCount From Items"), 1, QVariant(5)},
        {QStringLiteral("SELECT Count(*) as LocCount FROM Locations"), 1, QVariant(3)},
        {QStringLiteral("SELECT Count(*) as NumItems FROM Items WHERE LocID = 1 AND Status = 1"), 1, QVariant(1)},
        {kTransfers, 1, QVariant(1)},
        {kBrowserSelect + kItemsFrom
             + QStringLiteral(" WHERE Items.LocID = 1 ORDER BY Locations.LocName + "
                              "Format(Items.NumItemID, \"@@@@@@@@@@\" ) ASC, NumItemID ASC"),
         3, QVariant(1)},
        {kBrowserSelect + kItemsFrom
             + QStringLiteral(" WHERE Items.LocID <> -50 AND (Items.ItemName Like '*bills*' Or "
                              "Items.Keywords Like '*bills*') ORDER BY Locations.LocName ASC, Items.NumItemID ASC"),
         2, QVariant(3)},
        {QStringLiteral("SELECT Items.NumItemID, Items.TextItemID, Items.ItemName, Items.Keywords, Items.ActionDate, "
                        "Items.CatID, Locations.LocName, Categories.CatName as CatName, Locations.LocName + "
                        "Format(Items.TextItemID, \"@@@@@@@@@@\" ) As Loc")
             + kItemsFrom,
         5,
         {}},
        {QStringLiteral("SELECT Items.NumItemID, Items.TextItemID, Items.ItemName, Items.Keywords,  Items.ActionDate, "
                        "Items.CatID, Locations.LocName, ' ' As Blank")
             + kItemsFrom,
         5,
         {}},
        {QStringLiteral("SELECT Locations.*, '1' As GroupField  FROM Locations  ORDER BY Locations.LocName ASC "), 3,
         QVariant(1)},
        {QStringLiteral("SELECT LastBackupTime FROM DBInfo"), 1, QVariant()},
        {QStringLiteral("SELECT LocID  FROM Locations  WHERE LocName = argLocName;"), 0, {}, 3061},
        {QStringLiteral("SELECT LocID, LocName FROM Locations ORDER By LocName"), 3, QVariant(1)},
        {QStringLiteral(
             "SELECT LocID, LocName FROM Locations Where (MaxCapacity = Null Or MaxCapacity = 0) And LocID <> -50"),
         1, QVariant(2)},
        {QStringLiteral("SELECT LocID, LocName From Locations WHERE Viewable=True ORDER BY LocName"), 2, QVariant(1)},
        {QStringLiteral("SELECT LocId, Status, 0 AS Count  FROM Locations, StatusTypes  WHERE Status=0;"), 3, {}},
        {QStringLiteral("SELECT LocId, Status, count(*) AS count  FROM Items  WHERE Status=0  GROUP BY LocID, Status;"),
         2, QVariant(1)},
        {QStringLiteral("SELECT LocName, LocID FROM Locations WHERE Viewable=True  ORDER BY LocName"), 2,
         QStringLiteral("Cabinet")},
        {QStringLiteral(
             "SELECT Locations.*, Q_CountOpenFolders.Count, Q_CountOpenFolders.Status FROM Locations INNER JOIN "
             "Q_CountOpenFolders ON Locations.LocID = Q_CountOpenFolders.LocID ORDER By Locations.LocName"),
         3, QVariant(1)},
        {QStringLiteral("SELECT Max(NumItemID) As MaxCap From Items WHERE LocID = 1"), 1, QVariant(3.0)},
        {QStringLiteral("SELECT Max(NumItemID) as LastContainer From Items WHERE LocID = 2"), 1, QVariant(2.0)},
        {QStringLiteral("SELECT Max(NumItemID)+1 as NewItemID FROM Items WHERE LocID=1"), 1, QVariant(4.0)},
        {QStringLiteral("SELECT NumItemID, TextItemID From Items WHERE Items.LocID=1 ORDER BY NumItemID"), 3,
         QVariant(1.0)},
        {QStringLiteral(
             "SELECT Q_LocationStatusCross.LocID, Q_LocationStatusCross.Status, 1 * (Q_LocationStatusCross.Count +  "
             "Q_CountLocIDStatuses.Count) AS Count  FROM Q_LocationStatusCross LEFT JOIN Q_CountLocIDStatuses ON "
             "Q_CountLocIDStatuses.LocId = Q_LocationStatusCross.LocId;"),
         3,
         {}},
        {QStringLiteral("SELECT ReviewFreqString FROM Locations Where LocName='Cabinet'"), 1,
         QStringLiteral("Monthly")},
        {QStringLiteral("SELECT TOP 1 * FROM Items WHERE LocID = 1 AND Status = 0 ORDER BY NumItemID"), 1, QVariant(2)},
        {QStringLiteral("SELECT TOP 1 * FROM Items WHERE LocID=2"), 1, {}},
        {QStringLiteral("SELECT TOP 1 LocID FROM Locations WHERE Viewable = True ORDER BY LocName ASC"), 1,
         QVariant(1)},
        {QStringLiteral("SELECT Viewable FROM Locations WHERE LocID = 1"), 1, QVariant(-1)},
        {QStringLiteral("SELECT Count(*) As CountEmUp ") + kItemsFrom
             + QStringLiteral(" WHERE Items.LocID <> -50 AND (Items.ItemName Like '*tax*')"),
         1, QVariant(1)},
        {QStringLiteral("SELECT Items.ID FROM Items WHERE Items.ActionDate <= #2/1/2026# AND Items.Status = 1"), 1,
         QVariant(1)},
    };
    for (const Statement& s : selects) {
        SCOPED_TRACE(s.sql.toStdString());
        dao::Err().Clear();
        auto rs = db->OpenRecordset(s.sql, dao::dbOpenSnapshot);
        // A statement meant to fail must give no recordset at all, so the loop moves on before
        // anything is read from rs.
        if (s.error) {
            EXPECT_FALSE(rs);
            EXPECT_EQ(dao::Err().Number, s.error);
            continue;
        }
        ASSERT_TRUE(rs) << errText();
        // Read before MoveLast, while the set still stands on its first row. An invalid QVariant
        // in the list skips the comparison.
        if (s.first.isValid() && !rs->EOF_()) {
            EXPECT_EQ(rs->Fields(0).Value(), s.first);
        }
        // In DAO, RecordCount covers only the rows visited so far, so the set has to be run to its
        // end first. Each statement expected to succeed here returns at least one row, so there is
        // a last row to move to.
        rs->MoveLast();
        EXPECT_EQ(rs->RecordCount(), s.rows);
    }

    // The browser's statement is a dynaset that edits Items columns.
    auto browser =
        db->OpenRecordset(kBrowserSelect + kItemsFrom + QStringLiteral(" WHERE Items.LocID = 1"), dao::dbOpenDynaset);
    ASSERT_TRUE(browser) << errText();
    // The criterion uses the plain column name ID, although the statement selects Items.ID from a
    // join of three tables.
    ASSERT_TRUE(browser->FindFirst(QStringLiteral("ID = 2")));
    ASSERT_TRUE(browser->Edit());
    browser->Fields(QStringLiteral("ItemName")).setValue(QStringLiteral("Insurance"));
    // This edit carries over into the action list: item 2 no longer has Status 0 when the report
    // statement runs.
    browser->Fields(QStringLiteral("Status")).setValue(1);
    ASSERT_TRUE(browser->Update()) << errText();
    // Read with a separate query, which shows that the edit went through the join into the Items
    // table.
    EXPECT_EQ(scalar(*db, QStringLiteral("SELECT ItemName FROM Items WHERE ID = 2")).toString(),
              QStringLiteral("Insurance"));
    auto transfers = db->OpenRecordset(kTransfers, dao::dbOpenSnapshot);
    ASSERT_TRUE(transfers);
    // The text is "Drawer" followed by the new item number 2, padded to ten characters.
    EXPECT_EQ(transfers->Fields(QStringLiteral("NewLoc")).Value().toString(), QStringLiteral("Drawer         2"));

    // Each count depends on the entries above it. The report takes only item 1, since items 2 and
    // 3 have no ActionDate and fail the date test. Item 3 is then deleted for its number, and
    // items 4 and 5 with location 2, so the copy to the backup finds two items, 1 and 2. The later
    // delete for location 1 removes the same two. Moving an entry therefore changes the numbers of
    // others. The last one shows that Execute refuses a plain SELECT, with error 3065.
    const Statement actions[] = {
        {QStringLiteral("UPDATE Items SET LocID = -50 WHERE LocID = -1"), 0, {}},
        {QStringLiteral("UPDATE Locations SET LocID = -50 WHERE LocID = -1"), 0, {}},
        {QStringLiteral("UPDATE EmptiedTrash SET LocID = -50 WHERE LocID = -1"), 0, {}},
        {QStringLiteral("UPDATE Items SET CatID=Null WHERE CatID = 2"), 1, {}},
        {QStringLiteral("INSERT INTO EmptiedTrash SELECT * FROM Items WHERE LocID= 2"), 2, {}},
        {QStringLiteral("SELECT Items.NumItemID, Items.TextItemID, Items.ItemName, Items.Keywords, Items.ActionDate, "
                        "Items.CatID, Locations.LocName, Categories.CatName as CatName, Locations.LocName + "
                        "Format(Items.TextItemID, \"@@@@@@@@@@\" ) As Loc INTO ReportTable IN \"%1\"")
                 .arg(report)
             + kItemsFrom
             + QStringLiteral(" WHERE Items.LocID=1 AND (Items.ActionDate >=#1/1/98#) AND (Items.Status <> 0) ORDER BY "
                              "Items.ItemName ASC, Items.NumItemID ASC"),
         1,
         {}},
        {QStringLiteral("SELECT * INTO LocCopy FROM Locations"), 3, {}},
        {QStringLiteral("DELETE Items.* FROM Items WHERE NumItemID > 2 AND LocID = 1"), 1, {}},
        {QStringLiteral("DELETE From Items WHERE LocID= 2"), 2, {}},
        {QStringLiteral("INSERT INTO Items IN \"%1\" SELECT * FROM Items").arg(backup), 2, {}},
        {QStringLiteral("INSERT INTO Locations IN \"%1\" SELECT * FROM Locations").arg(backup), 3, {}},
        {QStringLiteral("DELETE * FROM Items WHERE LocID = 1"), 2, {}},
        {QStringLiteral("DELETE FROM Categories WHERE CatID = 2"), 1, {}},
        {QStringLiteral("DELETE * FROM Locations WHERE LocID = 2"), 1, {}},
        {QStringLiteral("UPDATE Items SET Status = 1 WHERE NoSuchField = 1"), 0, {}, 3061},
        {QStringLiteral("SELECT * FROM Items"), 0, {}, 3065},
    };
    for (const Statement& s : actions) {
        SCOPED_TRACE(s.sql.toStdString());
        dao::Err().Clear();
        // Kept in a variable because the failing entries need it false and the others need it
        // true.
        const bool ok = db->Execute(s.sql);
        if (s.error) {
            EXPECT_FALSE(ok);
            EXPECT_EQ(dao::Err().Number, s.error);
            continue;
        }
        ASSERT_TRUE(ok) << errText();
        // Must be read before the next Execute. An UPDATE that matches no row still succeeds and
        // reports 0, as the first three entries expect.
        EXPECT_EQ(db->RecordsAffected(), s.rows);
    }
    // Items 4 and 5 were copied here before they were deleted from Items, so both are still
    // present.
    EXPECT_EQ(scalar(*db, QStringLiteral("SELECT Count(*) FROM EmptiedTrash")), QVariant(2));
    // The copy was taken before location 2 was deleted, so it keeps all three rows.
    EXPECT_EQ(scalar(*db, QStringLiteral("SELECT Count(*) FROM LocCopy")), QVariant(3));
    // A table made by SELECT INTO has to show up in the collection of the handle that was already
    // open.
    ASSERT_TRUE(db->TableDefs(QStringLiteral("LocCopy")));
    auto reportDb = open(report);
    ASSERT_TRUE(reportDb);
    // The query has no WHERE or ORDER BY, which is enough because the report holds a single row.
    EXPECT_EQ(scalar(*reportDb, QStringLiteral("SELECT ItemName FROM ReportTable")).toString(),
              QStringLiteral("Tax 2024"));
    // One field for each of the nine selected columns, counting the two aliased ones, CatName and
    // Loc.
    EXPECT_EQ(reportDb->TableDefs(QStringLiteral("ReportTable"))->Fields().Count(), 9);
    auto copy = open(backup);
    ASSERT_TRUE(copy);
    // Deleting items 1 and 2 from the source after the copy must not reach this file.
    EXPECT_EQ(scalar(*copy, QStringLiteral("SELECT Count(*) FROM Items")), QVariant(2));
    // A row with a negative key is copied along with its other columns.
    EXPECT_EQ(scalar(*copy, QStringLiteral("SELECT LocName FROM Locations WHERE LocID = -50")).toString(),
              QStringLiteral("Trash"));
}

} // namespace
