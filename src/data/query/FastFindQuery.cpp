/*
 * Turns a search text into a complete SELECT statement. FastFindMatch makes the condition, and
 * BuildFastFindQuery sets it among hand-written clauses; because FieldList and WhereList stay
 * empty, BuildSQL takes those clauses as they are.
 */
#include "data/query/FastFindQuery.h"

#include "data/access/SqlText.h"

namespace ov {

namespace {
constexpr int kTrashLocID = -50;
} // namespace

QString FastFindMatch(const QString& text)
{
    // The text stands inside single-quoted literals, so O'Neil must become O''Neil or the literal
    // would end early.
    const QString t = DoubleApostrophes(text);
    return QStringLiteral("( (LocName Like '*") + t + QStringLiteral("*')OR (Items.Keywords Like '*") + t
           + QStringLiteral("*') OR (Items.ItemName Like '*") + t + QStringLiteral("*') OR (CatName Like '*") + t
           + QStringLiteral("*')) ");
}

clsQuery BuildFastFindQuery(const QString& text, const QString& locationName)
{
    clsQuery q;
    q.SelectClause =
        QStringLiteral("SELECT Items.ID, Items.NumItemID, Items.TextItemID, Items.ItemName, Items.Status, "
                       "Categories.CatName,Items.Keywords,  Items.ActionDate, Items.CatID, Locations.LocName, "
                       "Locations.LocName + Format(Items.TextItemID, \"@@@@@@@@@@\" ) As Loc");
    // The LEFT JOIN keeps containers without a category; the INNER JOIN drops those whose location
    // is missing.
    q.FromClause = QStringLiteral("FROM (Items LEFT JOIN Categories ON Items.CatID = Categories.CatID) "
                                  "INNER JOIN Locations ON Items.LocID = Locations.LocID");
    q.WhereClause = QStringLiteral("WHERE Items.LocID <> ") + QString::number(kTrashLocID) + QStringLiteral(" AND (")
                    + FastFindMatch(text) + QStringLiteral(")");
    // Tests for null, not empty: an empty but non-null name still adds the condition.
    if (!locationName.isNull())
        q.WhereClause += QStringLiteral(" AND (Locations.LocName = ") + SQLQuote(locationName) + QStringLiteral(")");
    q.OrderList = {QStringLiteral("Locations.LocName"), QStringLiteral("Items.NumItemID")};
    q.OrderDirList = {QStringLiteral("ASC"), QStringLiteral("ASC")};
    q.BuildSQL();
    return q;
}

} // namespace ov
