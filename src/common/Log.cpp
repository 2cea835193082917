// The audit log.

#include "common/Log.h"

#include "base/DateText.h"
#include "common/Messages.h"
#include "common/Settings.h"
#include "platform/DurableFiles.h"

#include <QFile>
#include <QLocale>

namespace ov {

// Turns a text into a single line and appends it, with date and time, to the audit log. WriteLog
// takes the path from the settings, opens the file, passes the text through LogLineText and writes
// the entry; when the path is empty or the file won't open, a box is shown and the entry is
// dropped. LogLineText works on UTF-16 units and pads its hex codes with zeros, so a bell
// character becomes \x07.
QString LogLineText(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u == '\r')
            out += QLatin1String("\\r");
        else if (u == '\n')
            out += QLatin1String("\\n");
        else if (u == '\t')
            out += QLatin1String("\\t");
        else if (c.category() == QChar::Other_Control)
            out += QStringLiteral("\\x%1").arg(uint(u), 2, 16, QLatin1Char('0'));
        else if (u == 0x2028 || u == 0x2029)
            out += QStringLiteral("\\u%1").arg(uint(u), 4, 16, QLatin1Char('0'));
        else
            out += c;
    }
    return out;
}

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
    // The log names items and locations: a new one is the user's alone.
    // An earlier release made it readable by all: narrowed before the next
    // line goes in. A FIFO or a device at the name would keep the open waiting.
    const NameKind kind = KindOfName(path);
    if (kind == NameKind::PlainFile)
        NarrowToPrivate(path);
    QFile file(path);
    if ((kind != NameKind::Missing && kind != NameKind::PlainFile && kind != NameKind::Link)
        || !file.open(QIODevice::WriteOnly | QIODevice::Append, QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        ErrorMessage(10033, {path, IniFilePath()});
        return;
    }
    const QDateTime stamp = now();
    const QString line = formatShortDate(stamp.date()) + QLatin1Char(' ')
                         + QLocale::c().toString(stamp.time(), QStringLiteral("h:mm:ss AP")) + QLatin1Char(',')
                         + LogLineText(text) + QStringLiteral("\r\n");
    file.write(line.toUtf8());
    file.close();
}

} // namespace ov
