#pragma once
// Named parameters of a translated statement, bound from the values a caller
// gave by name. Record sets and action statements bind through this one
// routine, so a value means the same in both.

#include "engine/jetsql/JetSql.h"

#include <QList>
#include <QStringList>
#include <QVariant>

namespace dao::detail {

// The stored form of a parameter value: a date as "YYYY-MM-DD HH:MM:SS" text,
// as date columns hold it (so "Due = #3/4/2026#" finds a row written through a
// parameter), Yes/No as -1/0; anything else as given.
QVariant parameterValue(const QVariant& value);

// The values of the translation's parameters, in binding order: a literal's
// slot takes the literal, any other the value of the first entry of names
// with its name, ignoring case, as Parameters(name) finds it. False with
// 3061 "Too few parameters. Expected n." when any is missing or has no value.
bool bindParameters(const jetsql::Translation& tr, const QStringList& names, const QList<QVariant>& values,
                    QList<QVariant>& bound);

} // namespace dao::detail
