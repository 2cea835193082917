#pragma once
// The baseline: the same rows the filing rules write, written with the
// SQLCipher C API alone, in a file with the same cipher settings, journal,
// page cache, tables and indexes, and the same transactions. Each statement
// is prepared once and reused, as a program written against the C API
// would; the checks a transfer needs (the item not pending, the selection
// of a toss not pending) are made as well.

#include <QList>
#include <QString>

#include <map>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace bench {

class RawFiling {
public:
    RawFiling(const QString& path, const QString& password);
    ~RawFiling();
    RawFiling(const RawFiling&) = delete;
    RawFiling& operator=(const RawFiling&) = delete;

    bool ok() const { return m_db != nullptr && m_error.isEmpty(); }
    QString lastError() const { return m_error; }

    // A location of n containers and its row, in one transaction; its LocID.
    int createLocation(int containers);
    // Files every container of the location (setup, not measured).
    bool fillLocation(int locID);
    // The filed containers of the location (Items.ID), in number order.
    QList<int> filledIDs(int locID);
    // Each container moved into the next empty one of toLoc, a transaction
    // per item: new container filled, old one emptied, a confirmed Transfers
    // row, the counters. A pending item is refused.
    int transferAll(const QList<int>& ids, int toLoc);
    // The containers moved into new Trash containers, after one check that
    // none of them is pending.
    int tossAll(const QList<int>& ids);
    // Copy of the Trash into EmptiedTrash and its delete, in one transaction.
    int emptyTrash();

private:
    bool exec(const char* sql);
    // The statement of that text, prepared on first use and reset for reuse.
    sqlite3_stmt* stmt(const char* sql);
    int nextID(const char* table);
    int statusOf(int recID);
    bool moveItem(int oldRecID, int newLoc, int newNumber, bool newRow);
    sqlite3* m_db = nullptr;
    std::map<std::string, sqlite3_stmt*> m_statements;
    QString m_error;
};

} // namespace bench
