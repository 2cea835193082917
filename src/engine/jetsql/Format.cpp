// Jet's Format function: text ("@" and "&" placeholders), number ("0", "#",
// ",", ".", "%") and date ("mm/dd/yy", "Short Date", ...) patterns.

#include "engine/jetsql/Value.h"

#include "base/DateText.h"

#include <QLocale>
#include <cmath>

namespace jetsql {

namespace {

// Cuts a format at each ';' that is neither quoted nor escaped. Quotes and backslashes stay in the
// pieces, because the section formatters interpret them later. The last piece is added even when
// empty, so the list has at least one entry and callers may read sections[0] unchecked; "0;" gives
// "0" and "".
QStringList splitSections(const QString& f)
{
    QStringList out;
    QString cur;
    bool quoted = false;
    for (qsizetype i = 0; i < f.size(); ++i) {
        const QChar c = f[i];
        if (c == u'"')
            quoted = !quoted;
        // Copies the escaped character along with its backslash, so an escaped ';' does not split
        // and an escaped quote does not toggle the quoted state.
        if (c == u'\\' && i + 1 < f.size()) {
            cur += c;
            cur += f[++i];
            continue;
        }
        if (c == u';' && !quoted) {
            out << cur;
            cur.clear();
            continue;
        }
        cur += c;
    }
    out << cur;
    return out;
}

// Lays the characters of value over the '@' and '&' placeholders of f. When the value runs out,
// '@' yields a space and '&' yields nothing. A format without placeholders only applies the case
// change, so "abc" under ">" gives "ABC".
QString formatText(const QString& value, const QString& f)
{
    // Count the placeholders; literal characters stay where they stand.
    bool leftToRight = false;
    int caseMode = 0; // 1 lower, 2 upper
    int placeholders = 0;
    for (qsizetype i = 0; i < f.size(); ++i) {
        const QChar c = f[i];
        if (c == u'\\') {
            ++i;
            continue;
        }
        if (c == u'!')
            leftToRight = true;
        else if (c == u'<')
            caseMode = 1;
        else if (c == u'>')
            caseMode = 2;
        else if (c == u'@' || c == u'&')
            ++placeholders;
    }
    QString v = caseMode == 1 ? value.toLower() : caseMode == 2 ? value.toUpper() : value;
    if (placeholders == 0)
        return v;
    // Characters of the value assigned to placeholders.
    QString out;
    const int n = int(v.size());
    int taken = 0;
    if (!leftToRight) {
        // Right to left: extra characters of the value go in front.
        QStringList pieces;
        // idx counts the characters not yet placed. "5551234" under "@@@-@@@@" fills from the
        // right to "555-1234", while "1234" leaves three spaces before the dash.
        int idx = n;
        for (qsizetype i = f.size() - 1; i >= 0; --i) {
            const QChar c = f[i];
            // Walking backwards meets the escaped character before its backslash, so the check
            // looks one position ahead and the extra step skips the backslash.
            if (i > 0 && f[i - 1] == u'\\') {
                pieces.prepend(QString(c));
                --i;
                continue;
            }
            if (c == u'@' || c == u'&') {
                if (idx > 0) {
                    pieces.prepend(QString(v[--idx]));
                    ++taken;
                } else if (c == u'@') {
                    pieces.prepend(QStringLiteral(" "));
                }
            } else if (c != u'!' && c != u'<' && c != u'>' && c != u'"') {
                pieces.prepend(QString(c));
            }
        }
        // Whatever did not fit goes in front: "15551234" under "@@@-@@@@" becomes "1555-1234".
        out = v.left(idx) + pieces.join(QString());
    } else {
        // With '!' the value fills from the left and the padding lands at the end: "1234" under
        // "!@@@-@@@@" gives "123-4" and three spaces. Surplus characters are appended after the
        // pattern.
        for (qsizetype i = 0; i < f.size(); ++i) {
            const QChar c = f[i];
            if (c == u'\\' && i + 1 < f.size()) {
                out += f[++i];
                continue;
            }
            if (c == u'@' || c == u'&') {
                if (taken < n)
                    out += v[taken++];
                else if (c == u'@')
                    out += u' ';
            } else if (c != u'!' && c != u'<' && c != u'>' && c != u'"') {
                out += c;
            }
        }
        out += v.mid(taken);
    }
    return out;
}

// Fixed English names, independent of the locale; index with month() - 1.
const char* const kMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                               "July",    "August",   "September", "October", "November", "December"};
// Starts with Monday because QDate::dayOfWeek() returns 1 for Monday; index with dayOfWeek() - 1.
const char* const kDays[] = {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"};

// Translates a named date format, ignoring case and outer spaces, into a pattern for formatDate().
// An empty result means the name is unknown, which formatValue() takes as the signal to try the
// other kinds of pattern. Minutes are written "n" here, so they cannot be taken for months.
QString expandNamedDate(const QString& f)
{
    const QString l = f.trimmed().toLower();
    if (l == u"short date")
        return QStringLiteral("m/d/yy");
    if (l == u"medium date")
        return QStringLiteral("dd-mmm-yy");
    if (l == u"long date")
        return QStringLiteral("dddd, mmmm d, yyyy");
    if (l == u"long time")
        return QStringLiteral("h:nn:ss AM/PM");
    if (l == u"medium time")
        return QStringLiteral("hh:nn AM/PM");
    if (l == u"short time")
        return QStringLiteral("hh:nn");
    return QString();
}

// Reads the pattern as runs of one repeated letter, ignoring case, where the run length picks the
// form: for Monday 4 March 2024, "d" gives 4, "dd" 04, "ddd" Mon and "dddd" Monday. dt must hold a
// valid date, since month() and dayOfWeek() are 0 for an invalid one and would index before the
// start of the name tables.
QString formatDate(const QDateTime& dt, const QString& f)
{
    const QDate d = dt.date();
    const QTime t = dt.time();
    // Looked up before the scan because the hour usually stands ahead of the marker, yet has to
    // know whether to use the 12-hour clock.
    const bool hasAmPm = f.contains(QLatin1String("AM/PM"), Qt::CaseInsensitive)
                         || f.contains(QLatin1String("A/P"), Qt::CaseInsensitive)
                         || f.contains(QLatin1String("AMPM"), Qt::CaseInsensitive);
    QString out;
    // Remembers that an hour came before, so that a following "m" or "mm" is read as minutes.
    bool lastWasHour = false;
    for (qsizetype i = 0; i < f.size();) {
        const QChar c = f[i];
        const QChar lc = c.toLower();
        qsizetype run = 1;
        while (i + run < f.size() && f[i + run].toLower() == lc)
            ++run;
        auto two = [](int v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); };
        if (c == u'\\' && i + 1 < f.size()) {
            out += f[i + 1];
            i += 2;
            continue;
        }
        if (c == u'"') {
            const qsizetype close = f.indexOf(u'"', i + 1);
            // Without a closing quote the rest of the pattern is literal, and i ends up past the
            // end, which stops the loop.
            const qsizetype stop = close < 0 ? f.size() : close;
            out += f.mid(i + 1, stop - i - 1);
            i = stop + 1;
            continue;
        }
        // The markers have to be tested before the single letters; otherwise the "M" in "AM/PM"
        // would print the month. The case of the first letter decides the case of the output.
        if (f.mid(i, 5).compare(QLatin1String("AM/PM"), Qt::CaseInsensitive) == 0) {
            const bool upper = f[i].isUpper();
            const QString s = t.hour() < 12 ? QStringLiteral("AM") : QStringLiteral("PM");
            out += upper ? s : s.toLower();
            i += 5;
            continue;
        }
        if (f.mid(i, 3).compare(QLatin1String("A/P"), Qt::CaseInsensitive) == 0) {
            const bool upper = f[i].isUpper();
            const QString s = t.hour() < 12 ? QStringLiteral("A") : QStringLiteral("P");
            out += upper ? s : s.toLower();
            i += 3;
            continue;
        }
        if (f.mid(i, 4).compare(QLatin1String("AMPM"), Qt::CaseInsensitive) == 0) {
            out += t.hour() < 12 ? QStringLiteral("AM") : QStringLiteral("PM");
            i += 4;
            continue;
        }
        if (lc == u'd') {
            if (run == 1)
                out += QString::number(d.day());
            else if (run == 2)
                out += two(d.day());
            else if (run == 3)
                out += QLatin1String(kDays[d.dayOfWeek() - 1]).left(3);
            else if (run == 4)
                out += QLatin1String(kDays[d.dayOfWeek() - 1]);
            else if (run == 5)
                out += ov::formatShortDate(d);
            else
                out += formatDate(dt, QStringLiteral("dddd, mmmm d, yyyy"));
            lastWasHour = false;
        } else if (lc == u'm') {
            // In "h:mm" the second part is minutes, but in "h-mm" it is the month, since '-'
            // clears the flag. Three or more letters give the month name even after an hour.
            if (lastWasHour && run <= 2) { // "h:mm" means minutes
                out += run == 1 ? QString::number(t.minute()) : two(t.minute());
            } else if (run == 1)
                out += QString::number(d.month());
            else if (run == 2)
                out += two(d.month());
            else if (run == 3)
                out += QLatin1String(kMonths[d.month() - 1]).left(3);
            else
                out += QLatin1String(kMonths[d.month() - 1]);
            lastWasHour = false;
        } else if (lc == u'y') {
            // A single "y" is the day of the year, two or three give the two-digit year, and four
            // or more the full year.
            if (run == 1)
                out += QString::number(d.dayOfYear());
            else if (run <= 3)
                out += two(d.year() % 100);
            else
                out += QString::number(d.year());
            lastWasHour = false;
        } else if (lc == u'h') {
            int h = t.hour();
            if (hasAmPm) {
                // Hours 0 and 12 both show as 12, and 13 shows as 1.
                h %= 12;
                if (h == 0)
                    h = 12;
            }
            out += run == 1 ? QString::number(h) : two(h);
            lastWasHour = true;
        } else if (lc == u'n') {
            out += run == 1 ? QString::number(t.minute()) : two(t.minute());
            lastWasHour = false;
        } else if (lc == u's') {
            out += run == 1 ? QString::number(t.second()) : two(t.second());
            lastWasHour = false;
        } else if (lc == u'w') {
            if (run == 1)
                out += QString::number(d.dayOfWeek() % 7 + 1);
            else
                out += QString::number((d.dayOfYear() + QDate(d.year(), 1, 1).dayOfWeek() % 7 - 1) / 7 + 1);
            lastWasHour = false;
        } else if (lc == u'q') {
            // Integer division groups the months by three: May gives (5 - 1) / 3 + 1 = 2.
            out += QString::number((d.month() - 1) / 3 + 1);
            lastWasHour = false;
        } else if (lc == u'c') {
            out += ov::formatShortDate(d);
            if (t != QTime(0, 0))
                out += u' ' + formatDate(dt, QStringLiteral("h:nn:ss AM/PM"));
        } else {
            out += f.mid(i, run);
            // A colon or a space keeps the hour flag alive, while other literal characters reached
            // here clear it.
            if (c != u':' && c != u' ')
                lastWasHour = lastWasHour && c == u':';
        }
        i += run;
    }
    return out;
}

// One '0' or '#' is enough; '.', ',' and '%' alone do not make a number pattern.
bool looksLikeNumberFormat(const QString& f)
{
    for (const QChar c : f) {
        if (c == u'0' || c == u'#')
            return true;
    }
    return false;
}

// Quoted text is skipped, so a letter such as the "d" in a quoted "days" does not count.
// formatValue() asks this only after the number patterns have had their turn.
bool looksLikeDateFormat(const QString& f)
{
    bool quoted = false;
    for (const QChar c : f) {
        if (c == u'"')
            quoted = !quoted;
        if (quoted)
            continue;
        const QChar l = c.toLower();
        if (l == u'd' || l == u'm' || l == u'y' || l == u'h' || l == u'n' || l == u's' || l == u'q' || l == u'w')
            return true;
    }
    return false;
}

// Puts a comma wherever the count of digits still to come is a multiple of three: "1234567"
// becomes "1,234,567". Expects bare digits, with no sign or decimal part.
QString groupThousands(const QString& digits)
{
    QString out;
    const int n = int(digits.size());
    for (int i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0)
            out += u',';
        out += digits[i];
    }
    return out;
}

// Formats the magnitude of v with one section and prints no sign; that is left to formatNumber().
// A section without '0' or '#' is returned unchanged, so a zero section "Zero" shows just that
// word.
QString formatNumberSection(double v, const QString& f)
{
    // Split into the literal prefix, the digit pattern and the literal suffix.
    qsizetype first = -1, last = -1;
    for (qsizetype i = 0; i < f.size(); ++i) {
        const QChar c = f[i];
        // '.' and ',' join the digit pattern only once a '0' or '#' has been seen. "($#,##0.00)"
        // splits into "($", "#,##0.00" and ")".
        if (c == u'0' || c == u'#' || ((c == u'.' || c == u',') && first >= 0)) {
            if (first < 0)
                first = i;
            last = i;
        }
    }
    if (first < 0)
        return f;
    auto literal = [](const QString& s) {
        QString out;
        for (qsizetype i = 0; i < s.size(); ++i) {
            if (s[i] == u'\\' && i + 1 < s.size())
                out += s[++i];
            else if (s[i] != u'"')
                out += s[i];
        }
        return out;
    };
    QString prefix = literal(f.left(first));
    QString suffix = literal(f.mid(last + 1));
    const QString pat = f.mid(first, last - first + 1);
    // The '%' itself stays in the literal text around the digits: 0.256 under "0.00%" gives
    // "25.60%".
    if (f.contains(u'%'))
        v *= 100;
    const qsizetype dot = pat.indexOf(u'.');
    const QString intPat = dot < 0 ? pat : pat.left(dot);
    const QString fracPat = dot < 0 ? QString() : pat.mid(dot + 1);
    const bool thousands = intPat.contains(u',');
    int minInt = 0;
    for (const QChar c : intPat)
        if (c == u'0')
            ++minInt;
    // decimals is the most digits shown and minFrac the fewest, set by the position of the last
    // '0': "0.0#" gives 2 and 1.
    int decimals = 0, minFrac = 0;
    for (const QChar c : fracPat) {
        if (c == u'0' || c == u'#')
            ++decimals;
        if (c == u'0')
            minFrac = decimals;
    }
    // Round half away from zero, as Format does.
    const double scale = std::pow(10.0, decimals);
    // 0.125 with two decimals becomes 12.5, rounds to 13 and gives 0.13.
    const double rounded = std::round(std::fabs(v) * scale) / scale;
    QString s = QString::number(rounded, 'f', decimals);
    QString ip = dot < 0 && decimals == 0 ? s : s.section(u'.', 0, 0);
    QString fp = decimals > 0 ? s.section(u'.', 1, 1) : QString();
    // Drops only zeros that stand on '#' places: 1.5 under "0.0#" goes from "50" to "5" and prints
    // "1.5".
    while (fp.size() > minFrac && fp.endsWith(u'0'))
        fp.chop(1);
    // With no '0' before the dot a lone zero disappears, so 0.5 under "#.##" prints ".5".
    if (ip == u"0" && minInt == 0)
        ip.clear();
    // Padding has to come before the grouping so that the added zeros are grouped too: 7 under
    // "0,000" becomes "0007", then "0,007".
    while (ip.size() < minInt)
        ip.prepend(u'0');
    if (thousands)
        ip = groupThousands(ip);
    QString body = ip;
    if (dot >= 0 && (!fp.isEmpty() || minFrac > 0))
        body += u'.' + fp;
    else if (dot >= 0 && fp.isEmpty())
        body += u'.';
    // Removes a dot left without digits when the decimals are all '#': 5 under "0.##" gives "5".
    // Under "0." the dot stays.
    if (body.endsWith(u'.') && minFrac == 0 && decimals > 0)
        body.chop(1);
    return prefix + body + suffix;
}

// Picks the section by sign: the first for positive values, the second for negative, the third for
// zero. A missing or empty section falls back to the first.
QString formatNumber(double v, const QString& f)
{
    const QStringList sections = splitSections(f);
    // The negative section gets the magnitude and no minus is added, so it has to mark the sign
    // itself, as the parentheses in "($#,##0.00)" do.
    if (v < 0 && sections.size() >= 2 && !sections[1].isEmpty())
        return formatNumberSection(-v, sections[1]);
    if (v == 0 && sections.size() >= 3 && !sections[2].isEmpty())
        return formatNumberSection(0, sections[2]);
    const QString body = formatNumberSection(std::fabs(v), sections[0]);
    const bool zeroShown = std::round(std::fabs(v) * 1e9) == 0;
    // In the first section the minus goes before the whole text, prefix included: -5 under "$0.00"
    // gives "-$5.00".
    return (v < 0 && !zeroShown ? QStringLiteral("-") : QString()) + body;
}

// Handles the named number formats; l must already be trimmed and in lower case. matched reports
// whether the name was known, so the caller need not read meaning into an empty string. The
// two-word formats treat any nonzero value as true, so -1 under "yes/no" gives "Yes".
QString namedNumber(double v, const QString& l, bool& matched)
{
    matched = true;
    if (l == u"general number")
        return numberText(v);
    if (l == u"currency")
        return formatNumber(v, QStringLiteral("$#,##0.00;($#,##0.00)"));
    if (l == u"fixed")
        return formatNumber(v, QStringLiteral("0.00"));
    if (l == u"standard")
        return formatNumber(v, QStringLiteral("#,##0.00"));
    if (l == u"percent")
        return formatNumber(v, QStringLiteral("0.00%"));
    if (l == u"scientific") {
        QString s = QString::number(v, 'E', 2);
        return s;
    }
    if (l == u"yes/no")
        return v != 0 ? QStringLiteral("Yes") : QStringLiteral("No");
    if (l == u"true/false")
        return v != 0 ? QStringLiteral("True") : QStringLiteral("False");
    if (l == u"on/off")
        return v != 0 ? QStringLiteral("On") : QStringLiteral("Off");
    matched = false;
    return QString();
}

// 30 December 1899 is day zero of Jet's date type, so a value on that day with a time is a pure
// time and prints without the date. At midnight the date is printed after all, as the result would
// otherwise be empty.
QString generalDate(const QDateTime& dt)
{
    QString s;
    if (dt.date() != QDate(1899, 12, 30) || dt.time() == QTime(0, 0))
        s = ov::formatShortDate(dt.date());
    if (dt.time() != QTime(0, 0)) {
        if (!s.isEmpty())
            s += u' ';
        s += formatDate(dt, QStringLiteral("h:nn:ss AM/PM"));
    }
    return s;
}

} // namespace

// Tries the kinds of format in a fixed order: general and named dates, text, numbers, then date
// patterns. The order matters because the pattern characters overlap, and the first kind that fits
// returns. Null stays Null whatever the format.
JetValue formatValue(const JetValue& value, const QString& format)
{
    if (value.isNull())
        return JetValue::null();
    const QString l = format.trimmed().toLower();
    // Set only for a text value that parses as a stored date; such a value is shown as a date
    // under an empty format and is kept away from the number formats below.
    const std::optional<QDateTime> storedDate =
        value.type == JetValue::Type::Text ? ov::parseStoredDateTime(value.s) : std::nullopt;

    if (format.isEmpty() || l == u"general date") {
        if (storedDate)
            return JetValue::text(generalDate(*storedDate));
        if (l == u"general date") {
            if (auto dt = toDate(value))
                return JetValue::text(generalDate(*dt));
        }
        return JetValue::text(toText(value));
    }
    const QString namedDate = expandNamedDate(format);
    if (!namedDate.isEmpty()) {
        if (auto dt = toDate(value))
            return JetValue::text(formatDate(*dt, namedDate));
        return JetValue::text(toText(value));
    }
    // '@' or '&' alone makes this a text pattern, whereas '<' and '>' do so only if the format has
    // no number or date characters.
    if (format.contains(u'@') || format.contains(u'&')
        || ((format.contains(u'<') || format.contains(u'>')) && !looksLikeNumberFormat(format)
            && !looksLikeDateFormat(format))) {
        const QStringList sections = splitSections(format);
        const QString text = toText(value);
        if (text.isEmpty() && sections.size() > 1)
            return JetValue::text(formatText(text, sections[1]));
        return JetValue::text(formatText(text, sections[0]));
    }
    // A number under a date pattern matches neither test in this block and falls through to the
    // date patterns.
    if (auto n = toNumber(value); n && !storedDate) {
        bool matched = false;
        const QString named = namedNumber(*n, l, matched);
        if (matched)
            return JetValue::text(named);
        if (looksLikeNumberFormat(format))
            return JetValue::text(formatNumber(*n, format));
    }
    // If the value cannot be read as a date, control drops to the plain text below and no error is
    // raised.
    if (looksLikeDateFormat(format)) {
        if (auto dt = toDate(value))
            return JetValue::text(formatDate(*dt, format));
    }
    // A text that fits no pattern comes back as it is.
    return JetValue::text(toText(value));
}

} // namespace jetsql
