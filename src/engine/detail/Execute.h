#pragma once
// Runs an action statement (INSERT, UPDATE, DELETE, SELECT ... INTO, DDL),
// with an IN "file" clause attaching that file for the statement.

#include "engine/detail/Connection.h"

namespace dao::detail {

bool executeStatement(const std::shared_ptr<Connection>& conn, const QString& jetText, const QStringList& names,
                      const QList<QVariant>& values, int options);

} // namespace dao::detail
