/*
 * Builds the SQL behind the browser's views and holds the two query objects that the browser's
 * code shares. A view type, given as key or caption, is turned into an index or key;
 * buildViewQuery then combines the common select and from parts with a where part and an order.
 * gridStatement takes such a query and may swap its first sort key before the statement goes to
 * the grid. Settings are consulted on each call, so a changed option shows the next time a query
 * is built.
 */
#include "browser/BrowserQuery.h"

#include "data/access/Lookups.h"
#include "data/access/Recordsets.h"
#include "engine/Recordset.h"
#include "filing/Containers.h"
#include "base/DateText.h"
#include "common/Messages.h"
#include "common/Settings.h"

#include <QRegularExpression>

namespace ov {

clsQuery& browserQuery()
{
    static clsQuery query;
    return query;
}

clsQuery& currentSearch()
{
    static clsQuery query;
    return query;
}

// RunFastFind fills the search before it looks for matches, so a search that found nothing counts
// as defined too.
bool isSearchDefined()
{
    return !currentSearch().SelectClause.isEmpty();
}

QString browserSelectClause()
{
    return QStringLiteral("SELECT Items.ID, Items.NumItemID, Items.TextItemID, Items.ItemName, Items.Status, "
                          "Categories.CatName,Items.Keywords,  Items.ActionDate, Items.CatID, Locations.LocName, "
                          "Locations.LocName + Format(Items.TextItemID, \"@@@@@@@@@@\" ) As Loc");
}

QString browserFromClause()
{
    return QStringLiteral("FROM (Items LEFT JOIN Categories ON Items.CatID = Categories.CatID) "
                          "INNER JOIN Locations ON Items.LocID = Locations.LocID");
}

const QStringList& viewTypeKeys()
{
    static const QStringList keys{QString::fromLatin1(kViewLocations), QString::fromLatin1(kViewCategories),
                                  QString::fromLatin1(kViewReminders), QString::fromLatin1(kViewSearchResults)};
    return keys;
}

// The captions stand in the order of viewTypeKeys, since one index serves both lists; an unknown
// view type gives an empty string.
QString viewTypeCaption(const QString& viewType)
{
    static const QStringList captions{QStringLiteral("Locations"), QStringLiteral("Categories"),
                                      QStringLiteral("Reminders"), QStringLiteral("Search Results")};
    const int index = viewTypeIndex(viewType);
    return index < 0 ? QString() : captions.at(index);
}

// Key and caption differ only in case, so trimming and upper-casing lets either be found: " Search
// Results " becomes "SEARCH RESULTS", index 3. Unknown text gives -1.
int viewTypeIndex(const QString& keyOrCaption)
{
    return int(viewTypeKeys().indexOf(keyOrCaption.trimmed().toUpper()));
}

QString viewTypeKey(const QString& keyOrCaption)
{
    const int index = viewTypeIndex(keyOrCaption);
    return index < 0 ? QString() : viewTypeKeys().at(index);
}

namespace {

// A statement that cannot be opened and one without rows both give 0, the same as a true count of
// zero.
int scalar(const QString& sql, const QString& field)
{
    auto rs = OpenSnapshot(sql);
    if (!rs || rs->EOF_())
        return 0;
    return rs->value(field).toInt();
}

QString openItemsHidden()
{
    return QStringLiteral(" AND Items.Status <> ") + QString::number(kStatusOpen);
}

} // namespace

int CountViewableTabs(const QString& viewType)
{
    const QString key = viewType.trimmed().toUpper();
    if (key == QLatin1String(kViewSearchResults))
        return isSearchDefined() ? 1 : 0;
    if (key == QLatin1String(kViewReminders))
        return 1;
    // If the stored query returns 4 and the All Locations tab is switched on, the result is 5.
    if (key == QLatin1String(kViewLocations))
        return scalar(QStringLiteral("Q_CountViewableLocations"), QStringLiteral("C"))
               + (options().ShowAllLocationsTab != 0 ? 1 : 0);
    if (key == QLatin1String(kViewCategories))
        return scalar(QStringLiteral("SELECT COUNT(*) as C FROM Categories WHERE Viewable=True "), QStringLiteral("C"));
    return 0;
}

QString tabWhereClause(const QString& viewType, const QString& tab)
{
    const QString key = viewType.trimmed().toUpper();
    const bool showOpen = options().ShowOpenItems != 0;
    if (key == QLatin1String(kViewCategories))
        return QStringLiteral(" WHERE Items.CatID = ") + QString::number(GetCatID(tab));
    // No other condition precedes the status test here, so it brings its own WHERE;
    // openItemsHidden starts with AND and can only extend an existing condition.
    if (tab == QLatin1String(kAllLocationsTab))
        return showOpen ? QString() : QStringLiteral("WHERE Items.Status <> ") + QString::number(kStatusOpen);
    QString where = QStringLiteral(" WHERE Items.LocID = ") + QString::number(GetLocationID(tab));
    if (!showOpen)
        where += openItemsHidden();
    return where;
}

void applyBrowserOrder(clsQuery& query)
{
    const QString field1 = ReadIni(QStringLiteral("Browser"), QStringLiteral("OrderField1"));
    if (!field1.isEmpty()) {
        const auto dir = [](const QString& d) {
            return d.trimmed().toUpper() == QLatin1String("DESC") ? QStringLiteral("DESC") : QStringLiteral("ASC");
        };
        query.OrderList << field1;
        query.OrderDirList << dir(ReadIni(QStringLiteral("Browser"), QStringLiteral("OrderDir1")));
        const QString field2 = ReadIni(QStringLiteral("Browser"), QStringLiteral("OrderField2"));
        if (!field2.isEmpty()) {
            query.OrderList << field2;
            query.OrderDirList << dir(ReadIni(QStringLiteral("Browser"), QStringLiteral("OrderDir2")));
        }
        return;
    }
    query.OrderList << locationOrderKey() << QStringLiteral("NumItemID");
    query.OrderDirList << QStringLiteral("ASC") << QStringLiteral("ASC");
}

QString locationOrderKey()
{
    // Padding makes text order follow number order within a location: 9 becomes nine blanks and
    // "9", 10 becomes eight blanks and "10", so 9 comes first, while unpadded "10" would sort
    // before "9".
    return QStringLiteral("Locations.LocName + Format(Items.NumItemID, \"@@@@@@@@@@\" )");
}

namespace {

// True when every container number of the location is a whole number below
// ten digits' worth: their right-aligned texts then sort exactly as the
// numbers do. The filing rules only ever number 1 upward; an import may
// bring other numbers, and that location keeps the sort by text.
bool numbersSortAsTheirText(const QString& locID)
{
    auto rs = OpenSnapshot(QStringLiteral("SELECT TOP 1 NumItemID FROM Items WHERE LocID = ") + locID
                           + QStringLiteral(" AND (NumItemID < 0 OR NumItemID >= 10000000000 OR "
                                            "NumItemID <> Int(NumItemID))"));
    // A probe that cannot be opened counts as no, which keeps the sort by text.
    return rs && rs->EOF_();
}

} // namespace

QString gridStatement(const clsQuery& query)
{
    // Within one location every row has the same name in front.
    static const QRegularExpression oneLocation(
        QStringLiteral("^\\s*WHERE Items\\.LocID = (-?\\d+)(?: AND Items\\.Status <> -?\\d+)?\\s*$"));
    clsQuery copy;
    copy.CopyFrom(query);
    // The pattern fits the where part tabWhereClause makes for a single location, such as " WHERE
    // Items.LocID = 7", and captures the 7. The swap is made on a copy, so the caller's query
    // keeps the location key; the directions are untouched, so a descending sort stays descending.
    if (!copy.OrderList.isEmpty() && copy.OrderList.first() == locationOrderKey() && copy.WhereList.isEmpty()) {
        const QRegularExpressionMatch location = oneLocation.match(copy.WhereClause);
        if (location.hasMatch() && numbersSortAsTheirText(location.captured(1)))
            copy.OrderList.first() = QStringLiteral("Items.NumItemID");
    }
    return copy.BuildSQL();
}

QDate reminderHorizonDate()
{
    return today().addDays(options().ReminderHorizon);
}

clsQuery buildViewQuery(const QString& viewType, const QString& tab)
{
    const QString key = viewType.trimmed().toUpper();
    clsQuery query;
    if (key == QLatin1String(kViewSearchResults)) {
        if (!isSearchDefined()) {
            DebugMessage(QStringLiteral("DEBUG: The Search Results Tab should be disabled when no search is defined."));
            return query;
        }
        query.CopyFrom(currentSearch());
        if (options().ShowOpenItems == 0) {
            // The search's where part must not be empty here, as the added text begins with AND.
            query.WhereClause += openItemsHidden();
            // The search's own keys come first, then the remembered ones.
            clsQuery order;
            applyBrowserOrder(order);
            for (int i = 0; i < order.OrderList.size(); ++i) {
                if (!query.OrderList.contains(order.OrderList.at(i))) {
                    query.OrderList << order.OrderList.at(i);
                    query.OrderDirList << order.OrderDirList.at(i);
                }
            }
            query.BuildSQL();
        }
        return query;
    }
    query.SelectClause = browserSelectClause();
    query.FromClause = browserFromClause();
    if (key == QLatin1String(kViewReminders)) {
        // The horizon day itself is included: with a horizon of 7, a date exactly seven days ahead
        // is listed. Containers in the trash location are left out.
        query.WhereClause = QStringLiteral(" WHERE Items.ActionDate <= #%1# AND Items.LocID <> %2")
                                .arg(formatShortDate(reminderHorizonDate()))
                                .arg(kTrashLocID);
        query.OrderList << QStringLiteral("Items.ActionDate");
        query.OrderDirList << QStringLiteral("ASC");
    } else {
        query.WhereClause = tabWhereClause(key, tab);
        applyBrowserOrder(query);
    }
    query.BuildSQL();
    return query;
}

} // namespace ov
