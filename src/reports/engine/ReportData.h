#pragma once
// The rows of ReportTable, read once from the report database, so a report
// keeps its pages whatever happens to the files afterwards.

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace ov {

struct ReportData {
    QStringList columns;
    QList<QVariantList> rows;

    int columnIndex(const QString& name) const; // -1 when missing (case ignored)
};

// Reads every row of ReportTable in the file; false with a message when the
// file or the table cannot be read.
bool ReadReportData(const QString& dataFile, ReportData& out, QString& error);

} // namespace ov
