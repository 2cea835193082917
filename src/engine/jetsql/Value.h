#pragma once
// Jet's view of an SQL value, for the jet_* functions: Null, a number, or a
// text (dates are stored texts "YYYY-MM-DD HH:MM:SS").

#include <QDateTime>
#include <QString>
#include <optional>
#include "engine/jetsql/SqliteApi.h"

namespace jetsql {

struct JetValue {
    enum class Type { Null, Integer, Real, Text };
    Type type = Type::Null;
    qint64 i = 0;
    double d = 0;
    QString s;

    static JetValue null() { return {}; }
    static JetValue integer(qint64 v)
    {
        JetValue x;
        x.type = Type::Integer;
        x.i = v;
        return x;
    }
    static JetValue real(double v)
    {
        JetValue x;
        x.type = Type::Real;
        x.d = v;
        return x;
    }
    static JetValue text(QString v)
    {
        JetValue x;
        x.type = Type::Text;
        x.s = std::move(v);
        return x;
    }

    bool isNull() const { return type == Type::Null; }
    bool isNumber() const { return type == Type::Integer || type == Type::Real; }
    double number() const { return type == Type::Integer ? double(i) : d; }
};

JetValue readValue(sqlite3_value* v);
void setResult(sqlite3_context* ctx, const JetValue& v);

// A number as Jet writes it in text: no ".0" on whole numbers, up to 15
// significant digits.
QString numberText(double d);
QString toText(const JetValue& v); // Null as empty text
// A number for a value: numbers, and texts that read as numbers.
std::optional<double> toNumber(const JetValue& v);
// The date of a value: a stored date text, a typed date, or a day number.
std::optional<QDateTime> toDate(const JetValue& v);
// Jet's day number (days since 12/30/1899) and back; a number outside
// Jet's dates (1/1/100 to 12/31/9999) gives an invalid QDateTime.
inline constexpr double kFirstDayNumber = -657434; // 1/1/100
inline constexpr double kLastDayNumber = 2958465; // 12/31/9999
double dayNumber(const QDateTime& dt);
QDateTime fromDayNumber(double days);

// Jet's Format(value, format); Null gives Null.
JetValue formatValue(const JetValue& value, const QString& format);

} // namespace jetsql
