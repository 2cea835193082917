#pragma once
// A stored query: its Jet text kept in the file. SQL() gives the text as
// stored, with CR LF before each clause (FROM, WHERE, GROUP BY, HAVING,
// ORDER BY) and after the closing semicolon, where the given text had the
// blanks between clauses. Parameters are the names the text uses that are no
// column, in order of first use; they are bound at OpenRecordset/Execute.

#include "engine/Collections.h"

#include <QString>
#include <memory>

namespace dao {

class Recordset;
namespace detail {
class Connection;
}

class QueryDef {
public:
    QString Name() const { return m_name; }
    QString SQL() const { return m_sql; }
    // Stores the text (in the file too when the query is stored).
    bool setSQL(const QString& jetText);

    ParameterCollection& Parameters();
    Parameter& Parameters(int index) { return Parameters()(index); }
    Parameter& Parameters(const QString& name) { return Parameters()(name); }

    std::unique_ptr<Recordset> OpenRecordset(int type = 2, int options = 0);
    bool Execute(int options = 0);
    int RecordsAffected() const { return m_recordsAffected; }
    bool Close() { return true; }

    // Engine side.
    QueryDef(std::weak_ptr<detail::Connection> conn, const QString& name, const QString& storedSql, bool stored);
    bool isStored() const { return m_stored; }
    void markStored() { m_stored = true; }

private:
    bool refreshParameters();
    std::weak_ptr<detail::Connection> m_conn;
    QString m_name;
    QString m_sql;
    bool m_stored = false;
    bool m_parametersRead = false;
    ParameterCollection m_parameters;
    int m_recordsAffected = 0;
};

class QueryDefCollection {
public:
    int Count();
    std::shared_ptr<QueryDef> operator()(int index);
    std::shared_ptr<QueryDef> operator()(const QString& name);
    // Stores a query not yet stored (CreateQueryDef with a name stores at once).
    bool Append(const std::shared_ptr<QueryDef>& query);
    bool Delete(const QString& name);
    void Refresh() { }

    // Engine side.
    void setConnection(std::weak_ptr<detail::Connection> conn) { m_conn = std::move(conn); }

private:
    std::weak_ptr<detail::Connection> m_conn;
};

} // namespace dao
