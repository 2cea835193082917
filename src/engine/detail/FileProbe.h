#pragma once
// A first look at a file before it is opened: plain SQLite, something that
// may be an encrypted file, or nothing a database can be.

#include <QString>

namespace dao::detail {

enum class FileKind { Missing, Plain, MaybeEncrypted, NotADatabase };

FileKind probeFile(const QString& path);

} // namespace dao::detail
