#pragma once
// How Jet field types map onto SQLite columns, and the checks (field size,
// zero-length strings) that the engine keeps as triggers so that SQL
// statements obey them as well as record sets.

#include "engine/detail/Connection.h"

#include <QString>

namespace dao::detail {

bool isEngineTable(const QString& name);
// A column the engine has no metadata for (a table made by SELECT INTO or
// another tool): its Jet properties from the declared type.
ColumnMeta columnFromDeclaration(const QString& declType, const QString& defaultSql, bool notNull, bool pk);
// The column definition of CREATE TABLE / ADD COLUMN, with the field-size
// and zero-length checks as named CHECK constraints ("ov:<number>:<t.f>",
// which the error mapping turns into Jet's errors). Checks, not triggers:
// a trigger makes every insert keep a statement journal.
QString columnDefinition(const ColumnMeta& c, const QString& table = QString());
// A Jet default expression as an SQL literal, or empty when it has none.
QString defaultLiteral(const ColumnMeta& c);
QString indexSqlName(const QString& table, const QString& index);
QString indexColumns(const QString& fields); // "+A;-B" -> "A" ASC, "B" DESC
QStringList indexFieldNames(const QString& fields);
// Builds the table again from its metadata (rows, rowids and indexes kept).
bool rebuildTable(Connection& conn, const TableMeta& table);
// Stores the metadata row of one column.
bool writeFieldMeta(Connection& conn, const QString& table, const ColumnMeta& c);
// Jet's default size of a type.
int defaultSize(int type);

// Writes db into target, a new file keyed with key (an existing file or a
// link at that name is refused).
bool exportTo(sqlite3* db, const QString& target, const Secret& key);
// Writes a backup of db into target, a new file keyed with key before
// anything goes in: the schema objects, counters and user version of the
// plain schemaFile, the rows of the named tables from db and of every other
// table from schemaFile. A named table schemaFile lacks fails it (3078).
bool backupTo(sqlite3* db, const QString& schemaFile, const QString& target, const Secret& key,
              const QStringList& tables);
bool replaceFile(const QString& from, const QString& to);

} // namespace dao::detail
