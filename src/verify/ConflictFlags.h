#pragma once
// The conflict bits that the version-stamp component reports for a file, and
// the flags a reference entry may carry.

#include <QtGlobal>

namespace ov::verify {

enum ConflictFlag : quint32 {
    OlderDate = 1u << 0,
    NewerDate = 1u << 1,
    OlderVersion = 1u << 2,
    NewerVersion = 1u << 3,
    SpecialVersion = 1u << 4,
    AlwaysWarn = 1u << 5,
    FoundInMemory = 1u << 6,
    NotFound = 1u << 7,
    NoVersionInfo = 1u << 8,
    LargerSize = 1u << 9,
    SmallerSize = 1u << 10,
    NotRegistered = 1u << 11,
};

// Reference-entry flags share the bit of the conflict they cause.
enum ReferenceFlag : quint32 {
    RefAlwaysWarn = AlwaysWarn, // report the file even when it matches
    RefRegistered = NotRegistered, // the linker cache knew it when shipped
};

// The build flags of a file's version note that make it a special build.
inline constexpr quint32 kBuildFlagMask = 0x3f;

} // namespace ov::verify
