/*
 * Gets the version note out of a file's raw bytes. readVersionNote maps the file and passes the
 * mapping to parseVersionNote, which chooses by the first four bytes: ELF data is walked from
 * section headers to note records, while other data is searched for the marker bytes. Both routes
 * end in fromDesc, which turns one description into a NoteInfo. Offsets taken from the file are
 * tested with Bytes::has before use, because Bytes::u does no checking itself.
 */
#include "verify/NoteReader.h"

#include "base/VersionNoteLayout.h"

#include <QFile>

#include <cstring>

namespace ov::verify {

namespace {

// Bounds-checked reads: the files examined come from anywhere on the disk.
struct Bytes {
    const uchar* data;
    quint64 size;
    bool bigEndian;

    // Comparing len with size - off, after off <= size is known, avoids a sum that could wrap.
    // With size 100 and off 90, a len of 10 passes and 11 fails.
    bool has(quint64 off, quint64 len) const { return off <= size && len <= size - off; }

    // Assembles an integer byte by byte, so neither alignment nor the host's byte order matters.
    // The bytes 34 12 (hex) give 0x1234 in little-endian data and 0x3412 in big-endian. The caller
    // must already know that the range lies inside the data.
    quint64 u(quint64 off, int len) const
    {
        quint64 v = 0;
        for (int i = 0; i < len; ++i) {
            const int shift = bigEndian ? (len - 1 - i) * 8 : i * 8;
            v |= quint64(data[off + i]) << shift;
        }
        return v;
    }
};

// A field that fills its whole width has no NUL, so the scan is limited by the field's length
// instead of trusting a terminator.
QString fixedText(const char* p, std::size_t len)
{
    std::size_t n = 0;
    while (n < len && p[n] != '\0')
        ++n;
    return QString::fromUtf8(p, qsizetype(n));
}

std::optional<NoteInfo> fromDesc(const Bytes& b, quint64 off)
{
    // The byte search in parseVersionNote proves only that the marker is present; the rest of the
    // description could still run past the end of the data.
    if (!b.has(off, sizeof(VersionNoteDesc)))
        return std::nullopt;
    if (std::memcmp(b.data + off, kVersionNoteMagic, sizeof(kVersionNoteMagic)) != 0)
        return std::nullopt;
    NoteInfo n;
    // Read as four adjacent 4-byte values from major onwards, so VersionNoteDesc must keep these
    // fields together and in this order.
    const quint64 ints = off + offsetof(VersionNoteDesc, major);
    n.major = quint32(b.u(ints, 4));
    n.minor = quint32(b.u(ints + 4, 4));
    n.revision = quint32(b.u(ints + 8, 4));
    n.buildFlags = quint32(b.u(ints + 12, 4));
    const auto* p = reinterpret_cast<const char*>(b.data + off);
    n.product = fixedText(p + offsetof(VersionNoteDesc, product), sizeof(VersionNoteDesc::product));
    n.version = fixedText(p + offsetof(VersionNoteDesc, versionText), sizeof(VersionNoteDesc::versionText));
    // Without a text the numbers supply one: 2, 5 and 1 become "2.5.1".
    if (n.version.isEmpty())
        n.version = QStringLiteral("%1.%2.%3").arg(n.major).arg(n.minor).arg(n.revision);
    return n;
}

// Walks the note records of one SHT_NOTE section.
std::optional<NoteInfo> fromNoteSection(const Bytes& b, quint64 off, quint64 len)
{
    if (!b.has(off, len))
        return std::nullopt;
    const quint64 end = off + len;
    quint64 p = off;
    // A record starts with three 4-byte words, so fewer than 12 remaining bytes cannot hold
    // another one.
    while (p + 12 <= end) {
        const quint64 namesz = b.u(p, 4);
        const quint64 descsz = b.u(p + 4, 4);
        const quint64 type = b.u(p + 8, 4);
        const quint64 nameOff = p + 12;
        // Name and description are each padded to a multiple of four: a size of 5 occupies 8
        // bytes, a size of 8 stays 8.
        const quint64 descOff = nameOff + ((namesz + 3) & ~quint64(3));
        const quint64 next = descOff + ((descsz + 3) & ~quint64(3));
        // The sizes are 32-bit values added in 64 bits, so the sums do not wrap. A record reaching
        // past the section ends the walk, as the position of the next one is unknown.
        if (next > end || next <= p)
            return std::nullopt;
        // The name sizes are compared first, so memcmp stays inside the record. A description
        // longer than VersionNoteDesc is accepted and its extra bytes are ignored.
        if (type == kVersionNoteType && namesz == sizeof(kVersionNoteOwner)
            && std::memcmp(b.data + nameOff, kVersionNoteOwner, sizeof(kVersionNoteOwner)) == 0
            && descsz >= sizeof(VersionNoteDesc))
            return fromDesc(b, descOff);
        p = next;
    }
    return std::nullopt;
}

std::optional<NoteInfo> fromElf(const uchar* data, quint64 size)
{
    // 0x34 bytes is the length of a 32-bit ELF header; the longer 64-bit one is checked separately
    // below.
    if (size < 0x34)
        return std::nullopt;
    const bool is64 = data[4] == 2;
    if (data[4] != 1 && data[4] != 2)
        return std::nullopt;
    // Byte 5 gives the byte order, 1 for little-endian and 2 for big-endian, and every later read
    // depends on it.
    if (data[5] != 1 && data[5] != 2)
        return std::nullopt;
    const Bytes b{data, size, data[5] == 2};
    quint64 shoff, shentsize, shnum, shstrndx;
    if (is64) {
        if (!b.has(0, 0x40))
            return std::nullopt;
        shoff = b.u(0x28, 8);
        shentsize = b.u(0x3a, 2);
        shnum = b.u(0x3c, 2);
        shstrndx = b.u(0x3e, 2);
    } else {
        shoff = b.u(0x20, 4);
        shentsize = b.u(0x2e, 2);
        shnum = b.u(0x30, 2);
        shstrndx = b.u(0x32, 2);
    }
    const quint64 minEnt = is64 ? 0x40 : 0x28;
    // Checks the whole section table at once, so section() can read any index below shnum
    // unchecked. Both factors are 16-bit values, so the product cannot overflow: 64 * 30 needs
    // 1920 bytes at shoff.
    if (shoff == 0 || shentsize < minEnt || shnum == 0 || !b.has(shoff, shentsize * shnum))
        return std::nullopt;

    auto section = [&](quint64 i, quint64* type, quint64* off, quint64* len, quint64* name) {
        const quint64 s = shoff + i * shentsize;
        *name = b.u(s, 4);
        *type = b.u(s + 4, 4);
        if (is64) {
            *off = b.u(s + 0x18, 8);
            *len = b.u(s + 0x20, 8);
        } else {
            *off = b.u(s + 0x10, 4);
            *len = b.u(s + 0x14, 4);
        }
    };

    quint64 strOff = 0, strLen = 0;
    // Without a usable name table strLen is 0, no name matches, and sections are chosen by type
    // alone.
    if (shstrndx < shnum) {
        quint64 t, n;
        section(shstrndx, &t, &strOff, &strLen, &n);
        if (!b.has(strOff, strLen))
            strLen = 0;
    }
    constexpr quint32 kShtNote = 7;
    constexpr quint32 kShtNobits = 8;
    const std::size_t wantLen = sizeof(kVersionNoteSection); // with the NUL
    for (quint64 i = 0; i < shnum; ++i) {
        quint64 type, off, len, name;
        section(i, &type, &off, &len, &name);
        // Such a section occupies no space in the file, so its offset and length describe no bytes
        // to read.
        if (type == kShtNobits)
            continue;
        // Testing name < strLen first keeps the subtraction from wrapping. Comparing the NUL as
        // well rejects longer names that merely begin the same way.
        const bool named = name < strLen && strLen - name >= wantLen
                           && std::memcmp(data + strOff + name, kVersionNoteSection, wantLen) == 0;
        if (!named && type != kShtNote)
            continue;
        if (auto n = fromNoteSection(b, off, len))
            return n;
    }
    return std::nullopt;
}

} // namespace

std::optional<NoteInfo> parseVersionNote(const uchar* data, qint64 size)
{
    if (!data || size <= 0)
        return std::nullopt;
    if (size >= 4
        && std::memcmp(data,
                       "\x7f"
                       "ELF",
                       4)
               == 0)
        return fromElf(data, quint64(size));

    // Another format: find the marked description and accept it only inside
    // a well-formed note record.
    const Bytes b{data, quint64(size), false};
    const QByteArrayView hay(reinterpret_cast<const char*>(data), size);
    const QByteArrayView magic(kVersionNoteMagic, sizeof(kVersionNoteMagic));
    constexpr qsizetype kHead = offsetof(VersionNoteRecord, desc);
    // The marker can also occur outside a note record, so a hit that fails the checks moves the
    // search on by one byte.
    for (qsizetype at = hay.indexOf(magic); at >= 0; at = hay.indexOf(magic, at + 1)) {
        // A hit this near the start has no room for a record header before it, and rec would
        // become negative.
        if (at < kHead)
            continue;
        const quint64 rec = quint64(at - kHead);
        if (b.u(rec, 4) == sizeof(kVersionNoteOwner) && b.u(rec + 8, 4) == kVersionNoteType
            && std::memcmp(data + rec + 12, kVersionNoteOwner, sizeof(kVersionNoteOwner)) == 0)
            return fromDesc(b, quint64(at));
    }
    return std::nullopt;
}

std::optional<NoteInfo> readVersionNote(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const qint64 size = file.size();
    if (size <= 0)
        return std::nullopt;
    if (uchar* p = file.map(0, size)) {
        // NoteInfo holds its own copies of the texts, so the result outlives the mapping.
        auto n = parseVersionNote(p, size);
        file.unmap(p);
        return n;
    }
    // Not mappable (a pipe, a special file): nothing we should read whole.
    return std::nullopt;
}

} // namespace ov::verify
