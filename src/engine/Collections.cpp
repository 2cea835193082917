/*
 * Implements the lookup and editing of the field, index and parameter lists of the data access
 * layer. Names match without regard to case, and a failed lookup through operator() raises an
 * engine error and still returns something. Append and Delete on fields and indexes change the
 * database first, when the owning table has a connection, and the list only after that succeeded,
 * so the list does not run ahead of the file.
 */
#include "engine/Collections.h"

#include "engine/Constants.h"
#include "engine/TableDef.h"
#include "engine/detail/Connection.h"
#include "engine/detail/ErrorMap.h"
#include "engine/detail/SchemaWriter.h"

namespace dao {

// --- fields -------------------------------------------------------------------

Field& FieldCollection::operator()(int index)
{
    if (index < 0 || index >= Count()) {
        detail::raiseJet(errItemNotFound);
        // A reference has to refer to something, so a miss returns this spare field marked
        // invalid. It is made anew at each miss, which wipes anything written to it after an
        // earlier one; a reference kept from that earlier miss sees the same object.
        m_missing = Field();
        m_missing.markInvalid();
        return m_missing;
    }
    return *m_items[size_t(index)];
}

Field& FieldCollection::operator()(const QString& name)
{
    const int i = indexOf(name);
    if (i < 0) {
        detail::raiseJet(errItemNotFound);
        m_missing = Field();
        m_missing.markInvalid();
        return m_missing;
    }
    return *m_items[size_t(i)];
}

int FieldCollection::indexOf(const QString& name) const
{
    // Plain names are tried over the whole list first, so a field whose own name contains a dot
    // wins over the split form.
    for (size_t i = 0; i < m_items.size(); ++i)
        if (m_items[i]->Name().compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    // "Table.Field" finds a record-set field by where it comes from.
    const int dot = name.indexOf(QLatin1Char('.'));
    // "Items.LocID" has its dot at 5, giving table "Items" and column "LocID". The test rules out
    // both a missing dot (-1) and a leading one.
    if (dot > 0) {
        const QString table = name.left(dot), column = name.mid(dot + 1);
        for (size_t i = 0; i < m_items.size(); ++i)
            if (m_items[i]->SourceTable().compare(table, Qt::CaseInsensitive) == 0
                && m_items[i]->SourceField().compare(column, Qt::CaseInsensitive) == 0)
                return int(i);
    }
    return -1;
}

// The quiet lookup: a miss gives null and raises no error, which suits tests for presence. The
// collection keeps its share of the field, so do not hold the pointer past a Delete.
Field* FieldCollection::find(const QString& name) const
{
    const int i = indexOf(name);
    return i < 0 ? nullptr : m_items[size_t(i)].get();
}

bool FieldCollection::Append(const std::shared_ptr<Field>& field)
{
    if (!field) {
        detail::raiseJet(errObjectNotSet);
        return false;
    }
    if (!m_owner) {
        detail::raiseJet(3219);
        return false;
    }
    if (field->Name().isEmpty()) {
        detail::raiseJet(3219);
        return false;
    }
    if (indexOf(field->Name()) >= 0) {
        detail::raiseJet(errFieldExists);
        return false;
    }
    // Without a connection only the list changes. With one, a failed addColumn leaves the list
    // untouched.
    if (auto conn = m_owner->connection()) {
        if (!detail::addColumn(*conn, m_owner->Name(), *field))
            return false;
        field->attachToTable(conn, m_owner->Name());
    }
    // The caller's object itself is stored, so both sides share one field from here on.
    m_items.push_back(field);
    return true;
}

bool FieldCollection::Delete(const QString& name)
{
    const int i = indexOf(name);
    if (i < 0 || !m_owner) {
        detail::raiseJet(errItemNotFound);
        return false;
    }
    if (auto conn = m_owner->connection()) {
        // Uses the stored name, because the caller's may differ in case or have the "Table.Field"
        // form.
        if (!detail::dropColumn(*conn, m_owner->Name(), m_items[size_t(i)]->Name()))
            return false;
    }
    m_items.erase(m_items.begin() + i);
    return true;
}

// --- indexes ------------------------------------------------------------------

std::shared_ptr<Index> IndexCollection::operator()(int index) const
{
    if (index < 0 || index >= Count()) {
        detail::raiseJet(errItemNotFound);
        return nullptr;
    }
    // Indexes are handed out as shared pointers, so a miss can be null and needs no spare object;
    // callers must test for it.
    return m_items[size_t(index)];
}

std::shared_ptr<Index> IndexCollection::operator()(const QString& name) const
{
    for (const auto& ix : m_items)
        if (ix->Name().compare(name, Qt::CaseInsensitive) == 0)
            return ix;
    detail::raiseJet(errItemNotFound);
    return nullptr;
}

bool IndexCollection::Append(const std::shared_ptr<Index>& index)
{
    if (!index) {
        detail::raiseJet(errObjectNotSet);
        return false;
    }
    if (!m_owner || index->Name().isEmpty()) {
        detail::raiseJet(3219);
        return false;
    }
    // One pass covers both rules: no two indexes share a name, and a table has at most one primary
    // index.
    for (const auto& ix : m_items) {
        if (ix->Name().compare(index->Name(), Qt::CaseInsensitive) == 0) {
            detail::raiseJet(errNameExists, index->Name());
            return false;
        }
        if (ix->Primary() && index->Primary()) {
            detail::raiseJet(3283);
            return false;
        }
    }
    if (auto conn = m_owner->connection())
        if (!detail::createIndex(*conn, m_owner->Name(), *index))
            return false;
    m_items.push_back(index);
    return true;
}

bool IndexCollection::Delete(const QString& name)
{
    for (size_t i = 0; i < m_items.size(); ++i) {
        if (m_items[i]->Name().compare(name, Qt::CaseInsensitive) != 0)
            continue;
        // With no owner or no connection, the index is only taken off the list.
        if (auto conn = m_owner ? m_owner->connection() : nullptr)
            if (!detail::dropIndex(*conn, m_owner->Name(), m_items[i]->Name()))
                return false;
        m_items.erase(m_items.begin() + long(i));
        return true;
    }
    detail::raiseJet(errItemNotFound);
    return false;
}

// --- parameters ---------------------------------------------------------------

Parameter& ParameterCollection::operator()(int index)
{
    if (index < 0 || index >= Count()) {
        detail::raiseJet(errItemNotFound);
        // A value set on this spare parameter reaches no entry of the list; the raised error is
        // what tells the caller of the miss.
        m_missing = Parameter();
        return m_missing;
    }
    return m_items[size_t(index)];
}

Parameter& ParameterCollection::operator()(const QString& name)
{
    for (auto& p : m_items)
        if (p.Name().compare(name, Qt::CaseInsensitive) == 0)
            return p;
    detail::raiseJet(errItemNotFound);
    m_missing = Parameter();
    return m_missing;
}

} // namespace dao
