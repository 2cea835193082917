/*
 * Declares one function per message, each returning a finished QString by value, so callers do not
 * handle the %1 templates. The numbers beside the declarations exist only as comments: the
 * functions return text alone, and several share 3075, so a number does not lead back to one
 * function.
 */
#pragma once
// Jet's description texts for the translator's errors.

#include <QString>

namespace jetsql::err {

QString missingOperator(const QString& expression); // 3075
QString syntaxInString(const QString& expression); // 3075
QString syntaxInDate(const QString& expression); // 3075
QString missingOperatorInExpression(); // 3077
QString undefinedFunction(const QString& name); // 3085
QString ambiguousField(const QString& name); // 3079
QString inputTable(const QString& name); // 3078
QString fromClause(); // 3131
QString parameterClause(); // 3132
QString insertInto(); // 3134
QString joinOperation(); // 3135
QString orderByClause(); // 3138
QString selectReserved(); // 3141
QString charactersAfterEnd(); // 3142
QString updateStatement(); // 3144
QString deleteTable(); // 3128
QString invalidStatement(); // 3129
QString valuesCount(); // 3346
QString circularReference(const QString& name); // 3103
QString wrongArgumentCount(const QString& name); // 3075 as well
QString unknownDestinationField(const QString& name); // 3127
QString tooComplex(); // 3360

} // namespace jetsql::err
