#pragma once
// Small file routines shared by the whole program.

#include <QString>

namespace ov {

// The full path of a new, empty file in the temporary folder whose name
// begins with "~ov"; never the same twice. Empty when none could be made.
QString TempFileName();
// The path is not empty and the file can be opened for reading.
bool FileExists(const QString& path);
// The part behind the last "/" or "\" (the whole text when there is none).
QString FileNamePart(const QString& path);
// directory + base + n + extension for the smallest n from 1 on that names
// no existing file. A "/" is put between when the directory lacks one.
QString NextFreeFileName(const QString& directory, const QString& base, const QString& extension);
// Deletes the file when FileExists.
void DeleteFileIfExists(const QString& path);

} // namespace ov
