#pragma once
// What the browser shows, as query objects: the browser query (the rows of
// the grid now) and the current search (the last search made). Both live as
// long as the program. Also the view types and the statement of each view.

#include "data/query/clsQuery.h"

#include <QDate>
#include <QString>
#include <QStringList>

namespace ov {

inline constexpr const char* kViewLocations = "LOCATIONS";
inline constexpr const char* kViewCategories = "CATEGORIES";
inline constexpr const char* kViewReminders = "REMINDERS";
inline constexpr const char* kViewSearchResults = "SEARCH RESULTS";
inline constexpr const char* kAllLocationsTab = "All Locations";
inline constexpr const char* kRemindersTab = "Items With Triggered Action Dates";
inline constexpr const char* kSearchResultsTab = "Items Found";

// The Loc column ends in the container text right-aligned in this many
// characters (Format "@@@@@@@@@@").
inline constexpr int kLocNumberWidth = 10;

clsQuery& browserQuery();
clsQuery& currentSearch();
// A search is defined when its select part is not empty.
bool isSearchDefined();

// The select and from parts every view shares.
QString browserSelectClause();
QString browserFromClause();

// The four view-type keys in tab order, and their tab captions.
const QStringList& viewTypeKeys();
QString viewTypeCaption(const QString& viewType);
// The key of a key or caption ("Locations" -> "LOCATIONS"); empty when none.
QString viewTypeKey(const QString& keyOrCaption);
int viewTypeIndex(const QString& keyOrCaption);

// How many inner tabs a view type would have; 0: it cannot be shown.
int CountViewableTabs(const QString& viewType);

// The where part of a location, "All Locations" or category tab.
QString tabWhereClause(const QString& viewType, const QString& tab);
// The remembered order ([Browser] OrderField1...) or the default order.
void applyBrowserOrder(clsQuery& query);
// The order key of the Location column: the location name, then the
// container number right-aligned in ten characters.
QString locationOrderKey();
// The statement the grid opens for a query: the query's own, but for one
// location ordered by that key whose container numbers are whole numbers
// (as the filing rules make them), the key sorts exactly as the number does
// and is given as Items.NumItemID, read in order from the LocID+NumItemID
// index: the location's first rows then come without sorting all of its
// containers first.
QString gridStatement(const clsQuery& query);
// The query of a view and tab, statement built. For search results a
// rebuilt copy of the current search (empty statement when none is defined).
clsQuery buildViewQuery(const QString& viewType, const QString& tab);
// The date the reminders view reaches: today + ReminderHorizon days.
QDate reminderHorizonDate();

} // namespace ov
