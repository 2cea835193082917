#pragma once
// Checking a closed file, and rebuilding a damaged one: the schema and every
// row that can still be read go into a new file (indexes are made anew from
// the rows).

#include "engine/EngineFiles.h"

#include <QString>

struct sqlite3;

namespace dao::detail {

// Writes target (with key, "" for a plain file) from db and syncs it; false
// when not even the schema can be read. Target must not exist: it is made
// new (mode 0600), never through a link at its name.
bool salvageTo(sqlite3* db, const QString& target, const QString& key);

using dao::FileHealth;

// Checks a database file that the caller holds exclusively: SQLite's quick
// check (every page of every table and index read once) or, with full, its
// integrity check (index entries compared with their rows as well). Nothing is
// written.
FileHealth checkDatabaseFile(const QString& path, const QString& password, bool full);

} // namespace dao::detail
