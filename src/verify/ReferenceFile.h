#pragma once
// The saved configuration of the version-stamp component: its reference list,
// one tab-separated line per file, kept beside the program.

#include "verify/ReferenceEntry.h"

#include <QString>

namespace ov::verify {

// The file name of the saved configuration inside the program folder.
inline constexpr char kReferenceFileName[] = "ovverify.ref";

bool writeReferenceFile(const QString& path, const ReferenceList& list, QString* error = nullptr);
// Reads the list; false when the file cannot be read or a line is malformed.
bool readReferenceFile(const QString& path, ReferenceList* list, QString* error = nullptr);

} // namespace ov::verify
