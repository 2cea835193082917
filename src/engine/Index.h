#pragma once
// One index of a table definition. Fields is written as in "+Name" or
// "+LocID;-Status" (plus ascending, minus descending, semicolons between).

#include <QString>

namespace dao {

class Index {
public:
    Index() = default;
    explicit Index(const QString& name) : m_name(name) { }

    QString Name() const { return m_name; }
    QString Fields() const { return m_fields; }
    bool Primary() const { return m_primary; }
    // The primary key is unique; other indexes are unique only when set so.
    bool Unique() const { return m_primary || m_unique; }
    bool IgnoreNulls() const { return false; }

    void setName(const QString& name) { m_name = name; }
    void setFields(const QString& fields) { m_fields = fields; }
    void setPrimary(bool primary) { m_primary = primary; }
    void setUnique(bool unique) { m_unique = unique; }

private:
    QString m_name;
    QString m_fields;
    bool m_primary = false;
    bool m_unique = false;
};

} // namespace dao
