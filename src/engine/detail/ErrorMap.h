#pragma once
// Jet error numbers and texts, and the mapping of SQLite failures onto them.

#include <QString>

struct sqlite3;

namespace dao::detail {

// Raises the Jet error for a failed SQLite call on db (rc its result code).
void raiseSqlite(sqlite3* db, int rc);
// Raises by number with the standard text; arg fills the one placeholder.
void raiseJet(int number, const QString& arg = QString());
QString jetText(int number, const QString& arg = QString());

} // namespace dao::detail
