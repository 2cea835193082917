/*
 * Guards the connection that the record sets, queries and table definitions of one open database
 * work on, and passes the real work to the detail layer. Methods that open rows, run statements,
 * create queries, change the password or write a backup go through checkOpen first, and a refusal
 * raises an engine error and returns false or nullptr. Close ends the shared connection but keeps
 * the pointer, so the path can still be read afterwards.
 */
#include "engine/Database.h"

#include "engine/Constants.h"
#include "engine/detail/Connection.h"
#include "engine/detail/ErrorMap.h"
#include "engine/detail/KeyCache.h"
#include "engine/detail/Execute.h"
#include "engine/detail/RecordsetCore.h"
#include "engine/detail/SchemaTypes.h"
#include "engine/detail/StoredSql.h"

#include <QFileInfo>

namespace dao {

Database::Database(std::shared_ptr<detail::Connection> conn) : m_conn(std::move(conn))
{
    m_tableDefs.setConnection(m_conn);
    m_queryDefs.setConnection(m_conn);
}

Database::~Database()
{
    Close();
}

QString Database::Name() const
{
    return m_conn ? m_conn->path() : QString();
}
bool Database::Updatable() const
{
    return m_conn && !m_conn->readOnly();
}
bool Database::isOpen() const
{
    return m_conn && m_conn->isOpen() && !m_conn->closedByUser();
}

static bool checkOpen(const Database& db)
{
    if (!db.isOpen()) {
        detail::raiseJet(errInvalidObject);
        return false;
    }
    return true;
}

std::unique_ptr<Recordset> Database::OpenRecordset(const QString& source, int type, int options)
{
    if (!checkOpen(*this))
        return nullptr;
    auto core = detail::RecordsetCore::open(m_conn, source, type, options, {}, {});
    return core ? std::make_unique<Recordset>(core) : nullptr;
}

bool Database::Execute(const QString& sql, int options)
{
    if (!checkOpen(*this))
        return false;
    return detail::executeStatement(m_conn, sql, {}, {}, options);
}

// The count lives on the connection, so a query run through QueryDef on the same connection may
// change it too.
int Database::RecordsAffected() const
{
    return m_conn ? m_conn->recordsAffected : 0;
}

TableDefCollection& Database::TableDefs()
{
    return m_tableDefs;
}
QueryDefCollection& Database::QueryDefs()
{
    return m_queryDefs;
}

std::shared_ptr<TableDef> Database::CreateTableDef(const QString& name) const
{
    return std::make_shared<TableDef>(name);
}

std::shared_ptr<QueryDef> Database::CreateQueryDef(const QString& name, const QString& sql)
{
    if (!checkOpen(*this))
        return nullptr;
    // Made as not stored, because Append refuses a query already marked stored and sets the mark
    // itself after the insert. An empty name skips Append and leaves a temporary query.
    auto q = std::make_shared<QueryDef>(m_conn, name, detail::formatStoredSql(sql), false);
    if (!name.isEmpty() && !m_queryDefs.Append(q))
        return nullptr;
    return q;
}

bool Database::NewPassword(const QString& oldPassword, const QString& newPassword)
{
    if (!checkOpen(*this))
        return false;
    if (!m_conn->exclusive()) {
        detail::raiseJet(errSharedPassword);
        return false;
    }
    if (!m_conn->key().equals(oldPassword)) {
        detail::raiseJet(errNotValidPassword);
        return false;
    }
    if (m_conn->txLevel > 0 || m_conn->readOnly()) {
        detail::raiseJet(3219);
        return false;
    }
    return m_conn->rekeyByExport(detail::Secret(newPassword));
}

bool Database::WriteBackup(const QString& schemaFile, const QString& target, const QStringList& tables,
                           const QString& password)
{
    if (!checkOpen(*this))
        return false;
    if (m_conn->txLevel > 0) {
        detail::raiseJet(3219);
        return false;
    }
    m_conn->drainCursors();
    m_conn->clearStatementCache();
    // Another password than the file's (a plain file has none): a raw key
    // with a salt of its own, one derivation.
    const detail::Secret other(password);
    const bool own = m_conn->key().equals(password);
    const std::shared_ptr<const detail::Secret> raw =
        !own && !other.isEmpty() && detail::rawKeysConfirmed() ? detail::derivedKeyForNewFile(other) : nullptr;
    // With the file's own password the existing key is reused. Another password that is not empty
    // gets a derived key when raw keys are confirmed, else it is passed as it is; an empty one
    // skips the derivation. key may refer to other or to what raw holds, so both locals must live
    // until backupTo returns.
    const detail::Secret& key = own ? m_conn->fileKey() : raw ? *raw : other;
    return detail::backupTo(m_conn->db(), QFileInfo(schemaFile).absoluteFilePath(),
                            QFileInfo(target).absoluteFilePath(), key, tables);
}

// A second call does nothing and still returns true; the destructor relies on this after an
// explicit Close.
bool Database::Close()
{
    if (!m_conn || m_conn->closedByUser())
        return true;
    m_conn->closeByUser();
    return true;
}

} // namespace dao
