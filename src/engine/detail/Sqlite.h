#pragma once
// The one place that includes the SQLCipher header. Debian's header declares
// sqlite3_key only with SQLITE_HAS_CODEC, which the library is built with.

#ifndef SQLITE_HAS_CODEC
#define SQLITE_HAS_CODEC 1
#endif
#include <sqlcipher/sqlite3.h>

#include <QString>
#include <QVariant>

namespace dao::detail {

// "name" with inner quotes doubled, for identifiers in generated SQL.
QString quoteIdent(const QString& name);

// Owns one prepared statement.
class Stmt {
public:
    Stmt() = default;
    Stmt(sqlite3* db, const QString& sql);
    ~Stmt() { reset(); }
    Stmt(const Stmt&) = delete;
    Stmt& operator=(const Stmt&) = delete;
    Stmt(Stmt&& other) noexcept : m_stmt(other.m_stmt), m_rc(other.m_rc) { other.m_stmt = nullptr; }
    Stmt& operator=(Stmt&& other) noexcept;

    bool ok() const { return m_stmt != nullptr; }
    int prepareCode() const { return m_rc; }
    sqlite3_stmt* get() const { return m_stmt; }
    sqlite3_stmt* release()
    {
        auto* s = m_stmt;
        m_stmt = nullptr;
        return s;
    }
    void reset();

    void bind(int index, const QVariant& raw); // 1-based; raw storage values
    int step() { return sqlite3_step(m_stmt); }
    QVariant column(int index) const; // raw storage value

private:
    sqlite3_stmt* m_stmt = nullptr;
    int m_rc = SQLITE_OK;
};

void bindRaw(sqlite3_stmt* stmt, int index, const QVariant& raw);
QVariant columnRaw(sqlite3_stmt* stmt, int index);

} // namespace dao::detail
