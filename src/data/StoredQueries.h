#pragma once
// The stored queries of a filing database and their exact texts. A new file
// gets the first three (in creation order); every open makes sure all five
// exist with these texts. The texts keep their two blanks between clauses
// and at the end: the engine stores them with CR LF between clauses, and the
// comparison at open treats CR LF and two blanks alike.

#include <QString>
#include <span>

namespace ov::schema {

struct StoredQueryText {
    const char* name;
    const char* sql;
};

inline constexpr StoredQueryText Q_CountLocIDStatuses{
    "Q_CountLocIDStatuses",
    "SELECT LocId, Status, count(*) AS count  FROM Items  WHERE Status=0  GROUP BY LocID, Status;  "};

inline constexpr StoredQueryText Q_LocationStatusCross{
    "Q_LocationStatusCross", "SELECT LocId, Status, 0 AS Count  FROM Locations, StatusTypes  WHERE Status=0;  "};

inline constexpr StoredQueryText Q_CountOpenFolders{
    "Q_CountOpenFolders", "SELECT Q_LocationStatusCross.LocID, Q_LocationStatusCross.Status, "
                          "1 * (Q_LocationStatusCross.Count +  Q_CountLocIDStatuses.Count) AS Count  "
                          "FROM Q_LocationStatusCross LEFT JOIN Q_CountLocIDStatuses "
                          "ON Q_CountLocIDStatuses.LocId = Q_LocationStatusCross.LocId;  "};

// One parameter, argLocName.
inline constexpr StoredQueryText Q_GetLocationID{"Q_GetLocationID",
                                                 "SELECT LocID  FROM Locations  WHERE LocName = argLocName;  "};

inline constexpr StoredQueryText Q_CountViewableLocations{
    "Q_CountViewableLocations", "SELECT COUNT(*) as C  FROM Locations  WHERE Viewable=True;  "};

// All five in the order they are ensured at open: Q_CountLocIDStatuses,
// Q_LocationStatusCross, Q_CountOpenFolders, Q_GetLocationID,
// Q_CountViewableLocations.
std::span<const StoredQueryText> storedQueries();

// The three a new file is made with, in the order of creation:
// Q_CountLocIDStatuses, Q_CountOpenFolders, Q_LocationStatusCross.
std::span<const StoredQueryText> creationQueries();

// nullptr for a name that is none of the five (exact comparison).
const StoredQueryText* findStoredQuery(const QString& name);

// The form two query texts are compared in: every CR LF pair read as two
// blanks, surrounding blanks trimmed.
QString normalizedQueryText(const QString& sql);

} // namespace ov::schema
