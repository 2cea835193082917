#pragma once
// Key material the engine keeps: a password or a raw key, as UTF-8 bytes in
// a buffer of its own. Wiped (with a zeroing the compiler may not drop) when
// cleared, replaced or destroyed, so no copy is left in freed memory after a
// database closes. Copies are deep: two Secrets never share a buffer.

#include <QByteArray>
#include <QString>
#include <QStringView>

namespace dao::detail {

// Zeroes n bytes at p; never optimised away.
void secureZero(void* p, size_t n);

class Secret {
public:
    Secret() = default;
    explicit Secret(QStringView text);
    // Bytes as they are (a raw key's text).
    static Secret fromBytes(const char* data, qsizetype size);
    Secret(const Secret& other);
    Secret& operator=(const Secret& other);
    Secret(Secret&& other) noexcept;
    Secret& operator=(Secret&& other) noexcept;
    ~Secret() { wipe(); }

    bool isEmpty() const { return m_bytes.isEmpty(); }
    // The UTF-8 bytes, valid until the Secret changes; hand them to SQLite
    // with SQLITE_STATIC or sqlite3_key (which keep copies of their own).
    const char* data() const { return m_bytes.constData(); }
    int size() const { return int(m_bytes.size()); }
    bool equals(QStringView text) const;
    // A QString copy for an interface that takes one; the caller wipes it.
    QString text() const { return QString::fromUtf8(m_bytes); }

    void wipe();

private:
    QByteArray m_bytes;
};

// Zeroes the characters of s in place, then empties it. Every QString that
// shares the buffer sees the zeros too; a literal's read-only text is left alone.
void wipe(QString& s);
void wipe(QByteArray& b);

} // namespace dao::detail
