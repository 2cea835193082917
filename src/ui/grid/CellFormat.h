#pragma once
// How a stored value is shown in a cell and how typed text is stored.

#include <QString>
#include <QVariant>

namespace ov {

// The text of a value under a number format (see GridColumn). Dates without a
// time show as short dates; Null shows as empty text.
QString formatCellValue(const QVariant& value, const QString& numberFormat);

// Typed text as the value of a field of the given engine type: empty text is
// Null for every type but text and memo; dates, numbers and Yes/No are read
// from the text. *ok is false when the text cannot be such a value.
QVariant cellTextToValue(const QString& text, int fieldType, bool* ok = nullptr);

} // namespace ov
