/*
 * Takes the first source that has a value: the directory set by setProgramDir, the environment
 * variable, then the executable's own folder.
 */
#include "platform/ProgramDir.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace ov {

namespace {
QString& overrideDir()
{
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
    // applicationDirPath needs an application object; before one exists, the process's own link is
    // resolved.
    if (QCoreApplication::instance())
        return QDir::cleanPath(QCoreApplication::applicationDirPath());
    return QDir::cleanPath(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath());
}

void setProgramDir(const QString& dir)
{
    overrideDir() = dir.isEmpty() ? QString() : QDir::cleanPath(dir);
}

} // namespace ov
