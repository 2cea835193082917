#pragma once
// Record sets on the open database. A failed read asks question 10027 until
// it works or the user gives up; giving up ends the program (snapshot: at
// once, dynaset: through ShutDown) and the opener returns null.

#include <QString>
#include <QVariantList>
#include <memory>

namespace dao {
class Recordset;
}

namespace ov {

// Read-only set (kind 4); busy text "Reading data...".
std::unique_ptr<dao::Recordset> OpenSnapshot(const QString& sql);
// Updatable set (kind 2) with optimistic locking; busy text "Retrieving
// data ...". options go to the engine (dbAppendOnly, ...).
std::unique_ptr<dao::Recordset> OpenDynaset(const QString& sql, int options = 0);
// The stored query's set of the given kind; each parameter value, as trimmed
// text, goes to the query's parameters in order. A failure is logged and
// shown as an internal error, then ShutDown runs; the result is null.
std::unique_ptr<dao::Recordset> OpenQueryDef(const QString& queryName, int type, const QVariantList& parameters = {});

} // namespace ov
