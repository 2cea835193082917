/*
 * Wraps SQLite's prepared statements and carries values between QVariant and SQLite's storage
 * classes. A Stmt owns its handle and finalizes it on reset, reassignment or destruction; its
 * bind() and column() pass through to bindRaw() and columnRaw(), which also work on a bare handle.
 * No field type is known here, so what comes back depends only on how the value was stored.
 */
#include "engine/detail/Sqlite.h"

namespace dao::detail {

QString quoteIdent(const QString& name)
{
    QString s = name;
    // A name such as a"b comes out as "a""b", so a quote inside it cannot end the identifier
    // early.
    s.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + s + QLatin1Char('"');
}

Stmt::Stmt(sqlite3* db, const QString& sql)
{
    const QByteArray utf8 = sql.toUtf8();
    // Blank SQL prepares without error but gives no statement, so ok() can be false while
    // prepareCode() is SQLITE_OK.
    m_rc = sqlite3_prepare_v2(db, utf8.constData(), int(utf8.size()), &m_stmt, nullptr);
    if (m_rc != SQLITE_OK) {
        sqlite3_finalize(m_stmt);
        m_stmt = nullptr;
    }
}

Stmt& Stmt::operator=(Stmt&& other) noexcept
{
    if (this != &other) {
        reset();
        m_stmt = other.m_stmt;
        m_rc = other.m_rc;
        other.m_stmt = nullptr;
    }
    return *this;
}

void Stmt::reset()
{
    if (m_stmt)
        sqlite3_finalize(m_stmt);
    m_stmt = nullptr;
}

void Stmt::bind(int index, const QVariant& raw)
{
    bindRaw(m_stmt, index, raw);
}

QVariant Stmt::column(int index) const
{
    return columnRaw(m_stmt, index);
}

void bindRaw(sqlite3_stmt* stmt, int index, const QVariant& raw)
{
    if (raw.isNull()) {
        sqlite3_bind_null(stmt, index);
        return;
    }
    switch (raw.typeId()) {
    case QMetaType::Bool: sqlite3_bind_int64(stmt, index, raw.toBool() ? -1 : 0); return;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::Long: sqlite3_bind_int64(stmt, index, raw.toLongLong()); return;
    case QMetaType::Double:
    case QMetaType::Float: sqlite3_bind_double(stmt, index, raw.toDouble()); return;
    case QMetaType::QByteArray: {
        const QByteArray b = raw.toByteArray();
        // SQLITE_TRANSIENT makes SQLite copy the bytes at once; b is gone when this function
        // returns, before the statement is stepped.
        sqlite3_bind_blob(stmt, index, b.constData(), int(b.size()), SQLITE_TRANSIENT);
        return;
    }
    default: {
        const QByteArray t = raw.toString().toUtf8();
        sqlite3_bind_text(stmt, index, t.constData(), int(t.size()), SQLITE_TRANSIENT);
        return;
    }
    }
}

QVariant columnRaw(sqlite3_stmt* stmt, int index)
{
    switch (sqlite3_column_type(stmt, index)) {
    case SQLITE_INTEGER: return QVariant(qlonglong(sqlite3_column_int64(stmt, index)));
    case SQLITE_FLOAT: return QVariant(sqlite3_column_double(stmt, index));
    case SQLITE_TEXT: {
        // The text is fetched before its byte count, since fetching may convert the encoding and
        // change the length.
        const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(stmt, index));
        return QVariant(QString::fromUtf8(t, sqlite3_column_bytes(stmt, index)));
    }
    case SQLITE_BLOB: {
        const auto* b = static_cast<const char*>(sqlite3_column_blob(stmt, index));
        return QVariant(QByteArray(b, sqlite3_column_bytes(stmt, index)));
    }
    default: return QVariant();
    }
}

} // namespace dao::detail
