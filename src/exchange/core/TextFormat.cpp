#include "exchange/core/TextFormat.h"

#include <QStringDecoder>

namespace ov {

namespace {

// Windows-1252 at 0x80..0x9F; the rest of the code page is Latin-1. The five
// unassigned bytes keep their Latin-1 control characters.
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

QString decodeWindows1252(const QByteArray& bytes)
{
    QString out(bytes.size(), Qt::Uninitialized);
    QChar* d = out.data();
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        d[i] = (b >= 0x80 && b <= 0x9F) ? QChar(kCp1252High[b - 0x80]) : QChar(char16_t(b));
    }
    return out;
}

bool isBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

bool isLineEnd(QChar c)
{
    return c == QLatin1Char('\r') || c == QLatin1Char('\n');
}

} // namespace

QString DecodeExchangeText(const QByteArray& bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes.constData() + 3, bytes.size() - 3);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8(bytes);
    if (!utf8.hasError())
        return text;
    return decodeWindows1252(bytes);
}

QString ExchangeTextFault(const QString& text)
{
    qsizetype lineStart = 0;
    const qsizetype n = text.size();
    const QChar* s = text.constData();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = s[i].unicode();
        if (c == u'\r' || c == u'\n') {
            lineStart = i + 1;
            continue;
        }
        if (c < 0x20 && c != u'\t' && c != u'\f' && c != 0x1A)
            return QStringLiteral("it holds binary data");
        if (i - lineStart >= kMaxExchangeLineLength)
            return QStringLiteral("it has a line of more than %1 characters").arg(kMaxExchangeLineLength);
    }
    return QString();
}

TextRecordReader::TextRecordReader(const QString& text) : m_text(text)
{
    while (m_text.endsWith(QChar(0x1A)))
        m_text.chop(1);
}

void TextRecordReader::skipBlankLines()
{
    qsizetype p = m_pos;
    while (p < m_text.size()) {
        const QChar c = m_text[p];
        if (isBlank(c)) {
            ++p;
        } else if (isLineEnd(c)) {
            ++p;
            m_pos = p; // a whole blank line
        } else {
            break;
        }
    }
    if (p >= m_text.size())
        m_pos = p;
}

bool TextRecordReader::readValue(QString& value)
{
    value.clear();
    const qsizetype n = m_text.size();
    while (m_pos < n && isBlank(m_text[m_pos]))
        ++m_pos;
    if (m_pos >= n) {
        // "a,b," ends in an empty value; "a,b" and then nothing ends without one.
        const bool emptyLast = m_afterComma;
        m_afterComma = false;
        return emptyLast;
    }
    m_afterComma = false;
    if (m_text[m_pos] == QLatin1Char('"')) {
        ++m_pos;
        qsizetype start = m_pos;
        while (m_pos < n) {
            if (m_text[m_pos] != QLatin1Char('"')) {
                ++m_pos;
                continue;
            }
            value += QStringView(m_text).mid(start, m_pos - start);
            if (m_pos + 1 < n && m_text[m_pos + 1] == QLatin1Char('"')) {
                value += QLatin1Char('"');
                m_pos += 2;
                start = m_pos;
                continue;
            }
            ++m_pos;
            start = -1;
            break;
        }
        if (start >= 0) // no closing quote: the value runs to the end
            value += QStringView(m_text).mid(start, m_pos - start);
        // Anything between the closing quote and the separator is dropped.
        while (m_pos < n && m_text[m_pos] != QLatin1Char(',') && !isLineEnd(m_text[m_pos]))
            ++m_pos;
    } else {
        const qsizetype start = m_pos;
        while (m_pos < n && m_text[m_pos] != QLatin1Char(',') && !isLineEnd(m_text[m_pos]))
            ++m_pos;
        value = QStringView(m_text).mid(start, m_pos - start).trimmed().toString();
    }
    if (m_pos < n) {
        if (m_text[m_pos] == QLatin1Char(',')) {
            ++m_pos;
            m_afterComma = true;
        } else if (m_text[m_pos] == QLatin1Char('\r')) {
            ++m_pos;
            if (m_pos < n && m_text[m_pos] == QLatin1Char('\n'))
                ++m_pos;
        } else {
            ++m_pos;
        }
    }
    return true;
}

TextRecordReader::Result TextRecordReader::next(TextRecord& record)
{
    skipBlankLines();
    m_afterComma = false;
    if (!readValue(record.number))
        return Result::End;
    if (!readValue(record.name) || !readValue(record.keywords))
        return Result::ReadError;
    return Result::Record;
}

QString FormatTextRecord(const QString& number, const QString& name, const QString& keywords)
{
    QString line;
    line.reserve(number.size() + name.size() + keywords.size() + 10);
    const auto quoted = [&line](const QString& v) {
        line += QLatin1Char('"');
        for (const QChar c : v) {
            if (c == QLatin1Char('"'))
                line += QLatin1Char('"');
            line += c;
        }
        line += QLatin1Char('"');
    };
    line += number;
    line += QLatin1Char(',');
    quoted(name);
    line += QLatin1Char(',');
    quoted(keywords);
    line += QLatin1String("\r\n");
    return line;
}

QByteArray EncodeExchangeText(const QString& text)
{
    return text.toUtf8();
}

} // namespace ov
