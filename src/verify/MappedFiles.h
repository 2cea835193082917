#pragma once
// The files that our running programs have mapped, read from /proc/*/maps.
// Only our programs count: a library that some other process keeps mapped
// (every process started before a system update keeps the old C library) is
// nothing the user has to close for our files to take effect.

#include <QHash>
#include <QString>
#include <QStringList>

namespace ov::verify {

struct MappedFiles {
    // File name -> the distinct paths mapped under that name. A path that
    // was replaced on disk while mapped keeps its " (deleted)" mark.
    QHash<QString, QStringList> byName;

    void add(const QString& path);
    // The paths mapped under any of these names.
    QStringList pathsNamed(const QStringList& names) const;
};

// Reads <procDir>/<pid>/maps of every process whose <procDir>/<pid>/exe is
// one of our programs. The program is known by its file, not by the name a
// process gives itself; processes that cannot be read are skipped.
MappedFiles readMappedFiles(const QString& procDir = QStringLiteral("/proc"));

// Adds the file paths of one maps text.
void parseMaps(const QByteArray& text, MappedFiles* out);

} // namespace ov::verify
