#pragma once
// Rebuilding a damaged file: the schema and every row that can still be
// read go into a new file (indexes are made anew from the rows).

#include <QString>

struct sqlite3;

namespace dao::detail {

// Writes target (with key, "" for a plain file) from db and syncs it; false
// when not even the schema can be read. Target must not exist: it is made
// new (mode 0600), never through a link at its name.
bool salvageTo(sqlite3* db, const QString& target, const QString& key);

} // namespace dao::detail
