// The audit log.

#include "common/Log.h"

#include "base/DateText.h"
#include "common/Messages.h"
#include "common/Settings.h"

#include <QFile>
#include <QLocale>

namespace ov {

void WriteLog(const QString& text)
{
    if (DebugFlagSet())
        ShowMessage(QStringLiteral("WriteLog: ") + text);

    const QString path = directories().LogFile;
    if (path.isEmpty()) {
        ShowMessage(10032);
        return;
    }
    // Opened and closed per entry: nothing holds the file between entries.
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append)) {
        ErrorMessage(10033, {path, IniFilePath()});
        return;
    }
    const QDateTime stamp = now();
    const QString line = formatShortDate(stamp.date()) + QLatin1Char(' ')
        + QLocale::c().toString(stamp.time(), QStringLiteral("h:mm:ss AP"))
        + QLatin1Char(',') + text + QStringLiteral("\r\n");
    file.write(line.toUtf8());
    file.close();
}

} // namespace ov
