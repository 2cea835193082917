/*
 * Locates the program folder and derives the support, data and library folders from it.
 * programDir() takes the first that is set: the override, OV_PROGRAM_DIR, Qt's application folder,
 * and last the target of /proc/self/exe. The other functions work on the folder passed to them,
 * and isSystemInstall() decides which layout they follow.
 */
#include "platform/ProgramDir.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace ov {

namespace {
QString& overrideDir()
{
    // Constructed at first use, so calls made during static initialisation find it ready.
    static QString dir;
    return dir;
}
} // namespace

QString programDir()
{
    if (!overrideDir().isEmpty())
        return overrideDir();
    const QString env = qEnvironmentVariable("OV_PROGRAM_DIR");
    if (!env.isEmpty())
        return QDir::cleanPath(env);
    if (QCoreApplication::instance())
        return QDir::cleanPath(QCoreApplication::applicationDirPath());
    return QDir::cleanPath(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath());
}

void setProgramDir(const QString& dir)
{
    overrideDir() = dir.isEmpty() ? QString() : QDir::cleanPath(dir);
}

bool isSystemInstall(const QString& programDirectory)
{
    // Cleaning drops a trailing slash, which would leave fileName() empty. With /usr/bin the
    // second test looks for /usr/share/orvane, so a portable folder that happens to be named bin
    // is not mistaken for an installation.
    const QString clean = QDir::cleanPath(programDirectory);
    if (QFileInfo(clean).fileName() != QLatin1String("bin"))
        return false;
    return QFileInfo(QDir(clean).filePath(QStringLiteral("../share/orvane"))).isDir();
}

QString supportRoot(const QString& programDirectory)
{
    const QString clean = QDir::cleanPath(programDirectory);
    if (isSystemInstall(clean))
        return QDir::cleanPath(QDir(clean).filePath(QStringLiteral("../share/orvane")));
    const QFileInfo info(clean);
    // For example /opt/x/program gives /opt/x, while /opt/x/tools is returned as it is.
    if (info.fileName().compare(QLatin1String("Program"), Qt::CaseInsensitive) == 0)
        return info.path();
    return clean;
}

QString userDataRoot(const QString& programDirectory)
{
    if (isSystemInstall(programDirectory))
        return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/orvane");
    return supportRoot(programDirectory);
}

QString privateLibraryDir(const QString& programDirectory)
{
    const QString clean = QDir::cleanPath(programDirectory);
    if (isSystemInstall(clean))
        return QDir::cleanPath(QDir(clean).filePath(QStringLiteral("../lib/orvane")));
    return clean;
}

QString besideProgramsDir(const QString& programDirectory)
{
    return isSystemInstall(programDirectory) ? supportRoot(programDirectory) : QDir::cleanPath(programDirectory);
}

} // namespace ov
