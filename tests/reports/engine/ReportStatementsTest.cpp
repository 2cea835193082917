// The statement of every report, byte for byte as the engine receives it.

#include "reports/engine/CreateReportTable.h"
#include "reports/engine/ReportStatements.h"

#include "support/ScriptedPrompter.h"

#include <gtest/gtest.h>

namespace {

using ov::clsQuery;

// The statements are compared as whole text, so each blank counts, including the one before a
// closing bracket. The ten @ signs pad the container's text number on the left to ten characters:
// "12" gets eight blanks in front.
const QString kItemsSelect = QStringLiteral(
    "SELECT Items.NumItemID, Items.TextItemID, Items.ItemName, Items.Keywords, Items.ActionDate, Items.CatID, "
    "Locations.LocName, Categories.CatName as CatName, Locations.LocName + Format(Items.TextItemID, \"@@@@@@@@@@\" ) "
    "As Loc");
// Has no category columns and a ' ' As Blank column instead, which the case loop below uses to
// tell a retention query from an item query. The two blanks before Items.ActionDate belong to the
// expected text.
const QString kRetentionSelect = QStringLiteral(
    "SELECT Items.NumItemID, Items.TextItemID, Items.ItemName, Items.Keywords,  Items.ActionDate, Items.CatID, "
    "Locations.LocName, ' ' As Blank");
// The left join keeps items that have no category; the inner join keeps only items whose location
// exists.
const QString kItemsFrom = QStringLiteral(
    "FROM (Items LEFT JOIN Categories ON Items.CatID = Categories.CatID) INNER JOIN Locations ON Items.LocID = "
    "Locations.LocID");

// Takes the query by value, so a temporary or a const case can be built without being changed.
QString built(clsQuery q)
{
    return q.BuildSQL();
}

TEST(ReportStatements, FixedReports)
{
    ovtest::ScopedPrompter prompts;
    // The three blanks before FROM are the separators around the INTO and IN clauses, which are
    // empty here. The two before ORDER BY surround the empty WHERE clause in the same way. The
    // constant GroupField gives every row the same group value.
    EXPECT_EQ(
        built(ov::CategoryReportQuery()),
        QStringLiteral("SELECT Categories.*, '1' As GroupField   FROM Categories  ORDER BY Categories.CatName ASC "));
    EXPECT_EQ(
        built(ov::LocationReportQuery()),
        QStringLiteral("SELECT Locations.*, '1' As GroupField   FROM Locations  ORDER BY Locations.LocName ASC "));
    // Locations is joined twice, as Locations_1 for the new place and under its own name for the
    // old one. Only transfers neither confirmed nor cancelled are picked. With no order given, the
    // statement ends in two blanks.
    EXPECT_EQ(
        built(ov::TransferReportQuery()),
        QStringLiteral(
            "SELECT DISTINCTROW Transfers.TransferID, Locations_1.LocName + Format(Transfers.NewItemID, "
            "\"@@@@@@@@@@\" ) As NewLoc, Locations.LocName + Format(Transfers.OldItemID, \"@@@@@@@@@@\" ) As OldLoc, "
            "Items.ItemName, Items.TextItemID, Transfers.OldItemID, Transfers.NewItemID, Transfers.IsConfirmed, "
            "Transfers.TransferDate, Transfers.ConfirmDate, Transfers.IsCancelled, Transfers.TransferType, '1' As "
            "GroupField   FROM Items INNER JOIN ((Transfers INNER JOIN Locations AS Locations_1 ON "
            "Transfers.NewLocID = Locations_1.LocID) INNER JOIN Locations ON Transfers.OldLocID = Locations.LocID) ON "
            "Items.ID = Transfers.OldItemRecID WHERE Transfers.IsConfirmed = False And Transfers.IsCancelled = False  "));
}

TEST(ReportStatements, ItemReportsTakeEachConditionOnlyWhenGiven)
{
    ovtest::ScopedPrompter prompts;
    // One call and the WHERE and ORDER BY text it has to produce; the select and from clauses are
    // the same for all item queries and are checked in the loop.
    struct Case {
        const char* what;
        clsQuery query;
        QString where;
        QString order;
    };
    // Both orders use the same two fields, and the second one decides between equal values of the
    // first.
    const QString byName = QStringLiteral("ORDER BY Items.ItemName ASC, Items.NumItemID ASC ");
    const QString byNumber = QStringLiteral("ORDER BY Items.NumItemID ASC, Items.ItemName ASC ");
    // The item query takes location, category, first and last date, first and last number, sort by
    // name, and include empty containers. A -1 drops the location or category condition, and the
    // last flag drops Status <> 0. So (2, 7, ...) with both flags false gives every condition,
    // ordered by number. Dates go between # signs as typed, without being rewritten. Text that is
    // no date or number, such as "soon" or "0x10", adds no condition. The retention query has no
    // category argument.
    const Case cases[] = {
        {"everything, empty containers too", ov::ItemReportQuery(-1, -1, "", "", "", "", false, true), "", byNumber},
        {"the example of one location", ov::ItemReportQuery(5, -1, "1/1/98", "", "", "", true, false),
         "WHERE Items.LocID=5 AND (Items.ActionDate >=#1/1/98#) AND (Items.Status <> 0)", byName},
        {"every condition", ov::ItemReportQuery(2, 7, "1/1/98", "12/31/1999", "3", "40", false, false),
         "WHERE Items.LocID=2 AND (Items.CatID=7) AND (Items.ActionDate >=#1/1/98#) AND (Items.ActionDate "
         "<=#12/31/1999#) AND (Items.NumItemID >=3) AND (Items.NumItemID <=40) AND (Items.Status <> 0)",
         byNumber},
        {"dates that are no dates", ov::ItemReportQuery(-1, -1, "13/45/98", "soon", "", "", false, true), "", byNumber},
        {"a bound that is no number stays out of the statement",
         ov::ItemReportQuery(-1, -1, "", "", "1; DROP TABLE Items", "0x10", false, true), "", byNumber},
        {"retention: no category, sorted by location first",
         ov::RetentionReportQuery(3, "", "2/1/99", "", "9", true, false),
         "WHERE Items.LocID=3 AND (Items.ActionDate <=#2/1/99#) AND (Items.NumItemID <=9) AND (Items.Status <> 0)",
         QStringLiteral("ORDER BY LocName ASC, Items.ItemName ASC, Items.NumItemID ASC ")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases carry no flag for their kind, so it is read from the select clause; the exact
        // comparison that follows still checks the whole clause.
        const bool retention = c.query.SelectClause.contains(QLatin1String(" As Blank"));
        // Select and from are compared on their own before the whole statement, so a failure shows
        // which part differs.
        EXPECT_EQ(c.query.SelectClause, retention ? kRetentionSelect : kItemsSelect);
        EXPECT_EQ(c.query.FromClause, kItemsFrom);
        // The separators stay even when a condition is missing, so a case without a WHERE text has
        // two blanks between the from clause and ORDER BY.
        EXPECT_EQ(built(c.query), (retention ? kRetentionSelect : kItemsSelect) + QStringLiteral("   ") + kItemsFrom
                                      + QLatin1Char(' ') + c.where + QLatin1Char(' ') + c.order);
    }
}

TEST(ReportStatements, FileIndexTemplate)
{
    // As in the item query, -1 stands for all locations. It picks the template that groups by
    // LocName; a single location gets the plain index.
    EXPECT_EQ(ov::FileIndexTemplateName(-1), QStringLiteral("bigindex.rpt"));
    EXPECT_EQ(ov::FileIndexTemplateName(5), QStringLiteral("index.rpt"));
}

// The report table's statement: INTO and IN between the select and the from
// clause; the query itself keeps its own clauses and statement.
TEST(ReportStatements, ReportTableStatementAndTheQueryLeftAsItWas)
{
    ovtest::ScopedPrompter prompts;
    clsQuery q = ov::ItemReportQuery(5, -1, "1/1/98", "", "", "", true, false);
    // Built once beforehand so that SQLStatement already holds the plain statement; the comparison
    // with the copy then shows that making the table statement did not replace it.
    q.BuildSQL();
    const clsQuery before = q;
    // Quotation marks inside the path are doubled, since the path itself stands between quotation
    // marks: My "Reports" becomes My ""Reports"". INTO and IN fill the places that are only blanks
    // in the plain statement.
    EXPECT_EQ(ov::ReportTableStatement(q, QStringLiteral("/tmp/My \"Reports\"/RTable.mdb")),
              kItemsSelect + QStringLiteral(" INTO ReportTable IN \"/tmp/My \"\"Reports\"\"/RTable.mdb\" ") + kItemsFrom
                  + QStringLiteral(" WHERE Items.LocID=5 AND (Items.ActionDate >=#1/1/98#) AND (Items.Status <> 0) "
                                   "ORDER BY Items.ItemName ASC, Items.NumItemID ASC "));
    EXPECT_EQ(q.SQLStatement, before.SQLStatement);
    EXPECT_TRUE(q.IntoClause.isEmpty());
    EXPECT_TRUE(q.InClause.isEmpty());
}

} // namespace
