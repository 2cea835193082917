#pragma once
// Everything the version-stamp component consults while it searches for the
// files of its reference list. The system one is read fresh for each run;
// tests build their own.

#include "verify/LinkerPaths.h"
#include "verify/LoaderSearch.h"
#include "verify/MappedFiles.h"

#include <QString>
#include <QStringList>

namespace ov::verify {

struct SearchEnvironment {
    QString programDir;
    QStringList libraryPath; // LD_LIBRARY_PATH folders, tokens expanded
    LinkerCache cache; // "ldconfig -p"
    QStringList confDirs; // folders of /etc/ld.so.conf and its includes
    QStringList defaultDirs; // the linker's built-in folders
    LoaderTokens tokens; // $LIB and $PLATFORM
    // Library name -> the folders the loader searches for it ahead of its
    // cache, from the RPATH and RUNPATH of the objects that need it (see
    // loaderFolders); names missing here are searched in libraryPath.
    QHash<QString, QStringList> neededFolders;
    MappedFiles mapped; // what our running programs have mapped
    // ELF class and machine of the running program; copies built for another
    // machine (a 32-bit library beside a 64-bit one) are not copies of ours.
    quint32 hostArch = 0;

    // `procDir` is where the running processes are listed. The needed
    // folders are those of our files in the program folder.
    static SearchEnvironment system(const QString& programDir, const QString& procDir = QStringLiteral("/proc"));

    // The folders searched after the program folder, in order.
    QStringList searchOrder() const;
};

// ELF class << 16 | machine, or 0 when the file is not ELF.
quint32 elfArch(const QString& path);

} // namespace ov::verify
