#pragma once
// The files that running processes have mapped, read from /proc/*/maps.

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

// Reads every readable <procDir>/<pid>/maps; unreadable ones are skipped.
MappedFiles readMappedFiles(const QString& procDir = QStringLiteral("/proc"));

// Adds the file paths of one maps text.
void parseMaps(const QByteArray& text, MappedFiles* out);

} // namespace ov::verify
