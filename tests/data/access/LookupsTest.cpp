/*
 * Checks the lookups and the adding of categories against a real filing database. Before each test
 * a new file is made and opened as the program-wide current database, which the functions under
 * test use without being handed it. The tests put rows in through SQL, call a function, then check
 * its result together with what it left behind: stored rows, notifications, boxes, settings and
 * log lines. Failures are brought about by removing something the function needs, such as a
 * counter row or a stored query.
 */
#include "support/FilingFixture.h"

#include "data/DataEvents.h"
#include "data/access/CurrentDatabase.h"
#include "data/access/Lookups.h"
#include "data/access/SqlText.h"
#include "engine/Dao.h"
#include "common/Settings.h"

namespace {

using ovtest::FilingTest;

class LookupsTest : public FilingTest {
protected:
    void SetUp() override
    {
        // The base class prepares the folder, prompter and clock first, since making and opening
        // the file relies on them.
        FilingTest::SetUp();
        ASSERT_TRUE(openAsCurrent(makeFilingFile()));
    }
    // Valid only once SetUp has opened the file, because the pointer is dereferenced without a
    // check.
    dao::Database& db() { return *ov::currentDatabase(); }
    // Apostrophes are doubled for the SQL literal, so "Kelly's drawer" is sent as 'Kelly''s
    // drawer'. For viewable, -1 means yes and 0 no.
    void addLocation(int id, const char* name, int viewable)
    {
        exec(db(), QStringLiteral("INSERT INTO Locations (LocID, LocName, Viewable) VALUES (%1, '%2', %3)")
                       .arg(id)
                       .arg(ov::DoubleApostrophes(QString::fromUtf8(name)))
                       .arg(viewable));
    }
};

TEST_F(LookupsTest, AddCategoryNumbersRowsAndStoresTheirFields)
{
    QStringList added;
    // As the context of the connection, this object ends it when the test returns, so the lambda
    // cannot run later with a dangling reference to the list.
    QObject listener;
    QObject::connect(
        &ov::dataNotifier(), &ov::DataNotifier::categoryAdded, &listener,
        [&](int catID, const QString& name) { added << QString::number(catID) + QLatin1Char(' ') + name; });

    EXPECT_EQ(ov::AddCategory(QStringLiteral("Bills"), QString(), true), 1);
    EXPECT_EQ(ov::AddCategory(QStringLiteral("O'Brien's letters"), QStringLiteral("from Dublin"), false), 2);
    EXPECT_EQ(added, (QStringList{QStringLiteral("1 Bills"), QStringLiteral("2 O'Brien's letters")}));

    const auto stored =
        rows(db(), QStringLiteral("SELECT CatID, CatName, CatNote, Viewable FROM Categories ORDER BY CatID"));
    ASSERT_EQ(stored.size(), 2);
    EXPECT_EQ(stored[0][1].toString(), QStringLiteral("Bills"));
    EXPECT_TRUE(stored[0][2].isNull()) << "an empty note is not stored";
    EXPECT_EQ(stored[0][3].toInt(), -1);
    EXPECT_EQ(stored[1][2].toString(), QStringLiteral("from Dublin"));
    EXPECT_EQ(stored[1][3].toInt(), 0);

    EXPECT_EQ(ov::GetCatID(QStringLiteral("O'Brien's letters")), 2);
    EXPECT_EQ(ov::GetCatID(QStringLiteral("Nothing")), -1);
    EXPECT_TRUE(
        ov::ValueExists(QStringLiteral("Categories"), QStringLiteral("CatName"), QStringLiteral("O'Brien's letters")));
    // The whole value has to match; "O'Brien" is only the beginning of a stored name.
    EXPECT_FALSE(ov::ValueExists(QStringLiteral("Categories"), QStringLiteral("CatName"), QStringLiteral("O'Brien")));
    EXPECT_EQ(prompts->count(), 0);
}

TEST_F(LookupsTest, NoRowIsStoredWithoutAValidKey)
{
    // Without its counter row no number can be given out, so AddCategory must return -1, store
    // nothing and notify nobody.
    exec(db(), QStringLiteral("DELETE FROM IDTable WHERE TableName = 'Categories'"));
    int added = 0;
    QObject listener;
    QObject::connect(&ov::dataNotifier(), &ov::DataNotifier::categoryAdded, &listener, [&] { ++added; });
    prompts->expectMessage(); // the missing counter row
    EXPECT_EQ(ov::AddCategory(QStringLiteral("Bills"), QString(), true), -1);
    EXPECT_TRUE(prompts->last().text.contains(
        QStringLiteral("The Table/Field combination could not be found in the ID table")));
    EXPECT_EQ(value(db(), QStringLiteral("SELECT Count(*) FROM Categories")).toInt(), 0);
    EXPECT_EQ(added, 0);
}

TEST_F(LookupsTest, LocationByNameFallsBackToTheFirstViewableByName)
{
    addLocation(2, "Beta", -1);
    // Alpha has the higher number but the earlier name, so the fallback result 3 shows that names
    // decide and not LocID.
    addLocation(3, "Alpha", -1);
    addLocation(4, "Hidden box", 0);
    addLocation(5, "Kelly's drawer", -1);

    struct Case {
        const char* name;
        int expected;
    };
    const Case cases[] = {
        {"Beta", 2},
        {"Hidden box", 4}, // found by name even when not viewable
        {"Kelly's drawer", 5},
        {"No such place", 3}, // Alpha comes first by name
        {"", 3},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ov::GetLocationID(QString::fromUtf8(c.name)), c.expected) << c.name;

    // With nothing viewable the fallback has no candidate, while a search by exact name still
    // succeeds.
    exec(db(), QStringLiteral("UPDATE Locations SET Viewable = 0"));
    EXPECT_EQ(ov::GetLocationID(QStringLiteral("No such place")), ov::kNoLocation);
    EXPECT_EQ(ov::GetLocationID(QStringLiteral("Beta")), 2);
    EXPECT_EQ(prompts->count(), 0);
}

TEST_F(LookupsTest, LocationLookupErrorForgetsTheLastViewedLocation)
{
    ov::WriteIni(QStringLiteral("Browser"), QStringLiteral("LastViewLocations"), QStringLiteral("Beta"));
    // Deleting the stored query makes the lookup itself fail, which is different from a name that
    // is not found: no fallback is tried and the saved setting is cleared.
    ASSERT_TRUE(db().QueryDefs().Delete(QStringLiteral("Q_GetLocationID")));
    prompts->expectMessage(); // the internal error of the failed query
    EXPECT_EQ(ov::GetLocationID(QStringLiteral("Beta")), ov::kNoLocation);
    EXPECT_TRUE(iniValue(QStringLiteral("Browser"), QStringLiteral("LastViewLocations")).isEmpty());
    EXPECT_TRUE(logText().contains(QStringLiteral("Exit GetLocationID Beta from ehandler"))) << qPrintable(logText());
    EXPECT_EQ(shutDowns, 1);
}

TEST_F(LookupsTest, OnlyTrashLocationCountsTheTrashToo)
{
    EXPECT_TRUE(ov::OnlyTrashLocation());
    // A new file already holds the Trash, so one more location is enough to turn the answer to
    // false.
    addLocation(2, "Cabinet", -1);
    EXPECT_FALSE(ov::OnlyTrashLocation());
}

TEST_F(LookupsTest, DBInfoTableIsRecognisedByItsExactName)
{
    EXPECT_TRUE(ov::HasDBInfoTable(db()));
    const QString other = path(QStringLiteral("other.ovd"));
    {
        auto plain = dao::Workspaces(0)->CreateDatabase(other);
        ASSERT_TRUE(plain);
        // The same letters in another case must not count as the DBInfo table.
        makeTable(*plain, QStringLiteral("dbinfo"), {QStringLiteral("ID")});
        EXPECT_FALSE(ov::HasDBInfoTable(*plain)) << "names are compared exactly";
        makeTable(*plain, QStringLiteral("Items"), {QStringLiteral("ID")});
        EXPECT_FALSE(ov::HasDBInfoTable(*plain));
        plain->Close();
    }
}

} // namespace
