/*
 * Converts field values in both directions, choosing the rule by the field's type. fromStored() is
 * lenient: a stored value that does not fit the type is handed back as it is. toStored() is
 * strict: it raises error 3421 and returns false when a value cannot be converted. Null passes
 * through both as an empty QVariant. Dates are read through storedDate(), which keeps a cache for
 * each thread and so needs no lock.
 */
#include "engine/detail/Values.h"

#include "engine/Constants.h"
#include "engine/detail/ErrorMap.h"
#include "base/DateText.h"

#include <QDateTime>
#include <QHash>
#include <cmath>

namespace dao::detail {

// Gives callers an int wherever the value fits: 5 becomes an int, while 2147483648 stays a
// qlonglong.
static QVariant narrow(qlonglong v)
{
    if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max())
        return QVariant(int(v));
    return QVariant(v);
}

// Making a local QDateTime asks the C library for the time zone, which
// rereads its file on every call; the few distinct dates of a table (action
// dates repeat) are made once and shared.
QVariant storedDate(QByteArrayView utf8)
{
    thread_local QHash<QByteArray, QVariant> known;
    // The lookup key borrows the caller's bytes to avoid an allocation; it must not be stored,
    // which is why the insert below makes a copy.
    const QByteArray key = QByteArray::fromRawData(utf8.data(), utf8.size());
    const auto it = known.constFind(key);
    if (it != known.cend())
        return *it;
    const QString text = QString::fromUtf8(utf8);
    // Text that neither parser accepts stays a string, and that result is cached too.
    QVariant v(text);
    if (auto dt = ov::parseStoredDateTime(text))
        v = QVariant(*dt);
    else if (auto typed = ov::parseDateText(text))
        v = QVariant(*typed);
    // Emptying the whole cache at 4096 entries bounds its memory; the dates still in use are
    // simply parsed again.
    if (known.size() >= 4096)
        known.clear();
    known.insert(QByteArray(utf8.data(), utf8.size()), v);
    return v;
}

QVariant fromStored(const QVariant& raw, int type)
{
    if (raw.isNull())
        return QVariant();
    switch (type) {
    case dbBoolean:
        if (raw.typeId() == QMetaType::QString)
            return raw;
        // Any whole number other than 0 reads as True, so a stored 1 also gives -1.
        return QVariant(raw.toLongLong() != 0 ? -1 : 0);
    case dbByte:
    case dbInteger:
    case dbLong:
        if (raw.typeId() == QMetaType::LongLong)
            return narrow(raw.toLongLong());
        return raw;
    case dbSingle:
    case dbDouble:
    case dbCurrency:
        // SQLite may hand back a whole amount as an integer; callers still get a double, 5 as 5.0.
        if (raw.typeId() == QMetaType::LongLong || raw.typeId() == QMetaType::Double)
            return QVariant(raw.toDouble());
        return raw;
    case dbDate:
        if (raw.typeId() == QMetaType::QString)
            return storedDate(raw.toString().toUtf8());
        return raw;
    case dbText:
    case dbMemo:
        // A number found in a text column is returned as text, 12 as "12".
        if (raw.typeId() == QMetaType::LongLong || raw.typeId() == QMetaType::Double)
            return QVariant(raw.toString());
        return raw;
    default:
        if (raw.typeId() == QMetaType::LongLong)
            return narrow(raw.toLongLong());
        return raw;
    }
}

bool toStored(const QVariant& value, int type, QVariant& raw)
{
    if (value.isNull() || !value.isValid()) {
        raw = QVariant();
        return true;
    }
    bool ok = true;
    switch (type) {
    case dbBoolean:
        if (value.typeId() == QMetaType::QString) {
            const QString s = value.toString().trimmed();
            if (s.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0
                || s.compare(QLatin1String("Yes"), Qt::CaseInsensitive) == 0)
                raw = qlonglong(-1);
            else if (s.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0
                     || s.compare(QLatin1String("No"), Qt::CaseInsensitive) == 0)
                raw = qlonglong(0);
            else {
                // Other text must be a number: "2" is stored as -1, "0" as 0, and "maybe" clears
                // ok and ends in the error below.
                const double d = s.toDouble(&ok);
                raw = qlonglong(d != 0 ? -1 : 0);
            }
        } else {
            raw = qlonglong(value.toDouble(&ok) != 0 ? -1 : 0);
            // A bool is taken directly, whatever the conversion to double reported.
            if (value.typeId() == QMetaType::Bool) {
                ok = true;
                raw = qlonglong(value.toBool() ? -1 : 0);
            }
        }
        break;
    case dbByte:
    case dbInteger:
    case dbLong: {
        if (value.typeId() == QMetaType::Bool) {
            raw = qlonglong(value.toBool() ? -1 : 0);
            break;
        }
        const double d =
            value.typeId() == QMetaType::QString ? value.toString().trimmed().toDouble(&ok) : value.toDouble(&ok);
        // The limits are tested on the double, before rounding, because the rounded result of a
        // huge value would be meaningless. Fractions within them are rounded, 2.5 to 3.
        if (ok && (d < -2147483648.0 || d > 2147483647.0))
            ok = false;
        raw = qlonglong(std::llround(d));
        break;
    }
    case dbSingle:
    case dbDouble:
    case dbCurrency: {
        const double d =
            value.typeId() == QMetaType::QString ? value.toString().trimmed().toDouble(&ok) : value.toDouble(&ok);
        raw = d;
        break;
    }
    // A date without a time is stored as midnight. Values that are neither QDateTime nor QDate go
    // through their text form; if that does not parse, dt stays invalid and the conversion fails.
    case dbDate: {
        QDateTime dt;
        if (value.typeId() == QMetaType::QDateTime)
            dt = value.toDateTime();
        else if (value.typeId() == QMetaType::QDate)
            dt = QDateTime(value.toDate(), QTime(0, 0));
        else if (auto parsed = ov::parseDateText(value.toString().trimmed()))
            dt = *parsed;
        ok = dt.isValid();
        if (ok)
            raw = ov::formatStoredDateTime(dt);
        break;
    }
    case dbLongBinary: raw = value.toByteArray(); break;
    default:
        // Spelled out because QVariant would write "true" in lower case; a date likewise gets the
        // stored form instead of Qt's own.
        if (value.typeId() == QMetaType::Bool)
            raw = value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
        else if (value.typeId() == QMetaType::QDateTime)
            raw = ov::formatStoredDateTime(value.toDateTime());
        else
            raw = value.toString();
        break;
    }
    // raw may already have been overwritten here, for example with 0 for an unreadable number, so
    // callers must not use it after false.
    if (!ok) {
        raiseJet(3421);
        return false;
    }
    return true;
}

} // namespace dao::detail
