#pragma once
// Values between the object model (QVariant as callers see them) and the
// stored form: dates as "YYYY-MM-DD HH:MM:SS" text, Yes/No as -1/0.

#include <QVariant>

namespace dao::detail {

// Stored value -> what Field::Value() gives for a field of that type.
QVariant fromStored(const QVariant& raw, int type);
// A caller's value -> the stored value; false with error 3421 when it does
// not convert.
bool toStored(const QVariant& value, int type, QVariant& raw);

} // namespace dao::detail
