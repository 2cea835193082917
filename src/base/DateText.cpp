/*
 * Turns date text into Qt values and back, in two forms. parseDateText reads typed text: it splits
 * at the first blank or ISO "T" and hands the pieces to parseDatePart and parseTimePart. The
 * stored form is stricter, with the year first and fixed widths, and is written by
 * formatStoredDateTime and read by parseStoredDateTime. The parsers advance a position through
 * readNumber and return nullopt unless the text is used up and the result is valid; the formatters
 * turn an invalid value into an empty string.
 */
#include "base/DateText.h"

#include <QStringList>

namespace ov {

namespace {

// Reads a run of 1..maxDigits digits at pos; -1 when there is none.
int readNumber(const QString& s, qsizetype& pos, int maxDigits, int* digits = nullptr)
{
    int value = 0;
    int n = 0;
    // Stops after maxDigits even if more digits follow, so the caller meets the surplus digit
    // where it expects a separator or the end. isDigit() also accepts digits of other scripts; the
    // test against 128 keeps those out, since subtracting '0' only works for ASCII.
    while (pos < s.size() && s[pos].isDigit() && s[pos].unicode() < 128 && n < maxDigits) {
        value = value * 10 + (s[pos].unicode() - '0');
        ++pos;
        ++n;
    }
    if (digits)
        *digits = n;
    return n == 0 ? -1 : value;
}

// The width of the first number picks the order: "2024-03-05" is year first, while "3/5/24" is
// month 3, day 5, year 2024. Both separators must be the same character.
std::optional<QDate> parseDatePart(const QString& s)
{
    qsizetype pos = 0;
    int d1 = 0;
    const int a = readNumber(s, pos, 4, &d1);
    if (a < 0 || pos >= s.size())
        return std::nullopt;
    const QChar sep = s[pos];
    if (sep != u'/' && sep != u'-')
        return std::nullopt;
    ++pos;
    int d2 = 0;
    const int b = readNumber(s, pos, 2, &d2);
    if (b < 0 || pos >= s.size() || s[pos] != sep)
        return std::nullopt;
    ++pos;
    int d3 = 0;
    const int c = readNumber(s, pos, 4, &d3);
    if (c < 0 || pos != s.size())
        return std::nullopt;
    int year = 0, month = 0, day = 0;
    if (d1 == 4) { // ISO: year first
        if (sep != u'-' || d3 > 2)
            return std::nullopt;
        year = a;
        month = b;
        day = c;
    } else { // the short date form: month first
        if (d1 > 2)
            return std::nullopt;
        month = a;
        day = b;
        if (d3 == 4)
            year = c;
        else if (d3 <= 2)
            year = expandTwoDigitYear(c);
        else
            return std::nullopt;
    }
    // The test on the year refuses four-digit input such as "3/5/0024", which QDate would accept
    // as the year 24.
    const QDate date(year, month, day);
    if (!date.isValid() || year < 100)
        return std::nullopt;
    return date;
}

// Takes "14:30", "2:30:15 PM" and the like. The hour may have one digit, but minutes and seconds
// need two, so "2:5" is refused.
std::optional<QTime> parseTimePart(const QString& text)
{
    QString s = text.trimmed();
    int ampm = 0; // 1 AM, 2 PM
    if (s.endsWith(u"AM", Qt::CaseInsensitive) || s.endsWith(u"PM", Qt::CaseInsensitive)) {
        ampm = s.endsWith(u"AM", Qt::CaseInsensitive) ? 1 : 2;
        s.chop(2);
        s = s.trimmed();
    }
    qsizetype pos = 0;
    const int h = readNumber(s, pos, 2);
    if (h < 0 || pos >= s.size() || s[pos] != u':')
        return std::nullopt;
    ++pos;
    int md = 0;
    const int m = readNumber(s, pos, 2, &md);
    if (m < 0 || md != 2)
        return std::nullopt;
    int sec = 0;
    if (pos < s.size() && s[pos] == u':') {
        ++pos;
        int sd = 0;
        sec = readNumber(s, pos, 2, &sd);
        if (sec < 0 || sd != 2)
            return std::nullopt;
        // ISO fractions of a second are dropped: stored values keep seconds.
        if (pos < s.size() && s[pos] == u'.') {
            ++pos;
            int fd = 0;
            // The value is ignored and only the digit count matters. A tenth digit stays unread
            // and fails the end-of-text test below.
            readNumber(s, pos, 9, &fd);
            if (fd == 0)
                return std::nullopt;
        }
    }
    if (pos != s.size())
        return std::nullopt;
    int hour = h;
    if (ampm) {
        if (h < 1 || h > 12)
            return std::nullopt;
        // The remainder turns 12 into 0 before the afternoon offset: 12 AM gives 0, 12 PM gives 12
        // and 3 PM gives 15.
        hour = h % 12 + (ampm == 2 ? 12 : 0);
    }
    const QTime t(hour, m, sec);
    if (!t.isValid())
        return std::nullopt;
    return t;
}

} // namespace

int expandTwoDigitYear(int yy)
{
    // The window runs from 1930 to 2029: 29 becomes 2029 and 30 becomes 1930. The argument is
    // expected to be 0 to 99 and is not checked.
    return yy < 30 ? 2000 + yy : 1900 + yy;
}

std::optional<QDateTime> parseDateText(const QString& text)
{
    const QString s = text.trimmed();
    if (s.isEmpty())
        return std::nullopt;
    // Split the date from a following time at the first blank or ISO "T".
    qsizetype split = -1;
    for (qsizetype i = 0; i < s.size(); ++i) {
        // Index 10 is the place right after a ten-character date such as "2024-03-05"; a "T"
        // anywhere else is no separator.
        if (s[i].isSpace() || (s[i] == u'T' && i == 10)) {
            split = i;
            break;
        }
    }
    const QString first = split < 0 ? s : s.left(split);
    // For "3:05 PM" the first piece is just "3:05", so the whole text goes to parseTimePart, or
    // the PM would be lost.
    if (first.contains(u':')) {
        // A time alone: Jet's zero date carries it.
        const auto t = parseTimePart(s);
        if (!t)
            return std::nullopt;
        return QDateTime(QDate(1899, 12, 30), *t);
    }
    const auto d = parseDatePart(first);
    if (!d)
        return std::nullopt;
    QTime time(0, 0, 0);
    if (split >= 0) {
        const auto t = parseTimePart(s.mid(split + 1));
        if (!t)
            return std::nullopt;
        time = *t;
    }
    return QDateTime(*d, time);
}

// A time in the text is dropped but must still be well formed, or the whole text is refused. A
// time alone yields 1899-12-30.
std::optional<QDate> parseDate(const QString& text)
{
    const auto dt = parseDateText(text);
    if (!dt)
        return std::nullopt;
    return dt->date();
}

QString formatShortDate(const QDate& d)
{
    if (!d.isValid())
        return {};
    // March 5, 2024 becomes "3/5/24". The century is lost, so only years from 1930 to 2029 read
    // back as the same year.
    return QStringLiteral("%1/%2/%3").arg(d.month()).arg(d.day()).arg(d.year() % 100, 2, 10, QLatin1Char('0'));
}

QString formatStoredDateTime(const QDateTime& dt)
{
    if (!dt.isValid())
        return {};
    const QDate d = dt.date();
    const QTime t = dt.time();
    // Zero padding gives four-digit years a fixed length of 19 characters, as in "2024-03-05
    // 07:08:09", which parseStoredDateTime relies on. Milliseconds are not written.
    return QStringLiteral("%1-%2-%3 %4:%5:%6")
        .arg(d.year(), 4, 10, QLatin1Char('0'))
        .arg(d.month(), 2, 10, QLatin1Char('0'))
        .arg(d.day(), 2, 10, QLatin1Char('0'))
        .arg(t.hour(), 2, 10, QLatin1Char('0'))
        .arg(t.minute(), 2, 10, QLatin1Char('0'))
        .arg(t.second(), 2, 10, QLatin1Char('0'));
}

QString formatStoredDate(const QDate& d)
{
    return formatStoredDateTime(QDateTime(d, QTime(0, 0, 0)));
}

std::optional<QDateTime> parseStoredDateTime(const QString& text)
{
    const QString s = text.trimmed();
    // A date alone has 10 characters and a date with a time at least 19; lengths between are
    // refused before any parsing.
    if (s.size() != 10 && s.size() < 19)
        return std::nullopt;
    qsizetype pos = 0;
    int nd = 0;
    const int y = readNumber(s, pos, 4, &nd);
    // Testing the digit count also covers a failed read, which reports zero digits along with its
    // -1.
    if (nd != 4 || pos >= s.size() || s[pos] != u'-')
        return std::nullopt;
    ++pos;
    const int mo = readNumber(s, pos, 2, &nd);
    if (nd != 2 || pos >= s.size() || s[pos] != u'-')
        return std::nullopt;
    ++pos;
    const int d = readNumber(s, pos, 2, &nd);
    if (nd != 2)
        return std::nullopt;
    const QDate date(y, mo, d);
    if (!date.isValid())
        return std::nullopt;
    if (pos == s.size())
        return QDateTime(date, QTime(0, 0, 0));
    if (s[pos] != u' ' && s[pos] != u'T')
        return std::nullopt;
    ++pos;
    int v[3] = {0, 0, 0};
    for (int i = 0; i < 3; ++i) {
        // A colon is expected before the minutes and the seconds, but not before the hour.
        if (i > 0) {
            if (pos >= s.size() || s[pos] != u':')
                return std::nullopt;
            ++pos;
        }
        v[i] = readNumber(s, pos, 2, &nd);
        if (nd != 2)
            return std::nullopt;
    }
    if (pos < s.size() && s[pos] == u'.') { // fractions from other writers
        ++pos;
        readNumber(s, pos, 9, &nd);
    }
    if (pos != s.size())
        return std::nullopt;
    const QTime time(v[0], v[1], v[2]);
    if (!time.isValid())
        return std::nullopt;
    return QDateTime(date, time);
}

} // namespace ov
