/*
 * Builds each fixed report's SQL as a clsQuery: a builder sets the SELECT and FROM parts, adds
 * conditions and sort keys where it has them, and returns the object by value. Nothing is run here
 * and no state is kept between calls. The two item statements share one join and the same filter
 * and order helpers, so a change to a helper reaches both.
 */
#include "reports/engine/ReportStatements.h"

#include "base/DateText.h"

namespace ov {
namespace {

const QString kAsc = QStringLiteral("ASC");

// The left join keeps items without a matching category; the inner join drops items whose LocID
// matches no location.
const QString kItemsFrom = QStringLiteral(
    "FROM (Items LEFT JOIN Categories ON Items.CatID = Categories.CatID) INNER JOIN Locations ON Items.LocID = "
    "Locations.LocID");

// OrderList and OrderDirList run in parallel, so both must grow together. The order of the calls
// is the order of the sort keys.
void addOrder(clsQuery& q, const QString& field)
{
    q.OrderList << field;
    q.OrderDirList << kAsc;
}

// A container bound as it goes into the statement: a whole number, else
// nothing (a text that is no number must not become part of the SQL).
QString containerNumber(const QString& text)
{
    bool ok = false;
    // " 007 " becomes "7"; "12a", an empty text or a number beyond 64 bits gives an empty string,
    // which the caller takes as no bound.
    const qlonglong n = text.trimmed().toLongLong(&ok);
    return ok ? QString::number(n) : QString();
}

// The conditions shared by the item reports; the category is left out when
// withCategory is false (the retention worksheet has none).
void addItemConditions(clsQuery& q, int locID, bool withCategory, int catID, const QString& after,
                       const QString& before, const QString& first, const QString& last, bool showEmpty)
{
    if (locID != kAllRecords)
        q.WhereList << QStringLiteral("Items.LocID=") + QString::number(locID);
    if (withCategory && catID != kAllRecords)
        q.WhereList << QStringLiteral("Items.CatID=") + QString::number(catID);
    // The date goes in as typed: the engine reads the same short form.
    if (parseDate(after))
        q.WhereList << QStringLiteral("Items.ActionDate >=#") + after + QLatin1Char('#');
    if (parseDate(before))
        q.WhereList << QStringLiteral("Items.ActionDate <=#") + before + QLatin1Char('#');
    if (const QString n = containerNumber(first); !n.isEmpty())
        q.WhereList << QStringLiteral("Items.NumItemID >=") + n;
    if (const QString n = containerNumber(last); !n.isEmpty())
        q.WhereList << QStringLiteral("Items.NumItemID <=") + n;
    // Without showEmpty this drops items with Status 0, and those with a Null Status too, since
    // comparing with Null is not true in SQL.
    if (!showEmpty)
        q.WhereList << QStringLiteral("Items.Status <> ") + QStringLiteral("0");
}

void addItemOrder(clsQuery& q, bool sortByName)
{
    if (sortByName) {
        addOrder(q, QStringLiteral("Items.ItemName"));
        addOrder(q, QStringLiteral("Items.NumItemID"));
    } else {
        addOrder(q, QStringLiteral("Items.NumItemID"));
        addOrder(q, QStringLiteral("Items.ItemName"));
    }
}

} // namespace

clsQuery CategoryReportQuery()
{
    clsQuery q;
    // The constant GroupField gives every row the same value, so a template grouping on it gets
    // one group holding all rows.
    q.SelectClause = QStringLiteral("SELECT Categories.*, '1' As GroupField");
    q.FromClause = QStringLiteral("FROM Categories");
    addOrder(q, QStringLiteral("Categories.CatName"));
    return q;
}

clsQuery LocationReportQuery()
{
    clsQuery q;
    q.SelectClause = QStringLiteral("SELECT Locations.*, '1' As GroupField");
    q.FromClause = QStringLiteral("FROM Locations");
    addOrder(q, QStringLiteral("Locations.LocName"));
    return q;
}

clsQuery TransferReportQuery()
{
    clsQuery q;
    // Locations is joined twice: Locations_1 names the new place, plain Locations the old one. The
    // ten @ pad the number on the left, so 42 follows the location name after eight blanks.
    q.SelectClause = QStringLiteral(
        "SELECT DISTINCTROW Transfers.TransferID, Locations_1.LocName + Format(Transfers.NewItemID, \"@@@@@@@@@@\" ) "
        "As NewLoc, Locations.LocName + Format(Transfers.OldItemID, \"@@@@@@@@@@\" ) As OldLoc, Items.ItemName, "
        "Items.TextItemID, Transfers.OldItemID, Transfers.NewItemID, Transfers.IsConfirmed, Transfers.TransferDate, "
        "Transfers.ConfirmDate, Transfers.IsCancelled, Transfers.TransferType, '1' As GroupField");
    q.WhereClause = QStringLiteral("WHERE Transfers.IsConfirmed = False And Transfers.IsCancelled = False");
    q.FromClause =
        QStringLiteral("FROM Items INNER JOIN ((Transfers INNER JOIN Locations AS Locations_1 ON Transfers.NewLocID = "
                       "Locations_1.LocID) INNER JOIN Locations ON Transfers.OldLocID = Locations.LocID) ON Items.ID = "
                       "Transfers.OldItemRecID");
    return q;
}

clsQuery ItemReportQuery(int locID, int catID, const QString& after, const QString& before, const QString& first,
                         const QString& last, bool sortByName, bool showEmpty)
{
    clsQuery q;
    q.SelectClause = QStringLiteral(
        "SELECT Items.NumItemID, Items.TextItemID, Items.ItemName, Items.Keywords, Items.ActionDate, Items.CatID, "
        "Locations.LocName, Categories.CatName as CatName, Locations.LocName + Format(Items.TextItemID, "
        "\"@@@@@@@@@@\" ) As Loc");
    q.FromClause = kItemsFrom;
    addItemConditions(q, locID, true, catID, after, before, first, last, showEmpty);
    addItemOrder(q, sortByName);
    return q;
}

clsQuery RetentionReportQuery(int locID, const QString& after, const QString& before, const QString& first,
                              const QString& last, bool sortByName, bool showEmpty)
{
    clsQuery q;
    q.SelectClause = QStringLiteral(
        "SELECT Items.NumItemID, Items.TextItemID, Items.ItemName, Items.Keywords,  Items.ActionDate, Items.CatID, "
        "Locations.LocName, ' ' As Blank");
    q.FromClause = kItemsFrom;
    addItemConditions(q, locID, false, kAllRecords, after, before, first, last, showEmpty);
    // This must be added before the item order: the location is the first sort key, which keeps
    // the rows of one location together.
    addOrder(q, QStringLiteral("LocName"));
    addItemOrder(q, sortByName);
    return q;
}

QString FileIndexTemplateName(int locID)
{
    return locID == kAllRecords ? QStringLiteral("bigindex.rpt") : QStringLiteral("index.rpt");
}

} // namespace ov
