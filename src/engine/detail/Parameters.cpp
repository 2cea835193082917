/*
 * Turns values given by name into the list a translated statement binds, in two passes. The first
 * looks up and converts each parameter while counting the ones without a value; the second spreads
 * the results and the literals over the statement's slots.
 */
#include "engine/detail/Parameters.h"

#include "engine/Constants.h"
#include "engine/detail/ErrorMap.h"
#include "base/DateText.h"

#include <QDateTime>

namespace dao::detail {

QVariant parameterValue(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::QDateTime: {
        const QDateTime dt = value.toDateTime();
        return dt.isValid() ? QVariant(ov::formatStoredDateTime(dt)) : QVariant();
    }
    case QMetaType::QDate: {
        const QDate d = value.toDate();
        return d.isValid() ? QVariant(ov::formatStoredDateTime(QDateTime(d, QTime(0, 0)))) : QVariant();
    }
    case QMetaType::Bool: return QVariant(qlonglong(value.toBool() ? -1 : 0));
    default: return value;
    }
}

bool bindParameters(const jetsql::Translation& tr, const QStringList& names, const QList<QVariant>& values,
                    QList<QVariant>& bound)
{
    bound.clear();
    int missing = 0;
    QList<QVariant> named;
    for (const QString& name : tr.parameters) {
        qsizetype found = -1;
        for (qsizetype i = 0; i < names.size() && found < 0; ++i)
            if (names.at(i).compare(name, Qt::CaseInsensitive) == 0)
                found = i;
        // Counting goes on after the first gap so the error carries the full number; named then no
        // longer lines up with tr.parameters, but is not used.
        if (found < 0 || found >= values.size() || !values.at(found).isValid())
            ++missing;
        else
            named << parameterValue(values.at(found));
    }
    if (missing > 0) {
        raiseJet(errTooFewParameters, QString::number(missing));
        return false;
    }
    if (tr.binding.isEmpty()) {
        bound = named;
        return true;
    }
    // Negative entries point at literals: -1 is literal 0, -2 is literal 1. A parameter used twice
    // has its index here twice.
    for (int b : tr.binding)
        bound << (b >= 0 ? named.value(b) : tr.literals.value(-1 - b));
    return true;
}

} // namespace dao::detail
