#include "verify/SearchEnvironment.h"

#include <QCoreApplication>
#include <QFile>

namespace ov::verify {

quint32 elfArch(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray h = f.read(20);
    if (h.size() < 20 || !h.startsWith("\x7f" "ELF"))
        return 0;
    const auto b = [&](int i) { return quint32(uchar(h[i])); };
    const quint32 machine = h[5] == 2 ? (b(18) << 8 | b(19)) : (b(19) << 8 | b(18));
    return b(4) << 16 | machine;
}

SearchEnvironment SearchEnvironment::system(const QString& programDir, const QString& procDir)
{
    SearchEnvironment env;
    env.programDir = programDir;
    env.libraryPath = parseLibraryPath(qEnvironmentVariable("LD_LIBRARY_PATH"));
    env.cache = parseLdconfigListing(runLdconfigListing());
    env.confDirs = readLdSoConf(QStringLiteral("/etc/ld.so.conf"));
    env.defaultDirs = {QStringLiteral("/lib64"), QStringLiteral("/usr/lib64"),
                       QStringLiteral("/lib"), QStringLiteral("/usr/lib")};
    env.mapped = readMappedFiles(procDir);
    if (QCoreApplication::instance())
        env.hostArch = elfArch(QCoreApplication::applicationFilePath());
    return env;
}

QStringList SearchEnvironment::searchOrder() const
{
    QStringList dirs = libraryPath;
    for (const QStringList* list : {&confDirs, &defaultDirs})
        for (const QString& d : *list)
            if (!dirs.contains(d))
                dirs.append(d);
    return dirs;
}

} // namespace ov::verify
