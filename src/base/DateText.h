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
// A time may follow a short date ("12/21/26 10:30", "12/21/26 10:30:15 PM"),
// and a time alone reads as that time on 12/30/1899, the zero date.
// Surrounding blanks are ignored; anything else that does not form a real
// calendar date gives nullopt.
std::optional<QDateTime> parseDateText(const QString& text);
std::optional<QDate> parseDate(const QString& text);

// Two-digit years: 30-99 are 1930-1999, 00-29 are 2000-2029.
int expandTwoDigitYear(int yy);

// "M/d/yy" as shown in lists and dialogs.
QString formatShortDate(const QDate& d);
// "YYYY-MM-DD HH:MM:SS" as stored in database files; empty for an invalid value.
QString formatStoredDateTime(const QDateTime& dt);
// The stored text of a date at midnight.
QString formatStoredDate(const QDate& d);
// Reads the stored form; also accepts the date alone ("YYYY-MM-DD") and a "T"
// between date and time.
std::optional<QDateTime> parseStoredDateTime(const QString& text);

// "Now" for the whole program (whole seconds); tests may fix it.
QDateTime now();
QDate today();
void setFixedNow(const QDateTime& dt); // an invalid QDateTime releases it

} // namespace ov
