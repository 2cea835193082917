/*
 * Keeps the parts of a SELECT statement and joins them on request. BuildSQL refreshes the select
 * and where clauses from their lists, when these are filled, and adds the order clause; later
 * changes to a part reach SQLStatement only through another BuildSQL call.
 */
#include "data/query/clsQuery.h"

#include "common/Messages.h"

namespace ov {

void clsQuery::Clear()
{
    IntoClause.clear();
    InClause.clear();
    SelectClause.clear();
    FromClause.clear();
    WhereClause.clear();
    SQLStatement.clear();
    FieldList.clear();
    WhereList.clear();
    ClearOrder();
}

void clsQuery::ClearOrder()
{
    OrderList.clear();
    OrderDirList.clear();
}

void clsQuery::CopyFrom(const clsQuery& other)
{
    // Without this test, copying a query to itself would clear it first and lose everything.
    if (&other == this)
        return;
    Clear();
    *this = other;
}

QString clsQuery::BuildOrderClause() const
{
    // Unequal lists are reported and give no order clause, so the statement is built unsorted.
    if (OrderList.size() != OrderDirList.size()) {
        InternalError(QStringLiteral("BuildOrderClause ERROR: Field list and Direction List are not balanced."));
        return QString();
    }
    QString clause;
    for (qsizetype i = 0; i < OrderList.size(); ++i) {
        clause += (i == 0 ? QStringLiteral("ORDER BY ") : QStringLiteral(", "));
        clause += OrderList.at(i) + QLatin1Char(' ') + OrderDirList.at(i);
    }
    return clause + QLatin1Char(' ');
}

QString clsQuery::BuildSQL()
{
    if (!FieldList.isEmpty())
        SelectClause = QStringLiteral("SELECT ") + FieldList.join(QStringLiteral(", "));
    if (!WhereList.isEmpty()) {
        // The first condition stands bare; every further one is bracketed.
        WhereClause = QStringLiteral("WHERE ") + WhereList.first();
        // The conditions A = 1 and B = 2 give WHERE A = 1 AND (B = 2).
        for (qsizetype i = 1; i < WhereList.size(); ++i)
            WhereClause += QStringLiteral(" AND (") + WhereList.at(i) + QLatin1Char(')');
    }
    // An empty clause is only reported; the statement is still put together and returned.
    if (SelectClause.isEmpty())
        ShowMessage(QStringLiteral("ERROR: Select Clause is invalid in BuildSQL()"));
    else if (FromClause.isEmpty())
        ShowMessage(QStringLiteral("ERROR: From Clause is invalid in BuildSQL()"));

    const QChar sp(QLatin1Char(' '));
    SQLStatement =
        SelectClause + sp + IntoClause + sp + InClause + sp + FromClause + sp + WhereClause + sp + BuildOrderClause();
    return SQLStatement;
}

} // namespace ov
