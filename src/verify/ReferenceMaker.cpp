/*
 * Builds the reference list from an installed program folder. makeReferenceList stamps each
 * shipped file, asks ldd which libraries it loads, and then stamps every distinct library at the
 * path ldd resolved. The ldd step is a function parameter, so a listing can be supplied without
 * running the tool.
 */
#include "verify/ReferenceMaker.h"

#include "verify/ConflictFlags.h"
#include "verify/FileStamp.h"
#include "verify/OurPrograms.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>

namespace ov::verify {

// Turns "libz.so.1 => /lib/libz.so.1 (0x7f00)" into the name libz.so.1 and the path
// /lib/libz.so.1.
QList<LddLibrary> parseLddOutput(const QString& text)
{
    QList<LddLibrary> out;
    for (const QString& raw : text.split(QLatin1Char('\n'))) {
        QString line = raw.trimmed();
        if (line.isEmpty())
            continue;
        // Drop the load address at the end.
        const qsizetype addr = line.lastIndexOf(QLatin1String(" (0x"));
        if (addr >= 0 && line.endsWith(QLatin1Char(')')))
            line.truncate(addr);
        LddLibrary lib;
        const qsizetype arrow = line.indexOf(QLatin1String(" => "));
        if (arrow >= 0) {
            lib.name = line.left(arrow).trimmed();
            const QString target = line.mid(arrow + 4).trimmed();
            // An unresolved library is kept with an empty path, which makeReferenceList later
            // records as a problem.
            if (target != QLatin1String("not found"))
                lib.path = target;
        } else if (line.startsWith(QLatin1Char('/'))) {
            // The dynamic loader itself is listed by absolute path without an arrow, so its name
            // comes from the path.
            lib.path = line;
            lib.name = QFileInfo(line).fileName();
        } else {
            continue; // the vDSO, "statically linked", "not a dynamic executable"
        }
        if (!lib.name.isEmpty() && !lib.name.contains(QLatin1Char(' ')))
            out.append(lib);
    }
    return out;
}

QString runLdd(const QString& file)
{
    QProcess p;
    p.start(QStringLiteral("ldd"), {file});
    // A start failure, a timeout after 60 seconds, a crash and a non-zero exit code all give an
    // empty text, which parses to no libraries.
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return {};
    return QString::fromLocal8Bit(p.readAllStandardOutput());
}

QStringList shippedFiles(const QString& programDir)
{
    const QDir dir(programDir);
    QStringList out;
    for (const char* program : kOurPrograms) {
        const QString plain = QLatin1String(program);
        for (const QString& name : {plain, plain + QLatin1String(".exe")}) {
            // The plain name is tried first and ends the inner loop, so a program present in both
            // forms is listed once.
            if (QFileInfo(dir.filePath(name)).isFile()) {
                out.append(name);
                break;
            }
        }
    }
    // The resource library: its plain name if there is one, else its
    // versioned file.
    for (const char* name : {"libovres.so", "ovres.so", "ovres.dll", "libovres.dll"}) {
        if (QFileInfo(dir.filePath(QLatin1String(name))).isFile()) {
            out.append(QLatin1String(name));
            return out;
        }
    }
    // Sorted by name, so with libovres.so.1 and libovres.so.1.2 present the shorter one is taken.
    const QStringList versioned = dir.entryList({QStringLiteral("libovres.so.*")}, QDir::Files, QDir::Name);
    if (!versioned.isEmpty())
        out.append(versioned.first());
    return out;
}

ReferenceMakerResult makeReferenceList(const QString& programDir, const LinkerCache& cache,
                                       const std::function<QString(const QString&)>& ldd)
{
    ReferenceMakerResult r;
    QStringList names;
    QList<LddLibrary> libraries;
    const QDir dir(programDir);
    const QStringList ours = shippedFiles(programDir);
    for (const QString& name : ours) {
        names.append(name);
        const QString path = dir.filePath(name);
        ReferenceEntry e;
        const FileStamp s = stampFile(path);
        e.name = name;
        e.version = s.version;
        e.date = s.date;
        e.size = s.size;
        e.buildFlags = s.buildFlags;
        r.list.append(e);
        // Libraries are only collected here and handled after the loop, when the names of all our
        // own files are known. A shipped library that ldd reports under the same name is then not
        // added twice.
        libraries += parseLddOutput(ldd(path));
    }
    for (const LddLibrary& lib : std::as_const(libraries)) {
        if (names.contains(lib.name))
            continue;
        // Recorded before the path is checked, so a library missing for several programs is
        // reported once. When programs resolve one name to different files, the first path counts.
        names.append(lib.name);
        if (lib.path.isEmpty() || !QFileInfo(lib.path).isFile()) {
            r.problems.append(lib.name);
            continue;
        }
        const FileStamp s = stampFile(lib.path);
        ReferenceEntry e;
        e.name = lib.name;
        e.version = s.version;
        e.date = s.date;
        e.size = s.size;
        e.buildFlags = s.buildFlags;
        // Remembers that the loader's cache knew the library at this time; checkEntry raises
        // NotRegistered if it is later absent there.
        if (cache.contains(lib.name))
            e.flags |= RefRegistered;
        r.list.append(e);
    }
    return r;
}

} // namespace ov::verify
