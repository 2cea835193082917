/*
 * Turns the tips text into a list of tips, finds which file holds that text, and does the
 * wrap-around arithmetic on tip numbers. ReadTipsFile only decodes the bytes and leaves the
 * splitting to ParseTips, so the format is known in one place. Tip numbers start at 1 but list
 * indexes at 0, so code that uses both must subtract one.
 */
#include "guidance/Tips.h"

#include "common/Settings.h"
#include "platform/ProgramDir.h"

#include <QDir>
#include <QFile>

namespace ov {

QList<Tip> ParseTips(const QString& text)
{
    QList<Tip> tips;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (QString line : lines) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        // Only a # in the very first column marks a comment; with a space before it the line is
        // read as a tip.
        if (line.startsWith(QLatin1Char('#')) || line.trimmed().isEmpty())
            continue;
        // The first bar splits the line: "a | b | c" gives title "a" and body "b | c". Without a
        // bar the whole line is the body.
        const qsizetype bar = line.indexOf(QLatin1Char('|'));
        if (bar < 0)
            tips.append({QString(), line.trimmed()});
        else
            tips.append({line.left(bar).trimmed(), line.mid(bar + 1).trimmed()});
    }
    return tips;
}

std::optional<QList<Tip>> ReadTipsFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    return ParseTips(QString::fromUtf8(f.readAll()));
}

QString TipsPathOf(const QString& configured)
{
    if (configured.isEmpty())
        return QDir(besideProgramsDir(programDir())).filePath(QStringLiteral("tips.txt"));
    QString path = configured;
    path.replace(QLatin1String(".mdb"), QLatin1String(".txt"));
    return path;
}

QString ResolveTipsPath()
{
    QString path = ReadIni(QStringLiteral("Files"), QStringLiteral("TipsDB"));
    if (path.isEmpty())
        return QDir(besideProgramsDir(programDir())).filePath(QStringLiteral("tips.txt"));
    if (path.contains(QLatin1String(".mdb"))) {
        path.replace(QLatin1String(".mdb"), QLatin1String(".txt"));
        // Stored only when the name changed, so the next call reads a .txt path and writes
        // nothing.
        WriteIni(QStringLiteral("Files"), QStringLiteral("TipsDB"), path);
    }
    return path;
}

int FirstTipNumber(const QString& storedNextTip, int count)
{
    bool ok = false;
    const int n = storedNextTip.trimmed().toInt(&ok);
    // A stored 6 with 5 tips starts again at 1, as does text that is not a number.
    if (!ok || n < 1 || n > count)
        return 1;
    return n;
}

int NextTipNumber(int current, int count)
{
    return current >= count ? 1 : current + 1;
}

int PreviousTipNumber(int current, int count)
{
    return current <= 1 ? count : current - 1;
}

} // namespace ov
