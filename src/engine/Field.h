#pragma once
// One field: of a table definition (schema properties; changes write through
// once the table is in the file) or of a record set (the schema properties of
// its base column, and the current row's Value).

#include <QString>
#include <QVariant>
#include <memory>

namespace dao {

namespace detail {
class Connection;
class RecordsetCore;
} // namespace detail

class Field {
public:
    Field() = default;
    Field(const QString& name, int type, int size = 0);

    QString Name() const { return m_name; }
    int Type() const { return m_type; }
    // Characters for text fields; the storage size for the other types.
    int Size() const { return m_size; }
    int Attributes() const { return m_attributes; }
    bool AllowZeroLength() const { return m_allowZeroLength; }
    bool Required() const { return m_required; }
    QString DefaultValue() const { return m_defaultValue; }
    int OrdinalPosition() const { return m_ordinalPosition; }
    // For a record-set field: the base table and column it comes from.
    QString SourceTable() const { return m_sourceTable; }
    QString SourceField() const { return m_sourceField; }

    // Name, type, size and attributes can be set until the field is appended.
    bool setName(const QString& name);
    bool setType(int type);
    bool setSize(int size);
    bool setAttributes(int attributes);
    // These four also apply to a field of a table already in the file.
    bool setAllowZeroLength(bool allow);
    bool setRequired(bool required);
    bool setDefaultValue(const QString& expression);
    bool setOrdinalPosition(int position);

    // Record-set fields only: the value of the current row (or of the edit
    // buffer while editing); Null is a null QVariant. Dates come as QDateTime,
    // Yes/No as -1/0 (int), Long as int, Double as double, text as QString.
    QVariant Value() const;
    bool setValue(const QVariant& value);

    // Engine side.
    void attachToTable(std::weak_ptr<detail::Connection> conn, const QString& table);
    void bindToRecordset(detail::RecordsetCore* rs, int column);
    bool isAttached() const { return !m_table.isEmpty(); }
    bool isInvalid() const { return m_invalid; }
    void markInvalid() { m_invalid = true; }
    void setSourceColumn(const QString& table, const QString& column)
    {
        m_sourceTable = table;
        m_sourceField = column;
    }
    // Sets a property without writing through (used when reading the schema).
    void loadProperties(int type, int size, int attributes, bool allowZeroLength, bool required,
                        const QString& defaultValue, int ordinalPosition);

private:
    bool writeThrough(const char* property, const QVariant& value);

    QString m_name;
    int m_type = 10;
    int m_size = 0;
    int m_attributes = 0;
    bool m_allowZeroLength = false;
    bool m_required = false;
    QString m_defaultValue;
    int m_ordinalPosition = -1; // -1: not set, the next position is taken
    QString m_sourceTable;
    QString m_sourceField;
    bool m_invalid = false; // the stand-in returned for a missing name

    std::weak_ptr<detail::Connection> m_conn;
    QString m_table; // set once in the file
    detail::RecordsetCore* m_rs = nullptr; // record-set fields
    int m_column = -1;
};

// A Yes/No value as read from a row: any number but 0 is Yes, Null is No.
inline bool IsYes(const QVariant& value)
{
    return !value.isNull() && value.toInt() != 0;
}

} // namespace dao
