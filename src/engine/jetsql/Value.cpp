/*
 * Carries values between SQLite and the jet_* functions and converts them by Jet's rules.
 * readValue turns an argument into a JetValue, toText, toNumber and toDate reinterpret it, and
 * setResult hands a result back. Dates and day numbers are converted by two functions that must
 * mirror each other, including the sign rule before 12/30/1899.
 */
#include "engine/jetsql/Value.h"

#include "base/DateText.h"

#include <cmath>
#include "engine/jetsql/SqliteApi.h"

namespace jetsql {

JetValue readValue(sqlite3_value* v)
{
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER: return JetValue::integer(sqlite3_value_int64(v));
    case SQLITE_FLOAT: return JetValue::real(sqlite3_value_double(v));
    case SQLITE_NULL: return JetValue::null();
    default: {
        // The text must be fetched before its byte count: fetching may convert the value, a blob
        // included, and the count then belongs to the converted UTF-8.
        const auto* p = reinterpret_cast<const char*>(sqlite3_value_text(v));
        return JetValue::text(QString::fromUtf8(p, sqlite3_value_bytes(v)));
    }
    }
}

void setResult(sqlite3_context* ctx, const JetValue& v)
{
    switch (v.type) {
    case JetValue::Type::Null: sqlite3_result_null(ctx); break;
    case JetValue::Type::Integer: sqlite3_result_int64(ctx, v.i); break;
    case JetValue::Type::Real: sqlite3_result_double(ctx, v.d); break;
    case JetValue::Type::Text: {
        const QByteArray u = v.s.toUtf8();
        // SQLITE_TRANSIENT makes SQLite copy the bytes, since u is gone when this case ends.
        sqlite3_result_text(ctx, u.constData(), int(u.size()), SQLITE_TRANSIENT);
        break;
    }
    }
}

QString numberText(double d)
{
    if (std::isfinite(d) && d == std::trunc(d) && std::fabs(d) < 1e15)
        return QString::number(qint64(d));
    // Fractions and magnitudes from 1e15 up come here; 1e15 itself gives "1e+15", rewritten below
    // to "1E+15".
    QString s = QString::number(d, 'g', 15);
    // Jet writes exponents as E+20, E-05.
    const qsizetype e = s.indexOf(u'e');
    if (e >= 0) {
        QString mant = s.left(e);
        QString exp = s.mid(e + 1);
        QChar sign = u'+';
        if (exp.startsWith(u'-') || exp.startsWith(u'+')) {
            sign = exp[0];
            exp = exp.mid(1);
        }
        while (exp.size() < 2)
            exp.prepend(u'0');
        s = mant + u'E' + sign + exp;
    }
    return s;
}

QString toText(const JetValue& v)
{
    switch (v.type) {
    case JetValue::Type::Null: return {};
    case JetValue::Type::Integer: return QString::number(v.i);
    case JetValue::Type::Real: return numberText(v.d);
    case JetValue::Type::Text: return v.s;
    }
    return {};
}

std::optional<double> toNumber(const JetValue& v)
{
    if (v.isNumber())
        return v.number();
    if (v.type != JetValue::Type::Text)
        return std::nullopt;
    const QString t = v.s.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    bool ok = false;
    // Reads in the C locale whatever the user's settings: "1.5" gives 1.5, "1,5" gives no number.
    const double d = t.toDouble(&ok);
    if (!ok)
        return std::nullopt;
    return d;
}

double dayNumber(const QDateTime& dt)
{
    static const QDate zero(1899, 12, 30);
    const qint64 days = zero.daysTo(dt.date());
    const double frac = dt.time().msecsSinceStartOfDay() / 86400000.0;
    // Before the zero date Jet counts the time part away from zero as well.
    return days >= 0 ? double(days) + frac : double(days) - frac;
}

QDateTime fromDayNumber(double days)
{
    // Jet's dates run from 1/1/100 to 12/31/9999; a day number outside
    // them is no date (and would not fit the integers below).
    if (!std::isfinite(days) || days < kFirstDayNumber || days >= kLastDayNumber + 1)
        return QDateTime();
    static const QDate zero(1899, 12, 30);
    const double whole = std::trunc(days);
    // The time counts forward within the day even for negative numbers: -1.25 is 12/29/1899 06:00,
    // as dayNumber writes it.
    const double frac = std::fabs(days - whole);
    const QDate d = zero.addDays(qint64(whole));
    // Rounds to whole seconds. 0.999999 of a day becomes 86400 s, which addMSecs would wrap to
    // midnight of the same day, so the next line holds it at 23:59:59.
    const int ms = int(std::llround(frac * 86400000.0 / 1000.0) * 1000);
    return QDateTime(d, QTime(0, 0).addMSecs(ms >= 86400000 ? 86399000 : ms));
}

std::optional<QDateTime> toDate(const JetValue& v)
{
    if (v.type == JetValue::Type::Text) {
        // The stored form is tried before a typed date; text never goes through fromDayNumber.
        if (auto dt = ov::parseStoredDateTime(v.s))
            return dt;
        return ov::parseDateText(v.s);
    }
    if (v.isNumber()) {
        const QDateTime dt = fromDayNumber(v.number());
        if (dt.isValid())
            return dt;
    }
    return std::nullopt;
}

} // namespace jetsql
