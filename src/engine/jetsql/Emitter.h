#pragma once
// Turns parsed Jet statements into SQLite SQL: resolves names against the
// FROM sources (unknown names become parameters, as in Jet), expands "*",
// inlines stored queries, and maps Jet's operators and functions.

#include "engine/jetsql/Ast.h"
#include "engine/jetsql/JetSql.h"

namespace jetsql {

// The first character of a literal slot's parameter name.
inline constexpr char16_t kLiteralSlotMark = 0x02;

// literalPositions: see translate().
bool emitStatement(const QString& text, Statement& st, const Catalog& catalog, const TranslateOptions& options,
                   Translation& out, TranslateError& err, const QList<int>* literalPositions = nullptr);

bool emitCriteria(const QString& text, Expr& e, const QStringList& columnNames, QString& sqlExpr, QStringList& params,
                  TranslateError& err);

} // namespace jetsql
