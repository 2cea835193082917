#include "engine/detail/Connection.h"

#include "engine/Constants.h"
#include "engine/ErrorList.h"
#include "engine/Workspace.h"
#include "engine/detail/ErrorMap.h"
#include "engine/detail/FileProbe.h"
#include "engine/detail/RowCache.h"
#include "engine/detail/SchemaTypes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <cstdio>
#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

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
        sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);   // refused harmlessly once the library runs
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

static void pragma(sqlite3* db, const char* sql) { sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }

void setDefaultCipherForAttach(sqlite3* db)
{
    if (isCipher4()) {
        pragma(db, "PRAGMA cipher_default_compatibility = 3");
    } else {
        pragma(db, "PRAGMA cipher_default_page_size = 1024");
        pragma(db, "PRAGMA cipher_default_kdf_iter = 64000");
    }
}

int applyKey(sqlite3* db, const QString& password)
{
    if (password.isEmpty())
        return SQLITE_OK;
    const QByteArray key = password.toUtf8();
    const int rc = sqlite3_key(db, key.constData(), int(key.size()));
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

static bool writable(const QString& path)
{
#ifdef _WIN32
    return QFileInfo(path).isWritable();
#else
    // The permissions an open would find (not those of the real user).
    return ::faccessat(AT_FDCWD, QFile::encodeName(path).constData(), W_OK, AT_EACCESS) == 0;
#endif
}

Connection::~Connection() { closeNow(); }

std::shared_ptr<Connection> Connection::open(const QString& path, bool exclusive, bool readOnly,
                                             const QString& password)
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
    const QString key = kind == FileKind::Plain ? QString() : password;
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
    const QString uri = QStringLiteral("file:")
        + QString::fromLatin1(QUrl::fromLocalFile(abs).toEncoded(QUrl::RemoveScheme | QUrl::RemoveAuthority))
        + QStringLiteral("?immutable=1");
    int rc = asItLies ? openSqlite(uri, flags | SQLITE_OPEN_URI, &c->m_db) : openSqlite(abs, flags, &c->m_db);
    if (rc == SQLITE_OK)
        rc = applyKey(c->m_db, key);
    if (rc == SQLITE_OK) {
        sqlite3_busy_timeout(c->m_db, 5000);
        rc = checkReadable(c->m_db);
    }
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
    if (!c->configure(QString()) || !c->ensureMetaTables()
        || !c->execBound(QStringLiteral("INSERT OR REPLACE INTO ovsys_info (name, value) VALUES ('locale', ?1)"),
                         {locale})) {
        c->closeNow();
        QFile::remove(abs);
        return nullptr;
    }
    return c;
}

bool Connection::configure(const QString& password)
{
    m_password = password;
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

void Connection::refreshIfStale()
{
    if (!m_db)
        return;
    const qint64 sv = pragmaValue(m_db, "PRAGMA schema_version");
    const qint64 dv = pragmaValue(m_db, "PRAGMA data_version");
    if (m_loaded && sv == m_schemaVersion && dv == m_dataVersion)
        return;
    m_schemaVersion = sv;
    m_dataVersion = dv;
    loadSchema();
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
                t.indexes.push_back(IndexMeta{m.column(0).toString(), m.column(1).toString(),
                                              m.column(2).toInt() != 0, m.column(3).toInt() != 0});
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

void Connection::clearStatementCache()
{
    for (sqlite3_stmt* s : std::as_const(m_statements))
        sqlite3_finalize(s);
    m_statements.clear();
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
        Errors().raise(err.number ? err.number : errSyntax,
                       err.description.isEmpty() ? jetText : err.description);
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

// Flushes a file (or on POSIX a folder, for a rename) to the disk.
static bool syncFile(const QString& path)
{
#ifdef _WIN32
    HANDLE h = CreateFileW(reinterpret_cast<LPCWSTR>(QDir::toNativeSeparators(path).utf16()), GENERIC_WRITE,
                           FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                           FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return QFileInfo(path).isDir();
    const bool ok = FlushFileBuffers(h) || QFileInfo(path).isDir();
    CloseHandle(h);
    return ok;
#else
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
#endif
}

bool exportTo(sqlite3* db, const QString& target, const QString& key)
{
    // The connection may not create files; an empty file is a new database.
    {
        QFile empty(target);
        if (!empty.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            raiseJet(3043);
            return false;
        }
    }
    setDefaultCipherForAttach(db);
    Stmt attach(db, QStringLiteral("ATTACH DATABASE ?1 AS ovexport KEY ?2"));
    if (!attach.ok()) {
        raiseSqlite(db, attach.prepareCode());
        return false;
    }
    attach.bind(1, target);
    const QByteArray k = key.toUtf8();
    sqlite3_bind_text(attach.get(), 2, k.constData(), int(k.size()), SQLITE_TRANSIENT);
    int rc = attach.step();
    attach.reset();
    if (rc != SQLITE_DONE) {
        raiseSqlite(db, rc);
        return false;
    }
    const qint64 userVersion = pragmaValue(db, "PRAGMA main.user_version");
    rc = sqlite3_exec(db, "SELECT sqlcipher_export('ovexport')", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) {
        const QByteArray uv = QByteArray("PRAGMA ovexport.user_version = ") + QByteArray::number(userVersion);
        rc = sqlite3_exec(db, uv.constData(), nullptr, nullptr, nullptr);
    }
    if (rc != SQLITE_OK)
        raiseSqlite(db, rc);
    sqlite3_exec(db, "DETACH DATABASE ovexport", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        return false;
    if (!syncFile(target)) {
        raiseJet(3043);
        return false;
    }
    return true;
}

bool replaceFile(const QString& from, const QString& to)
{
    QFile::remove(to + QStringLiteral("-wal"));
    QFile::remove(to + QStringLiteral("-shm"));
#ifdef _WIN32
    const bool moved = MoveFileExW(reinterpret_cast<LPCWSTR>(QDir::toNativeSeparators(from).utf16()),
                                   reinterpret_cast<LPCWSTR>(QDir::toNativeSeparators(to).utf16()),
                                   MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
#else
    const bool moved = std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
#endif
    if (!moved) {
        raiseJet(3043);
        return false;
    }
    syncFile(QFileInfo(to).absolutePath());
    return true;
}

bool Connection::rekeyByExport(const QString& newPassword)
{
    const QString tmp = m_path + QStringLiteral(".ovnew");
    QFile::remove(tmp);
    QFile::remove(tmp + QStringLiteral("-journal"));
    drainCursors();
    clearStatementCache();
    if (!exportTo(m_db, tmp, newPassword)) {
        QFile::remove(tmp);
        return false;
    }
    // Closing checkpoints the WAL into the old file; then the new one takes
    // its place in one rename.
    sqlite3_close_v2(m_db);
    m_db = nullptr;
    QString key = newPassword;
    const bool replaced = replaceFile(tmp, m_path);
    if (!replaced) {
        QFile::remove(tmp);
        key = m_password;
    }
    int rc = openSqlite(m_path, SQLITE_OPEN_READWRITE, &m_db);
    if (rc == SQLITE_OK)
        rc = applyKey(m_db, key);
    if (rc == SQLITE_OK) {
        sqlite3_busy_timeout(m_db, 5000);
        rc = checkReadable(m_db);
    }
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
