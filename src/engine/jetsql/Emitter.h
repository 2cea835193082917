#pragma once
// Turns parsed Jet statements into SQLite SQL: resolves names against the
// FROM sources (unknown names become parameters, as in Jet), expands "*",
// inlines stored queries, and maps Jet's operators and functions.

#include "engine/jetsql/Ast.h"
#include "engine/jetsql/JetSql.h"

namespace jetsql {

bool emitStatement(const QString& text, Statement& st, const Catalog& catalog, const TranslateOptions& options,
                   Translation& out, TranslateError& err);

bool emitCriteria(const QString& text, Expr& e, const QStringList& columnNames, QString& sqlExpr,
                  QStringList& params, TranslateError& err);

} // namespace jetsql
