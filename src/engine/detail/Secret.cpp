/*
 * Keeps a password or raw key in a buffer that each Secret owns alone, and overwrites the bytes
 * before letting them go. New contents arrive through ownCopy() or by a move, and old contents
 * leave through wipe(), which zeroes the buffer first and then releases it. Temporary UTF-8
 * conversions are wiped the same way.
 */
#include "engine/detail/Secret.h"

#include "platform/HostProcess.h"

#include <cstring>

namespace dao::detail {

void secureZero(void* p, size_t n)
{
    ov::SecureZero(p, n);
}

namespace {

// A buffer of its own for the bytes, never shared with the source.
QByteArray ownCopy(const char* data, qsizetype size)
{
    QByteArray b;
    if (size > 0) {
        b.resize(size);
        std::memcpy(b.data(), data, size_t(size));
    }
    return b;
}

} // namespace

Secret::Secret(QStringView text)
{
    QByteArray utf8 = text.toUtf8();
    m_bytes = ownCopy(utf8.constData(), utf8.size());
    // The conversion is a second copy of the text; freed without this, it would leave the password
    // in the heap.
    detail::wipe(utf8);
}

Secret Secret::fromBytes(const char* data, qsizetype size)
{
    Secret s;
    s.m_bytes = ownCopy(data, size);
    return s;
}

Secret::Secret(const Secret& other) : m_bytes(ownCopy(other.m_bytes.constData(), other.m_bytes.size())) { }

Secret& Secret::operator=(const Secret& other)
{
    // Without this test a self-assignment would wipe the bytes before copying them.
    if (this != &other) {
        wipe();
        m_bytes = ownCopy(other.m_bytes.constData(), other.m_bytes.size());
    }
    return *this;
}

Secret::Secret(Secret&& other) noexcept : m_bytes(std::move(other.m_bytes))
{
    other.m_bytes = QByteArray();
}

Secret& Secret::operator=(Secret&& other) noexcept
{
    if (this != &other) {
        wipe();
        m_bytes = std::move(other.m_bytes);
        other.m_bytes = QByteArray();
    }
    return *this;
}

bool Secret::equals(QStringView text) const
{
    QByteArray utf8 = text.toUtf8();
    const bool same =
        utf8.size() == m_bytes.size()
        && (utf8.isEmpty() || std::memcmp(utf8.constData(), m_bytes.constData(), size_t(utf8.size())) == 0);
    detail::wipe(utf8);
    return same;
}

void Secret::wipe()
{
    detail::wipe(m_bytes);
}

void wipe(QString& s)
{
    // Text without a header of its own is a literal in read-only memory.
    if (!s.isEmpty() && s.data_ptr().d_ptr())
        secureZero(const_cast<QChar*>(s.constData()), size_t(s.size()) * sizeof(QChar));
    s = QString();
}

void wipe(QByteArray& b)
{
    // constData() does not detach. On a shared buffer data() would make a copy and zero that,
    // leaving the original bytes in memory.
    if (!b.isEmpty() && b.data_ptr().d_ptr())
        secureZero(const_cast<char*>(b.constData()), size_t(b.size()));
    b = QByteArray();
}

} // namespace dao::detail
