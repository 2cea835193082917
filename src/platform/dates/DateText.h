#pragma once
// The one module that parses and formats dates, and the one clock.
// Short date form M/d/yy (typed as MM/DD/YY), two-digit years 1930-2029, also
// M/d/yyyy and ISO. Stored dates are ISO-8601 text "YYYY-MM-DD HH:MM:SS".

#include <QDate>
#include <QDateTime>
#include <QString>
#include <optional>

namespace ov {

// Parses the short date form, M/d/yyyy and ISO (date or date and time).
std::optional<QDateTime> parseDateText(const QString& text);
std::optional<QDate> parseDate(const QString& text);

// "M/d/yy" as shown in lists and dialogs.
QString formatShortDate(const QDate& d);
// "YYYY-MM-DD HH:MM:SS" as stored in database files.
QString formatStoredDateTime(const QDateTime& dt);
std::optional<QDateTime> parseStoredDateTime(const QString& text);

// "Now" for the whole program; tests may fix it.
QDateTime now();
QDate today();
void setFixedNow(const QDateTime& dt);   // an invalid QDateTime releases it

} // namespace ov
