#pragma once
// Where the dynamic linker looks for libraries: LD_LIBRARY_PATH, its cache
// (as "ldconfig -p" lists it) and the folders of /etc/ld.so.conf.

#include <QHash>
#include <QString>
#include <QStringList>

namespace ov::verify {

// The folders of a LD_LIBRARY_PATH value (separated by ':' or ';'), in
// order; empty parts are skipped rather than read as the current folder.
QStringList parseLibraryPath(const QString& value);

// The folders named by an ld.so.conf file and the files it includes (glob
// patterns, relative to the including file's folder), in order.
QStringList readLdSoConf(const QString& confFile);

// The linker cache: library name -> the paths it maps to, in listed order.
using LinkerCache = QHash<QString, QStringList>;
LinkerCache parseLdconfigListing(const QString& text);

// Runs "ldconfig -p"; an empty text when it cannot be run.
QString runLdconfigListing();

} // namespace ov::verify
