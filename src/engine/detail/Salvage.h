#pragma once
// Rebuilding a damaged file: the schema and every row that can still be
// read go into a new file (indexes are made anew from the rows).

#include <QString>

struct sqlite3;

namespace dao::detail {

// Writes target (with key, "" for a plain file) from db; false when not even
// the schema can be read.
bool salvageTo(sqlite3* db, const QString& target, const QString& key);

} // namespace dao::detail
