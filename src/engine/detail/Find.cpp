// FindFirst and its kin: the Jet criteria is translated to an SQL expression
// and run against a temporary table holding the set's rows.

#include "engine/Constants.h"
#include "engine/ErrorList.h"
#include "engine/detail/ErrorMap.h"
#include "engine/detail/RecordsetCore.h"

namespace dao::detail {

namespace {

// One temporary table per connection, shared by its recordsets; findOwner and findVersion on the
// connection tell whose rows it holds.
const QString kFindTable = QStringLiteral("ovfindrows");

// Makes column names distinct, ignoring case, by adding a number: three columns called ID become
// ID, ID2 and ID3. The order is kept, so index i still means column i of the cache.
QStringList uniqueNames(const std::vector<ColumnInfo>& columns)
{
    QStringList names;
    for (const auto& c : columns) {
        QString n = c.meta.name;
        for (int k = 2; names.contains(n, Qt::CaseInsensitive); ++k)
            n = c.meta.name + QString::number(k);
        names << n;
    }
    return names;
}

// Rebuilds the table from the cached rows. ovsys_row is the cache index plus one, and deleted rows
// are skipped without renumbering, so a hit can be turned straight back into a position.
bool fillFindTable(Connection& conn, RowCache& cache, const QStringList& names)
{
    QStringList defs, marks;
    for (int i = 0; i < names.size(); ++i) {
        const int type = cache.columns[size_t(i)].meta.type;
        const bool text = type == dbText || type == dbMemo;
        defs << quoteIdent(names[i]) + (text ? QStringLiteral(" TEXT COLLATE JETTEXT") : QString());
        // ?1 is taken by the row number, so column 0 binds to ?2 and column 1 to ?3.
        marks << QStringLiteral("?%1").arg(i + 2);
    }
    if (!conn.exec(
            QStringLiteral("DROP TABLE IF EXISTS temp.%1; CREATE TEMP TABLE %1 (ovsys_row INTEGER PRIMARY KEY, %2)")
                .arg(kFindTable, defs.join(QLatin1String(", ")))))
        return false;
    Stmt ins(conn.db(),
             QStringLiteral("INSERT INTO temp.%1 VALUES (?1, %2)").arg(kFindTable, marks.join(QLatin1String(", "))));
    if (!ins.ok()) {
        raiseSqlite(conn.db(), ins.prepareCode());
        return false;
    }
    for (size_t r = 0; r < cache.rows.size(); ++r) {
        if (cache.rows[r].deleted)
            continue;
        // SQLite refuses new bindings on a statement that has been stepped until it is reset.
        sqlite3_reset(ins.get());
        ins.bind(1, QVariant(qlonglong(r + 1)));
        for (int i = 0; i < names.size(); ++i)
            ins.bind(i + 2, cache.rows[r].at(i));
        if (ins.step() != SQLITE_DONE) {
            raiseSqlite(conn.db(), sqlite3_errcode(conn.db()));
            return false;
        }
    }
    return true;
}

} // namespace

// Searches from startIndex, which is itself included, forwards when step is positive and backwards
// otherwise. The size of step has no effect, so a caller wanting the next match passes an index
// already moved on.
bool RecordsetCore::find(const QString& criteria, int startIndex, int step)
{
    // Set first, so that the early returns below count as no match too.
    noMatch = true;
    if (!valid())
        return false;
    Connection& conn = *cache->conn;
    // fillFindTable reads cache->rows directly, so the rows have to be fetched and materialized
    // beforehand.
    cache->drain();
    for (int r = 0; r < int(cache->rows.size()); ++r)
        materialize(r);
    const QStringList names = uniqueNames(cache->columns);
    QString expr;
    QStringList params;
    jetsql::TranslateError err;
    if (!jetsql::translateExpression(criteria, names, expr, params, err)) {
        Errors().raise(err.number ? err.number : 3077, err.description);
        return false;
    }
    // Criteria come without parameter values, so a translation that leaves parameters open is an
    // error, raised with their number.
    if (!params.isEmpty()) {
        raiseJet(errTooFewParameters, QString::number(params.size()));
        return false;
    }
    // The table is filled once per state of the rows, so FindNext loops stay cheap.
    if (conn.findOwner != cache->id || conn.findVersion != cache->version) {
        // Cleared before the refill: if that fails halfway, the next search does not take the
        // partial table for a valid one.
        conn.findOwner = 0;
        if (!fillFindTable(conn, *cache, names))
            return false;
        conn.findOwner = cache->id;
        conn.findVersion = cache->version;
    }
    // The parentheses keep an OR in the criteria from escaping the row limit. With startIndex 4
    // going forwards, ovsys_row starts at 5, and a hit on 7 gives position 6.
    const QString sql =
        step > 0
            ? QStringLiteral("SELECT ovsys_row FROM temp.%1 WHERE ovsys_row >= ?1 AND (%2) ORDER BY ovsys_row LIMIT 1")
            : QStringLiteral(
                "SELECT ovsys_row FROM temp.%1 WHERE ovsys_row <= ?1 AND (%2) ORDER BY ovsys_row DESC LIMIT 1");
    Stmt q(conn.db(), sql.arg(kFindTable, expr));
    if (!q.ok()) {
        raiseSqlite(conn.db(), q.prepareCode());
        return false;
    }
    q.bind(1, QVariant(qlonglong(startIndex) + 1));
    const int rc = q.step();
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
        raiseSqlite(conn.db(), rc);
        return false;
    }
    if (rc == SQLITE_DONE)
        return true; // no match: the position stays where it was
    const int best = int(q.column(0).toLongLong()) - 1;
    // Reached on a match alone, so a search that finds nothing leaves a pending edit as it was.
    cancelUpdate();
    pos = best;
    bof = eof = false;
    noMatch = false;
    return true;
}

} // namespace dao::detail
