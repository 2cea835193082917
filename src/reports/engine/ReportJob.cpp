/*
 * Gathers what a report needs before layout, the template, the rows and the named values, and
 * stops at the first step that fails with that step's error number.
 */
#include "reports/engine/ReportJob.h"

#include <QFileInfo>

namespace ov {

QHash<QString, QString> FormulaValues(const QStringList& formulas)
{
    QHash<QString, QString> values;
    for (const QString& f : formulas) {
        const qsizetype eq = f.indexOf(QLatin1Char('='));
        // Without a name before the equals sign the entry is skipped. The split is at the first
        // sign, so TITLE="A=B" gives TITLE -> A=B.
        if (eq <= 0)
            continue;
        QString value = f.mid(eq + 1).trimmed();
        if (value.size() >= 2 && value.startsWith(QLatin1Char('"')) && value.endsWith(QLatin1Char('"')))
            value = value.mid(1, value.size() - 2);
        values.insert(f.left(eq).trimmed(), value);
    }
    return values;
}

int LoadReport(const ReportJob& job, LoadedReport& out, QString& errorText)
{
    out = LoadedReport();
    if (!QFileInfo(job.ReportFileName).isFile()) {
        errorText = QStringLiteral("File not found");
        return kReportFileNotFound;
    }
    if (!ReadReportTemplate(job.ReportFileName, out.tpl, errorText))
        return kReportBadTemplate;
    if (!ReadReportData(job.DataFile, out.data, errorText))
        return kReportNoData;
    out.values = FormulaValues(job.Formulas);
    return 0;
}

} // namespace ov
