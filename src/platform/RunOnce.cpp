#include "platform/RunOnce.h"

#include "platform/DesktopEntry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace ov {

namespace {

// The entry's command: sh removes the entry ($0) and then becomes the
// program ("$@"). The paths travel as separate arguments, never as script
// text, so nothing in them is ever read by the shell.
const QString kSelfRemovingScript = QStringLiteral("rm -f -- \"$0\"; exec \"$@\"");

// Value names are free text ("The Orvane"); the file name keeps letters,
// digits, "-" and "_" and turns everything else into "_", so that no name can
// leave the autostart folder.
QString fileNameFor(const QString& valueName)
{
    QString name;
    name.reserve(valueName.size());
    for (const QChar c : valueName) {
        const bool plain =
            (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            || (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('-') || c == QLatin1Char('_');
        name += plain ? c : QLatin1Char('_');
    }
    return name + QStringLiteral(".desktop");
}

} // namespace

QString RunOnce::autostartDir()
{
    // Relative values of XDG_CONFIG_HOME are to be ignored.
    const QString configHome = qEnvironmentVariable("XDG_CONFIG_HOME");
    const QString base = !configHome.isEmpty() && QDir::isAbsolutePath(configHome)
                             ? configHome
                             : QDir::homePath() + QStringLiteral("/.config");
    return QDir::cleanPath(base + QStringLiteral("/autostart"));
}

QString RunOnce::entryPath(const QString& valueName)
{
    return autostartDir() + QLatin1Char('/') + fileNameFor(valueName);
}

bool RunOnce::set(const QString& valueName, const QString& programPath, const QStringList& args)
{
    if (valueName.trimmed().isEmpty() || !QDir::isAbsolutePath(programPath))
        return false;
    if (!QDir().mkpath(autostartDir()))
        return false;

    const QString path = entryPath(valueName);
    QStringList argv{QStringLiteral("/bin/sh"), QStringLiteral("-c"), kSelfRemovingScript, path,
                     QDir::cleanPath(programPath)};
    argv += args;

    QString text;
    text += QStringLiteral("[Desktop Entry]\n");
    text += QStringLiteral("Type=Application\n");
    text += QStringLiteral("Name=") + desktopentry::escapeValue(valueName) + QLatin1Char('\n');
    text += QStringLiteral("Comment=Starts once at the next log-on, then removes itself\n");
    text += QStringLiteral("Exec=") + desktopentry::execValue(argv) + QLatin1Char('\n');
    text += QStringLiteral("Terminal=false\n");
    text += QStringLiteral("NoDisplay=true\n");
    text += QStringLiteral("X-GNOME-Autostart-enabled=true\n");

    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(text.toUtf8());
    return file.commit();
}

bool RunOnce::remove(const QString& valueName)
{
    if (valueName.trimmed().isEmpty())
        return false;
    const QString path = entryPath(valueName);
    if (!QFileInfo::exists(path))
        return true;
    return QFile::remove(path);
}

bool RunOnce::isSet(const QString& valueName)
{
    if (valueName.trimmed().isEmpty())
        return false;
    return QFileInfo::exists(entryPath(valueName));
}

} // namespace ov
