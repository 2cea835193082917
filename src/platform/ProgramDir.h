#pragma once
// The program directory: the folder of the running executable. Tests (and
// the OV_PROGRAM_DIR environment variable) may point it elsewhere.

#include <QString>

namespace ov {

QString programDir();
void setProgramDir(const QString& dir);   // empty restores the default

} // namespace ov
