#pragma once
// Quoting of text values for SQL statements built by concatenation.

#include <QString>

namespace ov {

// The text with every apostrophe doubled.
QString DoubleApostrophes(const QString& text);
// The text as an SQL string literal: apostrophe, DoubleApostrophes, apostrophe.
QString SQLQuote(const QString& text);

} // namespace ov
