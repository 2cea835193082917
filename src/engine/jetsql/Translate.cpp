/*
 * Turns Jet SQL into SQL for SQLite in two stages: the parser builds a tree, then the emitter
 * writes the output from that tree and the original text. A failed parse returns false before
 * anything is emitted.
 */
#include "engine/jetsql/JetSql.h"

#include "engine/jetsql/Emitter.h"
#include "engine/jetsql/Parser.h"

namespace jetsql {

bool translate(const QString& jetText, const Catalog& catalog, const TranslateOptions& options, Translation& out,
               TranslateError& err, const QList<int>* literalPositions)
{
    Statement st;
    if (!parseStatement(jetText, st, err))
        return false;
    return emitStatement(jetText, st, catalog, options, out, err, literalPositions);
}

bool translateExpression(const QString& criteria, const QStringList& columnNames, QString& sqlExpr, QStringList& params,
                         TranslateError& err)
{
    ExprPtr e;
    if (!parseCriteria(criteria, e, err))
        return false;
    return emitCriteria(criteria, *e, columnNames, sqlExpr, params, err);
}

} // namespace jetsql
