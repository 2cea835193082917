#pragma once
// A first look at a file before it is opened: plain SQLite, something that
// may be an encrypted file, or nothing a database can be.

#include "engine/EngineFiles.h"

#include <QString>

namespace dao::detail {

using dao::FileKind;

FileKind probeFile(const QString& path);

// For a plain SQLite file: whether it holds a table of exactly that name. The
// file is read as it lies, without its write-ahead log and without any lock:
// nothing beside it is made, nothing in it is changed, not even by a program
// that has it open at the time. False when it cannot be read.
bool plainFileHasTable(const QString& path, const QString& table);

} // namespace dao::detail
