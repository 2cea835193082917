/*
 * Builds an in-memory SQLite database from the corpus tables and runs Jet texts on it.
 * FixtureDb::run passes a text to jetsql::translate together with the FixtureCatalog, which
 * supplies column names and stored queries from the same connection, then binds, steps and
 * collects the result. build() has to come before statements that use the corpus tables, and it
 * inserts its rows through run() as well. An external file is attached as jet_ext for one run and
 * detached at its end, so that name must be free between runs.
 */
#include "Fixture.h"

#include "statement_corpus.h"

#include <QDir>
#include <cmath>

namespace jettest {

namespace {

// Maps the type numbers of the corpus schema to column types. JETTEXT is not a collation SQLite
// brings along, so it must be registered on the connection before a table uses it.
QString sqlType(int type)
{
    switch (type) {
    case 1:
    case 4: return QStringLiteral("INTEGER");
    case 7: return QStringLiteral("REAL");
    case 8: return QStringLiteral("TEXT"); // stored date text, compared as written
    default: return QStringLiteral("TEXT COLLATE JETTEXT");
    }
}

// Doubles quotes inside the name, so a"b becomes "a""b". The name is taken by value because
// replace() changes it in place.
QString quoteName(QString n)
{
    return QLatin1Char('"') + n.replace(QLatin1Char('"'), QLatin1String("\"\"")) + QLatin1Char('"');
}

// Goes by the type of the stored value, not the declared column type, so one column can give
// different kinds from row to row.
QVariant columnValue(sqlite3_stmt* st, int i)
{
    switch (sqlite3_column_type(st, i)) {
    case SQLITE_INTEGER: return QVariant(qlonglong(sqlite3_column_int64(st, i)));
    case SQLITE_FLOAT: return QVariant(sqlite3_column_double(st, i));
    case SQLITE_NULL: return QVariant();
    default:
        return QVariant(
            QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, i)), sqlite3_column_bytes(st, i)));
    }
}

// The index i starts at 1, as SQLite counts parameters. A bool goes in as 0 or 1.
void bind(sqlite3_stmt* st, int i, const QVariant& v)
{
    // Checked before the types, because a null variant can still carry a type and would be bound
    // as 0 or an empty text.
    if (!v.isValid() || v.isNull()) {
        sqlite3_bind_null(st, i);
    } else if (v.typeId() == QMetaType::Int || v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Bool) {
        sqlite3_bind_int64(st, i, v.toLongLong());
    } else if (v.typeId() == QMetaType::Double) {
        sqlite3_bind_double(st, i, v.toDouble());
    } else {
        const QByteArray u = v.toString().toUtf8();
        // SQLITE_TRANSIENT makes SQLite copy the bytes; u is gone before the statement is stepped.
        sqlite3_bind_text(st, i, u.constData(), int(u.size()), SQLITE_TRANSIENT);
    }
}

} // namespace

// Looks only in main, so tables of an attached file are not seen. An unknown table gives no rows
// and therefore an empty list, just as a failed prepare does.
QStringList FixtureCatalog::tableColumns(const QString& table) const
{
    QStringList cols;
    sqlite3_stmt* st = nullptr;
    const QByteArray sql = QStringLiteral("PRAGMA main.table_info(%1)").arg(quoteName(table)).toUtf8();
    if (sqlite3_prepare_v2(m_db, sql.constData(), -1, &st, nullptr) != SQLITE_OK)
        return cols;
    while (sqlite3_step(st) == SQLITE_ROW)
        cols << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 1)));
    sqlite3_finalize(st);
    return cols;
}

std::optional<QString> FixtureCatalog::storedQuerySql(const QString& name) const
{
    // Keys are stored in lower case by setQuery, so the lookup has to lower the name as well.
    const auto it = m_queries.constFind(name.toLower());
    if (it == m_queries.cend())
        return std::nullopt;
    return *it;
}

FixtureDb::FixtureDb()
{
    sqlite3_open_v2(":memory:", &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    // Comes before any table is made or statement run, since both depend on what is registered
    // here.
    jetsql::registerFunctions(m_db);
    m_catalog = new FixtureCatalog(m_db);
}

FixtureDb::~FixtureDb()
{
    // The catalog holds the connection without owning it, so it goes first.
    delete m_catalog;
    sqlite3_close(m_db);
}

bool FixtureDb::exec(const QString& sql)
{
    char* msg = nullptr;
    const int rc = sqlite3_exec(m_db, sql.toUtf8().constData(), nullptr, nullptr, &msg);
    // Also resets the last error to empty when the statement succeeds.
    m_lastError = msg ? QString::fromUtf8(msg) : QString();
    sqlite3_free(msg);
    return rc == SQLITE_OK;
}

// A failed prepare, an empty result and an SQL NULL all give an invalid variant; callers cannot
// tell them apart.
QVariant FixtureDb::scalar(const QString& sql)
{
    sqlite3_stmt* st = nullptr;
    QVariant v;
    if (sqlite3_prepare_v2(m_db, sql.toUtf8().constData(), -1, &st, nullptr) != SQLITE_OK)
        return v;
    if (sqlite3_step(st) == SQLITE_ROW)
        v = columnValue(st, 0);
    sqlite3_finalize(st);
    return v;
}

// Gathers columns until the table name changes and then creates the table. All fields of a table
// must stand together in the schema: a name that came back later would be created a second time,
// which fails.
bool FixtureDb::createTables(const QString& schema)
{
    QString current;
    QStringList cols;
    auto flush = [&]() {
        // Nothing has been gathered when the first field arrives, and that is no error.
        if (current.isEmpty())
            return true;
        return exec(
            QStringLiteral("CREATE TABLE %1.%2 (%3)").arg(schema, quoteName(current), cols.join(QLatin1String(", "))));
    };
    for (const corpus::Field& f : corpus::kCorpusSchema) {
        const QString table = QString::fromUtf8(f.table);
        if (table != current) {
            if (!flush())
                return false;
            current = table;
            cols.clear();
        }
        cols << quoteName(QString::fromUtf8(f.name)) + u' ' + sqlType(f.type);
    }
    // No further name follows the last table, so it has to be created here.
    return flush();
}

bool FixtureDb::build(bool withRows)
{
    if (!m_dir.isValid() || !createTables(QStringLiteral("main")))
        return false;
    // The backup target of "INSERT INTO t IN file" holds the same tables.
    const QString backup = path(QStringLiteral("Backup.ovd"));
    // Synchronous writing is off because the scratch file need not survive a crash. The detach
    // matters: run() attaches under the same name and would fail if it were taken.
    if (!exec(QStringLiteral("ATTACH DATABASE '%1' AS jet_ext")
                  .arg(QString(backup).replace(QLatin1Char('\''), QLatin1String("''"))))
        || !exec(QStringLiteral("PRAGMA jet_ext.synchronous = OFF")) || !createTables(QStringLiteral("jet_ext"))
        || !exec(QStringLiteral("DETACH DATABASE jet_ext")))
        return false;
    for (const corpus::StoredQuery& q : corpus::kStoredQueries)
        m_catalog->setQuery(QString::fromUtf8(q.name), QString::fromUtf8(q.jet));
    if (!withRows)
        return true;
    // The rows are Jet texts and go through the translator, so a broken INSERT translation already
    // shows up here, with the row quoted in the error.
    for (const char* row : corpus::kCorpusRows) {
        const RunResult r = run(QString::fromUtf8(row));
        if (!r.executed) {
            m_lastError = QString::fromUtf8(row) + QLatin1String(": ") + r.error.description + r.sqliteError;
            return false;
        }
    }
    return true;
}

RunResult FixtureDb::run(const QString& jet, const QVariantList& params, const jetsql::TranslateOptions& options)
{
    RunResult r;
    r.translated = jetsql::translate(jet, *m_catalog, options, r.translation, r.error);
    if (!r.translated)
        return r;
    const jetsql::Translation& t = r.translation;
    bool attached = false;
    if (!t.externalFile.isEmpty()) {
        // A bare file name lands in the scratch folder, next to the backup file made by build().
        const QString file = QDir::isAbsolutePath(t.externalFile) ? t.externalFile : path(t.externalFile);
        if (!exec(QStringLiteral("ATTACH DATABASE '%1' AS jet_ext")
                      .arg(QString(file).replace(QLatin1Char('\''), QLatin1String("''"))))) {
            r.sqliteError = m_lastError;
            return r;
        }
        exec(QStringLiteral("PRAGMA jet_ext.synchronous = OFF"));
        attached = true;
    }
    QString sql = t.sql;
    if (t.kind == jetsql::StatementKind::SelectInto) {
        // What the engine does for a make-table query: a fresh table from the SELECT.
        const QString target = (attached ? QStringLiteral("jet_ext.") : QString()) + quoteName(t.targetTable);
        // CREATE TABLE fails if the name exists, so a table left by an earlier run is dropped
        // first.
        exec(QStringLiteral("DROP TABLE IF EXISTS %1").arg(target));
        sql = QStringLiteral("CREATE TABLE %1 AS %2").arg(target, t.sql);
    }
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(m_db, sql.toUtf8().constData(), -1, &st, nullptr) != SQLITE_OK) {
        r.sqliteError = QString::fromUtf8(sqlite3_errmsg(m_db)) + QLatin1String(" in: ") + sql;
    } else {
        // params[0] goes to parameter 1. The results of binding are not looked at here.
        for (int i = 0; i < params.size(); ++i)
            bind(st, i + 1, params[i]);
        int rc;
        // Result columns beyond the translated ones are left out of the rows.
        const int visible = int(t.columns.size());
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            QVariantList row;
            for (int i = 0; i < visible && i < sqlite3_column_count(st); ++i)
                row << columnValue(st, i);
            r.rows << row;
        }
        if (rc == SQLITE_DONE) {
            r.executed = true;
            // Means something for action queries only; after a SELECT it still holds the count of
            // the last write.
            r.changed = sqlite3_changes(m_db);
        } else {
            r.sqliteError = QString::fromUtf8(sqlite3_errmsg(m_db)) + QLatin1String(" in: ") + sql;
        }
        // Must happen before the DETACH below, which SQLite refuses while a statement is still
        // using the file.
        sqlite3_finalize(st);
    }
    // sqlite3_changes does not count rows written by CREATE TABLE AS, so the new table is counted
    // instead, while its file is still attached.
    if (r.executed && t.kind == jetsql::StatementKind::SelectInto) {
        const QString target = (attached ? QStringLiteral("jet_ext.") : QString()) + quoteName(t.targetTable);
        r.changed = scalar(QStringLiteral("SELECT count(*) FROM %1").arg(target)).toInt();
    }
    if (attached)
        exec(QStringLiteral("DETACH DATABASE jet_ext"));
    return r;
}

QString valueText(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return QStringLiteral("<null>");
    if (v.typeId() == QMetaType::Double) {
        const double d = v.toDouble();
        // Whole numbers print as integers, so 7.0 gives "7". The limit keeps the cast within
        // range.
        if (d == std::trunc(d) && std::fabs(d) < 1e15)
            return QString::number(qint64(d));
        // Fifteen digits hide binary rounding: 0.1 + 0.2 prints as 0.3.
        return QString::number(d, 'g', 15);
    }
    return v.toString();
}

} // namespace jettest
