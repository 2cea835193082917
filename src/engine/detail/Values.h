#pragma once
// Values between the object model (QVariant as callers see them) and the
// stored form: dates as "YYYY-MM-DD HH:MM:SS" text, Yes/No as -1/0.

#include <QByteArrayView>
#include <QVariant>

namespace dao::detail {

// Stored value -> what Field::Value() gives for a field of that type.
QVariant fromStored(const QVariant& raw, int type);
// A stored date text (UTF-8) -> the QDateTime of a date field, or the text
// when it is no date.
QVariant storedDate(QByteArrayView utf8);
// A caller's value -> the stored value; false with error 3421 when it does
// not convert.
bool toStored(const QVariant& value, int type, QVariant& raw);

} // namespace dao::detail
