#include "reports/engine/ReportFiles.h"

#include "common/Files.h"
#include "common/Settings.h"
#include "platform/ProgramDir.h"

namespace ov {

QString ReportDirectory()
{
    QString dir = directories().ReportDir;
    if (dir.isEmpty())
        dir = programDir();
    if (!dir.endsWith(QLatin1Char('/')) && !dir.endsWith(QLatin1Char('\\')))
        dir += QLatin1Char('/');
    return dir;
}

QString ReportTemplatePath(const QString& templateName)
{
    return ReportDirectory() + templateName;
}

QString ReportDatabasePath()
{
    return ReportDirectory() + QLatin1String(kReportDatabaseName);
}

bool MakeReportFilePrivate(const QString& path)
{
    return MakePrivate(path);
}

} // namespace ov
