/*
 * Turns stored values into cell text and typed text back into values. The value's own type picks
 * the path on the way out: dates go through formatDate, numbers through formatNumber, and other
 * types show as QVariant writes them. On the way in the field's engine type decides, and a text
 * that does not fit gives Null with *ok false. The named formats and the number parsing use the
 * English locale, so they do not follow the user's regional settings.
 */
#include "ui/grid/CellFormat.h"

#include "engine/Constants.h"
#include "base/DateText.h"

#include <QDateTime>
#include <QLocale>

namespace ov {

namespace {

QString formatDate(const QDateTime& dt, const QString& format)
{
    const QString f = format.trimmed().toLower();
    if (f == QLatin1String("long date"))
        return QLocale(QLocale::English).toString(dt.date(), QStringLiteral("dddd, MMMM d, yyyy"));
    if (f == QLatin1String("medium date"))
        return QLocale(QLocale::English).toString(dt.date(), QStringLiteral("d-MMM-yy"));
    if (f == QLatin1String("short date"))
        return formatShortDate(dt.date());
    // General Date and no format: the time only when there is one.
    if (dt.time() == QTime(0, 0))
        return formatShortDate(dt.date());
    return formatShortDate(dt.date()) + QLatin1Char(' ')
           + QLocale(QLocale::English).toString(dt.time(), QStringLiteral("h:mm:ss AP"));
}

// Decimals of a pattern such as "#,##0.00"; -1 when it is no pattern.
int patternDecimals(const QString& pattern, bool* grouping)
{
    // Digit places must occur at least once: "," or "." alone is no pattern, and a letter ends the
    // scan at once.
    bool digits = false;
    for (QChar c : pattern) {
        if (c == QLatin1Char('0') || c == QLatin1Char('#'))
            digits = true;
        else if (c != QLatin1Char(',') && c != QLatin1Char('.'))
            return -1;
    }
    if (!digits)
        return -1;
    *grouping = pattern.contains(QLatin1Char(','));
    // Counts the places after the first point: "#,##0.00" has 8 characters with the point at index
    // 5, so 8 - 5 - 1 = 2.
    const int dot = pattern.indexOf(QLatin1Char('.'));
    return dot < 0 ? 0 : int(pattern.size()) - dot - 1;
}

QString formatNumber(double v, const QString& format)
{
    const QString f = format.trimmed().toLower();
    QLocale c(QLocale::English);
    if (f == QLatin1String("fixed"))
        return QString::number(v, 'f', 2);
    if (f == QLatin1String("standard"))
        return c.toString(v, 'f', 2);
    if (f == QLatin1String("percent"))
        return QString::number(v * 100.0, 'f', 2) + QLatin1Char('%');
    if (f == QLatin1String("yes/no"))
        return v != 0 ? QStringLiteral("Yes") : QStringLiteral("No");
    if (f == QLatin1String("true/false"))
        return v != 0 ? QStringLiteral("True") : QStringLiteral("False");
    if (f == QLatin1String("on/off"))
        return v != 0 ? QStringLiteral("On") : QStringLiteral("Off");
    // No named format matched, so the text is tried as a digit pattern. Under "#,##0.00" the value
    // 1234.5 shows as 1,234.50, under "0.0" as 1234.5.
    bool grouping = false;
    const int decimals = patternDecimals(format.trimmed(), &grouping);
    if (decimals >= 0) {
        if (grouping)
            return c.toString(v, 'f', decimals);
        return QString::number(v, 'f', decimals);
    }
    // An unknown format falls back to 15 significant digits, which hides binary rounding: 0.1 +
    // 0.2 shows as 0.3.
    return QString::number(v, 'g', 15);
}

} // namespace

QString formatCellValue(const QVariant& value, const QString& numberFormat)
{
    if (value.isNull() || !value.isValid())
        return QString();
    switch (value.typeId()) {
    case QMetaType::QDateTime: return formatDate(value.toDateTime(), numberFormat);
    // Midnight stands for "no time", so formatDate leaves the time out.
    case QMetaType::QDate: return formatDate(QDateTime(value.toDate(), QTime(0, 0)), numberFormat);
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UInt:
    case QMetaType::Double:
    case QMetaType::Float:
        if (numberFormat.isEmpty())
            return value.toString();
        return formatNumber(value.toDouble(), numberFormat);
    default: return value.toString();
    }
}

QVariant cellTextToValue(const QString& text, int fieldType, bool* ok)
{
    // An empty text in a date, Yes/No or number field skips its parser: result stays an invalid
    // QVariant and good stays true, so clearing a cell is accepted as Null.
    bool good = true;
    QVariant result;
    const QString t = text.trimmed();
    switch (fieldType) {
    case dao::dbText:
    case dao::dbMemo: result = text; break;
    case dao::dbDate:
        if (!t.isEmpty()) {
            const auto dt = parseDateText(t);
            good = dt.has_value();
            if (good)
                result = *dt;
        }
        break;
    case dao::dbBoolean:
        if (!t.isEmpty()) {
            const QString l = t.toLower();
            if (l == QLatin1String("yes") || l == QLatin1String("true") || l == QLatin1String("on"))
                result = -1;
            else if (l == QLatin1String("no") || l == QLatin1String("false") || l == QLatin1String("off"))
                result = 0;
            else {
                // Numbers count as Yes/No too, stored as -1 or 0: "5" becomes -1 and "0" becomes
                // 0.
                const int v = t.toInt(&good);
                result = v != 0 ? -1 : 0;
            }
        }
        break;
    case dao::dbByte:
    case dao::dbInteger:
    case dao::dbLong:
        if (!t.isEmpty())
            result = t.toInt(&good);
        break;
    case dao::dbCurrency:
    case dao::dbSingle:
    case dao::dbDouble:
        // The English locale reads a comma as a thousands separator, so "1,234.5" gives 1234.5.
        if (!t.isEmpty())
            result = QLocale(QLocale::English).toDouble(t, &good);
        break;
    default: result = t.isEmpty() ? QVariant() : QVariant(text); break;
    }
    if (ok)
        *ok = good;
    // A failed parse may have left a number in result, such as the 0 of toInt, so it is dropped
    // here.
    return good ? result : QVariant();
}

} // namespace ov
