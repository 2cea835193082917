/*
 * Collects which files our running programs have mapped, so that checkEntry can tell whether
 * another copy of a library is in use. readMappedFiles picks the processes, parseMaps cuts each
 * maps text into paths, and add files them under their bare names for pathsNamed to look up.
 * Results accumulate in one MappedFiles across processes, and a path seen twice is kept once.
 */
#include "verify/MappedFiles.h"

#include "verify/OurPrograms.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace ov::verify {

namespace {
constexpr char kDeleted[] = " (deleted)";
}

void MappedFiles::add(const QString& path)
{
    QString bare = path;
    if (bare.endsWith(QLatin1String(kDeleted)))
        bare.chop(int(sizeof(kDeleted)) - 1);
    const QString name = QFileInfo(bare).fileName();
    if (name.isEmpty())
        return;
    // The key has no deletion mark but the stored path keeps it, because checkEntry tests for the
    // mark.
    QStringList& list = byName[name];
    if (!list.contains(path))
        list.append(path);
}

QStringList MappedFiles::pathsNamed(const QStringList& names) const
{
    QStringList out;
    for (const QString& n : names)
        for (const QString& p : byName.value(n))
            if (!out.contains(p))
                out.append(p);
    return out;
}

void parseMaps(const QByteArray& text, MappedFiles* out)
{
    // address perms offset dev inode path; only lines with an absolute path
    // name a file.
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype end = text.indexOf('\n', start);
        if (end < 0)
            end = text.size();
        const QByteArray line = text.mid(start, end - start);
        start = end + 1;
        const qsizetype slash = line.indexOf('/');
        if (slash < 0)
            continue;
        int fields = 0;
        bool inField = false;
        // Counts the fields that begin before the first slash. "7f00-7f10 r-xp 0000 08:01 42
        // /usr/lib/a.so" gives 5. A sixth entry that merely contains a slash has already begun
        // before it, gives 6 and is skipped.
        for (qsizetype i = 0; i < slash; ++i) {
            const bool space = line[i] == ' ' || line[i] == '\t';
            if (!space && !inField)
                ++fields;
            inField = !space;
        }
        if (fields != 5)
            continue;
        out->add(QString::fromLocal8Bit(line.mid(slash)));
    }
}

MappedFiles readMappedFiles(const QString& procDir)
{
    MappedFiles out;
    const QDir proc(procDir);
    const QStringList pids = proc.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& pid : pids) {
        bool numeric = false;
        pid.toULongLong(&numeric);
        if (!numeric)
            continue;
        // An unreadable exe link yields an empty target, which matches no program.
        if (!isOurProgram(QFileInfo(proc.filePath(pid + QStringLiteral("/exe"))).symLinkTarget()))
            continue;
        QFile maps(proc.filePath(pid + QStringLiteral("/maps")));
        if (!maps.open(QIODevice::ReadOnly))
            continue;
        parseMaps(maps.readAll(), &out);
    }
    return out;
}

} // namespace ov::verify
