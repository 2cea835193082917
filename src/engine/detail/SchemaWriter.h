#pragma once
// Writes table definitions into the file: tables, added and removed fields,
// indexes, with the engine's metadata rows and check triggers. Each change
// is all or nothing.

#include "engine/detail/Connection.h"

namespace dao {
class Field;
class Index;
class TableDef;
} // namespace dao

namespace dao::detail {

ColumnMeta metaOf(const Field& f);
bool createTable(Connection& conn, TableDef& table);
bool dropTable(Connection& conn, const QString& table);
bool addColumn(Connection& conn, const QString& table, Field& field);
bool dropColumn(Connection& conn, const QString& table, const QString& column);
bool createIndex(Connection& conn, const QString& table, const Index& index);
bool dropIndex(Connection& conn, const QString& table, const QString& index);
bool writeFieldProperties(Connection& conn, const QString& table, const Field& field);

} // namespace dao::detail
