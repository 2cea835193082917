#pragma once
// The rows of one record set, shared by its clones: the statement still
// being read (rows are fetched on demand) and every row read so far, with
// the hidden rowid columns that tie them to base-table rows.

#include "engine/detail/Connection.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <memory>
#include <vector>

namespace dao::detail {

struct CachedRow {
    QVector<QVariant> raw;   // stored values, visible columns then rowids
    bool deleted = false;
    int staleInstance = -1;  // an added row whose stored values are read when first needed
};

struct ColumnInfo {
    ColumnMeta meta;         // name, type, size, ... (of the base column when known)
    QString baseTable;
    QString baseColumn;
    int rowidColumn = -1;    // index into CachedRow::raw, -1 when not updatable
    bool hasMeta = false;
};

class RowCache {
public:
    ~RowCache() { close(); }

    std::shared_ptr<Connection> conn;
    QString source;
    bool sourceIsSql = false;
    QStringList parameterNames;        // kept for Requery
    QList<QVariant> parameterValues;
    int type = 2;
    int options = 0;
    bool updatable = false;
    std::vector<ColumnInfo> columns;   // visible
    int totalColumns = 0;
    std::vector<CachedRow> rows;
    quint64 version = 0;               // bumped when rows change
    const quint64 id = nextId();       // unique for the life of the program
    QHash<QByteArray, QString> insertSql;   // by the columns given

    static quint64 nextId()
    {
        static quint64 counter = 0;
        return ++counter;
    }

    // Takes over a stepped statement whose first step gave rc.
    void start(sqlite3_stmt* stmt, int firstRc);
    bool done() const { return m_stmt == nullptr; }
    // Reads until row index exists or the statement ends.
    bool ensure(int index);
    void drain();
    void close();
    bool closed() const { return m_closed; }

private:
    void readCurrent();
    sqlite3_stmt* m_stmt = nullptr;
    bool m_closed = false;
};

} // namespace dao::detail
