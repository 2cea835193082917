#pragma once
// One SELECT statement kept as separate clauses, so a view can hold on to
// its base query and change only its conditions or its sort order.

#include <QString>
#include <QStringList>

namespace ov {

class clsQuery {
public:
    QString IntoClause; // "INTO ReportTable", or empty
    QString InClause; // IN clause naming another database file, or empty
    QString SelectClause; // rebuilt from FieldList when that list is not empty
    QString FromClause; // "FROM Categories"
    QString WhereClause; // rebuilt from WhereList when that list is not empty
    QString SQLStatement; // the last statement built
    QStringList FieldList;
    QStringList WhereList; // joined with AND
    QStringList OrderList;
    QStringList OrderDirList; // "ASC" or "DESC", one per OrderList entry

    void Clear();
    void ClearOrder();
    void CopyFrom(const clsQuery& other);
    QString BuildOrderClause() const;
    // Rebuilds the select and where clauses from their lists and sets
    // SQLStatement; returns it.
    QString BuildSQL();
};

} // namespace ov
