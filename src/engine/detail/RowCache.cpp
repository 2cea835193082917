#include "engine/detail/RowCache.h"

namespace dao::detail {

void RowCache::start(sqlite3_stmt* stmt, int firstRc)
{
    m_stmt = stmt;
    if (firstRc == SQLITE_ROW) {
        readCurrent();
    } else {
        sqlite3_finalize(m_stmt);
        m_stmt = nullptr;
    }
}

void RowCache::readCurrent()
{
    CachedRow row;
    row.raw.resize(totalColumns);
    for (int i = 0; i < totalColumns; ++i)
        row.raw[i] = columnRaw(m_stmt, i);
    rows.push_back(std::move(row));
    ++version;
}

bool RowCache::ensure(int index)
{
    while (int(rows.size()) <= index && m_stmt) {
        const int rc = sqlite3_step(m_stmt);
        if (rc == SQLITE_ROW) {
            readCurrent();
        } else {
            // A read error ends the set where it is, as a lost cursor would.
            sqlite3_finalize(m_stmt);
            m_stmt = nullptr;
        }
    }
    return int(rows.size()) > index;
}

void RowCache::drain() { ensure(std::numeric_limits<int>::max() - 1); }

void RowCache::close()
{
    if (m_stmt) {
        sqlite3_finalize(m_stmt);
        m_stmt = nullptr;
    }
    m_closed = true;
}

} // namespace dao::detail
