// ovmkref <Program folder>: writes the verifier's reference list into the
// Program folder. Run by the install step after every program is in place.

#include "verify/LinkerPaths.h"
#include "verify/ReferenceFile.h"
#include "verify/ReferenceMaker.h"

#include <QCoreApplication>
#include <QDir>

#include <cstdio>

// Returns 2 for wrong usage, 1 when there is nothing to list or the file cannot be written, and 0
// on success, so a calling script can tell the cases apart.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: ovmkref <Program folder>\n");
        return 2;
    }
    const QString programDir = args.at(1);
    using namespace ov::verify;
    const ReferenceMakerResult r = makeReferenceList(programDir, parseLdconfigListing(runLdconfigListing()));
    // An unresolved entry is only reported; it does not change the exit code as long as the list
    // keeps other files.
    for (const QString& missing : r.problems)
        std::fprintf(stderr, "ovmkref: %s is not resolved by ldd and is left out\n", qPrintable(missing));
    // This stops before writeReferenceFile, so no empty list is written.
    if (r.list.isEmpty()) {
        std::fprintf(stderr, "ovmkref: none of our files is in %s\n", qPrintable(programDir));
        return 1;
    }
    const QString out = QDir(programDir).filePath(QLatin1String(kReferenceFileName));
    QString error;
    if (!writeReferenceFile(out, r.list, &error)) {
        std::fprintf(stderr, "ovmkref: cannot write %s: %s\n", qPrintable(out), qPrintable(error));
        return 1;
    }
    // The cast makes the argument match %lld whatever integer type size() returns.
    std::printf("-- Reference list: %s (%lld files)\n", qPrintable(out), static_cast<long long>(r.list.size()));
    return 0;
}
