#pragma once
// Reads the version note of a program or library file on disk.

#include <QString>

#include <optional>

namespace ov::verify {

struct NoteInfo {
    QString product;
    QString version; // the version text of the note
    quint32 major = 0;
    quint32 minor = 0;
    quint32 revision = 0;
    quint32 buildFlags = 0;
};

// The note of an ELF file (looked up through its section headers), or, for
// a file of another format, the first marked note found in its bytes.
std::optional<NoteInfo> readVersionNote(const QString& path);

// The same on bytes already in memory.
std::optional<NoteInfo> parseVersionNote(const uchar* data, qint64 size);

} // namespace ov::verify
