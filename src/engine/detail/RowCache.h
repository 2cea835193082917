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

// One row's stored values, visible columns then rowids. A row as read is
// kept packed, in one buffer, and each value is made from it when asked
// for; a row that is edited, added or read back holds one QVariant each.
class CachedRow {
public:
    CachedRow() = default;
    explicit CachedRow(QVector<QVariant> values) : m_values(std::move(values)) { }
    // The current row of stmt, packed.
    static CachedRow read(sqlite3_stmt* stmt, int columns);

    QVariant at(int column) const; // the stored value
    QVariant fieldValue(int column, int type) const; // as Field::Value gives it
    QVector<QVariant>& values(); // for changing them

    bool deleted = false;
    int staleInstance = -1; // an added row whose stored values are read when first needed

private:
    int packedColumns() const;
    QByteArray m_packed;
    QVector<QVariant> m_values;
};

struct ColumnInfo {
    ColumnMeta meta; // name, type, size, ... (of the base column when known)
    QString baseTable;
    QString baseColumn;
    int rowidColumn = -1; // index into CachedRow::raw, -1 when not updatable
    bool hasMeta = false;
};

class RowCache {
public:
    ~RowCache() { close(); }

    std::shared_ptr<Connection> conn;
    QString source;
    bool sourceIsSql = false;
    QStringList parameterNames; // kept for Requery
    QList<QVariant> parameterValues;
    int type = 2;
    int options = 0;
    bool updatable = false;
    std::vector<ColumnInfo> columns; // visible
    int totalColumns = 0;
    std::vector<CachedRow> rows;
    quint64 version = 0; // bumped when rows change
    const quint64 id = nextId(); // unique for the life of the program

    static quint64 nextId()
    {
        static quint64 counter = 0;
        return ++counter;
    }

    // Takes over a stepped statement of sql whose first step gave rc; gives
    // it back to the connection once read to its end or closed.
    void start(sqlite3_stmt* stmt, const QString& sql, int firstRc);
    bool done() const { return m_stmt == nullptr; }
    // Reads until row index exists or the statement ends.
    bool ensure(int index);
    void drain();
    void close();
    bool closed() const { return m_closed; }
    // The SELECT text the rows come from (their columns follow from it).
    const QString& sql() const { return m_sql; }

private:
    void readCurrent();
    void finishStatement();
    sqlite3_stmt* m_stmt = nullptr;
    QString m_sql;
    bool m_closed = false;
};

} // namespace dao::detail
