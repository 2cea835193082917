/*
 * Gathers the machine's search settings into one SearchEnvironment: environment variable, loader
 * cache, configured folders and the files mapped by running programs. system() fills the plain
 * fields first and derives neededFolders from them at the end. elfArch supplies the value by which
 * copies for other machines are told apart.
 */
#include "verify/SearchEnvironment.h"

#include "verify/ReferenceMaker.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace ov::verify {

quint32 elfArch(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    // Twenty bytes reach just past the machine field at offsets 18 and 19; class and byte order
    // are at 4 and 5.
    const QByteArray h = f.read(20);
    if (h.size() < 20
        || !h.startsWith("\x7f"
                         "ELF"))
        return 0;
    const auto b = [&](int i) { return quint32(uchar(h[i])); };
    const quint32 machine = h[5] == 2 ? (b(18) << 8 | b(19)) : (b(19) << 8 | b(18));
    // A 64-bit x86 file has class 2 and machine 0x3e, giving 0x2003e.
    return b(4) << 16 | machine;
}

SearchEnvironment SearchEnvironment::system(const QString& programDir, const QString& procDir)
{
    SearchEnvironment env;
    env.programDir = programDir;
    env.tokens = systemLoaderTokens();
    // The loader expands LD_LIBRARY_PATH as the program's own path; our
    // programs all live in the program folder.
    const QString real = QFileInfo(programDir).canonicalFilePath();
    // The canonical path is empty when the folder does not exist, hence the fallback.
    const QString origin = real.isEmpty() ? QFileInfo(programDir).absoluteFilePath() : real;
    for (const QString& dir : parseLibraryPath(qEnvironmentVariable("LD_LIBRARY_PATH"))) {
        const QString expanded = expandSearchFolder(dir, origin, env.tokens);
        if (!expanded.isEmpty() && !env.libraryPath.contains(expanded))
            env.libraryPath.append(expanded);
    }
    env.cache = parseLdconfigListing(runLdconfigListing());
    env.confDirs = readLdSoConf(QStringLiteral("/etc/ld.so.conf"));
    // The loader's own folders, fixed when the C library was built (see
    // CMakeLists.txt).
    env.defaultDirs = QStringLiteral(OV_LOADER_DIRS).split(QLatin1Char(':'), Qt::SkipEmptyParts);
    env.mapped = readMappedFiles(procDir);
    // Without an application object hostArch stays 0, which switches off the machine filter in
    // findCopies.
    if (QCoreApplication::instance())
        env.hostArch = elfArch(QCoreApplication::applicationFilePath());
    QStringList roots;
    for (const QString& name : shippedFiles(programDir))
        roots.append(QDir(programDir).filePath(name));
    // Has to come last: loaderFolders reads the search path, cache, default folders, tokens and
    // machine already stored in env.
    env.neededFolders = loaderFolders(roots, env);
    return env;
}

QStringList SearchEnvironment::searchOrder() const
{
    // A folder found in several lists keeps its earliest place, since the order decides which copy
    // comes first.
    QStringList dirs = libraryPath;
    for (const QStringList* list : {&confDirs, &defaultDirs})
        for (const QString& d : *list)
            if (!dirs.contains(d))
                dirs.append(d);
    return dirs;
}

} // namespace ov::verify
