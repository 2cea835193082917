/*
 * Launches detached programs and builds paths into the program directory. siblingProgramPath()
 * does not check that the file exists; startProgram() itself refuses only an empty path.
 */
#include "platform/StartProgram.h"

#include "platform/ProgramDir.h"

#include <QProcess>

namespace ov {

bool startProgram(const QString& programPath, const QStringList& args, const QString& workingDir)
{
    if (programPath.isEmpty())
        return false;
    return QProcess::startDetached(programPath, args, workingDir);
}

QString siblingProgramPath(const QString& baseName)
{
#ifdef Q_OS_WIN
    const QString suffix = QStringLiteral(".exe");
#else
    const QString suffix;
#endif
    return programDir() + QLatin1Char('/') + baseName + suffix;
}

} // namespace ov
