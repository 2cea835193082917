#include "base/VersionNoteLayout.h"

#include "ov_version.h"

// The values may be overridden on the compiler's command line; the test
// fixtures build deliberately older or newer copies that way.
#ifndef OV_NOTE_MAJOR
#define OV_NOTE_MAJOR OV_VERSION_MAJOR
#endif
#ifndef OV_NOTE_MINOR
#define OV_NOTE_MINOR OV_VERSION_MINOR
#endif
#ifndef OV_NOTE_REVISION
#define OV_NOTE_REVISION OV_VERSION_REVISION
#endif
#ifndef OV_NOTE_TEXT
#define OV_NOTE_TEXT OV_VERSION_TEXT
#endif
#ifndef OV_NOTE_FLAGS
#define OV_NOTE_FLAGS 0u
#endif

#if defined(__has_attribute)
#if __has_attribute(retain)
#define OV_NOTE_RETAIN __attribute__((retain))
#endif
#endif
#ifndef OV_NOTE_RETAIN
#define OV_NOTE_RETAIN
#endif

#if defined(__ELF__)
#define OV_NOTE_PLACE __attribute__((section(".note.orvane"), used, aligned(4))) OV_NOTE_RETAIN
#elif defined(__GNUC__)
#define OV_NOTE_PLACE __attribute__((used))
#else
#define OV_NOTE_PLACE
#endif

namespace {

constexpr std::uint32_t kFlags = OV_NOTE_FLAGS
#ifdef OV_NOTE_DEBUG
                                 | ov::NoteDebug
#endif
#ifdef OV_NOTE_PRERELEASE
                                 | ov::NotePrerelease
#endif
#ifdef OV_NOTE_PATCHED
                                 | ov::NotePatched
#endif
#ifdef OV_NOTE_PRIVATE
                                 | ov::NotePrivateBuild
#endif
#ifdef OV_NOTE_SPECIAL
                                 | ov::NoteSpecialBuild
#endif
    ;

} // namespace

// extern "C" keeps the symbol name plain and stops the compiler from treating
// the unreferenced record as dead.
extern "C" {
OV_NOTE_PLACE const ov::VersionNoteRecord ov_version_note = {
    sizeof(ov::kVersionNoteOwner),
    sizeof(ov::VersionNoteDesc),
    ov::kVersionNoteType,
    {'O', 'r', 'v', 'a', 'n', 'e', 0, 0},
    {
        {'O', 'V', 'N', 'O', 'T', 'E', '0', '1'},
        OV_NOTE_MAJOR,
        OV_NOTE_MINOR,
        OV_NOTE_REVISION,
        kFlags,
        OV_PRODUCT_NAME,
        OV_NOTE_TEXT,
    },
};
}

namespace ov {

const VersionNoteDesc& ownVersionNote()
{
    return ov_version_note.desc;
}

} // namespace ov
