#pragma once
// The version note every Orvane program and library carries, and that the
// verifier reads back from the files on disk. It is laid out as an ELF note
// (owner "Orvane") so standard tools can show it; its description starts with
// a magic text so a plain byte search finds it in files of other formats too.

#include <cstdint>

namespace ov {

inline constexpr char kVersionNoteOwner[] = "Orvane"; // 6 chars + NUL
inline constexpr std::uint32_t kVersionNoteType = 0x4f56; // "OV"
inline constexpr char kVersionNoteSection[] = ".note.orvane";
inline constexpr char kVersionNoteMagic[8] = {'O', 'V', 'N', 'O', 'T', 'E', '0', '1'};

// Build flags, the same bits the version resources of the host use.
enum VersionNoteFlag : std::uint32_t {
    NoteDebug = 0x01,
    NotePrerelease = 0x02,
    NotePatched = 0x04,
    NotePrivateBuild = 0x08,
    NoteInfoInferred = 0x10,
    NoteSpecialBuild = 0x20,
};

// The description part of the note. All integers are in the byte order of the
// file's target; texts are NUL-terminated and NUL-padded.
struct VersionNoteDesc {
    char magic[8];
    std::uint32_t major;
    std::uint32_t minor;
    std::uint32_t revision;
    std::uint32_t flags;
    char product[32];
    char versionText[32];
};
static_assert(sizeof(VersionNoteDesc) == 88);

// The whole note record as it sits in its section.
struct VersionNoteRecord {
    std::uint32_t namesz;
    std::uint32_t descsz;
    std::uint32_t type;
    char name[8]; // owner padded to a multiple of 4
    VersionNoteDesc desc;
};
static_assert(sizeof(VersionNoteRecord) == 12 + 8 + 88);

// The note compiled into the running program.
const VersionNoteDesc& ownVersionNote();

} // namespace ov
