#pragma once
// A table definition. Made by Database::CreateTableDef, filled with fields and
// indexes (in order), then added to the file with TableDefs().Append. Once in
// the file, Fields().Append adds a column and Fields().Delete rebuilds the
// table without one.

#include "engine/Collections.h"

#include <QString>
#include <memory>

namespace dao {

class Recordset;
namespace detail {
class Connection;
}

class TableDef {
public:
    explicit TableDef(const QString& name = QString());
    ~TableDef();

    QString Name() const { return m_name; }
    bool setName(const QString& name);
    // 0 for an ordinary table (the engine's own tables are never listed).
    int Attributes() const { return 0; }

    FieldCollection& Fields() { return m_fields; }
    Field& Fields(const QString& name) { return m_fields(name); }
    Field& Fields(int index) { return m_fields(index); }
    IndexCollection& Indexes() { return m_indexes; }
    std::shared_ptr<Index> Indexes(const QString& name) const { return m_indexes(name); }

    std::shared_ptr<Field> CreateField(const QString& name, int type, int size = 0) const;
    std::shared_ptr<Index> CreateIndex(const QString& name) const;

    // Rows in the table (-1 with an error when it cannot be read).
    int RecordCount() const;
    std::unique_ptr<Recordset> OpenRecordset(int type = 2, int options = 0);

    // Engine side.
    bool isInFile() const { return !m_conn.expired(); }
    void attach(std::weak_ptr<detail::Connection> conn) { m_conn = std::move(conn); }
    std::shared_ptr<detail::Connection> connection() const { return m_conn.lock(); }

private:
    QString m_name;
    FieldCollection m_fields;
    IndexCollection m_indexes;
    std::weak_ptr<detail::Connection> m_conn;
};

class TableDefCollection {
public:
    int Count();
    std::shared_ptr<TableDef> operator()(int index);
    std::shared_ptr<TableDef> operator()(const QString& name);
    // Creates the table in the file with its fields and indexes.
    bool Append(const std::shared_ptr<TableDef>& table);
    // Drops the table.
    bool Delete(const QString& name);
    // Reads the list again from the file (done on every access when the
    // schema changed).
    void Refresh();

    // Engine side.
    void setConnection(std::weak_ptr<detail::Connection> conn) { m_conn = std::move(conn); }

private:
    void refreshIfStale();
    std::weak_ptr<detail::Connection> m_conn;
    std::vector<std::shared_ptr<TableDef>> m_items;
    quint64 m_generation = ~quint64(0);
};

} // namespace dao
