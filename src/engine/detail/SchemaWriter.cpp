/*
 * Creates, changes and drops tables, fields and indexes, keeping SQLite's own schema in step with
 * the descriptions in ovsys_fields and ovsys_indexes. The operations first check the request
 * against the connection's metadata and raise a Jet error before anything is written. The writing
 * is then done in a body passed to inDdl, which runs it inside a savepoint, so that a failure
 * takes back the schema change and the description together. Pointers from conn.table lead into
 * metadata that inDdl invalidates, so whatever a body needs is copied out beforehand.
 */
#include "engine/detail/SchemaWriter.h"

#include "engine/Constants.h"
#include "engine/TableDef.h"
#include "engine/detail/ErrorMap.h"
#include "engine/detail/SchemaTypes.h"

#include <algorithm>
#include <functional>

namespace dao::detail {

// The ordinal may be negative, which createTable and addColumn take as not set and replace.
ColumnMeta metaOf(const Field& f)
{
    ColumnMeta c;
    c.name = f.Name();
    c.type = f.Type();
    c.size = f.Size();
    c.attributes = f.Attributes();
    c.allowZeroLength = f.AllowZeroLength();
    c.required = f.Required();
    c.defaultValue = f.DefaultValue();
    c.ordinal = f.OrdinalPosition();
    return c;
}

namespace {

// Runs body inside a savepoint of its own after the usual write preparation.
bool inDdl(Connection& conn, const std::function<bool()>& body)
{
    // Both run before the savepoint opens, so a failing body does not undo what they did.
    if (!conn.beforeWrite() || !conn.ensureMetaTables())
        return false;
    if (!conn.exec(QStringLiteral("SAVEPOINT ovsys_ddl")))
        return false;
    if (!body()) {
        // ROLLBACK TO undoes the changes but leaves the savepoint open; without the RELEASE the
        // transaction around it could stay open too.
        sqlite3_exec(conn.db(), "ROLLBACK TO ovsys_ddl; RELEASE ovsys_ddl", nullptr, nullptr, nullptr);
        conn.invalidate();
        return false;
    }
    const bool ok = conn.exec(QStringLiteral("RELEASE ovsys_ddl"));
    // Done even when the RELEASE fails, so that later lookups do not rely on metadata from before
    // the body ran.
    conn.invalidate();
    return ok;
}

// Has to run inside inDdl: the index may already exist when storing its description fails, and
// only the rollback removes it again.
bool writeIndex(Connection& conn, const QString& table, const IndexMeta& ix, const TableMeta* meta)
{
    const QStringList names = indexFieldNames(ix.fields);
    if (names.isEmpty()) {
        raiseJet(3264);
        return false;
    }
    if (meta) {
        for (const QString& n : names)
            if (!meta->column(n)) {
                raiseJet(errItemNotFound);
                return false;
            }
    }
    // A primary key is an ordinary UNIQUE index to SQLite; just the isprimary column tells it
    // apart.
    const bool unique = ix.primary || ix.unique;
    return conn.exec(QStringLiteral("CREATE %1INDEX %2 ON %3 (%4)")
                         .arg(unique ? QStringLiteral("UNIQUE ") : QString(), indexSqlName(table, ix.name),
                              quoteIdent(table), indexColumns(ix.fields)))
           && conn.execBound(QStringLiteral("INSERT OR REPLACE INTO ovsys_indexes (tbl, name, fields, isprimary, "
                                            "isunique) VALUES (?1, ?2, ?3, ?4, ?5)"),
                             {table, ix.name, ix.fields, ix.primary ? 1 : 0, ix.unique ? 1 : 0});
}

} // namespace

bool createTable(Connection& conn, TableDef& table)
{
    const QString name = table.Name();
    if (name.isEmpty()) {
        raiseJet(3219);
        return false;
    }
    // Tables and stored queries share one set of names, so a query of this name also blocks the
    // table.
    if (conn.table(name) || conn.storedQuerySql(name)) {
        raiseJet(errTableExists, name);
        return false;
    }
    if (table.Fields().Count() == 0) {
        raiseJet(3264);
        return false;
    }
    TableMeta meta;
    meta.name = name;
    int next = 0;
    for (const auto& f : table.Fields()) {
        ColumnMeta c = metaOf(*f);
        // A field without a position gets one past the highest seen so far: -1, 5, -1 become 0, 5,
        // 6.
        if (c.ordinal < 0)
            c.ordinal = next;
        next = std::max(next, c.ordinal + 1);
        meta.columns.push_back(c);
    }
    // Physical order follows the ordinal positions, so SELECT * does too.
    std::stable_sort(meta.columns.begin(), meta.columns.end(),
                     [](const ColumnMeta& a, const ColumnMeta& b) { return a.ordinal < b.ordinal; });
    int primaries = 0;
    for (const auto& ix : table.Indexes()) {
        // Unique is stored as false for a primary index; the code that creates indexes tests
        // primary || unique, so it is still made unique.
        meta.indexes.push_back(IndexMeta{ix->Name(), ix->Fields(), ix->Primary(), ix->Unique() && !ix->Primary()});
        primaries += ix->Primary() ? 1 : 0;
    }
    // SQLite would not object to a second primary index, as it sees just two unique ones, so the
    // limit is kept here.
    if (primaries > 1) {
        raiseJet(3283);
        return false;
    }
    return inDdl(conn, [&] {
        QStringList defs;
        for (const auto& c : meta.columns)
            defs << columnDefinition(c, name);
        if (!conn.exec(QStringLiteral("CREATE TABLE %1 (%2)").arg(quoteIdent(name), defs.join(QLatin1String(", ")))))
            return false;
        // The indexes come last because they need the table. Any false returned from this body
        // makes inDdl take the table back as well.
        for (const auto& c : meta.columns)
            if (!writeFieldMeta(conn, name, c))
                return false;
        for (const auto& ix : meta.indexes)
            if (!writeIndex(conn, name, ix, &meta))
                return false;
        return true;
    });
}

bool dropTable(Connection& conn, const QString& table)
{
    const TableMeta* meta = conn.table(table);
    if (!meta) {
        raiseJet(errItemNotFound);
        return false;
    }
    const QString name = meta->name;
    return inDdl(conn, [&] {
        // DROP TABLE removes the table's indexes with it, so only their descriptions are left to
        // delete.
        return conn.exec(QStringLiteral("DROP TABLE %1").arg(quoteIdent(name)))
               && conn.execBound(QStringLiteral("DELETE FROM ovsys_fields WHERE tbl = ?1"), {name})
               && conn.execBound(QStringLiteral("DELETE FROM ovsys_indexes WHERE tbl = ?1"), {name});
    });
}

bool addColumn(Connection& conn, const QString& table, Field& field)
{
    const TableMeta* meta = conn.table(table);
    if (!meta) {
        raiseJet(errTableNotFound, table);
        return false;
    }
    if (meta->column(field.Name())) {
        raiseJet(errFieldExists);
        return false;
    }
    TableMeta updated = *meta;
    ColumnMeta c = metaOf(field);
    // With positions 0, 1 and 4 in use the new field gets 5. It is also loaded back into field, so
    // that the caller's object agrees with what is stored.
    if (c.ordinal < 0) {
        int next = 0;
        for (const auto& o : updated.columns)
            next = std::max(next, o.ordinal + 1);
        c.ordinal = next;
        field.loadProperties(c.type, c.size, c.attributes, c.allowZeroLength, c.required, c.defaultValue, c.ordinal);
    }
    updated.columns.push_back(c);
    const QString name = updated.name;
    return inDdl(conn, [&] {
        // Existing rows have no metadata rows when the table came from elsewhere.
        for (const auto& o : updated.columns)
            writeFieldMeta(conn, name, o);
        ColumnMeta added = c;
        // SQLite refuses ADD COLUMN with a PRIMARY KEY, so the column is added without it, while
        // the description written from c keeps the attribute.
        added.attributes &= ~dbAutoIncrField;
        // SQLite also refuses a NOT NULL column without a default when the table has rows; adding
        // a required field then fails and is rolled back.
        return conn.exec(
                   QStringLiteral("ALTER TABLE %1 ADD COLUMN %2").arg(quoteIdent(name), columnDefinition(added, name)))
               && writeFieldMeta(conn, name, c);
    });
}

bool dropColumn(Connection& conn, const QString& table, const QString& column)
{
    const TableMeta* meta = conn.table(table);
    if (!meta) {
        raiseJet(errTableNotFound, table);
        return false;
    }
    const ColumnMeta* gone = meta->column(column);
    if (!gone) {
        raiseJet(errItemNotFound);
        return false;
    }
    // A field used by an index cannot go: rebuildTable would try to create that index again on a
    // column that is no longer there.
    for (const auto& ix : meta->indexes)
        if (indexFieldNames(ix.fields).contains(gone->name, Qt::CaseInsensitive)) {
            raiseJet(3280);
            return false;
        }
    TableMeta updated = *meta;
    // gone points into *meta and not into the copy, so its name stays readable while the copy's
    // elements are moved and erased.
    std::erase_if(updated.columns, [&](const ColumnMeta& c) { return c.name == gone->name; });
    const QString goneName = gone->name;
    const QString name = updated.name;
    // SQLite cannot drop a column: the table is rebuilt without it.
    return inDdl(conn, [&] {
        // rebuildTable leaves ovsys_fields alone, so the dropped field's row is deleted
        // separately.
        return rebuildTable(conn, updated)
               && conn.execBound(QStringLiteral("DELETE FROM ovsys_fields WHERE tbl = ?1 AND name = ?2"),
                                 {name, goneName});
    });
}

bool createIndex(Connection& conn, const QString& table, const Index& index)
{
    const TableMeta* meta = conn.table(table);
    if (!meta) {
        raiseJet(errTableNotFound, table);
        return false;
    }
    for (const auto& ix : meta->indexes) {
        // SQLite ignores case in index names, so names that differ only in case would clash there
        // as well.
        if (ix.name.compare(index.Name(), Qt::CaseInsensitive) == 0) {
            raiseJet(errNameExists, index.Name());
            return false;
        }
        if (ix.primary && index.Primary()) {
            raiseJet(3283);
            return false;
        }
    }
    // The copy lets writeIndex check the field names after inDdl has begun, when meta may no
    // longer be used.
    const TableMeta copy = *meta;
    const IndexMeta ix{index.Name(), index.Fields(), index.Primary(), index.Unique() && !index.Primary()};
    return inDdl(conn, [&] { return writeIndex(conn, copy.name, ix, &copy); });
}

bool dropIndex(Connection& conn, const QString& table, const QString& index)
{
    const TableMeta* meta = conn.table(table);
    if (!meta) {
        raiseJet(errTableNotFound, table);
        return false;
    }
    QString found;
    // Keeps the stored spelling, from which the index's SQL name was built and by which its
    // description is looked up.
    for (const auto& ix : meta->indexes)
        if (ix.name.compare(index, Qt::CaseInsensitive) == 0)
            found = ix.name;
    if (found.isEmpty()) {
        raiseJet(errItemNotFound);
        return false;
    }
    const QString name = meta->name;
    return inDdl(conn, [&] {
        // IF EXISTS lets the description be removed even when SQLite has no such index.
        return conn.exec(QStringLiteral("DROP INDEX IF EXISTS %1").arg(indexSqlName(name, found)))
               && conn.execBound(QStringLiteral("DELETE FROM ovsys_indexes WHERE tbl = ?1 AND name = ?2"),
                                 {name, found});
    });
}

bool writeFieldProperties(Connection& conn, const QString& table, const Field& field)
{
    const TableMeta* meta = conn.table(table);
    if (!meta) {
        raiseJet(errTableNotFound, table);
        return false;
    }
    TableMeta updated = *meta;
    bool checksChanged = false;
    for (auto& c : updated.columns)
        if (c.name.compare(field.Name(), Qt::CaseInsensitive) == 0) {
            // Compared before the assignments below overwrite the old values. Only a change of
            // these checks calls for a rebuild; a new default or position alone goes no further
            // than the metadata rows.
            checksChanged = (c.allowZeroLength != field.AllowZeroLength() && (c.type == dbText || c.type == dbMemo))
                            || c.required != field.Required();
            c.allowZeroLength = field.AllowZeroLength();
            c.required = field.Required();
            c.defaultValue = field.DefaultValue();
            c.ordinal = field.OrdinalPosition();
        }
    return inDdl(conn, [&] {
        // Rows are written for all the fields, not just the changed one, since a table that came
        // from elsewhere may have none. If a field becomes required while rows hold Null in it,
        // the copy in rebuildTable fails and inDdl restores both table and metadata.
        for (const auto& c : updated.columns)
            if (!writeFieldMeta(conn, updated.name, c))
                return false;
        // The zero-length and Null checks are part of the column: the table is built anew.
        return !checksChanged || rebuildTable(conn, updated);
    });
}

} // namespace dao::detail
