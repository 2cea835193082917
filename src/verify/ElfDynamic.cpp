/*
 * Reads the program headers of an ELF file to find its interpreter, its loadable segments and its
 * dynamic section, then resolves the names that section refers to. Reader decodes the fields; its
 * init() must succeed first, because it learns the field width and byte order there. Dynamic
 * entries hold only offsets into a string table, so they are collected first and turned into text
 * once the table's address has been mapped to a file position. A table that cannot be read in full
 * ends the whole read with nothing.
 */
#include "verify/ElfDynamic.h"

#include <QFile>

namespace ov::verify {

namespace {

constexpr quint32 PT_LOAD = 1, PT_DYNAMIC = 2, PT_INTERP = 3;
constexpr qint64 DT_NULL = 0, DT_NEEDED = 1, DT_STRTAB = 5, DT_STRSZ = 10, DT_SONAME = 14, DT_RPATH = 15,
                 DT_RUNPATH = 29;

// Whatever a file claims, nothing larger than this is read for one table.
constexpr quint64 kMaxTable = 64u << 20;

// Borrows the file, which must be open and outlive the reader.
class Reader {
public:
    explicit Reader(QFile* f) : m_file(f) { }

    bool init()
    {
        // A 64-bit ELF header takes 64 bytes and a 32-bit one 52, so a shorter read can still be a
        // complete 32-bit header.
        m_head = m_file->read(64);
        if (m_head.size() < 52
            || !m_head.startsWith("\x7f"
                                  "ELF"))
            return false;
        m_wide = m_head[4] == 2;
        m_big = m_head[5] == 2;
        if ((m_head[4] != 1 && !m_wide) || (m_head[5] != 1 && !m_big) || (m_wide && m_head.size() < 64))
            return false;
        return true;
    }

    bool wide() const { return m_wide; }
    const QByteArray& head() const { return m_head; }

    // Builds the value from its most significant byte down. The little-endian bytes 3E 00 are
    // taken as 00, then 3E, and give 0x3E. There is no range check here: the caller must make sure
    // that at + bytes lies inside b.
    quint64 u(const QByteArray& b, qsizetype at, int bytes) const
    {
        quint64 v = 0;
        for (int i = 0; i < bytes; ++i) {
            const quint64 byte = uchar(b[at + (m_big ? i : bytes - 1 - i)]);
            v = v << 8 | byte;
        }
        return v;
    }
    // An address-sized field.
    quint64 addr(const QByteArray& b, qsizetype at) const { return u(b, at, m_wide ? 8 : 4); }

    // Exactly `size` bytes at `offset`, or nothing.
    std::optional<QByteArray> read(quint64 offset, quint64 size) const
    {
        // The offset is tested first so that fileSize - offset cannot wrap; a sum of offset and
        // size taken from the file could.
        const quint64 fileSize = quint64(m_file->size());
        if (size > kMaxTable || offset > fileSize || size > fileSize - offset || !m_file->seek(qint64(offset)))
            return std::nullopt;
        QByteArray b = m_file->read(qint64(size));
        if (quint64(b.size()) != size)
            return std::nullopt;
        return b;
    }

private:
    QFile* m_file;
    QByteArray m_head;
    bool m_wide = false;
    bool m_big = false;
};

struct Segment {
    quint32 type = 0;
    quint64 offset = 0, vaddr = 0, filesz = 0;
};

QString cString(const QByteArray& table, quint64 at)
{
    if (at >= quint64(table.size()))
        return {};
    const qsizetype end = table.indexOf('\0', qsizetype(at));
    if (end < 0)
        return {}; // a string that runs off the table is no string
    return QFile::decodeName(table.mid(qsizetype(at), end - qsizetype(at)));
}

} // namespace

std::optional<ElfDynamic> readElfDynamic(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    Reader r(&file);
    if (!r.init())
        return std::nullopt;
    const QByteArray& h = r.head();
    const bool wide = r.wide();

    ElfDynamic out;
    // The machine field is at 18 in both classes. A 64-bit x86-64 file (class 2, machine 62) gives
    // 0x2003E.
    out.arch = quint32(uchar(h[4])) << 16 | quint32(r.u(h, 18, 2));

    const quint64 phoff = r.addr(h, wide ? 32 : 28);
    const quint64 phentsize = r.u(h, wide ? 54 : 42, 2);
    const quint64 phnum = r.u(h, wide ? 56 : 44, 2);
    // Larger entries are fine, as the loop steps by phentsize, but smaller ones would let the
    // field reads below run past the table.
    if (phentsize < (wide ? 56u : 32u) && phnum > 0)
        return std::nullopt;
    const auto table = r.read(phoff, phentsize * phnum);
    if (!table)
        return std::nullopt;

    QList<Segment> loads;
    std::optional<Segment> dynamic;
    for (quint64 i = 0; i < phnum; ++i) {
        const qsizetype at = qsizetype(i * phentsize);
        Segment s;
        s.type = quint32(r.u(*table, at, 4));
        // The 64-bit entry has its flags right behind the type, which moves the offset field from
        // 4 to 8.
        s.offset = wide ? r.u(*table, at + 8, 8) : r.u(*table, at + 4, 4);
        s.vaddr = wide ? r.u(*table, at + 16, 8) : r.u(*table, at + 8, 4);
        s.filesz = wide ? r.u(*table, at + 32, 8) : r.u(*table, at + 16, 4);
        if (s.type == PT_LOAD) {
            loads.append(s);
        } else if (s.type == PT_DYNAMIC) {
            dynamic = s;
        } else if (s.type == PT_INTERP) {
            const auto text = r.read(s.offset, s.filesz);
            if (!text)
                return std::nullopt;
            // The added zero ends the text even when the segment has no terminator of its own.
            out.interpreter = cString(*text + '\0', 0);
        }
    }
    if (!dynamic)
        return out;

    const quint64 entry = wide ? 16 : 8;
    // Rounded down to whole entries: 500 bytes of 16-byte entries are read as 496, which makes 31.
    const auto dyn = r.read(dynamic->offset, dynamic->filesz - dynamic->filesz % entry);
    if (!dyn)
        return std::nullopt;
    quint64 strtab = 0, strsz = 0;
    bool haveStrtab = false;
    // Offsets into the string table, kept until the table is found.
    QList<quint64> needed;
    std::optional<quint64> soname, rpath, runpath;
    for (qsizetype at = 0; at + qsizetype(entry) <= dyn->size(); at += qsizetype(entry)) {
        const qint64 tag = wide ? qint64(r.u(*dyn, at, 8)) : qint32(r.u(*dyn, at, 4));
        const quint64 val = r.addr(*dyn, at + qsizetype(entry / 2));
        if (tag == DT_NULL)
            break;
        switch (tag) {
        case DT_NEEDED: needed.append(val); break;
        case DT_STRTAB:
            strtab = val;
            haveStrtab = true;
            break;
        case DT_STRSZ: strsz = val; break;
        case DT_SONAME: soname = val; break;
        // The loader keeps the last entry of each.
        case DT_RPATH: rpath = val; break;
        case DT_RUNPATH: runpath = val; break;
        default: break;
        }
    }
    // With no name to look up, a missing string table does no harm.
    if (needed.isEmpty() && !soname && !rpath && !runpath)
        return out;
    if (!haveStrtab)
        return std::nullopt;

    // DT_STRTAB is an address; the loaded segment that holds it gives its
    // place in the file.
    std::optional<quint64> strOffset;
    for (const Segment& s : std::as_const(loads)) {
        if (strtab >= s.vaddr && strtab - s.vaddr < s.filesz) {
            strOffset = s.offset + (strtab - s.vaddr);
            // The table may not reach beyond the file part of its segment, whatever DT_STRSZ says.
            // With vaddr 0x1000, offset 0x200 and strtab 0x1480, the table starts at 0x680 in the
            // file.
            strsz = qMin(strsz, s.filesz - (strtab - s.vaddr));
            break;
        }
    }
    if (!strOffset)
        return std::nullopt;
    const auto strings = r.read(*strOffset, strsz);
    if (!strings)
        return std::nullopt;

    // An offset outside the table yields an empty name, which is dropped without failing the file.
    for (quint64 at : std::as_const(needed)) {
        const QString name = cString(*strings, at);
        if (!name.isEmpty())
            out.needed.append(name);
    }
    if (soname)
        out.soname = cString(*strings, *soname);
    if (rpath)
        out.rpath = cString(*strings, *rpath);
    if (runpath)
        out.runpath = cString(*strings, *runpath);
    return out;
}

} // namespace ov::verify
