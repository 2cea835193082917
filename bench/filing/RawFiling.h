#pragma once
// The baseline: the same rows the filing rules write, written with the
// SQLCipher C API alone, in a file with the same cipher settings, journal,
// tables and indexes, and the same transactions.

#include <QString>

struct sqlite3;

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
    // Each filed container of from moved into the next empty one of to, a
    // transaction per item: new container filled, old one emptied, a
    // confirmed Transfers row, the counters.
    int transferAll(int fromLoc, int toLoc);
    // Each filed container of the location moved into a new Trash container.
    int tossAll(int fromLoc);
    // Copy of the Trash into EmptiedTrash and its delete, in one transaction.
    int emptyTrash();

private:
    bool exec(const char* sql);
    int nextID(const char* table);
    bool moveItem(int oldRecID, int newLoc, int newNumber, bool newRow);
    sqlite3* m_db = nullptr;
    QString m_error;
};

} // namespace bench
