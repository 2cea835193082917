#pragma once
// Makes the reference list at install time from what the Program folder
// ships: our programs and resource library, and every shared library they
// load, as ldd resolves them.

#include "verify/LinkerPaths.h"
#include "verify/ReferenceEntry.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace ov::verify {

struct LddLibrary {
    QString name; // as the loader looks for it
    QString path; // resolved; empty when ldd found none
};

// The libraries of one ldd listing, in listed order (the vDSO has no file).
QList<LddLibrary> parseLddOutput(const QString& text);
// Runs ldd on a file; an empty text when it fails.
QString runLdd(const QString& file);

// Our files that are present in the program folder, in shipping order.
QStringList shippedFiles(const QString& programDir);

struct ReferenceMakerResult {
    ReferenceList list;
    QStringList problems; // libraries ldd could not resolve
};

ReferenceMakerResult makeReferenceList(const QString& programDir, const LinkerCache& cache,
                                       const std::function<QString(const QString&)>& ldd = runLdd);

} // namespace ov::verify
