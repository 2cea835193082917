/*
 * Translates between field properties and SQLite's table definitions. columnDefinition and
 * defaultLiteral turn a ColumnMeta into SQL, columnFromDeclaration goes the other way from a
 * declared type, and the index functions take apart a field list separated by semicolons.
 * rebuildTable combines them to make a table anew under a temporary name and move its rows over.
 * It runs several statements without opening a transaction or savepoint, so a caller that needs
 * all or nothing must hold one around it.
 */
#include "engine/detail/SchemaTypes.h"

#include "engine/Constants.h"

namespace dao::detail {

bool isEngineTable(const QString& name)
{
    return name.startsWith(QLatin1String("ovsys_"), Qt::CaseInsensitive)
           || name.startsWith(QLatin1String("sqlite_"), Qt::CaseInsensitive);
}

// The 255 for dbText counts characters, as columnDefinition compares it with SQLite's length().
// Types not listed, such as dbMemo, get 0.
int defaultSize(int type)
{
    switch (type) {
    case dbBoolean: return 1;
    case dbByte: return 1;
    case dbInteger: return 2;
    case dbLong: return 4;
    case dbSingle: return 4;
    case dbCurrency:
    case dbDouble:
    case dbDate: return 8;
    case dbText: return 255;
    default: return 0;
    }
}

ColumnMeta columnFromDeclaration(const QString& declType, const QString& defaultSql, bool notNull, bool pk)
{
    ColumnMeta c;
    const QString t = declType.toUpper();
    // The order of the tests matters. YESNOINT, which columnDefinition writes for a Yes/No field,
    // also contains INT and would come back as dbLong if INT were tested first.
    if (t.contains(QLatin1String("YESNO")) || t.contains(QLatin1String("BOOL"))) {
        c.type = dbBoolean;
        c.attributes = dbFixedField;
    } else if (t.contains(QLatin1String("DATE"))) {
        c.type = dbDate;
        c.attributes = dbFixedField;
    } else if (t.contains(QLatin1String("LONGTEXT")) || t.contains(QLatin1String("MEMO"))) {
        c.type = dbMemo;
        c.attributes = dbVariableField;
    } else if (t.contains(QLatin1String("INT"))) {
        c.type = dbLong;
        // In SQLite a primary key numbers itself only when its type is exactly INTEGER; INT
        // PRIMARY KEY is an ordinary column, hence the comparison with the whole word.
        c.attributes = dbFixedField | ((pk && t == QLatin1String("INTEGER")) ? dbAutoIncrField : 0);
    } else if (t.contains(QLatin1String("REAL")) || t.contains(QLatin1String("FLOA"))
               || t.contains(QLatin1String("DOUB")) || t == QLatin1String("NUM")) {
        c.type = dbDouble;
        c.attributes = dbFixedField;
    } else {
        c.type = dbText;
        c.attributes = dbVariableField;
    }
    c.size = defaultSize(c.type);
    // With true, a rebuild from this metadata adds no zero-length check, which rows already
    // holding an empty string would fail.
    c.allowZeroLength = true;
    c.required = notNull;
    c.defaultValue = defaultSql;
    return c;
}

QString defaultLiteral(const ColumnMeta& c)
{
    QString d = c.defaultValue.trimmed();
    if (d.isEmpty())
        return {};
    bool ok = false;
    d.toDouble(&ok);
    if (ok)
        return d;
    if (d.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("-1");
    if (d.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("0");
    // The size test keeps a lone quote from counting as both the opening and the closing one.
    // "it's" in double quotes becomes 'it''s', since SQL doubles a quote inside a literal.
    if (d.size() >= 2 && (d.front() == QLatin1Char('"') || d.front() == QLatin1Char('\'')) && d.back() == d.front()) {
        QString inner = d.mid(1, d.size() - 2);
        inner.replace(QLatin1Char('\''), QLatin1String("''"));
        return QLatin1Char('\'') + inner + QLatin1Char('\'');
    }
    return {}; // expressions (Now(), ...) are applied by the engine when a row is added
}

QString columnDefinition(const ColumnMeta& c, const QString& table)
{
    QString def = quoteIdent(c.name) + QLatin1Char(' ');
    switch (c.type) {
    // SQLite picks a column's affinity from parts of the type name: INT in YESNOINT makes it
    // integer, TEXT in DATETEXT and LONGTEXT makes it text. The rest of the word lets
    // columnFromDeclaration recognise the field type again.
    case dbBoolean: def += QLatin1String("YESNOINT"); break;
    case dbByte:
    case dbInteger:
    case dbLong:
        def += QLatin1String("INTEGER");
        // SQLite allows AUTOINCREMENT only on an INTEGER PRIMARY KEY, so a table can have just one
        // such column.
        if (c.attributes & dbAutoIncrField)
            def += QLatin1String(" PRIMARY KEY AUTOINCREMENT");
        break;
    case dbSingle:
    case dbDouble:
    case dbCurrency: def += QLatin1String("REAL"); break;
    case dbDate: def += QLatin1String("DATETEXT"); break;
    case dbLongBinary: def += QLatin1String("BLOB"); break;
    // JETTEXT is not one of SQLite's built-in collations: a connection has to register it before
    // it can compare or index these columns.
    case dbMemo: def += QLatin1String("LONGTEXT COLLATE JETTEXT"); break;
    default: def += QLatin1String("TEXT COLLATE JETTEXT"); break;
    }
    if (c.required)
        def += QLatin1String(" NOT NULL");
    const QString lit = defaultLiteral(c);
    if (!lit.isEmpty())
        def += QLatin1String(" DEFAULT ") + lit;
    else if (c.type == dbBoolean)
        def += QLatin1String(" DEFAULT 0"); // a Yes/No field is never Null: unset is No
    // The checks need the table name for their constraint names, so without one none are written.
    // Field F of table T with size 50 gets the constraint ov:3163:T.F with length(F) <= 50. Null
    // passes both checks, because SQLite fails a CHECK only when it comes out as zero.
    if (!table.isEmpty() && (c.type == dbText || c.type == dbMemo)) {
        const QString where = table + QLatin1Char('.') + c.name;
        if (c.type == dbText && c.size > 0)
            def += QStringLiteral(" CONSTRAINT %1 CHECK (length(%2) <= %3)")
                       .arg(quoteIdent(QStringLiteral("ov:3163:") + where), quoteIdent(c.name))
                       .arg(c.size);
        if (!c.allowZeroLength)
            def += QStringLiteral(" CONSTRAINT %1 CHECK (length(%2) <> 0)")
                       .arg(quoteIdent(QStringLiteral("ov:3315:") + where), quoteIdent(c.name));
    }
    return def;
}

// Creating, rebuilding and dropping an index all get its name here. If the pattern changed,
// dropIndex would no longer find indexes made earlier, and its IF EXISTS would hide that. The
// table name is included because index names are shared by the whole database.
QString indexSqlName(const QString& table, const QString& index)
{
    return quoteIdent(QStringLiteral("ovx_%1_%2").arg(table, index));
}

QStringList indexFieldNames(const QString& fields)
{
    QStringList out;
    // The sign comes off before the brackets, so "-[Last Name]; +ID" gives Last Name and ID. Empty
    // parts are skipped.
    for (QString part : fields.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        part = part.trimmed();
        if (part.startsWith(QLatin1Char('+')) || part.startsWith(QLatin1Char('-')))
            part = part.mid(1);
        if (part.startsWith(QLatin1Char('[')) && part.endsWith(QLatin1Char(']')))
            part = part.mid(1, part.size() - 2);
        if (!part.isEmpty())
            out << part;
    }
    return out;
}

QString indexColumns(const QString& fields)
{
    QStringList cols;
    for (QString part : fields.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        part = part.trimmed();
        // The direction is read before indexFieldNames strips the sign. A part without a sign
        // sorts ascending.
        const bool desc = part.startsWith(QLatin1Char('-'));
        const QStringList name = indexFieldNames(part);
        if (name.isEmpty())
            continue;
        cols << quoteIdent(name.front()) + (desc ? QLatin1String(" DESC") : QLatin1String(" ASC"));
    }
    return cols.join(QLatin1String(", "));
}

// Each column in table must already exist in the stored table, because one list names both the
// columns filled and the columns read. Columns may be left out, as dropColumn does, but not added.
bool rebuildTable(Connection& conn, const TableMeta& table)
{
    QStringList defs, cols;
    bool aliasesRowid = false;
    for (const auto& c : table.columns) {
        defs << columnDefinition(c, table.name);
        cols << quoteIdent(c.name);
        // An AutoNumber column is the rowid under another name, so copying it keeps the rowids;
        // the others need rowid named in the copy.
        aliasesRowid = aliasesRowid || (c.attributes & dbAutoIncrField);
    }
    // Rowids stay as they were, so open record sets still find their rows.
    const QString copyCols = (aliasesRowid ? QString() : QStringLiteral("rowid, ")) + cols.join(QLatin1String(", "));
    const QString tmp = quoteIdent(QStringLiteral("ovsys_rebuild"));
    const QString name = quoteIdent(table.name);
    // The first DROP clears a leftover of the temporary name, and the old table goes before the
    // rename because its name must be free.
    if (!conn.exec(
            QStringLiteral("DROP TABLE IF EXISTS %1; CREATE TABLE %1 (%2); INSERT INTO %1 (%3) SELECT %3 FROM %4; "
                           "DROP TABLE %4; ALTER TABLE %1 RENAME TO %4")
                .arg(tmp, defs.join(QLatin1String(", ")), copyCols, name)))
        return false;
    // Dropping the old table dropped its indexes too, which also freed their names for use here.
    for (const auto& ix : table.indexes) {
        const bool unique = ix.primary || ix.unique;
        if (!conn.exec(QStringLiteral("CREATE %1INDEX %2 ON %3 (%4)")
                           .arg(unique ? QStringLiteral("UNIQUE ") : QString(), indexSqlName(table.name, ix.name), name,
                                indexColumns(ix.fields))))
            return false;
    }
    return true;
}

bool writeFieldMeta(Connection& conn, const QString& table, const ColumnMeta& c)
{
    // An empty default is stored as NULL, not as an empty string.
    return conn.execBound(QStringLiteral("INSERT OR REPLACE INTO ovsys_fields (tbl, name, type, size, attributes, "
                                         "allowzero, required, defaultvalue, ordinal) VALUES (?1, ?2, ?3, ?4, ?5, "
                                         "?6, ?7, ?8, ?9)"),
                          {table, c.name, c.type, c.size, c.attributes, c.allowZeroLength ? 1 : 0, c.required ? 1 : 0,
                           c.defaultValue.isEmpty() ? QVariant() : QVariant(c.defaultValue), c.ordinal});
}

} // namespace dao::detail
