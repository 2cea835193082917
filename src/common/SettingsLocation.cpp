#include "common/SettingsLocation.h"

#include "platform/ProgramDir.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace ov {

QString SettingsFilePathFor(const QString& programDirectory, const QString& programBaseName)
{
    const QString name = programBaseName + QStringLiteral(".ini");
    const QFileInfo dir(programDirectory);
    // Root may write to /usr/bin, but a settings file there would be shared by
    // every user and left behind by the package manager.
    if (!isSystemInstall(programDirectory) && dir.isDir() && dir.isWritable())
        return QDir(programDirectory).filePath(name);
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    QDir().mkpath(config + QStringLiteral("/orvane"));
    return config + QStringLiteral("/orvane/") + name;
}

} // namespace ov
