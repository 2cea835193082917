/*
 * Gathers library folders and paths from three sources: a search path value, the ld.so.conf files
 * and the listing printed by ldconfig. Each parser keeps the order of its input and drops repeats,
 * since the first match wins in a library search. Running ldconfig is kept apart from parsing its
 * text, so the parser works on any listing.
 */
#include "verify/LinkerPaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTextStream>

namespace ov::verify {

// A repeated folder keeps its first place: "/a:/b;/a" gives /a, /b.
QStringList parseLibraryPath(const QString& value)
{
    QStringList out;
    // The loader takes a semicolon as a separator too.
    static const QRegularExpression sep(QStringLiteral("[:;]"));
    for (const QString& part : value.split(sep, Qt::SkipEmptyParts))
        if (!out.contains(part))
            out.append(part);
    return out;
}

namespace {

// Calls itself for includes, with visited and out shared by all levels, so included folders land
// at the place of the include line.
void readConf(const QString& file, QStringList* visited, QStringList* out)
{
    // Each file is read once, so an include loop ends.
    const QString key = QFileInfo(file).canonicalFilePath();
    // The canonical path is empty for a missing file, which is skipped; it also makes two links to
    // one file count as one.
    if (key.isEmpty() || visited->contains(key))
        return;
    visited->append(key);
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return;
    const QDir base = QFileInfo(file).absoluteDir();
    QTextStream in(&f);
    while (!in.atEnd()) {
        QString line = in.readLine();
        const qsizetype hash = line.indexOf(QLatin1Char('#'));
        if (hash >= 0)
            line.truncate(hash);
        line = line.trimmed();
        if (line.isEmpty())
            continue;
        // The blank behind the word is required, and the size test keeps line[7] in range.
        if (line.startsWith(QLatin1String("include")) && line.size() > 7 && line[7].isSpace()) {
            for (const QString& pattern : line.mid(8).split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
                const QFileInfo pi(base, pattern);
                const QDir dir = pi.absoluteDir();
                // Matches are sorted by name, so the order of the folders does not depend on the
                // file system.
                const QStringList files = dir.entryList({pi.fileName()}, QDir::Files | QDir::Readable, QDir::Name);
                for (const QString& name : files)
                    readConf(dir.filePath(name), visited, out);
            }
            continue;
        }
        if (line.startsWith(QLatin1String("hwcap")))
            continue;
        // Old files list folders separated by commas, colons or blanks.
        static const QRegularExpression sep(QStringLiteral("[\\s,:]+"));
        for (const QString& dir : line.split(sep, Qt::SkipEmptyParts))
            if (dir.startsWith(QLatin1Char('/')) && !out->contains(dir))
                out->append(dir);
    }
}

} // namespace

QStringList readLdSoConf(const QString& confFile)
{
    QStringList out;
    QStringList visited;
    readConf(confFile, &visited, &out);
    return out;
}

LinkerCache parseLdconfigListing(const QString& text)
{
    LinkerCache cache;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (const QString& raw : lines) {
        if (!raw.startsWith(QLatin1Char('\t')) && !raw.startsWith(QLatin1Char(' ')))
            continue; // the heading "N libs found in cache ..."
        const QString line = raw.trimmed();
        const qsizetype arrow = line.indexOf(QLatin1String(" => "));
        const qsizetype paren = line.indexOf(QLatin1String(" ("));
        // The name ends at the bracket if one comes before the arrow: "libz.so.1 (libc6) =>
        // /lib/libz.so.1" gives libz.so.1. A bracket behind the arrow belongs to the path.
        const qsizetype nameEnd = paren >= 0 && (arrow < 0 || paren < arrow) ? paren : arrow;
        if (arrow < 0 || nameEnd <= 0)
            continue;
        const QString name = line.left(nameEnd);
        const QString path = line.mid(arrow + 4).trimmed();
        if (!path.isEmpty() && !cache[name].contains(path))
            cache[name].append(path);
    }
    return cache;
}

QString runLdconfigListing()
{
    QString exe = QStandardPaths::findExecutable(QStringLiteral("ldconfig"));
    // The PATH of an ordinary user often lacks the sbin folders, so they are searched as well.
    if (exe.isEmpty())
        exe = QStandardPaths::findExecutable(QStringLiteral("ldconfig"),
                                             {QStringLiteral("/sbin"), QStringLiteral("/usr/sbin")});
    if (exe.isEmpty())
        return {};
    QProcess p;
    p.start(exe, {QStringLiteral("-p")});
    // A failed start, a run of over 30 seconds, a crash and a non-zero exit code all give an empty
    // text, which parses to an empty cache.
    if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return {};
    return QString::fromLocal8Bit(p.readAllStandardOutput());
}

} // namespace ov::verify
