/*
 * Reads the rows of a SELECT on demand and keeps each one as a single packed byte buffer, from
 * which values are made when asked for. start takes a statement that has been stepped once; ensure
 * steps it on until the wanted row exists. When a step gives anything but a row, the statement is
 * handed back and m_stmt becomes null, which stops further reading. CachedRow::read writes the
 * buffer, at and fieldValue decode it, and values turns it for good into a vector, so an empty
 * m_packed means that m_values holds the row.
 */
#include "engine/detail/RowCache.h"

#include "engine/Constants.h"
#include "engine/detail/Values.h"

#include <cstring>
#include <limits>
#include <vector>

namespace dao::detail {

// totalColumns has to be set before this call, because a first row is packed here at once with
// that many columns.
void RowCache::start(sqlite3_stmt* stmt, const QString& sql, int firstRc)
{
    m_stmt = stmt;
    m_sql = sql;
    if (firstRc == SQLITE_ROW)
        readCurrent();
    else
        finishStatement();
}

void RowCache::finishStatement()
{
    // Makes repeated calls harmless: close after the last row, or the destructor after close,
    // finds nothing left to hand back.
    if (!m_stmt)
        return;
    if (conn)
        conn->giveBackSelect(m_sql, m_stmt);
    else
        sqlite3_finalize(m_stmt);
    m_stmt = nullptr;
}

void RowCache::readCurrent()
{
    rows.push_back(CachedRow::read(m_stmt, totalColumns));
    ++version;
}

// --- packed rows ------------------------------------------------------------
//
// Layout: for each column a 32-bit offset of its entry, then the entries: a
// type byte (SQLite's), and for an integer or a real 8 bytes, for a text or
// a blob a 32-bit length and the bytes.

namespace {

template <typename T>
void put(char*& p, T v)
{
    // Copied byte by byte because the type byte before each value leaves it unaligned. p is a
    // reference, so it moves past what was written; get leaves its pointer alone.
    std::memcpy(p, &v, sizeof v);
    p += sizeof v;
}

template <typename T>
T get(const char* p)
{
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

} // namespace

CachedRow CachedRow::read(sqlite3_stmt* stmt, int columns)
{
    // One look at each column: its type, and for a text or blob its bytes.
    struct Column {
        int type;
        const void* data;
        quint32 size;
    };
    constexpr int kOnStack = 64;
    Column onStack[kOnStack];
    std::vector<Column> onHeap;
    Column* cols = onStack;
    if (columns > kOnStack) {
        onHeap.resize(size_t(columns));
        cols = onHeap.data();
    }
    // The exact size is summed first so that the buffer is allocated once. For an integer and the
    // text "abc": 8 bytes of offsets, 9 for the integer and 5 + 3 for the text make 25, with the
    // entries at offsets 8 and 17.
    qsizetype size = qsizetype(columns) * 4;
    for (int i = 0; i < columns; ++i) {
        Column& c = cols[i];
        c.type = sqlite3_column_type(stmt, i);
        c.data = nullptr;
        c.size = 0;
        switch (c.type) {
        case SQLITE_INTEGER:
        case SQLITE_FLOAT: size += 9; break;
        case SQLITE_TEXT:
        case SQLITE_BLOB:
            // The pointer is fetched before the length, since sqlite3_column_text may convert the
            // value to UTF-8 and sqlite3_column_bytes then counts that form. It lasts until the
            // second pass because the statement is not stepped in between.
            c.data = c.type == SQLITE_TEXT ? static_cast<const void*>(sqlite3_column_text(stmt, i))
                                           : sqlite3_column_blob(stmt, i);
            c.size = quint32(sqlite3_column_bytes(stmt, i));
            size += 5 + c.size;
            break;
        default: size += 1; break;
        }
    }
    CachedRow row;
    row.m_packed.resize(size);
    char* base = row.m_packed.data();
    char* p = base + qsizetype(columns) * 4;
    for (int i = 0; i < columns; ++i) {
        const Column& c = cols[i];
        const quint32 offset = quint32(p - base);
        std::memcpy(base + i * 4, &offset, 4);
        *p++ = char(c.type);
        switch (c.type) {
        case SQLITE_INTEGER: put(p, qint64(sqlite3_column_int64(stmt, i))); break;
        case SQLITE_FLOAT: put(p, sqlite3_column_double(stmt, i)); break;
        case SQLITE_TEXT:
        case SQLITE_BLOB:
            put(p, c.size);
            // SQLite gives a null pointer for a zero-length blob, and memcpy must not be handed
            // one even for no bytes.
            if (c.size)
                std::memcpy(p, c.data, c.size);
            p += c.size;
            break;
        default: break;
        }
    }
    return row;
}

int CachedRow::packedColumns() const
{
    // The first entry starts right behind the offset table, so its offset tells the column count:
    // 12 means three columns.
    return m_packed.isEmpty() ? 0 : int(get<quint32>(m_packed.constData()) / 4);
}

QVariant CachedRow::at(int column) const
{
    if (m_packed.isEmpty())
        return m_values.value(column);
    // QVector::value above gives an invalid QVariant for a column out of range; the packed form
    // needs its own test to do the same.
    if (column < 0 || column >= packedColumns())
        return QVariant();
    const char* base = m_packed.constData();
    const char* p = base + get<quint32>(base + column * 4);
    switch (*p++) {
    case SQLITE_INTEGER: return QVariant(qlonglong(get<qint64>(p)));
    case SQLITE_FLOAT: return QVariant(get<double>(p));
    case SQLITE_TEXT: return QVariant(QString::fromUtf8(p + 4, qsizetype(get<quint32>(p))));
    case SQLITE_BLOB: return QVariant(QByteArray(p + 4, qsizetype(get<quint32>(p))));
    default: return QVariant();
    }
}

QVariant CachedRow::fieldValue(int column, int type) const
{
    if (m_packed.isEmpty())
        return fromStored(m_values.value(column), type);
    if (column < 0 || column >= packedColumns())
        return QVariant();
    // The common pairs straight from the bytes; any other through the
    // stored value, as for an unpacked row.
    const char* base = m_packed.constData();
    const char* p = base + get<quint32>(base + column * 4);
    const char tag = *p++;
    switch (type) {
    case dbByte:
    case dbInteger:
    case dbLong:
        if (tag == SQLITE_INTEGER) {
            const qint64 v = get<qint64>(p);
            // 5 comes back as an int, though at would give a qlonglong. 2147483648 does not fit an
            // int and stays a qlonglong instead of being cut.
            if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max())
                return QVariant(int(v));
            return QVariant(qlonglong(v));
        }
        break;
    case dbText:
    case dbMemo:
        if (tag == SQLITE_TEXT)
            return QVariant(QString::fromUtf8(p + 4, qsizetype(get<quint32>(p))));
        break;
    case dbDate:
        if (tag == SQLITE_TEXT)
            return storedDate(QByteArrayView(p + 4, qsizetype(get<quint32>(p))));
        break;
    default: break;
    }
    if (tag == SQLITE_NULL)
        return QVariant();
    return fromStored(at(column), type);
}

QVector<QVariant>& CachedRow::values()
{
    // The buffer is cleared only after at has decoded every column from it. It must be cleared, or
    // at and fieldValue would go on reading the old bytes and miss changes made through the
    // returned reference.
    if (!m_packed.isEmpty()) {
        const int columns = packedColumns();
        QVector<QVariant> v(columns);
        for (int i = 0; i < columns; ++i)
            v[i] = at(i);
        m_values = std::move(v);
        m_packed.clear();
    }
    return m_values;
}

bool RowCache::ensure(int index)
{
    // With 3 rows cached and index 5 this steps up to three times; finishStatement nulls m_stmt
    // and so ends the loop early.
    while (int(rows.size()) <= index && m_stmt) {
        const int rc = sqlite3_step(m_stmt);
        if (rc == SQLITE_ROW) {
            readCurrent();
        } else {
            // A read error ends the set where it is, as a lost cursor would.
            finishStatement();
        }
    }
    return int(rows.size()) > index;
}

void RowCache::drain()
{
    // The highest index an int row count can still exceed, so in practice the loop runs until the
    // statement ends.
    ensure(std::numeric_limits<int>::max() - 1);
}

void RowCache::close()
{
    // Rows already read stay in the cache; just the statement goes.
    finishStatement();
    m_closed = true;
}

} // namespace dao::detail
