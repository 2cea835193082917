#include "engine/detail/Connection.h"

#include "engine/Constants.h"
#include "engine/ErrorList.h"
#include "engine/Workspace.h"
#include "engine/detail/ErrorMap.h"
#include "engine/detail/FileProbe.h"
#include "engine/detail/KeyCache.h"
#include "engine/detail/RowCache.h"
#include "engine/detail/SchemaTypes.h"
#include "platform/DurableFiles.h"
#include "platform/HostProcess.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace dao::detail {

const ColumnMeta* TableMeta::column(const QString& n) const
{
    for (const auto& c : columns)
        if (c.name.compare(n, Qt::CaseInsensitive) == 0)
            return &c;
    return nullptr;
}

// Every connection is used by the thread of its workspace only, so SQLite's
// own locks around each call, and its count of memory in use, are work
// without purpose; they cost several per cent of a large sort.
static int openSqlite(const QString& path, int flags, sqlite3** db)
{
    static const bool configured = [] {
        sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0); // refused harmlessly once the library runs
        return true;
    }();
    (void)configured;
    return sqlite3_open_v2(QFile::encodeName(path).constData(), db, flags | SQLITE_OPEN_NOMUTEX, nullptr);
}

bool isCipher4()
{
    static const bool four = [] {
        sqlite3* db = nullptr;
        bool result = false;
        if (openSqlite(QStringLiteral(":memory:"), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, &db) == SQLITE_OK) {
            Stmt s(db, QStringLiteral("PRAGMA cipher_version"));
            if (s.ok() && s.step() == SQLITE_ROW)
                result = s.column(0).toString().startsWith(QLatin1Char('4'));
        }
        sqlite3_close(db);
        return result;
    }();
    return four;
}

static void pragma(sqlite3* db, const char* sql)
{
    sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
}

void setDefaultCipherForAttach(sqlite3* db)
{
    if (isCipher4()) {
        pragma(db, "PRAGMA cipher_default_compatibility = 3");
    } else {
        pragma(db, "PRAGMA cipher_default_page_size = 1024");
        pragma(db, "PRAGMA cipher_default_kdf_iter = 64000");
    }
}

int applyKey(sqlite3* db, const Secret& key)
{
    if (key.isEmpty())
        return SQLITE_OK;
    const int rc = sqlite3_key(db, key.data(), key.size());
    if (rc != SQLITE_OK)
        return rc;
    if (isCipher4()) {
        pragma(db, "PRAGMA cipher_compatibility = 3");
    } else {
        pragma(db, "PRAGMA cipher_page_size = 1024");
        pragma(db, "PRAGMA kdf_iter = 64000");
    }
    return SQLITE_OK;
}

static int checkReadable(sqlite3* db)
{
    Stmt s(db, QStringLiteral("SELECT count(*) FROM sqlite_master"));
    if (!s.ok())
        return s.prepareCode();
    const int rc = s.step();
    return rc == SQLITE_ROW ? SQLITE_OK : rc;
}

// The permissions an open would find (not those of the real user).
static bool writable(const QString& path)
{
    return ov::CanWrite(path);
}

Connection::~Connection()
{
    closeNow();
}

bool dumpProtectionApplies()
{
#if defined(NDEBUG) && !defined(OV_SANITIZED) && !defined(__SANITIZE_ADDRESS__)
    return ov::HostWritesCoreDumps();
#else
    return false;
#endif
}

void protectProcessFromDumps()
{
    if (!dumpProtectionApplies())
        return;
    static const bool done = [] {
        ov::DisableCoreDumps();
        return true;
    }();
    (void)done;
}

std::shared_ptr<Connection> Connection::open(const QString& path, bool exclusive, bool readOnly, const Secret& password)
{
    const QString abs = QFileInfo(path).absoluteFilePath();
    const FileKind kind = probeFile(abs);
    if (kind == FileKind::Missing) {
        raiseJet(errFileNotFound, path);
        return nullptr;
    }
    if (kind == FileKind::NotADatabase) {
        raiseJet(errUnrecognizedFormat, path);
        return nullptr;
    }
    std::shared_ptr<Connection> c(new Connection);
    c->m_path = abs;
    c->m_exclusive = exclusive;
    c->m_readOnly = readOnly;
    if (const int lockErr = c->m_lock.acquire(abs, exclusive)) {
        raiseJet(lockErr, path);
        return nullptr;
    }
    const Secret none;
    const Secret& key = kind == FileKind::Plain ? none : password;
    if (kind == FileKind::MaybeEncrypted && key.isEmpty()) {
        raiseJet(errNotValidPassword);
        return nullptr;
    }
    const int flags = readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE;
    // A write-ahead-log file cannot be read where neither its log nor its
    // index can be made (a folder that cannot be written, read-only media),
    // and beside a file that cannot be written they would be left behind,
    // read-only, in the way of its owner: there, with no log beside it, it is
    // read as it lies.
    const bool asItLies = readOnly && !QFileInfo::exists(abs + QStringLiteral("-wal"))
                          && (!writable(QFileInfo(abs).absolutePath()) || !writable(abs));
    const QString uri =
        QStringLiteral("file:")
        + QString::fromLatin1(QUrl::fromLocalFile(abs).toEncoded(QUrl::RemoveScheme | QUrl::RemoveAuthority))
        + QStringLiteral("?immutable=1");
    const int rc = asItLies ? c->openKeyed(flags | SQLITE_OPEN_URI, key, uri) : c->openKeyed(flags, key, abs);
    if (rc != SQLITE_OK) {
        const int primary = rc & 0xff;
        if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED)
            raiseJet(errLocked);
        else if (primary == SQLITE_NOTADB && kind == FileKind::MaybeEncrypted)
            raiseJet(errNotValidPassword);
        else if (primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT)
            raiseJet(errUnrecognizedFormat, path);
        else
            raiseSqlite(c->m_db, rc);
        c->closeNow();
        return nullptr;
    }
    if (!c->configure(key)) {
        c->closeNow();
        return nullptr;
    }
    return c;
}

// Opens the file (name: its path, or a URI naming it) and keys it: with the password's raw key when one can be
// derived (once per run: see KeyCache.h), else with the password itself.
// The first raw key of a run that fails is tried once more as the password:
// if that opens the file, this SQLCipher derives otherwise and raw keys are
// given up. On failure m_db stays open for the error text.
int Connection::openKeyed(int flags, const Secret& password, const QString& name)
{
    auto keyed = [&](const Secret& key) {
        int rc = openSqlite(name, flags, &m_db);
        if (rc == SQLITE_OK)
            rc = applyKey(m_db, key);
        if (rc == SQLITE_OK) {
            sqlite3_busy_timeout(m_db, 5000);
            rc = checkReadable(m_db);
        }
        return rc;
    };
    m_rawKey = password.isEmpty() ? nullptr : derivedKey(m_path, password);
    if (!m_rawKey)
        return keyed(password);
    int rc = keyed(*m_rawKey);
    if (rc == SQLITE_OK) {
        confirmRawKeys();
        return rc;
    }
    forgetDerivedKey(m_rawKey);
    m_rawKey.reset();
    if ((rc & 0xff) != SQLITE_NOTADB || rawKeysConfirmed())
        return rc;
    sqlite3_close_v2(m_db);
    m_db = nullptr;
    rc = keyed(password);
    if (rc == SQLITE_OK)
        refuseRawKeys();
    return rc;
}

std::shared_ptr<Connection> Connection::create(const QString& path, const QString& locale)
{
    const QString abs = QFileInfo(path).absoluteFilePath();
    if (QFileInfo::exists(abs)) {
        raiseJet(errDatabaseExists);
        return nullptr;
    }
    std::shared_ptr<Connection> c(new Connection);
    c->m_path = abs;
    c->m_exclusive = true;
    if (const int lockErr = c->m_lock.acquire(abs, true)) {
        raiseJet(lockErr, path);
        return nullptr;
    }
    const int rc = openSqlite(abs, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, &c->m_db);
    if (rc != SQLITE_OK) {
        raiseJet(3043);
        c->closeNow();
        QFile::remove(abs);
        return nullptr;
    }
    sqlite3_busy_timeout(c->m_db, 5000);
    if (!c->configure(Secret()) || !c->ensureMetaTables()
        || !c->execBound(QStringLiteral("INSERT OR REPLACE INTO ovsys_info (name, value) VALUES ('locale', ?1)"),
                         {locale})) {
        c->closeNow();
        QFile::remove(abs);
        return nullptr;
    }
    return c;
}

bool Connection::configure(const Secret& key)
{
    m_key = key;
    protectProcessFromDumps();
    jetsql::registerFunctions(m_db);
    // Statement journals in memory: on disk they would be encrypted page by page.
    pragma(m_db, "PRAGMA temp_store = MEMORY");
    // Pages stay decrypted in memory between statements (up to 64 MiB), so
    // opening a view again reads no page twice; WAL tells the connection when
    // another one changed the file.
    pragma(m_db, "PRAGMA cache_size = -65536");
    if (!m_readOnly) {
        // WAL keeps readers from blocking writers; FULL syncs every commit.
        pragma(m_db, "PRAGMA journal_mode = WAL");
        pragma(m_db, "PRAGMA synchronous = FULL");
    }
    return true;
}

void Connection::closeByUser()
{
    m_userClosed = true;
    // The program's own database (opened for shared use) closing ends the
    // keys kept since its validation; the upkeep's exclusive opens keep them.
    if (!m_exclusive)
        forgetDerivedKeys();
    if (txLevel == 0)
        closeNow();
    else
        finishCursors();
}

void Connection::closeNow()
{
    finishCursors();
    clearStatementCache();
    if (m_db) {
        sqlite3_close_v2(m_db);
        m_db = nullptr;
    }
    m_key.wipe();
    m_rawKey.reset();
    m_lock.release();
}

// --- catalog -------------------------------------------------------------

QStringList Connection::tableColumns(const QString& name) const
{
    const auto it = m_tables.constFind(name.toLower());
    if (it == m_tables.constEnd())
        return {};
    QStringList out;
    for (const auto& c : it->columns)
        out << c.name;
    return out;
}

std::optional<QString> Connection::storedQuerySql(const QString& name) const
{
    const auto it = m_queries.constFind(name.toLower());
    if (it == m_queries.constEnd())
        return std::nullopt;
    return it->second;
}

static qint64 pragmaValue(sqlite3* db, const char* sql)
{
    Stmt s(db, QString::fromLatin1(sql));
    if (s.ok() && s.step() == SQLITE_ROW)
        return s.column(0).toLongLong();
    return -1;
}

// One of the two version counters, from a statement prepared once.
qint64 Connection::versionValue(int which)
{
    static const char* const kSql[2] = {"PRAGMA schema_version", "PRAGMA data_version"};
    sqlite3_stmt*& s = m_versionStmts[which];
    if (!s && sqlite3_prepare_v2(m_db, kSql[which], -1, &s, nullptr) != SQLITE_OK) {
        sqlite3_finalize(s);
        s = nullptr;
        return -1;
    }
    qint64 v = -1;
    if (sqlite3_step(s) == SQLITE_ROW)
        v = sqlite3_column_int64(s, 0);
    sqlite3_reset(s);
    return v;
}

void Connection::refreshIfStale()
{
    if (!m_db)
        return;
    // A change by this connection calls invalidate(); another connection's
    // shows in data_version (any commit) or schema_version.
    const qint64 sv = versionValue(0);
    const qint64 dv = versionValue(1);
    if (m_loaded && sv == m_schemaVersion && dv == m_dataVersion)
        return;
    m_schemaVersion = sv;
    m_dataVersion = dv;
    loadSchema();
    // A statement kept from before may read another set of columns now,
    // and a text written for them may name other ones.
    for (const auto& idle : std::as_const(m_idleSelects))
        for (sqlite3_stmt* s : idle)
            sqlite3_finalize(s);
    m_idleSelects.clear();
    m_idleCount = 0;
    m_writeTexts.clear();
    // Unique across connections: the translation cache is keyed by it.
    static quint64 counter = 1;
    m_generation = ++counter;
}

void Connection::invalidate()
{
    m_loaded = false;
    m_schemaVersion = -1;
    refreshIfStale();
}

const TableMeta* Connection::table(const QString& name)
{
    refreshIfStale();
    return knownTable(name);
}

const TableMeta* Connection::knownTable(const QString& name) const
{
    const auto it = m_tables.constFind(name.toLower());
    return it == m_tables.constEnd() ? nullptr : &*it;
}

QStringList Connection::tableNames()
{
    refreshIfStale();
    QStringList out;
    for (const auto& t : std::as_const(m_tables))
        out << t.name;
    return out;
}

QStringList Connection::queryNames()
{
    refreshIfStale();
    QStringList out;
    for (const auto& q : std::as_const(m_queries))
        out << q.first;
    return out;
}

void Connection::loadSchema()
{
    m_tables.clear();
    m_queries.clear();
    m_loaded = true;
    bool haveFields = false, haveIndexes = false, haveQueries = false;
    QStringList names;
    {
        Stmt s(m_db, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY rowid"));
        while (s.ok() && s.step() == SQLITE_ROW) {
            const QString n = s.column(0).toString();
            if (n == QLatin1String("ovsys_fields"))
                haveFields = true;
            else if (n == QLatin1String("ovsys_indexes"))
                haveIndexes = true;
            else if (n == QLatin1String("ovsys_queries"))
                haveQueries = true;
            if (!isEngineTable(n))
                names << n;
        }
    }
    for (const QString& n : std::as_const(names)) {
        TableMeta t;
        t.name = n;
        Stmt info(m_db, QStringLiteral("PRAGMA table_info(%1)").arg(quoteIdent(n)));
        int pos = 0;
        while (info.ok() && info.step() == SQLITE_ROW) {
            ColumnMeta c = columnFromDeclaration(info.column(2).toString(), info.column(4).toString(),
                                                 info.column(3).toInt() != 0, info.column(5).toInt() != 0);
            c.name = info.column(1).toString();
            c.ordinal = pos++;
            t.columns.push_back(c);
        }
        if (haveFields) {
            Stmt m(m_db, QStringLiteral("SELECT name, type, size, attributes, allowzero, required, defaultvalue, "
                                        "ordinal FROM ovsys_fields WHERE tbl = ?1"));
            m.bind(1, n);
            while (m.ok() && m.step() == SQLITE_ROW) {
                for (auto& c : t.columns) {
                    if (c.name.compare(m.column(0).toString(), Qt::CaseInsensitive) != 0)
                        continue;
                    c.type = m.column(1).toInt();
                    c.size = m.column(2).toInt();
                    c.attributes = m.column(3).toInt();
                    c.allowZeroLength = m.column(4).toInt() != 0;
                    c.required = m.column(5).toInt() != 0;
                    c.defaultValue = m.column(6).toString();
                    c.ordinal = m.column(7).toInt();
                }
            }
        }
        if (haveIndexes) {
            Stmt m(m_db, QStringLiteral("SELECT name, fields, isprimary, isunique FROM ovsys_indexes WHERE tbl = ?1 "
                                        "ORDER BY rowid"));
            m.bind(1, n);
            while (m.ok() && m.step() == SQLITE_ROW)
                t.indexes.push_back(IndexMeta{m.column(0).toString(), m.column(1).toString(), m.column(2).toInt() != 0,
                                              m.column(3).toInt() != 0});
        }
        m_tables.insert(n.toLower(), t);
    }
    if (haveQueries) {
        Stmt q(m_db, QStringLiteral("SELECT name, sql FROM ovsys_queries ORDER BY name"));
        while (q.ok() && q.step() == SQLITE_ROW)
            m_queries.insert(q.column(0).toString().toLower(), {q.column(0).toString(), q.column(1).toString()});
    }
}

// --- statements ----------------------------------------------------------

bool Connection::exec(const QString& sql)
{
    if (!m_db) {
        raiseJet(errInvalidObject);
        return false;
    }
    const QByteArray utf8 = sql.toUtf8();
    const int rc = sqlite3_exec(m_db, utf8.constData(), nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        raiseSqlite(m_db, rc);
        return false;
    }
    return true;
}

bool Connection::execBound(const QString& sql, const QList<QVariant>& raw)
{
    sqlite3_stmt* s = cached(sql);
    if (!s)
        return false;
    for (int i = 0; i < raw.size(); ++i)
        bindRaw(s, i + 1, raw.at(i));
    const int rc = sqlite3_step(s);
    sqlite3_reset(s);
    if (rc != SQLITE_DONE && rc != SQLITE_ROW) {
        raiseSqlite(m_db, rc);
        return false;
    }
    recordsAffected = sqlite3_changes(m_db);
    return true;
}

sqlite3_stmt* Connection::cached(const QString& sql)
{
    if (!m_db) {
        raiseJet(errInvalidObject);
        return nullptr;
    }
    if (sqlite3_stmt* s = m_statements.value(sql)) {
        sqlite3_reset(s);
        sqlite3_clear_bindings(s);
        return s;
    }
    if (m_statements.size() >= 64)
        clearStatementCache();
    Stmt fresh(m_db, sql);
    if (!fresh.ok()) {
        raiseSqlite(m_db, fresh.prepareCode());
        return nullptr;
    }
    sqlite3_stmt* s = fresh.release();
    m_statements.insert(sql, s);
    return s;
}

sqlite3_stmt* Connection::takeSelect(const QString& sql, int& prepareCode)
{
    prepareCode = SQLITE_OK;
    const auto it = m_idleSelects.find(sql);
    if (it != m_idleSelects.end() && !it->isEmpty()) {
        sqlite3_stmt* s = it->takeLast();
        --m_idleCount;
        if (it->isEmpty())
            m_idleSelects.erase(it);
        return s;
    }
    const QByteArray utf8 = sql.toUtf8();
    sqlite3_stmt* s = nullptr;
    prepareCode = sqlite3_prepare_v2(m_db, utf8.constData(), int(utf8.size()), &s, nullptr);
    if (prepareCode != SQLITE_OK) {
        sqlite3_finalize(s);
        return nullptr;
    }
    return s;
}

QString Connection::writeText(const QString& selectSql, const QByteArray& columns) const
{
    return m_writeTexts.value(selectSql + QChar(0x1f) + QLatin1StringView(columns));
}

void Connection::keepWriteText(const QString& selectSql, const QByteArray& columns, const QString& sql)
{
    if (m_writeTexts.size() >= 256)
        m_writeTexts.clear();
    m_writeTexts.insert(selectSql + QChar(0x1f) + QLatin1StringView(columns), sql);
}

void Connection::giveBackSelect(const QString& sql, sqlite3_stmt* stmt)
{
    if (!stmt)
        return;
    // A few dozen texts come back over and over; beyond that keep none.
    if (!m_db || m_idleCount >= 48) {
        sqlite3_finalize(stmt);
        return;
    }
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    m_idleSelects[sql].append(stmt);
    ++m_idleCount;
}

void Connection::clearStatementCache()
{
    for (sqlite3_stmt* s : std::as_const(m_statements))
        sqlite3_finalize(s);
    m_statements.clear();
    for (const auto& idle : std::as_const(m_idleSelects))
        for (sqlite3_stmt* s : idle)
            sqlite3_finalize(s);
    m_idleSelects.clear();
    m_idleCount = 0;
    for (sqlite3_stmt*& s : m_versionStmts) {
        sqlite3_finalize(s);
        s = nullptr;
    }
}

bool Connection::translate(const QString& jetText, bool withRowIds, jetsql::Translation& out)
{
    if (!m_db) {
        raiseJet(errInvalidObject);
        return false;
    }
    refreshIfStale();
    jetsql::TranslateOptions options;
    options.withRowIds = withRowIds;
    jetsql::TranslateError err;
    if (!jetsql::translateCached(jetText, *this, options, out, err)) {
        Errors().raise(err.number ? err.number : errSyntax, err.description.isEmpty() ? jetText : err.description);
        return false;
    }
    return true;
}

bool Connection::beforeWrite()
{
    if (!m_db) {
        raiseJet(errInvalidObject);
        return false;
    }
    if (m_readOnly) {
        raiseJet(3027);
        return false;
    }
    drainCursors();
    if (auto* ws = Workspaces(0))
        return ws->enlist(shared_from_this());
    return true;
}

void Connection::registerCursor(const std::shared_ptr<RowCache>& cache)
{
    std::erase_if(m_cursors, [](const std::weak_ptr<RowCache>& w) { return w.expired(); });
    m_cursors.push_back(cache);
}

void Connection::drainCursors()
{
    for (auto& w : m_cursors)
        if (auto c = w.lock())
            c->drain();
    std::erase_if(m_cursors, [](const std::weak_ptr<RowCache>& w) { return w.expired(); });
}

void Connection::finishCursors()
{
    for (auto& w : m_cursors)
        if (auto c = w.lock())
            c->close();
    m_cursors.clear();
}

bool Connection::ensureMetaTables()
{
    return exec(QStringLiteral(
        "CREATE TABLE IF NOT EXISTS ovsys_fields (tbl TEXT NOT NULL COLLATE NOCASE, name TEXT NOT NULL COLLATE "
        "NOCASE, type INTEGER, size INTEGER, attributes INTEGER, allowzero INTEGER, required INTEGER, "
        "defaultvalue TEXT, ordinal INTEGER, PRIMARY KEY (tbl, name));"
        "CREATE TABLE IF NOT EXISTS ovsys_indexes (tbl TEXT NOT NULL COLLATE NOCASE, name TEXT NOT NULL COLLATE "
        "NOCASE, fields TEXT, isprimary INTEGER, isunique INTEGER, PRIMARY KEY (tbl, name));"
        "CREATE TABLE IF NOT EXISTS ovsys_queries (name TEXT NOT NULL PRIMARY KEY COLLATE NOCASE, sql TEXT);"
        "CREATE TABLE IF NOT EXISTS ovsys_info (name TEXT NOT NULL PRIMARY KEY, value TEXT);"));
}

// --- rebuilding the file with another key ---------------------------------

// What copyInto writes: the schema objects of one attached database (main
// by default) with the rows of its tables, or for the tables named in
// rowsFromMain the rows of main instead.
struct CopyPlan {
    QString objects = QStringLiteral("main");
    const QStringList* rowsFromMain = nullptr;
    // The counters of AUTOINCREMENT as main has them; otherwise as the
    // copied rows leave them.
    bool mainCounters = true;
    bool raised = false; // the error is raised already
};

// Copies a database into the attached, empty one named schema, in one
// transaction, the way VACUUM builds a file: the tables, their rows, then
// the indexes from the rows (sorted once, not row by row), views and
// triggers, the counters of AUTOINCREMENT and the user version. The copy is
// a new file that is synced and renamed into place by the caller, or
// deleted: it needs no journal of its own and no sync per statement.
static int copyInto(sqlite3* db, const char* schema, CopyPlan& plan)
{
    const QString target = QString::fromLatin1(schema);
    const QString& from = plan.objects;
    auto run = [&](const QString& sql) {
        return sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, nullptr);
    };
    run(QStringLiteral("PRAGMA %1.journal_mode = OFF").arg(target));
    run(QStringLiteral("PRAGMA %1.synchronous = OFF").arg(target));
    // As much of the copy in memory as of the file (VACUUM does the same):
    // building an index should not write and reread encrypted pages.
    run(QStringLiteral("PRAGMA %1.cache_size = %2").arg(target).arg(pragmaValue(db, "PRAGMA main.cache_size")));
    struct Object {
        QString type, name, sql;
    };
    std::vector<Object> objects;
    bool sequence = false;
    {
        Stmt s(db, QStringLiteral("SELECT type, name, sql FROM %1.sqlite_master WHERE sql IS NOT NULL ORDER BY rowid")
                       .arg(from));
        if (!s.ok())
            return s.prepareCode();
        int rc;
        while ((rc = s.step()) == SQLITE_ROW) {
            Object o{s.column(0).toString(), s.column(1).toString(), s.column(2).toString()};
            if (o.name == QLatin1String("sqlite_sequence"))
                sequence = true;
            else if (!o.name.startsWith(QLatin1String("sqlite_")))
                objects.push_back(o);
        }
        if (rc != SQLITE_DONE)
            return rc;
    }
    // Every table whose rows come from main is one the copy has.
    if (plan.rowsFromMain) {
        for (const QString& name : *plan.rowsFromMain) {
            const bool found = std::any_of(objects.begin(), objects.end(), [&](const Object& o) {
                return o.type == QLatin1String("table") && o.name.compare(name, Qt::CaseInsensitive) == 0;
            });
            if (!found) {
                raiseJet(errTableNotFound, name);
                plan.raised = true;
                return SQLITE_ERROR;
            }
        }
    }
    // "CREATE TABLE x" -> "CREATE TABLE schema.x": the stored text always
    // starts with its normalised head.
    auto inTarget = [&](const QString& sql) {
        for (const char* head :
             {"CREATE TABLE ", "CREATE UNIQUE INDEX ", "CREATE INDEX ", "CREATE VIEW ", "CREATE TRIGGER "}) {
            const QLatin1StringView h(head);
            if (sql.startsWith(h, Qt::CaseInsensitive))
                return QString(h) + target + QLatin1Char('.') + sql.mid(h.size());
        }
        return QString();
    };
    int rc = run(QStringLiteral("BEGIN"));
    for (const char* kind : {"table", "rows", "index", "view", "trigger"}) {
        for (const Object& o : objects) {
            if (rc != SQLITE_OK)
                break;
            const bool rows = std::strcmp(kind, "rows") == 0;
            if (o.type != QLatin1String(rows ? "table" : kind))
                continue;
            if (rows && plan.rowsFromMain && plan.rowsFromMain->contains(o.name, Qt::CaseInsensitive)) {
                // Into another file's table: by name, as Jet's INSERT INTO ...
                // IN ... SELECT * goes (a column the copy lacks fails it).
                QStringList columns;
                Stmt info(db, QStringLiteral("PRAGMA main.table_info(%1)").arg(quoteIdent(o.name)));
                while (info.ok() && info.step() == SQLITE_ROW)
                    columns << quoteIdent(info.column(1).toString());
                const QString list = columns.join(QLatin1String(", "));
                rc = columns.isEmpty() ? SQLITE_ERROR
                                       : run(QStringLiteral("INSERT INTO %1.%2 (%3) SELECT %3 FROM main.%2")
                                                 .arg(target, quoteIdent(o.name), list));
            } else if (rows) {
                rc = run(QStringLiteral("INSERT INTO %1.%2 SELECT * FROM %3.%2").arg(target, quoteIdent(o.name), from));
            } else {
                const QString sql = inTarget(o.sql);
                rc = sql.isEmpty() ? SQLITE_CORRUPT : run(sql);
            }
        }
    }
    // The counters of the tables that still count (a dropped table's may linger).
    if (rc == SQLITE_OK && plan.mainCounters && sequence
        && pragmaValue(db, QStringLiteral("SELECT count(*) FROM %1.sqlite_master WHERE name = "
                                          "'sqlite_sequence'")
                               .arg(target)
                               .toUtf8()
                               .constData())
               > 0)
        rc = run(QStringLiteral("DELETE FROM %1.sqlite_sequence; INSERT INTO %1.sqlite_sequence SELECT * FROM "
                                "main.sqlite_sequence WHERE name IN (SELECT name FROM %1.sqlite_master WHERE type = "
                                "'table')")
                     .arg(target));
    if (rc == SQLITE_OK)
        rc = run(QStringLiteral("PRAGMA %1.user_version = %2")
                     .arg(target)
                     .arg(pragmaValue(db, QStringLiteral("PRAGMA %1.user_version").arg(from).toUtf8().constData())));
    if (rc == SQLITE_OK)
        rc = run(QStringLiteral("COMMIT"));
    if (rc != SQLITE_OK)
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    return rc;
}

// Attaches path as name with key (the empty key for a plain file).
static bool attachAs(sqlite3* db, const QString& path, const char* name, const Secret& key)
{
    setDefaultCipherForAttach(db);
    Stmt attach(db, QStringLiteral("ATTACH DATABASE ?1 AS %1 KEY ?2").arg(QLatin1String(name)));
    if (!attach.ok()) {
        raiseSqlite(db, attach.prepareCode());
        return false;
    }
    attach.bind(1, path);
    // Static: the statement reads the key from the Secret, and SQLite
    // keeps no copy of its own besides the codec's.
    sqlite3_bind_text(attach.get(), 2, key.isEmpty() ? "" : key.data(), key.size(), SQLITE_STATIC);
    const int rc = attach.step();
    attach.reset();
    if (rc != SQLITE_DONE) {
        raiseSqlite(db, rc);
        return false;
    }
    return true;
}

static void detach(sqlite3* db, const char* name)
{
    sqlite3_exec(db, QByteArray("DETACH DATABASE ").append(name).constData(), nullptr, nullptr, nullptr);
}

bool exportTo(sqlite3* db, const QString& target, const Secret& key)
{
    // The connection may not create files; an empty file is a new database.
    if (!ov::CreateNewPrivateFile(target)) {
        raiseJet(3043);
        return false;
    }
    // Ours from here on: removed again unless it is made whole.
    auto fail = [&] {
        QFile::remove(target);
        return false;
    };
    if (!attachAs(db, target, "ovexport", key))
        return fail();
    CopyPlan plan;
    const int rc = copyInto(db, "ovexport", plan);
    if (rc != SQLITE_OK && !plan.raised)
        raiseSqlite(db, rc);
    detach(db, "ovexport");
    if (rc != SQLITE_OK)
        return fail();
    if (!ov::SyncFile(target)) {
        raiseJet(3043);
        return fail();
    }
    return true;
}

bool backupTo(sqlite3* db, const QString& schemaFile, const QString& target, const Secret& key,
              const QStringList& tables)
{
    if (!ov::CreateNewPrivateFile(target)) {
        raiseJet(3043);
        return false;
    }
    // Ours from here on: removed again unless it is made whole.
    auto fail = [&] {
        QFile::remove(target);
        return false;
    };
    // Keyed before anything is written to it.
    if (!attachAs(db, target, "ovbackup", key))
        return fail();
    const Secret plain;
    if (!attachAs(db, schemaFile, "ovschema", plain)) {
        detach(db, "ovbackup");
        return fail();
    }
    CopyPlan plan;
    plan.objects = QStringLiteral("ovschema");
    plan.rowsFromMain = &tables;
    plan.mainCounters = false;
    const int rc = copyInto(db, "ovbackup", plan);
    if (rc != SQLITE_OK && !plan.raised)
        raiseSqlite(db, rc);
    detach(db, "ovschema");
    detach(db, "ovbackup");
    if (rc != SQLITE_OK)
        return fail();
    if (!ov::SyncFile(target)) {
        raiseJet(3043);
        return fail();
    }
    return true;
}

bool replaceFile(const QString& from, const QString& to)
{
    // Our connection is closed: the log and shared memory beside the file
    // are what a killed run left, unless another process has the file open.
    // That one's log is not ours to remove, and the file not ours to replace.
    const QString wal = to + QStringLiteral("-wal");
    const QString shm = to + QStringLiteral("-shm");
    // (Every connection to a WAL file holds a read lock on the byte SQLite
    // calls DMS of the -shm file while it is open.)
    if (QFileInfo::exists(shm) && ov::SharedMemoryInUse(shm)) {
        raiseJet(errFileInUse);
        return false;
    }
    QFile::remove(wal);
    QFile::remove(shm);
    if (!ov::RenameReplacing(from, to)) {
        raiseJet(3043);
        return false;
    }
    return true;
}

bool Connection::rekeyByExport(const Secret& newPassword)
{
    const QString tmp = m_path + QStringLiteral(".ovnew");
    QFile::remove(tmp);
    QFile::remove(tmp + QStringLiteral("-journal"));
    drainCursors();
    clearStatementCache();
    // Once raw keys are known to open files, the new file gets one with a
    // fresh salt, and the open below derives nothing more.
    const std::shared_ptr<const Secret> newRaw = rawKeysConfirmed() ? derivedKeyForNewFile(newPassword) : nullptr;
    if (!exportTo(m_db, tmp, newRaw ? *newRaw : newPassword))
        return false;
    // Closing checkpoints the WAL into the old file; then the new one takes
    // its place in one rename.
    sqlite3_close_v2(m_db);
    m_db = nullptr;
    Secret key = newPassword;
    const bool replaced = replaceFile(tmp, m_path);
    if (!replaced) {
        QFile::remove(tmp);
        key = m_key;
    }
    const int rc = openKeyed(SQLITE_OPEN_READWRITE, key, m_path);
    if (rc != SQLITE_OK) {
        raiseSqlite(m_db, rc);
        sqlite3_close_v2(m_db);
        m_db = nullptr;
        return false;
    }
    configure(key);
    invalidate();
    return replaced;
}

} // namespace dao::detail
