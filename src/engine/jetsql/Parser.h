#pragma once
// Recursive-descent parser of Jet statements and criteria expressions. Each
// token is looked at a bounded number of times: the parser never backtracks.

#include "engine/jetsql/Ast.h"
#include "engine/jetsql/JetSql.h"

namespace jetsql {

bool parseStatement(const QString& text, Statement& out, TranslateError& err);

// A criteria text alone ("ID = 12", "ItemName Like 'Tax*'"), as FindFirst takes it.
bool parseCriteria(const QString& text, ExprPtr& out, TranslateError& err);

} // namespace jetsql
