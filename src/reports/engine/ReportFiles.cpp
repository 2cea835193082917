#include "reports/engine/ReportFiles.h"

#include "common/Settings.h"
#include "platform/DurableFiles.h"
#include "platform/ProgramDir.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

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
    const QString dir = ReportDirectory();
    if (CanWrite(dir))
        return dir + QLatin1String(kReportDatabaseName);
    // An installed program's report folder is shared and read-only: each
    // user then makes the report database in a folder of their own.
    const QString own =
        QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) + QLatin1String("/orvane/");
    if (QDir().mkpath(own))
        QFile::setPermissions(own, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return own + QLatin1String(kReportDatabaseName);
}

bool MakeReportFilePrivate(const QString& path)
{
    return MakePrivate(path);
}

} // namespace ov
