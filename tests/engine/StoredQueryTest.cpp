// Stored queries: kept in the file, text given back with line breaks between
// clauses, parameters bound in order, a query used as a table by others.

#include "EngineFixture.h"
#include "engine/detail/Parameters.h"

#include <QDateTime>

using namespace enginetest;

namespace {

// The double spaces mark where stored text is expected to carry line breaks. "Status  FROM" would
// not appear in the stored form, which has \r\n in each of those places, including after the
// closing semicolon.
const QString kCountStatuses =
    QStringLiteral("SELECT LocId, Status, count(*) AS count  FROM Items  WHERE Status=0  GROUP BY LocID, Status;  ");
// Locs and StatusTypes are joined without a condition, and Status=0 then keeps one row per
// location. It supplies a zero count even for locations without items.
const QString kCross = QStringLiteral("SELECT LocId, Status, 0 AS Count  FROM Locs, StatusTypes  WHERE Status=0;  ");
// Reads two other stored queries as tables. The join matches on location alone, so the sum is 0
// plus the number of items there. A location the counting query lacks gets Null from the LEFT
// JOIN, and 0 + Null stays Null.
const QString kOpenFolders = QStringLiteral(
    "SELECT Q_LocationStatusCross.LocID, Q_LocationStatusCross.Status, 1 * (Q_LocationStatusCross.Count +  "
    "Q_CountLocIDStatuses.Count) AS Count  FROM Q_LocationStatusCross LEFT JOIN Q_CountLocIDStatuses ON "
    "Q_CountLocIDStatuses.LocId = Q_LocationStatusCross.LocId;  ");
// argLocName is not a column of Locs, and that alone makes it a parameter; the text has no
// brackets or PARAMETERS clause.
const QString kGetLocation = QStringLiteral("SELECT LocID  FROM Locs  WHERE LocName = argLocName;  ");

class StoredQueryTest : public EngineTest {
protected:
    // Returns the path and not the database, so each test opens the file itself and meets the
    // queries as the file holds them. Failures in here are EXPECTs, so the path comes back even
    // when a step went wrong.
    QString makeQueries()
    {
        const QString p = makeFile();
        auto db = open(p);
        // kCross needs this table, while the inserts below use Locs and Items without creating
        // them.
        auto st = db->CreateTableDef(QStringLiteral("StatusTypes"));
        st->Fields().Append(st->CreateField(QStringLiteral("Status"), dao::dbLong));
        EXPECT_TRUE(db->TableDefs().Append(st));
        // Created before the query it reads from, as new files do.
        EXPECT_TRUE(db->CreateQueryDef(QStringLiteral("Q_CountLocIDStatuses"), kCountStatuses)) << errText();
        // This text names Q_LocationStatusCross, which the next statement creates. CreateQueryDef
        // therefore has to accept a source it cannot find yet; the name matters when the query is
        // run.
        EXPECT_TRUE(db->CreateQueryDef(QStringLiteral("Q_CountOpenFolders"), kOpenFolders)) << errText();
        EXPECT_TRUE(db->CreateQueryDef(QStringLiteral("Q_LocationStatusCross"), kCross)) << errText();
        EXPECT_TRUE(db->CreateQueryDef(QStringLiteral("Q_GetLocationID"), kGetLocation)) << errText();
        // Cabinet gets two items, Drawer one and Box none, so that counts of 2, 1 and Null can be
        // told apart. The item inserts give no Status, and the expected counts rely on such rows
        // passing Status=0.
        for (const char* sql :
             {"INSERT INTO StatusTypes (Status) VALUES (0)", "INSERT INTO StatusTypes (Status) VALUES (1)",
              "INSERT INTO Locs (LocID, LocName) VALUES (1, 'Cabinet')",
              "INSERT INTO Locs (LocID, LocName) VALUES (2, 'Drawer')",
              "INSERT INTO Locs (LocID, LocName) VALUES (3, 'Box')", "INSERT INTO Items (ID, LocID) VALUES (1, 1)",
              "INSERT INTO Items (ID, LocID) VALUES (2, 1)", "INSERT INTO Items (ID, LocID) VALUES (3, 2)"})
            EXPECT_TRUE(db->Execute(QString::fromLatin1(sql))) << sql << errText();
        return p;
    }
};

TEST_F(StoredQueryTest, StoredTextsComeBackWithLineBreaks)
{
    const QString p = makeQueries();
    auto db = open(p);
    // The lookup ignores case, while Name() gives back the spelling used at creation.
    auto q = db->QueryDefs(QStringLiteral("q_countlocidstatuses"));
    ASSERT_TRUE(q) << errText();
    EXPECT_EQ(q->Name(), QStringLiteral("Q_CountLocIDStatuses"));
    EXPECT_EQ(q->SQL(), QStringLiteral("SELECT LocId, Status, count(*) AS count\r\nFROM Items\r\nWHERE Status=0\r\n"
                                       "GROUP BY LocID, Status;\r\n"));
    // Turns each \r\n back into two spaces and looks for the original text among the stored ones.
    // Searching by text keeps the check free of the order in which the collection lists its
    // queries.
    for (const QString& text : {kCountStatuses, kCross, kOpenFolders, kGetLocation}) {
        QString name;
        for (int i = 0; i < db->QueryDefs().Count(); ++i) {
            QString stored = db->QueryDefs(i)->SQL();
            stored.replace(QStringLiteral("\r\n"), QStringLiteral("  "));
            // Both sides are trimmed because the final line break becomes trailing spaces.
            if (stored.trimmed() == text.trimmed())
                name = db->QueryDefs(i)->Name();
        }
        EXPECT_FALSE(name.isEmpty()) << text.toStdString();
    }
    EXPECT_EQ(db->QueryDefs().Count(), 4);
    // An unknown name gives a null result and leaves 3265 in Err, and deleting an absent query
    // reports the same number.
    EXPECT_FALSE(db->QueryDefs(QStringLiteral("Q_Missing")));
    EXPECT_EQ(dao::Err().Number, 3265);
    // A taken name is refused even when the text is identical. The count going from 4 to 3 after
    // the delete shows that the refused call added no second entry.
    EXPECT_FALSE(db->CreateQueryDef(QStringLiteral("Q_GetLocationID"), kGetLocation));
    EXPECT_EQ(dao::Err().Number, 3012);
    ASSERT_TRUE(db->QueryDefs().Delete(QStringLiteral("Q_GetLocationID")));
    EXPECT_EQ(db->QueryDefs().Count(), 3);
    EXPECT_FALSE(db->QueryDefs().Delete(QStringLiteral("Q_GetLocationID")));
    EXPECT_EQ(dao::Err().Number, 3265);
}

TEST_F(StoredQueryTest, ParametersAreBoundInOrder)
{
    auto db = open(makeQueries());
    auto q = db->QueryDefs(QStringLiteral("Q_GetLocationID"));
    ASSERT_TRUE(q);
    ASSERT_EQ(q->Parameters().Count(), 1);
    EXPECT_EQ(q->Parameters(0).Name(), QStringLiteral("argLocName"));
    // The parameter has no value yet, so opening must fail rather than run with Null and find
    // nothing.
    EXPECT_FALSE(q->OpenRecordset(dao::dbOpenSnapshot));
    EXPECT_EQ(dao::Err().Number, 3061);
    // Lower case on purpose: the row holds 'Drawer', so the comparison inside the query must
    // ignore case.
    q->Parameters(0).setValue(QStringLiteral("drawer"));
    auto rs = q->OpenRecordset(dao::dbOpenSnapshot);
    ASSERT_TRUE(rs) << errText();
    ASSERT_FALSE(rs->EOF_());
    EXPECT_EQ(rs->Fields(QStringLiteral("LocID")).Value(), QVariant(2));
    // Changes the row behind the open snapshot. Requery has to run the query again with the value
    // still bound, and then sees 20 in place of 2.
    ASSERT_TRUE(db->Execute(QStringLiteral("UPDATE Locs SET LocID = 20 WHERE LocID = 2")));
    ASSERT_TRUE(rs->Requery()) << errText();
    EXPECT_EQ(rs->Fields(QStringLiteral("LocID")).Value(), QVariant(20));

    // Opened directly, a name that is no column is a missing parameter.
    EXPECT_FALSE(db->OpenRecordset(QStringLiteral("Q_GetLocationID")));
    EXPECT_EQ(dao::Err().Number, 3061);
    // Both unknown names count as missing parameters, which gives the 2 in the message checked
    // below.
    EXPECT_FALSE(
        db->OpenRecordset(QStringLiteral("SELECT Count(*) AS C FROM Items WHERE NoSuchColumn = 1 AND Other = 2")));
    EXPECT_EQ(dao::Err().Number, 3061);
    EXPECT_EQ(dao::Err().Description, QStringLiteral("Too few parameters. Expected 2."));
}

TEST_F(StoredQueryTest, QueriesReadFromQueriesAsTables)
{
    auto db = open(makeQueries());
    // Three levels deep: this text reads Q_CountOpenFolders, which in turn reads the cross and the
    // counting query.
    auto rs = db->OpenRecordset(
        QStringLiteral("SELECT Locs.LocName, Q_CountOpenFolders.Count FROM Locs LEFT JOIN "
                       "Q_CountOpenFolders ON Locs.LocID = Q_CountOpenFolders.LocID ORDER BY LocName"),
        dao::dbOpenSnapshot);
    ASSERT_TRUE(rs) << errText();
    QStringList rows;
    for (; !rs->EOF_(); rs->MoveNext())
        rows << rs->Fields(0).Value().toString() + QLatin1Char('=') + rs->Fields(1).Value().toString();
    // Cabinet is 1 * (0 + 2) and Drawer 1 * (0 + 1). Box has no counted row, so its Null turns
    // into an empty text after the equals sign.
    EXPECT_EQ(rows, (QStringList{QStringLiteral("Box="), QStringLiteral("Cabinet=2"), QStringLiteral("Drawer=1")}));
    // A bare query name is also accepted where a SELECT text could stand.
    EXPECT_TRUE(db->OpenRecordset(QStringLiteral("Q_CountOpenFolders"), dao::dbOpenSnapshot)) << errText();
}

TEST_F(StoredQueryTest, ChangedTextIsStored)
{
    const QString p = makeQueries();
    {
        // The inner block ends the life of both objects, so the text compared below is read
        // through a newly opened database.
        auto db = open(p);
        auto q = db->QueryDefs(QStringLiteral("Q_GetLocationID"));
        ASSERT_TRUE(q->setSQL(QStringLiteral("SELECT LocID FROM Locs WHERE LocID = 3")));
    }
    auto db = open(p);
    auto q = db->QueryDefs(QStringLiteral("Q_GetLocationID"));
    // Single spaces before FROM and WHERE become line breaks too. With no semicolon or trailing
    // blanks in the text, none is added at the end.
    EXPECT_EQ(q->SQL(), QStringLiteral("SELECT LocID\r\nFROM Locs\r\nWHERE LocID = 3"));
    // The parameter list follows the new text; argLocName is gone with the old one.
    EXPECT_EQ(q->Parameters().Count(), 0);
    auto rs = q->OpenRecordset(dao::dbOpenSnapshot);
    ASSERT_TRUE(rs);
    EXPECT_EQ(rs->Fields(0).Value(), QVariant(3));
    // A temporary query runs without being stored.
    auto temp = db->CreateQueryDef(QString(), QStringLiteral("DELETE * FROM Items WHERE LocID = [which]"));
    ASSERT_TRUE(temp);
    temp->Parameters(QStringLiteral("which")).setValue(1);
    ASSERT_TRUE(temp->Execute()) << errText();
    // Items 1 and 2 are in location 1, so two of the three rows go.
    EXPECT_EQ(temp->RecordsAffected(), 2);
    EXPECT_EQ(db->QueryDefs().Count(), 4);
}

// Record sets and action queries bind a parameter alike: a date goes in as
// date columns hold it, so a #date# literal finds it afterwards, and a name
// used twice (in any case) is one value.
TEST_F(StoredQueryTest, ParametersBindAlikeInActionQueriesAndRecordSets)
{
    auto db = open(makeFile());
    for (const char* sql :
         {"INSERT INTO Items (ID, Name) VALUES (1, 'a')", "INSERT INTO Items (ID, Name) VALUES (2, 'b')",
          "INSERT INTO Items (ID, Name) VALUES (3, 'c')"})
        ASSERT_TRUE(db->Execute(QString::fromLatin1(sql))) << errText();
    const QDateTime when(QDate(2026, 3, 4), QTime(0, 0));

    // Four bracketed names but three parameters, since [Which] and [WHICH] are one. With the value
    // 1 the condition covers IDs 1 and 2 and leaves row 3 alone.
    auto action = db->CreateQueryDef(
        QString(),
        QStringLiteral("UPDATE Items SET Due = [When], Tagged = [Flag] WHERE ID = [Which] OR ID = [WHICH] + 1"));
    ASSERT_TRUE(action) << errText();
    ASSERT_EQ(action->Parameters().Count(), 3);
    // Parameters are found by name in any case, so the order of these calls does not matter.
    action->Parameters(QStringLiteral("when")).setValue(when);
    action->Parameters(QStringLiteral("flag")).setValue(true);
    action->Parameters(QStringLiteral("which")).setValue(1);
    ASSERT_TRUE(action->Execute()) << errText();
    EXPECT_EQ(action->RecordsAffected(), 2);

    // The literal is read month first: #3/4/2026# is 4 March, the same day as the bound value. A
    // date stored in another form would not compare equal here.
    auto literal = db->OpenRecordset(QStringLiteral("SELECT ID FROM Items WHERE Due = #3/4/2026# AND Tagged = True "
                                                    "ORDER BY ID"),
                                     dao::dbOpenSnapshot);
    ASSERT_TRUE(literal) << errText();
    QList<int> ids;
    for (; !literal->EOF_(); literal->MoveNext())
        ids << literal->Fields(0).Value().toInt();
    EXPECT_EQ(ids, (QList<int>{1, 2}));
    // The column comes back as a date and time value, not as the text it is compared by.
    EXPECT_EQ(scalar(*db, QStringLiteral("SELECT Due FROM Items WHERE ID = 2")), QVariant(when));

    // ON is an SQL keyword, but in brackets it is an ordinary name, and its two spellings share
    // one value.
    auto select =
        db->CreateQueryDef(QString(), QStringLiteral("SELECT Count(*) FROM Items WHERE Due = [on] AND Due <= [ON]"));
    ASSERT_TRUE(select) << errText();
    ASSERT_EQ(select->Parameters().Count(), 1);
    select->Parameters(0).setValue(when);
    auto rs = select->OpenRecordset(dao::dbOpenSnapshot);
    ASSERT_TRUE(rs) << errText();
    EXPECT_EQ(rs->Fields(0).Value(), QVariant(2));
}

// A name the caller gives twice binds its first entry, as Parameters(name)
// finds it; a missing or empty one counts towards 3061.
TEST(ParameterBinding, FirstEntryOfANameIsBoundAndMissingOnesAreCounted)
{
    // "A" and "a" are the same name to the binder, so the third entry must never win over the
    // first.
    const QStringList names{QStringLiteral("A"), QStringLiteral("b"), QStringLiteral("a")};
    QList<QVariant> bound;
    jetsql::Translation tr;
    tr.parameters = QStringList{QStringLiteral("a"), QStringLiteral("B")};
    // The result follows the order of tr.parameters: "a" takes entry 0, which is 1, and "B" takes
    // entry 1, whose plain date becomes text with a midnight time. The value 3 is left unused.
    ASSERT_TRUE(dao::detail::bindParameters(tr, names, {QVariant(1), QVariant(QDate(2026, 3, 4)), QVariant(3)}, bound));
    EXPECT_EQ(bound, (QList<QVariant>{QVariant(1), QVariant(QStringLiteral("2026-03-04 00:00:00"))}));

    // Clears what earlier calls left behind, so that the 3061 below can come from this call alone.
    dao::Err().Clear();
    tr.parameters = QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")};
    // "a" has an empty value and "c" is not among the names, while "b" gets 2. That makes two
    // missing. The value list is also shorter than the name list here.
    EXPECT_FALSE(dao::detail::bindParameters(tr, names, {QVariant(), QVariant(2)}, bound));
    EXPECT_EQ(dao::Err().Number, 3061);
    EXPECT_EQ(dao::Err().Description, QStringLiteral("Too few parameters. Expected 2."));
}

} // namespace
