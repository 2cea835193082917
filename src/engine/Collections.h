#pragma once
// The collections of the object model. Lookups by name ignore case. A missing
// item sets error 3265 "Item not found in this collection." and gives an
// empty result (nullptr, or for fields an invalid stand-in whose Value is Null).

#include "engine/Field.h"
#include "engine/Index.h"

#include <QString>
#include <functional>
#include <memory>
#include <vector>

namespace dao {

class TableDef;
class QueryDef;

class FieldCollection {
public:
    int Count() const { return int(m_items.size()); }
    Field& operator()(int index);
    Field& operator()(const QString& name);
    // No error when missing.
    Field* find(const QString& name) const;
    int indexOf(const QString& name) const;

    // Table definitions: adds a field (to the file too when the table is in it).
    bool Append(const std::shared_ptr<Field>& field);
    // Table definitions: removes a field (a table in the file is rebuilt without it).
    bool Delete(const QString& name);

    std::vector<std::shared_ptr<Field>>::const_iterator begin() const { return m_items.begin(); }
    std::vector<std::shared_ptr<Field>>::const_iterator end() const { return m_items.end(); }

    // Engine side.
    void clear() { m_items.clear(); }
    void add(const std::shared_ptr<Field>& field) { m_items.push_back(field); }
    void setOwner(TableDef* owner) { m_owner = owner; }

private:
    std::vector<std::shared_ptr<Field>> m_items;
    TableDef* m_owner = nullptr;
    Field m_missing;
};

class IndexCollection {
public:
    int Count() const { return int(m_items.size()); }
    std::shared_ptr<Index> operator()(int index) const;
    std::shared_ptr<Index> operator()(const QString& name) const;
    bool Append(const std::shared_ptr<Index>& index);
    bool Delete(const QString& name);

    std::vector<std::shared_ptr<Index>>::const_iterator begin() const { return m_items.begin(); }
    std::vector<std::shared_ptr<Index>>::const_iterator end() const { return m_items.end(); }

    // Engine side.
    void clear() { m_items.clear(); }
    void add(const std::shared_ptr<Index>& index) { m_items.push_back(index); }
    void setOwner(TableDef* owner) { m_owner = owner; }

private:
    std::vector<std::shared_ptr<Index>> m_items;
    TableDef* m_owner = nullptr;
};

// Parameters of a stored query, in binding order.
class Parameter {
public:
    QString Name() const { return m_name; }
    QVariant Value() const { return m_value; }
    void setValue(const QVariant& value) { m_value = value; }
    explicit Parameter(const QString& name = QString()) : m_name(name) { }

private:
    QString m_name;
    QVariant m_value;
};

class ParameterCollection {
public:
    int Count() const { return int(m_items.size()); }
    Parameter& operator()(int index);
    Parameter& operator()(const QString& name);

    // Engine side.
    void clear() { m_items.clear(); }
    void add(const QString& name) { m_items.emplace_back(name); }
    std::vector<Parameter>& items() { return m_items; }

private:
    std::vector<Parameter> m_items;
    Parameter m_missing;
};

} // namespace dao
