/*
 * Describes tables in memory, writes them to the database file and reads back the list of tables
 * found there. A TableDef counts as in the file once it is attached to a connection, which it
 * holds weakly, so that state ends with the connection. The collection caches its TableDefs under
 * the connection's schema generation: lookups compare generations and rebuild the list when they
 * differ. Append and Delete change the file first and then only spoil the stored generation,
 * leaving the rebuild to the next lookup.
 */
#include "engine/TableDef.h"

#include "engine/Constants.h"
#include "engine/Recordset.h"
#include "engine/detail/Connection.h"
#include "engine/detail/ErrorMap.h"
#include "engine/detail/RecordsetCore.h"
#include "engine/detail/SchemaWriter.h"

namespace dao {

TableDef::TableDef(const QString& name) : m_name(name)
{
    m_fields.setOwner(this);
    m_indexes.setOwner(this);
}

TableDef::~TableDef() = default;

bool TableDef::setName(const QString& name)
{
    // The name goes into the SQL of RecordCount and OpenRecordset, so changing it on an attached
    // table would point them at a different table.
    if (isInFile()) {
        detail::raiseJet(3219);
        return false;
    }
    m_name = name;
    return true;
}

std::shared_ptr<Field> TableDef::CreateField(const QString& name, int type, int size) const
{
    return std::make_shared<Field>(name, type, size);
}

std::shared_ptr<Index> TableDef::CreateIndex(const QString& name) const
{
    return std::make_shared<Index>(name);
}

int TableDef::RecordCount() const
{
    auto conn = connection();
    if (!conn || !conn->isOpen()) {
        detail::raiseJet(errInvalidObject);
        return -1;
    }
    detail::Stmt s(conn->db(), QStringLiteral("SELECT count(*) FROM %1").arg(detail::quoteIdent(m_name)));
    if (!s.ok()) {
        detail::raiseSqlite(conn->db(), s.prepareCode());
        return -1;
    }
    // A bare count(*) yields a row even for an empty table, so any other step result is an error.
    if (s.step() != SQLITE_ROW) {
        detail::raiseSqlite(conn->db(), sqlite3_errcode(conn->db()));
        return -1;
    }
    return s.column(0).toInt();
}

std::unique_ptr<Recordset> TableDef::OpenRecordset(int type, int options)
{
    auto core = detail::RecordsetCore::open(connection(), QStringLiteral("SELECT * FROM [%1]").arg(m_name), type,
                                            options, {}, {}, true);
    return core ? std::make_unique<Recordset>(core) : nullptr;
}

// --- the collection -----------------------------------------------------------

void TableDefCollection::refreshIfStale()
{
    auto conn = m_conn.lock();
    if (!conn || !conn->isOpen()) {
        // Without an open connection the list is emptied: Count gives 0 and lookups raise
        // errItemNotFound.
        m_items.clear();
        return;
    }
    // Has to come before the comparison: the connection notices changes to the file, and moves its
    // generation on, only when it refreshes.
    conn->refreshIfStale();
    if (conn->generation() == m_generation)
        return;
    m_generation = conn->generation();
    m_items.clear();
    for (const QString& name : conn->tableNames()) {
        // table() may itself reload the catalog, so a name just listed can be gone. The pointer
        // leads into the connection's own map and holds only until its next reload.
        const detail::TableMeta* t = conn->table(name);
        if (!t)
            continue;
        auto td = std::make_shared<TableDef>(t->name);
        for (const auto& c : t->columns) {
            auto f = std::make_shared<Field>(c.name, c.type, c.size);
            f->loadProperties(c.type, c.size, c.attributes, c.allowZeroLength, c.required, c.defaultValue, c.ordinal);
            f->attachToTable(conn, t->name);
            td->Fields().add(f);
        }
        for (const auto& ix : t->indexes) {
            auto i = std::make_shared<Index>(ix.name);
            i->setFields(ix.fields);
            i->setPrimary(ix.primary);
            i->setUnique(ix.unique);
            td->Indexes().add(i);
        }
        // Attached last, so isInFile() stays false while the fields and indexes are being filled
        // in.
        td->attach(conn);
        m_items.push_back(td);
    }
}

void TableDefCollection::Refresh()
{
    // Generations count up from 2, so the all-ones value stands for "no list yet" and forces a
    // rebuild.
    m_generation = ~quint64(0);
    refreshIfStale();
}

int TableDefCollection::Count()
{
    refreshIfStale();
    return int(m_items.size());
}

std::shared_ptr<TableDef> TableDefCollection::operator()(int index)
{
    refreshIfStale();
    if (index < 0 || index >= int(m_items.size())) {
        detail::raiseJet(errItemNotFound);
        return nullptr;
    }
    return m_items[size_t(index)];
}

std::shared_ptr<TableDef> TableDefCollection::operator()(const QString& name)
{
    refreshIfStale();
    for (const auto& t : m_items)
        if (t->Name().compare(name, Qt::CaseInsensitive) == 0)
            return t;
    detail::raiseJet(errItemNotFound);
    return nullptr;
}

bool TableDefCollection::Append(const std::shared_ptr<TableDef>& table)
{
    auto conn = m_conn.lock();
    if (!conn || !conn->isOpen()) {
        detail::raiseJet(errInvalidObject);
        return false;
    }
    if (!table) {
        detail::raiseJet(errObjectNotSet);
        return false;
    }
    if (table->isInFile()) {
        detail::raiseJet(errTableExists, table->Name());
        return false;
    }
    // On failure the table stays detached, so the caller can correct it and append it again.
    if (!detail::createTable(*conn, *table))
        return false;
    table->attach(conn);
    for (const auto& f : table->Fields())
        f->attachToTable(conn, table->Name());
    // Positions given as "next" were settled when the table was written.
    if (const detail::TableMeta* t = conn->table(table->Name()))
        for (const auto& c : t->columns)
            if (Field* f = table->Fields().find(c.name))
                f->loadProperties(c.type, c.size, c.attributes, c.allowZeroLength, c.required, c.defaultValue,
                                  c.ordinal);
    // The next lookup builds a fresh TableDef for this table; the caller's object is never put in
    // the list itself.
    m_generation = ~quint64(0);
    return true;
}

bool TableDefCollection::Delete(const QString& name)
{
    auto conn = m_conn.lock();
    if (!conn || !conn->isOpen()) {
        detail::raiseJet(errInvalidObject);
        return false;
    }
    const bool ok = detail::dropTable(*conn, name);
    // Spoiled even when the drop failed, at the cost of one extra rebuild.
    m_generation = ~quint64(0);
    return ok;
}

} // namespace dao
