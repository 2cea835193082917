#pragma once
// Small lookups on the open database. A lookup that finds nothing gives -1
// (a location by name: -99).

#include <QString>

namespace dao {
class Database;
}

namespace ov {

inline constexpr int kNoLocation = -99;

// True when at least one row of table has field = value.
bool ValueExists(const QString& table, const QString& field, const QString& value);
// CatID of the category of that name, or -1.
int GetCatID(const QString& name);
// A new category (note stored only when not empty); its CatID, or -1.
int AddCategory(const QString& name, const QString& note, bool viewable);
// LocID of the location of that name; when there is none, of the first
// viewable location by name; else -99. An engine error also gives -99 and
// clears [Browser] LastViewLocations.
int GetLocationID(const QString& name);
// True when the database has at most one location (the Trash).
bool OnlyTrashLocation();
// True when a table named exactly "DBInfo" exists; false on any error.
bool HasDBInfoTable(dao::Database& db);

} // namespace ov
