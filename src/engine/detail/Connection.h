#pragma once
// One open SQLCipher connection: the file, its key, its lock, the schema as
// the object model sees it (from the engine's own tables ovsys_*), the
// translator's catalog, and the record-set cursors that read from it.

#include "engine/detail/LockFile.h"
#include "engine/detail/Secret.h"
#include "engine/detail/Sqlite.h"
#include "engine/jetsql/JetSql.h"

#include <QHash>
#include <QMap>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

namespace dao::detail {

class RowCache;

struct ColumnMeta {
    QString name;
    int type = 10;
    int size = 255;
    int attributes = 2;
    bool allowZeroLength = false;
    bool required = false;
    QString defaultValue;
    int ordinal = 0;
};

struct IndexMeta {
    QString name;
    QString fields; // "+A;+B"
    bool primary = false;
    bool unique = false;
};

struct TableMeta {
    QString name;
    std::vector<ColumnMeta> columns;
    std::vector<IndexMeta> indexes;
    const ColumnMeta* column(const QString& name) const;
};

class Connection : public jetsql::Catalog, public std::enable_shared_from_this<Connection> {
public:
    ~Connection() override;

    // Opens an existing file (raises and returns nullptr on failure).
    static std::shared_ptr<Connection> open(const QString& path, bool exclusive, bool readOnly, const Secret& password);
    // Makes a new plain file, open exclusively.
    static std::shared_ptr<Connection> create(const QString& path, const QString& locale);

    sqlite3* db() const { return m_db; }
    bool isOpen() const { return m_db != nullptr; }
    QString path() const { return m_path; }
    bool exclusive() const { return m_exclusive; }
    bool readOnly() const { return m_readOnly; }
    // The file's password (empty for a plain file); wiped when it closes.
    const Secret& key() const { return m_key; }
    // What keys the file and a copy written from it with the same password:
    // the raw key when one was derived, else the password.
    const Secret& fileKey() const { return m_rawKey ? *m_rawKey : m_key; }

    // Closes at once, or when the pending transaction it joined ends.
    void closeByUser();
    bool closedByUser() const { return m_userClosed; }
    void closeNow();

    // jetsql::Catalog
    QStringList tableColumns(const QString& table) const override;
    std::optional<QString> storedQuerySql(const QString& name) const override;
    quint64 generation() const override { return m_generation; }

    // Re-reads the schema when this or another connection changed it.
    void refreshIfStale();
    void invalidate();
    const TableMeta* table(const QString& name);
    // The same as of the last refresh, for the lookups of one operation
    // that has refreshed (translate does) already.
    const TableMeta* knownTable(const QString& name) const;
    QStringList tableNames();
    QStringList queryNames();

    // Runs SQL; raises on failure.
    bool exec(const QString& sql);
    bool execBound(const QString& sql, const QList<QVariant>& raw);
    // A prepared statement kept for reuse (reset, bindings cleared); owned
    // by the connection. nullptr with the error raised when it fails.
    sqlite3_stmt* cached(const QString& sql);
    void clearStatementCache();
    // Record sets' statements: a prepared statement for sql, one that an
    // earlier set over the same text gave back when there is one; and the
    // giving back (reset, its bindings cleared) when a set is done with it.
    sqlite3_stmt* takeSelect(const QString& sql, int& prepareCode);
    void giveBackSelect(const QString& sql, sqlite3_stmt* stmt);
    // The INSERT and UPDATE texts record sets write their rows with, by the
    // set's SELECT text and the columns written: made once per connection.
    QString writeText(const QString& selectSql, const QByteArray& columns) const;
    void keepWriteText(const QString& selectSql, const QByteArray& columns, const QString& sql);
    bool translate(const QString& jetText, bool withRowIds, jetsql::Translation& out);

    // Before any write: reads pending cursors to their end and joins the
    // workspace's pending transactions.
    bool beforeWrite();
    void registerCursor(const std::shared_ptr<RowCache>& cache);
    void drainCursors();
    void finishCursors();

    int txLevel = 0; // savepoints this connection holds for the workspace
    // Which row cache the temporary find table holds, and at which version.
    quint64 findOwner = 0;
    quint64 findVersion = 0;
    int recordsAffected = 0;

    // Engine metadata tables.
    bool ensureMetaTables();

    // Rebuilds the file with another key; see Database::NewPassword.
    bool rekeyByExport(const Secret& newPassword);

private:
    Connection() = default;
    bool configure(const Secret& key);
    qint64 versionValue(int which);
    // name: the path, or a URI naming the file (m_path stays its path).
    int openKeyed(int flags, const Secret& password, const QString& name);
    void loadSchema();

    sqlite3* m_db = nullptr;
    QString m_path;
    Secret m_key;
    std::shared_ptr<const Secret> m_rawKey;
    bool m_exclusive = false;
    bool m_readOnly = false;
    bool m_userClosed = false;
    LockFile m_lock;

    quint64 m_generation = 1;
    qint64 m_schemaVersion = -1;
    qint64 m_dataVersion = -1;
    bool m_loaded = false;
    QMap<QString, TableMeta> m_tables; // key: lower-case name
    QMap<QString, QPair<QString, QString>> m_queries; // lower-case name -> (name, sql)
    std::vector<std::weak_ptr<RowCache>> m_cursors;
    QHash<QString, sqlite3_stmt*> m_statements;
    QHash<QString, QList<sqlite3_stmt*>> m_idleSelects;
    QHash<QString, QString> m_writeTexts;
    int m_idleCount = 0;
    sqlite3_stmt* m_versionStmts[2] = {nullptr, nullptr};
};

// Settings every connection gets: 3.x cipher format, WAL, full sync, busy wait.
bool isCipher4();
void setDefaultCipherForAttach(sqlite3* db);
int applyKey(sqlite3* db, const Secret& key);

// While a database is open the process may not leave a core dump (it would
// hold the key): RLIMIT_CORE 0 and PR_SET_DUMPABLE 0, once, in release builds
// without the sanitizers (they need both for their own reports). True when
// this build does so.
bool dumpProtectionApplies();
void protectProcessFromDumps();

} // namespace dao::detail
