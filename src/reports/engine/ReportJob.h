#pragma once
// What one run of a report needs, as the report routines set it: the
// template, the data file, the window's title and the named values, and the
// loading of the template and the rows before any page is made.

#include "reports/engine/ReportData.h"
#include "reports/engine/ReportTemplate.h"

#include <QHash>
#include <QString>
#include <QStringList>

namespace ov {

// The report errors a run reports through its last error number.
inline constexpr int kReportFileNotFound = 504; // the template went missing
inline constexpr int kReportBadTemplate = 507; // the template cannot be read or used
inline constexpr int kReportNoPrinter = 526; // printing asked for and no printer
inline constexpr int kReportNoData = 599; // the report table cannot be read

struct ReportJob {
    QString ReportFileName; // the template's full path
    QString WindowTitle;
    QStringList Formulas; // "NAME=\"value\"", an empty text for none
    QString DataFile; // the report database
};

// The named values of the formulas: NAME="value" gives NAME -> value (the
// outer quotes taken off); empty formulas are skipped.
QHash<QString, QString> FormulaValues(const QStringList& formulas);

struct LoadedReport {
    ReportTemplate tpl;
    ReportData data;
    QHash<QString, QString> values;
};

// Reads the template and the rows; 0, or one of the error numbers above
// with its text.
int LoadReport(const ReportJob& job, LoadedReport& out, QString& errorText);

} // namespace ov
