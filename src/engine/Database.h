#pragma once
// An open database file. Made by Workspace::OpenDatabase or CreateDatabase and
// held by std::shared_ptr; record sets hold the connection too, and Close (or
// the last reference going) closes it and every record set on it. A database
// that took part in a pending workspace transaction keeps its connection
// until that transaction is committed or rolled back.

#include "engine/QueryDef.h"
#include "engine/Recordset.h"
#include "engine/TableDef.h"

#include <QString>
#include <memory>

namespace dao {

namespace detail {
class Connection;
}

class Database {
public:
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    QString Name() const; // the path
    bool Updatable() const;
    bool isOpen() const;

    // Jet SQL; source may also be a table or stored-query name. type 2 or 4;
    // options dbAppendOnly (8). Returns nullptr with the error set on failure
    // (3061 when the text names something that is not a column).
    std::unique_ptr<Recordset> OpenRecordset(const QString& source, int type = 2, int options = 0);
    // INSERT, UPDATE, DELETE, SELECT ... INTO, and DDL statements. All rows
    // or none.
    bool Execute(const QString& sql, int options = 0);
    int RecordsAffected() const;

    TableDefCollection& TableDefs();
    std::shared_ptr<TableDef> TableDefs(const QString& name) { return TableDefs()(name); }
    std::shared_ptr<TableDef> TableDefs(int index) { return TableDefs()(index); }
    std::shared_ptr<TableDef> CreateTableDef(const QString& name = QString()) const;

    QueryDefCollection& QueryDefs();
    std::shared_ptr<QueryDef> QueryDefs(const QString& name) { return QueryDefs()(name); }
    std::shared_ptr<QueryDef> QueryDefs(int index) { return QueryDefs()(index); }
    // With a name the query is stored at once (3012 when the name is taken);
    // without one it is a temporary query.
    std::shared_ptr<QueryDef> CreateQueryDef(const QString& name = QString(), const QString& sql = QString());

    // Changes the password: "" to a password encrypts the file, a password to
    // "" decrypts it. The database must be open exclusively (3621 otherwise)
    // and oldPassword must be the current one (3031 otherwise). The file is
    // rebuilt beside itself and then put in place, so an interruption leaves
    // the old file whole.
    bool NewPassword(const QString& oldPassword, const QString& newPassword);

    // Writes a backup of this database into target, a new file (one that is
    // there already, or a link at that name, is refused), keyed with password
    // before anything goes in (with this file's own key and salt when it is
    // this file's password: no key derivation), so that it opens with it: the
    // tables, indexes and user version of schemaFile (a plain file holding
    // the schema the backup is to have and no rows of the named tables),
    // the rows of the tables named from this database, of every other table
    // from schemaFile. A named table that schemaFile lacks fails it (3078).
    // One consistent reading of this database, built as compaction builds a
    // file; on failure target is removed. Not inside a transaction (3219).
    bool WriteBackup(const QString& schemaFile, const QString& target, const QStringList& tables,
                     const QString& password);

    bool Close();

    // Engine side.
    explicit Database(std::shared_ptr<detail::Connection> conn);
    std::shared_ptr<detail::Connection> connection() const { return m_conn; }

private:
    std::shared_ptr<detail::Connection> m_conn;
    TableDefCollection m_tableDefs;
    QueryDefCollection m_queryDefs;
};

} // namespace dao
