#pragma once
// What the dynamic loader reads from an ELF file before it can load what the
// file needs: its machine, its interpreter and its dynamic section (needed
// libraries, own name, RPATH and RUNPATH). Read through the program headers,
// as the loader does, so a file without section headers reads the same.

#include <QString>
#include <QStringList>

#include <optional>

namespace ov::verify {

struct ElfDynamic {
    quint32 arch = 0; // ELF class << 16 | machine, as elfArch gives it
    QString interpreter; // PT_INTERP; empty for a library
    QString soname; // DT_SONAME
    QStringList needed; // DT_NEEDED, in the file's order
    // The search paths as written, with their tokens unexpanded. A present
    // but empty entry is not an absent one: a DT_RUNPATH of "" still turns
    // the DT_RPATH off.
    std::optional<QString> rpath;
    std::optional<QString> runpath;
};

// Nothing when the file is not ELF or its headers do not hold together. A
// file without a dynamic section (a static program) reads with no needed
// libraries.
std::optional<ElfDynamic> readElfDynamic(const QString& path);

} // namespace ov::verify
