#pragma once
// The baseline: the same Items rows written and read with the SQLCipher C API
// alone, in a file with the same cipher settings, table and indexes.

#include <QDateTime>
#include <QString>

struct sqlite3;

namespace bench {

// One Items row's values, made the same way for both sides.
struct ItemRow {
    int id;
    double numItemId;
    QString textItemId;
    int locId;
    QString itemName;
    QString keywords;
    int catId;
    QString actionDate; // stored form "YYYY-MM-DD HH:MM:SS"
    QDateTime actionDateTime; // the same, as the object model takes it
    int status;
};
ItemRow makeRow(int i);

class RawItems {
public:
    // Creates (or opens) the file with key, 1024-byte pages and 64000
    // iterations, and the Items table with its ten indexes.
    explicit RawItems(const QString& path, const QString& password);
    ~RawItems();
    RawItems(const RawItems&) = delete;
    RawItems& operator=(const RawItems&) = delete;

    bool ok() const { return m_db != nullptr; }
    QString lastError() const { return m_error; }

    // rows rows in one transaction.
    bool insert(int rows);
    // Every column of every row; the number of rows read, -1 on error.
    int readAll();
    bool clear();

private:
    bool exec(const char* sql);
    sqlite3* m_db = nullptr;
    QString m_error;
};

} // namespace bench
