#pragma once
// The report wizard tests' program folder: the built resource library
// beside it, so the wizards show their pictures.

#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>

namespace reportwiz {

// Copies the built resource library into the folder; false when it is missing.
inline bool copyResources(const ovtest::TestProgramDir& dir)
{
    const QDir program(QStringLiteral(OV_TEST_PROGRAM_DIR));
    for (const QString& name : program.entryList({QStringLiteral("ovres.*")}, QDir::Files)) {
        const QString target = dir.filePath(name);
        QFile::remove(target);
        if (QFile::copy(program.filePath(name), target))
            return true;
    }
    return false;
}

} // namespace reportwiz
