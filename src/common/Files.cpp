// Small file routines.

#include "common/Files.h"

#include <QDir>
#include <QFile>
#include <QTemporaryFile>

namespace ov {

QString TempFileName()
{
    // QTemporaryFile creates the file exclusively, so two calls (or two
    // programs) never get the same name.
    QTemporaryFile file(QDir::tempPath() + QStringLiteral("/~ovXXXXXX"));
    file.setAutoRemove(false);
    if (!file.open())
        return QString();
    const QString name = QFileInfo(file.fileName()).absoluteFilePath();
    file.close();
    return name;
}

bool FileExists(const QString& path)
{
    if (path.isEmpty())
        return false;
    QFile file(path);
    return file.open(QIODevice::ReadOnly);
}

QString FileNamePart(const QString& path)
{
    const qsizetype slash = qMax(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    return slash < 0 ? path : path.mid(slash + 1);
}

QString NextFreeFileName(const QString& directory, const QString& base, const QString& extension)
{
    QString prefix = directory;
    if (!prefix.isEmpty() && !prefix.endsWith(QLatin1Char('/')) && !prefix.endsWith(QLatin1Char('\\')))
        prefix += QLatin1Char('/');
    for (int n = 1;; ++n) {
        const QString candidate = prefix + base + QString::number(n) + extension;
        if (!QFileInfo::exists(candidate))
            return candidate;
    }
}

void DeleteFileIfExists(const QString& path)
{
    if (FileExists(path))
        QFile::remove(path);
}

} // namespace ov
