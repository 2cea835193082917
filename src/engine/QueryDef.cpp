/*
 * Keeps queries as rows of ovsys_queries and runs their text with parameters bound. A QueryDef
 * holds its own copy of the text and a weak pointer to the connection, locked anew for each
 * operation, so a query does not keep a database open. Parameter names come from translating the
 * text; they are read once, and again after setSQL. Each successful write to the table is followed
 * by invalidate on the connection.
 */
#include "engine/QueryDef.h"

#include "engine/Constants.h"
#include "engine/Recordset.h"
#include "engine/detail/Connection.h"
#include "engine/detail/ErrorMap.h"
#include "engine/detail/Execute.h"
#include "engine/detail/RecordsetCore.h"
#include "engine/detail/StoredSql.h"

namespace dao {

QueryDef::QueryDef(std::weak_ptr<detail::Connection> conn, const QString& name, const QString& storedSql, bool stored)
    : m_conn(std::move(conn)), m_name(name), m_sql(storedSql), m_stored(stored)
{ }

bool QueryDef::setSQL(const QString& jetText)
{
    const QString formatted = detail::formatStoredSql(jetText);
    if (m_stored) {
        auto conn = m_conn.lock();
        if (!conn || !conn->isOpen()) {
            detail::raiseJet(errInvalidObject);
            return false;
        }
        // The file is written before m_sql changes, so a failed update leaves the object with its
        // old text.
        if (!conn->beforeWrite() || !conn->ensureMetaTables()
            || !conn->execBound(QStringLiteral("UPDATE ovsys_queries SET sql = ?1 WHERE name = ?2"),
                                {formatted, m_name}))
            return false;
        conn->invalidate();
    }
    m_sql = formatted;
    m_parametersRead = false;
    return true;
}

// Fills m_parameters from the names the translation finds, unless that was already done for the
// current text. The old collection is cleared only after a successful translation, so a failure
// leaves it as it was.
bool QueryDef::refreshParameters()
{
    if (m_parametersRead)
        return true;
    auto conn = m_conn.lock();
    if (!conn || !conn->isOpen()) {
        detail::raiseJet(errInvalidObject);
        return false;
    }
    jetsql::Translation tr;
    if (!conn->translate(m_sql, false, tr))
        return false;
    // Values already given survive a re-read.
    std::vector<Parameter> old = m_parameters.items();
    m_parameters.clear();
    for (const QString& name : std::as_const(tr.parameters)) {
        m_parameters.add(name);
        // Names match without regard to case: if A held 5 and the new text uses a and B, then a
        // gets 5 and B keeps what add gave it.
        for (const auto& p : old)
            if (p.Name().compare(name, Qt::CaseInsensitive) == 0)
                m_parameters.items().back().setValue(p.Value());
    }
    m_parametersRead = true;
    return true;
}

ParameterCollection& QueryDef::Parameters()
{
    refreshParameters();
    return m_parameters;
}

std::unique_ptr<Recordset> QueryDef::OpenRecordset(int type, int options)
{
    refreshParameters();
    QStringList names;
    QList<QVariant> values;
    for (const auto& p : m_parameters.items()) {
        names << p.Name();
        values << p.Value();
    }
    // names and values are parallel lists in parameter order. The final true marks m_sql as
    // statement text; Database::OpenRecordset leaves that argument out, since its source may be a
    // table or query name.
    auto core = detail::RecordsetCore::open(m_conn.lock(), m_sql, type, options, values, names, true);
    return core ? std::make_unique<Recordset>(core) : nullptr;
}

bool QueryDef::Execute(int options)
{
    refreshParameters();
    QStringList names;
    QList<QVariant> values;
    for (const auto& p : m_parameters.items()) {
        names << p.Name();
        values << p.Value();
    }
    auto conn = m_conn.lock();
    const bool ok = detail::executeStatement(conn, m_sql, names, values, options);
    // Copied, because the next statement on the connection may overwrite its count.
    m_recordsAffected = conn ? conn->recordsAffected : 0;
    return ok;
}

// --- the collection -----------------------------------------------------------

int QueryDefCollection::Count()
{
    auto conn = m_conn.lock();
    return conn && conn->isOpen() ? int(conn->queryNames().size()) : 0;
}

std::shared_ptr<QueryDef> QueryDefCollection::operator()(int index)
{
    auto conn = m_conn.lock();
    if (!conn || !conn->isOpen()) {
        detail::raiseJet(errInvalidObject);
        return nullptr;
    }
    const QStringList names = conn->queryNames();
    if (index < 0 || index >= names.size()) {
        detail::raiseJet(errItemNotFound);
        return nullptr;
    }
    return (*this)(names.at(index));
}

std::shared_ptr<QueryDef> QueryDefCollection::operator()(const QString& name)
{
    auto conn = m_conn.lock();
    if (!conn || !conn->isOpen()) {
        detail::raiseJet(errInvalidObject);
        return nullptr;
    }
    conn->refreshIfStale();
    // Each successful lookup builds a new QueryDef, so two holders of the same query do not see
    // each other's setSQL. The object takes the stored spelling of the name, not the caller's.
    for (const QString& n : conn->queryNames())
        if (n.compare(name, Qt::CaseInsensitive) == 0)
            return std::make_shared<QueryDef>(conn, n, conn->storedQuerySql(n).value_or(QString()), true);
    detail::raiseJet(errItemNotFound);
    return nullptr;
}

bool QueryDefCollection::Append(const std::shared_ptr<QueryDef>& query)
{
    auto conn = m_conn.lock();
    if (!conn || !conn->isOpen()) {
        detail::raiseJet(errInvalidObject);
        return false;
    }
    if (!query) {
        detail::raiseJet(errObjectNotSet);
        return false;
    }
    if (query->Name().isEmpty()) {
        detail::raiseJet(3219);
        return false;
    }
    conn->refreshIfStale();
    // Queries and tables share one set of names, so a table of that name blocks the insert as
    // well.
    if (query->isStored() || conn->storedQuerySql(query->Name()) || conn->table(query->Name())) {
        detail::raiseJet(errNameExists, query->Name());
        return false;
    }
    if (!conn->beforeWrite() || !conn->ensureMetaTables()
        || !conn->execBound(QStringLiteral("INSERT INTO ovsys_queries (name, sql) VALUES (?1, ?2)"),
                            {query->Name(), query->SQL()}))
        return false;
    conn->invalidate();
    // Set only after the insert succeeded: from here on setSQL writes to the file too.
    query->markStored();
    return true;
}

bool QueryDefCollection::Delete(const QString& name)
{
    auto conn = m_conn.lock();
    if (!conn || !conn->isOpen()) {
        detail::raiseJet(errInvalidObject);
        return false;
    }
    conn->refreshIfStale();
    if (!conn->storedQuerySql(name)) {
        detail::raiseJet(errItemNotFound);
        return false;
    }
    // ensureMetaTables is not needed here: the query was just found, so its table exists.
    if (!conn->beforeWrite() || !conn->execBound(QStringLiteral("DELETE FROM ovsys_queries WHERE name = ?1"), {name}))
        return false;
    conn->invalidate();
    return true;
}

} // namespace dao
