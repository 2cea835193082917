/*
 * Holds a field's schema properties and passes reads and writes of a record-set field's value on
 * to its RecordsetCore. What may be changed depends on the links made by attachToTable and
 * bindToRecordset. A free field takes all schema properties, an attached one only the four that
 * writeThrough saves, and a bound one only its value. Other changes are refused with error 3219.
 */
#include "engine/Field.h"

#include "engine/Constants.h"
#include "engine/detail/Connection.h"
#include "engine/detail/ErrorMap.h"
#include "engine/detail/RecordsetCore.h"
#include "engine/detail/SchemaTypes.h"
#include "engine/detail/SchemaWriter.h"

namespace dao {

Field::Field(const QString& name, int type, int size) : m_name(name), m_type(type)
{
    m_size = size > 0 ? size : detail::defaultSize(type);
    m_attributes = (type == dbText || type == dbMemo || type == dbLongBinary) ? dbVariableField : dbFixedField;
}

void Field::loadProperties(int type, int size, int attributes, bool allowZeroLength, bool required,
                           const QString& defaultValue, int ordinalPosition)
{
    m_type = type;
    m_size = size;
    m_attributes = attributes;
    m_allowZeroLength = allowZeroLength;
    m_required = required;
    m_defaultValue = defaultValue;
    m_ordinalPosition = ordinalPosition;
}

// Returns true when the change may go on. Called with a plain true, it sets the error and gives
// the false that the setter returns.
static bool refuseWhenAttached(bool attached)
{
    if (attached)
        detail::raiseJet(3219);
    return !attached;
}

bool Field::setName(const QString& name)
{
    if (!refuseWhenAttached(isAttached() || m_rs))
        return false;
    m_name = name;
    return true;
}

bool Field::setType(int type)
{
    if (!refuseWhenAttached(isAttached() || m_rs))
        return false;
    m_type = type;
    // A size set earlier survives only for text: after setSize(50), setType(dbText) keeps 50,
    // while setType(dbLong) puts that type's default in its place.
    if (m_size == 0 || type != dbText)
        m_size = detail::defaultSize(type);
    return true;
}

bool Field::setSize(int size)
{
    if (!refuseWhenAttached(isAttached() || m_rs))
        return false;
    m_size = size;
    return true;
}

bool Field::setAttributes(int attributes)
{
    if (!refuseWhenAttached(isAttached() || m_rs))
        return false;
    m_attributes = attributes;
    return true;
}

// Neither argument is used: the whole field is written from its members, so a setter must store
// the new value before calling this. A field not yet in a table has nothing to write and succeeds.
bool Field::writeThrough(const char*, const QVariant&)
{
    if (!isAttached())
        return true;
    auto conn = m_conn.lock();
    if (!conn || !conn->isOpen()) {
        detail::raiseJet(errInvalidObject);
        return false;
    }
    return detail::writeFieldProperties(*conn, m_table, *this);
}

bool Field::setAllowZeroLength(bool allow)
{
    if (m_rs)
        return refuseWhenAttached(true);
    if (allow == m_allowZeroLength)
        return true;
    // The old value is kept so that a failed write can put it back, leaving the object in step
    // with the file. The other write-through setters work the same way.
    const bool old = m_allowZeroLength;
    m_allowZeroLength = allow;
    if (!writeThrough("allowzero", allow)) {
        m_allowZeroLength = old;
        return false;
    }
    return true;
}

bool Field::setRequired(bool required)
{
    if (m_rs)
        return refuseWhenAttached(true);
    if (required == m_required)
        return true;
    const bool old = m_required;
    m_required = required;
    if (!writeThrough("required", required)) {
        m_required = old;
        return false;
    }
    return true;
}

bool Field::setDefaultValue(const QString& expression)
{
    if (m_rs)
        return refuseWhenAttached(true);
    if (expression == m_defaultValue)
        return true;
    const QString old = m_defaultValue;
    m_defaultValue = expression;
    if (!writeThrough("defaultvalue", expression)) {
        m_defaultValue = old;
        return false;
    }
    return true;
}

bool Field::setOrdinalPosition(int position)
{
    if (m_rs)
        return refuseWhenAttached(true);
    // An unchanged position succeeds without touching the file.
    if (position == m_ordinalPosition)
        return true;
    const int old = m_ordinalPosition;
    m_ordinalPosition = position;
    if (!writeThrough("ordinal", position)) {
        m_ordinalPosition = old;
        return false;
    }
    return true;
}

QVariant Field::Value() const
{
    // Tested before m_rs so that a missing name reports 3265 and not the 3219 of a field without a
    // record set.
    if (m_invalid) {
        detail::raiseJet(errItemNotFound);
        return QVariant();
    }
    if (!m_rs) {
        detail::raiseJet(3219);
        return QVariant();
    }
    return m_rs->fieldValue(m_column);
}

bool Field::setValue(const QVariant& value)
{
    if (m_invalid) {
        detail::raiseJet(errItemNotFound);
        return false;
    }
    if (!m_rs) {
        detail::raiseJet(3219);
        return false;
    }
    return m_rs->setFieldValue(m_column, value);
}

// A non-empty table name is what makes isAttached true. The connection is held weakly, so a field
// does not keep it alive.
void Field::attachToTable(std::weak_ptr<detail::Connection> conn, const QString& table)
{
    m_conn = std::move(conn);
    m_table = table;
}

// The pointer is not owned: rs must outlive each use of the field's value.
void Field::bindToRecordset(detail::RecordsetCore* rs, int column)
{
    m_rs = rs;
    m_column = column;
}

} // namespace dao
