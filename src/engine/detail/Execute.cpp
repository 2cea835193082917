/*
 * Runs one Jet action statement on an open connection. The text is translated to SQLite SQL, the
 * caller's named values are matched to its parameters, and a database file named in the statement
 * is attached while it runs. SELECT ... INTO then goes through makeTable within a savepoint, while
 * the other kinds are prepared and stepped one SQL statement after another. Success or failure is
 * the return value, and the number of rows goes to the connection's recordsAffected, which is 0
 * when the run fails.
 */
#include "engine/detail/Execute.h"

#include "engine/Constants.h"
#include "engine/detail/ErrorMap.h"
#include "engine/detail/FileProbe.h"
#include "engine/detail/KeyCache.h"
#include "engine/detail/Parameters.h"
#include "engine/detail/SchemaTypes.h"

#include <QDir>
#include <QFileInfo>

namespace dao::detail {

namespace {

// Attaches the file of an IN clause as "jet_ext". A plain file gets KEY ''
// (without a KEY the attachment would take the main file's key).
bool attachExternal(Connection& conn, const QString& file)
{
    // A relative name is resolved against the folder of the main database, not the working
    // directory: with the main file at C:/data/main.mdb, "other.mdb" becomes C:/data/other.mdb.
    QString path = file;
    if (QFileInfo(path).isRelative())
        path = QFileInfo(conn.path()).absoluteDir().filePath(path);
    const FileKind kind = probeFile(path);
    if (kind == FileKind::Missing) {
        raiseJet(errFileNotFound, file);
        return false;
    }
    if (kind == FileKind::NotADatabase) {
        raiseJet(errUnrecognizedFormat, file);
        return false;
    }
    // A statement that failed inside a transaction may have left it attached.
    conn.clearStatementCache();
    // With nothing attached under this name the call fails, which is harmless, so its result is
    // not looked at. Cached statements still using the attachment could block the DETACH, hence
    // the clearing before it.
    sqlite3_exec(conn.db(), "DETACH DATABASE jet_ext", nullptr, nullptr, nullptr);
    setDefaultCipherForAttach(conn.db());
    Stmt s(conn.db(), QStringLiteral("ATTACH DATABASE ?1 AS jet_ext KEY ?2"));
    if (!s.ok()) {
        raiseSqlite(conn.db(), s.prepareCode());
        return false;
    }
    s.bind(1, path);
    // Another file keyed with this one's password: its raw key once per run.
    const Secret none;
    const std::shared_ptr<const Secret> raw = kind == FileKind::Plain ? nullptr : derivedKey(path, conn.key());
    // A plain file gets the empty key, an encrypted one its raw key, and where none could be
    // derived the main file's password itself, from which SQLCipher derives.
    const Secret& key = kind == FileKind::Plain ? none : raw ? *raw : conn.key();
    // SQLITE_STATIC binds the bytes without copying them, so none, raw and the connection's key
    // have to stay alive until the step below has run.
    sqlite3_bind_text(s.get(), 2, key.isEmpty() ? "" : key.data(), key.size(), SQLITE_STATIC);
    const int rc = s.step();
    if (rc != SQLITE_DONE) {
        raiseSqlite(conn.db(), rc);
        return false;
    }
    return true;
}

// SELECT ... INTO: the new table takes the types and sizes of the columns it
// copies (a Long for a copied counter), text columns the case-blind collation.
bool makeTable(Connection& conn, const jetsql::Translation& tr, const QList<QVariant>& bound, bool external)
{
    const QString schema = external ? QStringLiteral("jet_ext") : QStringLiteral("main");
    {
        // Names are compared without case, as SQLite does for tables, so an existing Orders stops
        // a new ORDERS here with the Jet error before CREATE TABLE could fail.
        Stmt exists(conn.db(),
                    QStringLiteral("SELECT 1 FROM %1.sqlite_master WHERE type = 'table' AND name = ?1 COLLATE NOCASE")
                        .arg(schema));
        exists.bind(1, tr.targetTable);
        if (exists.ok() && exists.step() == SQLITE_ROW) {
            raiseJet(errTableExists, tr.targetTable);
            return false;
        }
    }
    // The SELECT runs twice: here for a single step, to learn its columns and see a sample row,
    // and again in the closing INSERT that copies the rows.
    Stmt probe(conn.db(), tr.sql);
    if (!probe.ok()) {
        raiseSqlite(conn.db(), probe.prepareCode());
        return false;
    }
    for (int i = 0; i < bound.size(); ++i)
        probe.bind(i + 1, bound.at(i));
    const int count = tr.columns.isEmpty() ? sqlite3_column_count(probe.get()) : int(tr.columns.size());
    const bool haveRow = probe.step() == SQLITE_ROW;
    std::vector<ColumnMeta> cols;
    QStringList names;
    for (int i = 0; i < count; ++i) {
        ColumnMeta c;
        const jetsql::OutputColumn* oc = i < tr.columns.size() ? &tr.columns.at(i) : nullptr;
        const TableMeta* t = oc && !oc->baseTable.isEmpty() ? conn.knownTable(oc->baseTable) : nullptr;
        const ColumnMeta* m = t ? t->column(oc->baseColumn) : nullptr;
        if (m) {
            // The copy becomes an ordinary column: counter flag, default and required are dropped,
            // which agrees with the fixed 0 and NULL written to ovsys_fields below.
            c = *m;
            c.attributes &= ~dbAutoIncrField;
            c.defaultValue.clear();
            c.required = false;
        } else {
            // Without a known base column the first row's value decides: 3 gives INTEGER, 2.5
            // gives REAL, anything else or an empty result gives TEXT. Later rows are not
            // consulted.
            const QVariant v = haveRow ? probe.column(i) : QVariant();
            c = columnFromDeclaration(v.typeId() == QMetaType::LongLong ? QStringLiteral("INTEGER")
                                      : v.typeId() == QMetaType::Double ? QStringLiteral("REAL")
                                                                        : QStringLiteral("TEXT"),
                                      QString(), false, false);
        }
        QString name = oc ? oc->name : QString::fromUtf8(sqlite3_column_name(probe.get(), i));
        // Repeated names are replaced, ignoring case: three columns called ID come out as ID,
        // Expr1001 and Expr1002.
        for (int k = 1; names.contains(name, Qt::CaseInsensitive); ++k)
            name = QStringLiteral("Expr%1").arg(1000 + k);
        names << name;
        c.name = name;
        c.ordinal = i;
        c.allowZeroLength = true;
        cols.push_back(c);
    }
    // Ends the probe's read before the schema is changed below.
    probe.reset();
    QStringList defs;
    for (const auto& c : cols)
        defs << columnDefinition(c);
    QString meta =
        QStringLiteral(
            "CREATE TABLE IF NOT EXISTS %1.ovsys_fields (tbl TEXT NOT NULL COLLATE NOCASE, name TEXT NOT NULL COLLATE "
            "NOCASE, type INTEGER, size INTEGER, attributes INTEGER, allowzero INTEGER, required INTEGER, "
            "defaultvalue TEXT, ordinal INTEGER, PRIMARY KEY (tbl, name))")
            .arg(schema);
    if (!conn.exec(meta)
        || !conn.exec(QStringLiteral("CREATE TABLE %1.%2 (%3)")
                          .arg(schema, quoteIdent(tr.targetTable), defs.join(QLatin1String(", ")))))
        return false;
    // OR REPLACE overwrites a row left under the same table and column name, which the primary key
    // would otherwise reject.
    for (const auto& c : cols)
        if (!conn.execBound(
                QStringLiteral("INSERT OR REPLACE INTO %1.ovsys_fields (tbl, name, type, size, attributes, "
                               "allowzero, required, defaultvalue, ordinal) VALUES (?1, ?2, ?3, ?4, ?5, ?6, 0, "
                               "NULL, ?7)")
                    .arg(schema),
                {tr.targetTable, c.name, c.type, c.size, c.attributes, 1, c.ordinal}))
            return false;
    // The copying stays last because executeStatement takes recordsAffected right after this
    // function returns.
    if (!conn.execBound(QStringLiteral("INSERT INTO %1.%2 %3").arg(schema, quoteIdent(tr.targetTable), tr.sql), bound))
        return false;
    return true;
}

} // namespace

bool executeStatement(const std::shared_ptr<Connection>& conn, const QString& jetText, const QStringList& names,
                      const QList<QVariant>& values, int)
{
    if (!conn || !conn->isOpen()) {
        raiseJet(errInvalidObject);
        return false;
    }
    jetsql::Translation tr;
    if (!conn->translate(jetText, false, tr))
        return false;
    if (tr.kind == jetsql::StatementKind::Select) {
        raiseJet(3065);
        return false;
    }
    QList<QVariant> bound;
    if (!bindParameters(tr, names, values, bound))
        return false;
    if (!conn->beforeWrite())
        return false;
    // Translation and parameter binding are done before the attach, so their early returns leave
    // nothing to detach.
    const bool external = !tr.externalFile.isEmpty();
    if (external && !attachExternal(*conn, tr.externalFile))
        return false;
    bool ok = true;
    int changes = 0;
    if (tr.kind == jetsql::StatementKind::SelectInto) {
        // Inside a savepoint so that a failure leaves no half-made table.
        ok = conn->exec(QStringLiteral("SAVEPOINT ovsys_into"));
        if (ok && makeTable(*conn, tr, bound, external)) {
            // Saved before RELEASE goes through the same connection, and written back once the
            // savepoint is finished.
            changes = conn->recordsAffected;
            ok = conn->exec(QStringLiteral("RELEASE ovsys_into"));
        } else if (ok) {
            // ROLLBACK TO undoes the work but leaves the savepoint open, so it has to be released
            // as well.
            sqlite3_exec(conn->db(), "ROLLBACK TO ovsys_into; RELEASE ovsys_into", nullptr, nullptr, nullptr);
            ok = false;
        }
        conn->recordsAffected = ok ? changes : 0;
        // The savepoint is closed by now; a DETACH fails while a transaction on the attached file
        // is still open.
        if (external) {
            conn->clearStatementCache();
            sqlite3_exec(conn->db(), "DETACH DATABASE jet_ext", nullptr, nullptr, nullptr);
        }
        conn->invalidate();
        return ok;
    }
    const QByteArray utf8 = tr.sql.toUtf8();
    // tail and next point into utf8, so that buffer must outlive the loop.
    const char* tail = utf8.constData();
    const char* end = tail + utf8.size();
    while (ok && tail < end) {
        sqlite3_stmt* stmt = nullptr;
        const char* next = nullptr;
        const int rc = sqlite3_prepare_v2(conn->db(), tail, int(end - tail), &stmt, &next);
        if (rc != SQLITE_OK) {
            raiseSqlite(conn->db(), rc);
            ok = false;
            break;
        }
        tail = next;
        // A stretch holding just blanks or a comment yields no statement. tail has already moved
        // past it, so the loop still advances.
        if (!stmt)
            continue;
        // The values are bound afresh for each statement, up to the highest parameter it uses:
        // with three values and a statement using ?1 and ?2, the third is left out.
        for (int i = 0; i < bound.size() && i < sqlite3_bind_parameter_count(stmt); ++i)
            bindRaw(stmt, i + 1, bound.at(i));
        int step;
        while ((step = sqlite3_step(stmt)) == SQLITE_ROW) {
        }
        if (step != SQLITE_DONE) {
            raiseSqlite(conn->db(), step);
            ok = false;
        } else {
            // Overwritten after each statement, so the value reported is the one sqlite3_changes
            // gives after the last.
            changes = sqlite3_changes(conn->db());
        }
        sqlite3_finalize(stmt);
    }
    conn->recordsAffected = ok ? changes : 0;
    if (external) {
        conn->clearStatementCache();
        sqlite3_exec(conn->db(), "DETACH DATABASE jet_ext", nullptr, nullptr, nullptr);
    }
    if (tr.kind == jetsql::StatementKind::SelectInto || tr.kind == jetsql::StatementKind::Other)
        conn->invalidate();
    return ok;
}

} // namespace dao::detail
