#include "engine/detail/Salvage.h"

#include "engine/Constants.h"
#include "engine/detail/Connection.h"
#include "engine/detail/ErrorMap.h"
#include "engine/detail/FileProbe.h"
#include "engine/detail/KeyCache.h"
#include "engine/detail/Secret.h"
#include "engine/detail/Sqlite.h"
#include "engine/jetsql/JetSql.h"
#include "platform/DurableFiles.h"

#include <QFile>
#include <QStringList>

namespace dao::detail {

namespace {

struct SchemaEntry {
    QString type, name, sql;
};

// "CREATE TABLE x ..." -> "CREATE TABLE salvage.x ..." (SQLite keeps the
// opening words of stored schema texts in this form).
QString intoSalvage(const QString& sql)
{
    static const char* heads[] = {"CREATE TABLE ", "CREATE UNIQUE INDEX ", "CREATE INDEX ", "CREATE TRIGGER ",
                                  "CREATE VIEW "};
    for (const char* h : heads) {
        const QString head = QString::fromLatin1(h);
        if (sql.startsWith(head, Qt::CaseInsensitive))
            return head + QStringLiteral("salvage.") + sql.mid(head.size());
    }
    return {};
}

void copyRows(sqlite3* db, const QString& table)
{
    const QString name = quoteIdent(table);
    if (sqlite3_exec(db, QStringLiteral("INSERT INTO salvage.%1 SELECT * FROM main.%1").arg(name).toUtf8().constData(),
                     nullptr, nullptr, nullptr)
        == SQLITE_OK)
        return;
    // A damaged page stops the bulk copy: take the rows one by one up to it.
    Stmt read(db, QStringLiteral("SELECT * FROM main.%1").arg(name));
    if (!read.ok())
        return;
    const int n = sqlite3_column_count(read.get());
    QStringList marks;
    for (int i = 1; i <= n; ++i)
        marks << QStringLiteral("?%1").arg(i);
    Stmt write(
        db, QStringLiteral("INSERT OR IGNORE INTO salvage.%1 VALUES (%2)").arg(name, marks.join(QLatin1String(", "))));
    if (!write.ok())
        return;
    while (read.step() == SQLITE_ROW) {
        sqlite3_reset(write.get());
        for (int i = 0; i < n; ++i)
            write.bind(i + 1, read.column(i));
        write.step();
    }
}

} // namespace

bool salvageTo(sqlite3* db, const QString& target, const QString& key)
{
    std::vector<SchemaEntry> entries;
    {
        Stmt s(db,
               QStringLiteral("SELECT type, name, sql FROM main.sqlite_master WHERE sql IS NOT NULL ORDER BY rowid"));
        if (!s.ok()) {
            raiseSqlite(db, s.prepareCode());
            return false;
        }
        int rc;
        while ((rc = s.step()) == SQLITE_ROW)
            entries.push_back({s.column(0).toString(), s.column(1).toString(), s.column(2).toString()});
        if (rc != SQLITE_DONE) {
            raiseSqlite(db, rc);
            return false;
        }
    }
    // The target is made new: never an existing file, never through a link
    // planted at its name. Readable by its owner only until it takes the
    // place of the file it rebuilds.
    if (!ov::CreateNewPrivateFile(target)) {
        raiseJet(3043);
        return false;
    }
    setDefaultCipherForAttach(db);
    // In a buffer that is wiped when it goes, read by SQLite in place.
    const Secret k(key);
    Stmt attach(db, QStringLiteral("ATTACH DATABASE ?1 AS salvage KEY ?2"));
    attach.bind(1, target);
    sqlite3_bind_text(attach.get(), 2, k.isEmpty() ? "" : k.data(), k.size(), SQLITE_STATIC);
    if (attach.step() != SQLITE_DONE) {
        raiseSqlite(db, sqlite3_errcode(db));
        return false;
    }
    attach.reset();
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    for (const auto& e : entries) {
        if (e.type != QLatin1String("table") || e.name.startsWith(QLatin1String("sqlite_")))
            continue;
        sqlite3_exec(db, intoSalvage(e.sql).toUtf8().constData(), nullptr, nullptr, nullptr);
        copyRows(db, e.name);
    }
    for (const auto& e : entries) {
        if (e.type == QLatin1String("table"))
            continue;
        sqlite3_exec(db, intoSalvage(e.sql).toUtf8().constData(), nullptr, nullptr, nullptr);
    }
    Stmt uv(db, QStringLiteral("PRAGMA main.user_version"));
    const qint64 userVersion = uv.ok() && uv.step() == SQLITE_ROW ? uv.column(0).toLongLong() : 0;
    uv.reset();
    sqlite3_exec(db, QByteArray("PRAGMA salvage.user_version = " + QByteArray::number(userVersion)).constData(),
                 nullptr, nullptr, nullptr);
    const int rc = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_exec(db, "DETACH DATABASE salvage", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        raiseSqlite(db, rc);
        return false;
    }
    // The rebuilt file is on the disk before it replaces anything.
    if (!ov::SyncFile(target)) {
        raiseJet(3043);
        return false;
    }
    return true;
}

FileHealth checkDatabaseFile(const QString& path, const QString& password, bool full)
{
    FileHealth health;
    const FileKind kind = probeFile(path);
    if (kind == FileKind::Missing || kind == FileKind::NotADatabase) {
        health.error = kind == FileKind::Missing ? errFileNotFound : errUnrecognizedFormat;
        return health;
    }
    if (kind == FileKind::MaybeEncrypted && password.isEmpty()) {
        health.error = errNotValidPassword;
        return health;
    }
    sqlite3* db = nullptr;
    // Read and write, so that its last close removes the log SQLite keeps
    // beside a WAL file; nothing here writes.
    const auto openWith = [&](const Secret& key) {
        int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX,
                                 nullptr);
        if (rc == SQLITE_OK)
            rc = applyKey(db, key);
        if (rc == SQLITE_OK) {
            Stmt probe(db, QStringLiteral("SELECT count(*) FROM sqlite_master"));
            rc = probe.ok() ? (probe.step() == SQLITE_ROW ? SQLITE_OK : sqlite3_errcode(db)) : probe.prepareCode();
        }
        return rc;
    };
    int rc = SQLITE_OK;
    if (kind == FileKind::Plain) {
        rc = openWith(Secret());
    } else {
        // Keyed as the open after the check will key it: with the run's
        // derived key, so the check costs no derivation of its own. A raw
        // key this SQLCipher refuses is given up as a connection gives it up.
        const Secret secret(password);
        const std::shared_ptr<const Secret> raw = derivedKey(path, secret);
        rc = openWith(raw ? *raw : secret);
        if (raw && rc == SQLITE_OK) {
            confirmRawKeys();
        } else if (raw) {
            forgetDerivedKey(raw);
            if ((rc & 0xff) == SQLITE_NOTADB && !rawKeysConfirmed()) {
                sqlite3_close(db);
                db = nullptr;
                rc = openWith(secret);
                if (rc == SQLITE_OK)
                    refuseRawKeys();
            }
        }
    }
    if (rc != SQLITE_OK) {
        const int primary = rc & 0xff;
        health.error = primary == SQLITE_NOTADB && kind == FileKind::MaybeEncrypted ? errNotValidPassword
                       : primary == SQLITE_BUSY || primary == SQLITE_LOCKED         ? errLocked
                                                                                    : errUnrecognizedFormat;
        sqlite3_close(db);
        return health;
    }
    // The stored text columns sort with the engine's own collation.
    jetsql::registerFunctions(db);
    {
        Stmt check(db, full ? QStringLiteral("PRAGMA integrity_check(1)") : QStringLiteral("PRAGMA quick_check(1)"));
        health.healthy = check.ok() && check.step() == SQLITE_ROW && check.column(0).toString() == QLatin1String("ok");
    }
    for (auto [sql, out] :
         {std::pair{"PRAGMA page_count", &health.pages}, std::pair{"PRAGMA freelist_count", &health.freePages}}) {
        Stmt s(db, QString::fromLatin1(sql));
        if (s.ok() && s.step() == SQLITE_ROW)
            *out = s.column(0).toLongLong();
    }
    sqlite3_close(db);
    return health;
}

} // namespace dao::detail
