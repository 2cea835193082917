// The query builder: statements come out byte for byte, blanks of empty
// clauses included.

#include "data/query/clsQuery.h"
#include "support/ScriptedPrompter.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

using ov::clsQuery;

// Pins the number of blanks as well as the words. INTO and IN are empty here but still bring their
// blanks, so three stand between GroupField and FROM; the empty WHERE leaves two before ORDER BY,
// and the order clause ends in one.
TEST(clsQuery, EmptyClausesKeepTheirBlanks)
{
    clsQuery q;
    q.SelectClause = QStringLiteral("SELECT Categories.*, '1' As GroupField");
    q.FromClause = QStringLiteral("FROM Categories");
    q.OrderList << QStringLiteral("Categories.CatName");
    q.OrderDirList << QStringLiteral("ASC");
    EXPECT_EQ(
        q.BuildSQL(),
        QStringLiteral("SELECT Categories.*, '1' As GroupField   FROM Categories  ORDER BY Categories.CatName ASC "));
    // A build also leaves its text in SQLStatement, and building again from unchanged clauses
    // gives the same statement, not a longer one.
    EXPECT_EQ(q.SQLStatement, q.BuildSQL());
}

// Sets the lists but not SelectClause or the where text, so BuildSQL has to make those clauses
// from the lists.
TEST(clsQuery, ListsRebuildTheirClauses)
{
    struct Case {
        QStringList fields, wheres, order, dirs;
        QString expected;
    };
    // The first condition stands bare and later ones are put in parentheses: A = 1, then B = 2 OR
    // C = 3, then D gives A = 1 AND (B = 2 OR C = 3) AND (D). Without them the OR would bind more
    // loosely than the ANDs around it and change which rows match.
    const Case cases[] = {
        {{QStringLiteral("Items.ItemName")},
         {QStringLiteral("Items.LocID = 3")},
         {},
         {},
         QStringLiteral("SELECT Items.ItemName   FROM Items WHERE Items.LocID = 3  ")},
        {{QStringLiteral("Items.ItemName"), QStringLiteral("Items.Keywords")},
         {QStringLiteral("Items.LocID = 3"), QStringLiteral("Items.Status = 1")},
         {},
         {},
         QStringLiteral(
             "SELECT Items.ItemName, Items.Keywords   FROM Items WHERE Items.LocID = 3 AND (Items.Status = 1)  ")},
        {{QStringLiteral("*")},
         {QStringLiteral("A = 1"), QStringLiteral("B = 2 OR C = 3"), QStringLiteral("D")},
         {QStringLiteral("ItemName"), QStringLiteral("NumItemID")},
         {QStringLiteral("ASC"), QStringLiteral("DESC")},
         QStringLiteral("SELECT *   FROM Items WHERE A = 1 AND (B = 2 OR C = 3) AND (D) "
                        "ORDER BY ItemName ASC, NumItemID DESC ")},
    };
    // A fresh query per case, so that no clause built for one case can show up in the next.
    for (const Case& c : cases) {
        clsQuery q;
        q.FromClause = QStringLiteral("FROM Items");
        q.FieldList = c.fields;
        q.WhereList = c.wheres;
        q.OrderList = c.order;
        q.OrderDirList = c.dirs;
        EXPECT_EQ(q.BuildSQL(), c.expected);
    }
}

TEST(clsQuery, IntoAndInClausesStandBetweenSelectAndFrom)
{
    clsQuery q;
    q.SelectClause = QStringLiteral("SELECT Items.*");
    q.IntoClause = QStringLiteral("INTO ReportTable");
    q.InClause = QStringLiteral("IN \"/tmp/RTable.mdb\"");
    q.FromClause = QStringLiteral("FROM Items");
    EXPECT_EQ(q.BuildSQL(), QStringLiteral("SELECT Items.* INTO ReportTable IN \"/tmp/RTable.mdb\" FROM Items   "));
}

// OrderList and OrderDirList are read as pairs, so lists of different length cannot be turned into
// an ORDER BY.
TEST(clsQuery, UnbalancedOrderGivesNoOrderByAndAnInternalError)
{
    ovtest::TestProgramDir dir; // the internal error also goes to the log
    ovtest::ScopedPrompter p;
    p->expectMessage();
    clsQuery q;
    q.SelectClause = QStringLiteral("SELECT *");
    q.FromClause = QStringLiteral("FROM Items");
    // Three fields against two directions: C has no direction.
    q.OrderList << QStringLiteral("A") << QStringLiteral("B") << QStringLiteral("C");
    q.OrderDirList << QStringLiteral("ASC") << QStringLiteral("ASC");
    // The other clauses are still built. Two blanks follow FROM Items here, while a query with two
    // empty order lists ends in three.
    EXPECT_EQ(q.BuildSQL(), QStringLiteral("SELECT *   FROM Items  "));
    EXPECT_TRUE(p->last().text.contains(
        QStringLiteral("BuildOrderClause ERROR: Field list and Direction List are not balanced.")));
}

// A missing clause is reported through the prompter, yet BuildSQL still returns the text with a
// gap in its place.
TEST(clsQuery, MissingSelectOrFromIsReportedButBuilt)
{
    ovtest::ScopedPrompter p;
    // One expected message for each of the two builds below, both queued before the first build.
    p->expectMessage();
    p->expectMessage();
    clsQuery q;
    q.FromClause = QStringLiteral("FROM Items");
    EXPECT_EQ(q.BuildSQL(), QStringLiteral("   FROM Items   "));
    EXPECT_EQ(p->last().text, QStringLiteral("ERROR: Select Clause is invalid in BuildSQL()"));
    // The same query is mended on one side and broken on the other, so the second message can come
    // only from the FROM check.
    q.SelectClause = QStringLiteral("SELECT *");
    q.FromClause.clear();
    EXPECT_EQ(q.BuildSQL(), QStringLiteral("SELECT *      "));
    EXPECT_EQ(p->last().text, QStringLiteral("ERROR: From Clause is invalid in BuildSQL()"));
}

// Copies a filled query over one with leftovers, then clears the copy in two stages.
TEST(clsQuery, CopyFromAndClearOrder)
{
    clsQuery src;
    src.SelectClause = QStringLiteral("SELECT *");
    src.FromClause = QStringLiteral("FROM Items");
    src.WhereList << QStringLiteral("LocID = 1");
    src.OrderList << QStringLiteral("C1") << QStringLiteral("C2") << QStringLiteral("C3");
    src.OrderDirList << QStringLiteral("ASC") << QStringLiteral("DESC") << QStringLiteral("ASC");

    clsQuery copy;
    // The source has no field list, so this entry must vanish: CopyFrom replaces lists and does
    // not merge them. Kept, it could rebuild the SELECT from the stale name.
    copy.FieldList << QStringLiteral("stale");
    copy.CopyFrom(src);
    EXPECT_TRUE(copy.FieldList.isEmpty());
    EXPECT_EQ(copy.OrderList, src.OrderList);
    EXPECT_EQ(copy.OrderDirList, src.OrderDirList);
    EXPECT_EQ(copy.BuildSQL(), src.BuildSQL());

    // Both order lists go together, which keeps them balanced for the next build; select, from and
    // where stay.
    copy.ClearOrder();
    EXPECT_TRUE(copy.OrderList.isEmpty());
    EXPECT_TRUE(copy.OrderDirList.isEmpty());
    EXPECT_EQ(copy.SelectClause, src.SelectClause);
    EXPECT_EQ(copy.FromClause, src.FromClause);
    EXPECT_EQ(copy.WhereList, src.WhereList);

    copy.Clear();
    EXPECT_TRUE(copy.SelectClause.isEmpty() && copy.FromClause.isEmpty() && copy.WhereList.isEmpty());
}
