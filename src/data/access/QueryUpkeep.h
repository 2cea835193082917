#pragma once
// The stored queries every open makes sure of. Errors of these steps are
// ignored (and cleared): a query that cannot be written stays as it was.

#include <QString>

namespace dao {
class Database;
}

namespace ov {

enum class QueryDefChange { Unchanged, Created, Replaced, Failed };

// The query exists with the text: created when missing, replaced when its
// stored text differs. Texts are compared with every CR LF of the stored text
// read as two blanks and surrounding blanks trimmed from both.
QueryDefChange EnsureQueryDef(dao::Database& db, const QString& name, const QString& sql);
// EnsureQueryDef for the five stored queries, in their order.
void CreateStoredQueries(dao::Database& db);

// The comparison form of EnsureQueryDef.
bool SameQueryText(const QString& storedSql, const QString& sql);

} // namespace ov
