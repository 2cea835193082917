#pragma once
// The default workspace (Workspaces(0)): opens and creates databases and runs
// the transactions that span every database open in it.
//
// Transactions nest: BeginTrans inside a transaction starts a nested one whose
// CommitTrans lands in its parent; only the outermost commit writes to disk.
// A database joins the pending transactions when it first writes.
//
// Files: WAL journal with synchronous=FULL, so a committed transaction
// survives a killed process (and power loss) and an uncommitted one leaves no
// trace. Each connection waits up to 5 s for another writer's lock (then
// 3260).
//
// Exclusive access: a database open holds an advisory lock on a lock file
// beside it (the database name with the extension ".ldb"): shared for a
// shared open, exclusive for an exclusive one. A shared open of a file held
// exclusively fails with 3356; an exclusive open of a file in use with 3045.
// The lock file is removed by the last user.
//
// Passwords: files are SQLCipher files in the version 3 format (1024-byte
// pages, 64000 key iterations). A password is given in the connect text
// ";pwd=..."; it is never logged or shown. A file without a password opens
// whatever password is given.

#include "engine/Constants.h"
#include "engine/Database.h"
#include "engine/ErrorList.h"

#include <QString>
#include <memory>
#include <vector>

namespace dao {

class Workspace {
public:
    // A new empty file without a password, open exclusively. 3204 when the
    // file exists.
    std::shared_ptr<Database> CreateDatabase(const QString& path, const QString& locale = QString(dbLangGeneral),
                                             int options = 0);
    // connect: ";pwd=secret" or empty. Fails with 3024 (missing), 3343 (not a
    // database), 3031 (wrong password), 3356 (held exclusively), 3045 (in use,
    // when asking for exclusive access).
    std::shared_ptr<Database> OpenDatabase(const QString& path, bool exclusive = false, bool readOnly = false,
                                           const QString& connect = QString());

    bool BeginTrans();
    bool CommitTrans();
    bool Rollback();
    int transactionLevel() const { return m_level; }

    // Makes a compacted copy of a closed file at dst (which must not exist).
    // A protected file needs its password in connect (";pwd=..."), otherwise
    // 3031; the copy keeps the password, or takes the one of a ";pwd=..."
    // added to locale.
    bool CompactDatabase(const QString& src, const QString& dst, const QString& locale = QString(), int options = 0,
                         const QString& connect = QString());
    // Checks a closed file and rebuilds it when the check finds damage;
    // an error when it cannot be opened or rebuilt.
    bool RepairDatabase(const QString& path, const QString& connect = QString());

    ErrorList& Errors() { return dao::Errors(); }
    // Rolls back pending transactions and closes every open database.
    void Close();

    // Engine side.
    void registerConnection(const std::shared_ptr<detail::Connection>& conn);
    void forgetConnection(detail::Connection* conn);
    // Called before a connection writes: brings it into the pending transactions.
    bool enlist(const std::shared_ptr<detail::Connection>& conn);

private:
    void releaseFinished();

    int m_level = 0;
    std::vector<std::weak_ptr<detail::Connection>> m_open;
    // Connections that joined the pending transaction: kept alive until it ends.
    std::vector<std::shared_ptr<detail::Connection>> m_enlisted;
};

// The default workspace for index 0; nullptr with 3265 for any other index.
Workspace* Workspaces(int index = 0);

// DBEngine-level upkeep, the same as the default workspace's.
bool CompactDatabase(const QString& src, const QString& dst, const QString& locale = QString(), int options = 0,
                     const QString& connect = QString());
bool RepairDatabase(const QString& path, const QString& connect = QString());

// True while any process (this one included) has the file open through the
// engine. A file in use must not be copied: its last commits may still be in
// its write-ahead log beside it.
bool DatabaseInUse(const QString& path);

// Derives the key of an existing protected file ahead of its open, safe on
// any thread: the open (and the check of the file before it) then costs no
// derivation of its own. Does nothing for a missing or plain file.
void PrepareFileKey(const QString& path, const QString& password);

// Zeroes the characters of a password kept in a QString (every copy sharing
// them sees the zeros) and empties it, with a zeroing the compiler may not
// drop: for code above the engine that holds a password or a connect text.
void WipeSecret(QString& text);

} // namespace dao
