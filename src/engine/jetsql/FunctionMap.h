#pragma once
// Which SQLite text each Jet function of an expression becomes.

#include <QString>
#include <QStringList>

namespace jetsql {

enum class ValueType { Unknown, Null, Number, Text, Date };

struct MappedCall {
    QString sql;
    ValueType type = ValueType::Unknown;
    bool aggregate = false;
};

enum class MapResult { Ok, UnknownFunction, WrongArgumentCount };

// name as written (a trailing "$" is allowed); args already emitted.
// star: Count(*).
MapResult mapFunction(const QString& name, const QStringList& args, bool star, MappedCall& out);

// True for the functions that Jet also accepts without parentheses (Date, Now, Time).
bool isBareFunction(const QString& name);

} // namespace jetsql
