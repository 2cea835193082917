/*
 * Checks how stored queries are kept up to date. The text comparison is tried alone on a table of
 * cases; the other tests run against a new database file, opened exclusively before each test and
 * closed after it. They ask for a query by name and text, look at the reported change, then read
 * the query back through the same connection to see that the stored text or its result agrees.
 */
#include "support/FilingFixture.h"

#include "data/StoredQueries.h"
#include "data/access/CurrentDatabase.h"
#include "data/access/QueryUpkeep.h"
#include "engine/Dao.h"

namespace {

using ov::QueryDefChange;
using ovtest::FilingTest;

TEST(SameQueryText, CrLfCountsAsTwoBlanksAndSurroundingBlanksDoNotCount)
{
    struct Case {
        const char* stored;
        const char* given;
        bool same;
    };
    // Line ends count as blanks before the outer blanks are dropped. In the first case the stored
    // CR LF before FROM matches two blanks, and the CR LF after the semicolon falls away as
    // trailing blanks.
    const Case cases[] = {
        {"SELECT A\r\nFROM T;\r\n", "SELECT A  FROM T;  ", true},
        {"SELECT A  FROM T;  ", "SELECT A  FROM T;  ", true},
        {"   SELECT A FROM T;", "SELECT A FROM T;   ", true},
        {"SELECT A\r\nFROM T;", "SELECT A FROM T;", false}, // one blank is not CR LF
        {"SELECT A  FROM T;", "SELECT A FROM T;", false},
        {"SELECT A FROM T;", "SELECT B FROM T;", false},
        {"SELECT A FROM T;", "select a from t;", false}, // exact comparison
    };
    for (const Case& c : cases)
        EXPECT_EQ(ov::SameQueryText(QString::fromLatin1(c.stored), QString::fromLatin1(c.given)), c.same)
            << c.stored << " | " << c.given;
}

class QueryUpkeepTest : public FilingTest {
protected:
    void SetUp() override
    {
        FilingTest::SetUp();
        db = openExclusive(makeFilingFile());
        ASSERT_TRUE(db);
    }
    void TearDown() override
    {
        // The connection is closed while the base fixture still stands, so the file is no longer
        // held when the base tears down.
        db->Close();
        FilingTest::TearDown();
    }
    std::shared_ptr<dao::Database> db;
};

TEST_F(QueryUpkeepTest, StoredTextWithClauseBreaksIsLeftAlone)
{
    const QString name = QString::fromLatin1(ov::schema::Q_LocationStatusCross.name);
    const QString sql = QString::fromLatin1(ov::schema::Q_LocationStatusCross.sql);
    // The engine keeps the text with CR LF between clauses.
    ASSERT_TRUE(db->QueryDefs(name)->SQL().contains(QStringLiteral("\r\n")));
    EXPECT_EQ(ov::EnsureQueryDef(*db, name, sql), QueryDefChange::Unchanged);
    // Here both ends differ from the stored text, three blanks added in front and the tail
    // trimmed, and still nothing may be rewritten.
    EXPECT_EQ(ov::EnsureQueryDef(*db, name, QStringLiteral("   ") + sql.trimmed()), QueryDefChange::Unchanged);
}

TEST_F(QueryUpkeepTest, MissingQueryIsMadeAndDifferentOneReplaced)
{
    const QString name = QStringLiteral("Q_Test");
    EXPECT_EQ(ov::EnsureQueryDef(*db, name, QStringLiteral("SELECT LocID  FROM Locations;  ")),
              QueryDefChange::Created);
    // The same name now asks for another field, so the existing query has to give way to the new
    // text.
    EXPECT_EQ(ov::EnsureQueryDef(*db, name, QStringLiteral("SELECT LocName  FROM Locations;  ")),
              QueryDefChange::Replaced);
    // Running the query shows which text is in force: the first column is LocName just when the
    // replacement took effect.
    auto rs = db->QueryDefs(name)->OpenRecordset(dao::dbOpenSnapshot);
    ASSERT_TRUE(rs);
    EXPECT_EQ(rs->Fields(0).Name(), QStringLiteral("LocName"));
    EXPECT_FALSE(dao::Err().pending()) << "errors of the upkeep are not left pending";
}

TEST_F(QueryUpkeepTest, EveryOpenMakesSureOfAllFiveQueries)
{
    // A new file holds three; an edited one is put right.
    ASSERT_TRUE(db->QueryDefs().Delete(QStringLiteral("Q_CountOpenFolders")));
    // The name was freed by the delete above and is taken again with other text.
    // CreateStoredQueries must therefore compare texts; checking that the name exists would leave
    // this query wrong.
    ASSERT_TRUE(
        db->CreateQueryDef(QStringLiteral("Q_CountOpenFolders"), QStringLiteral("SELECT 1 AS Count  FROM Items;  ")));
    ov::CreateStoredQueries(*db);
    for (const ov::schema::StoredQueryText& stored : ov::schema::storedQueries()) {
        auto query = db->QueryDefs(QString::fromLatin1(stored.name));
        ASSERT_TRUE(query) << stored.name;
        EXPECT_TRUE(ov::SameQueryText(query->SQL(), QString::fromLatin1(stored.sql))) << stored.name;
    }
    // Asking again right after the upkeep finds nothing to change, so repeated opens do not
    // rewrite the queries.
    EXPECT_EQ(ov::EnsureQueryDef(*db, QStringLiteral("Q_GetLocationID"),
                                 QString::fromLatin1(ov::schema::Q_GetLocationID.sql)),
              QueryDefChange::Unchanged);
}

} // namespace
