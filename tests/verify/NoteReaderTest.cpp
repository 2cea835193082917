// The version note survives linking and is read back from the file on disk;
// damaged or foreign files never make the reader step outside them.

#include "VerifyFixture.h"

#include "verify/NoteReader.h"
#include "base/VersionNoteLayout.h"

#include "ov_version.h"

#include <QFile>

using namespace ov::verify;
using ovtest::VerifyFixture;

namespace {

// Reads version notes back from files on disk and checks that bad input gives no note instead of a
// wrong one. readVersionNote takes a path and is tried on built programs, files without a note and
// a marked note in a non-ELF file. parseVersionNote takes bytes in memory, which lets the last
// test cut and patch a good program before parsing it.
class NoteReaderTest : public VerifyFixture { };

TEST_F(NoteReaderTest, ProgramsCarryTheirNote)
{
    const auto own = readVersionNote(QStringLiteral(OV_VERIFY_EXE));
    ASSERT_TRUE(own.has_value());
    EXPECT_EQ(own->product, QStringLiteral(OV_PRODUCT_NAME));
    EXPECT_EQ(own->version, QStringLiteral(OV_VERSION_TEXT));
    EXPECT_EQ(own->major, quint32(OV_VERSION_MAJOR));
    EXPECT_EQ(own->minor, quint32(OV_VERSION_MINOR));
    EXPECT_EQ(own->revision, quint32(OV_VERSION_REVISION));
    // The expected flags come from the note compiled into this test program, so the comparison
    // holds for debug and release builds alike as long as both programs are built the same way.
    EXPECT_EQ(own->buildFlags, ov::ownVersionNote().flags);
#ifndef NDEBUG
    EXPECT_TRUE(own->buildFlags & ov::NoteDebug);
#endif

    const struct {
        QString path;
        const char* version;
        quint32 extraFlags;
    } cases[] = {
        {ovtest::oldNoteProgram(), "0.9.0", 0},
        {ovtest::newNoteProgram(), "99.0.0", 0},
        {ovtest::specialNoteProgram(), OV_VERSION_TEXT, ov::NotePrerelease | ov::NoteSpecialBuild},
        {QStringLiteral(OV_FIXTURE_MODULE), OV_VERSION_TEXT, 0},
    };
    for (const auto& c : cases) {
        const auto n = readVersionNote(c.path);
        ASSERT_TRUE(n.has_value()) << qPrintable(c.path);
        EXPECT_EQ(n->version, QLatin1String(c.version));
        EXPECT_EQ(n->buildFlags, ov::ownVersionNote().flags | c.extraFlags);
    }
}

TEST_F(NoteReaderTest, FilesWithoutNoteHaveNone)
{
    const QString plain = root() + QStringLiteral("/plain");
    writePlainFile(plain, 4096);
    EXPECT_FALSE(readVersionNote(plain).has_value());
    EXPECT_FALSE(readVersionNote(root() + QStringLiteral("/missing")).has_value());
    // Files in /proc report a size of 0 although they have content, so the reader meets a file
    // whose size says nothing about it.
    EXPECT_FALSE(readVersionNote(QStringLiteral("/proc/self/status")).has_value());
    // Another ELF file of the system.
    EXPECT_FALSE(readVersionNote(QStringLiteral("/bin/sh")).has_value());
}

TEST_F(NoteReaderTest, MarkedNoteIsFoundInOtherFormats)
{
    const QString data = root() + QStringLiteral("/data.bin");
    writeNoteFile(data, 3, 4, 5, 0x24, 1000);
    const auto n = readVersionNote(data);
    ASSERT_TRUE(n.has_value());
    EXPECT_EQ(n->version, QStringLiteral("3.4.5"));
    EXPECT_EQ(n->buildFlags, 0x24u);

    // The magic text alone, outside a note record, is not a note.
    QFile f(root() + QStringLiteral("/fake.bin"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The 200 bytes after the magic leave room for a record, so the refusal cannot be put down to
    // a file that ends too soon.
    f.write(QByteArray(40, 'z') + QByteArray(ov::kVersionNoteMagic, 8) + QByteArray(200, 'z'));
    f.close();
    EXPECT_FALSE(readVersionNote(f.fileName()).has_value());
}

TEST_F(NoteReaderTest, DamagedElfIsRejectedWithoutOverrun)
{
    QFile src(ovtest::currentNoteProgram());
    ASSERT_TRUE(src.open(QIODevice::ReadOnly));
    const QByteArray good = src.readAll();
    // Proves the undamaged bytes do hold a note; otherwise the loops below could pass without
    // testing anything.
    ASSERT_TRUE(parseVersionNote(reinterpret_cast<const uchar*>(good.constData()), good.size()));

    // Cut short at many places: ASan watches every read of the exact-size copy.
    for (qsizetype len : {qsizetype(4), qsizetype(20), qsizetype(52), qsizetype(64), qsizetype(500), good.size() / 2,
                          good.size() - 64, good.size() - 1}) {
        // A shorter length passed with the original buffer would hide an overrun, since the bytes
        // behind the cut would still be valid memory.
        std::vector<uchar> cut(good.begin(), good.begin() + len);
        const auto n = parseVersionNote(cut.data(), qint64(cut.size()));
        // Both outcomes are allowed, because the note may lie in the part that was kept. What must
        // not happen is a note with a wrong version.
        if (n) {
            EXPECT_EQ(n->version, QStringLiteral(OV_VERSION_TEXT));
        }
    }
    // Section table pointing outside the file, and absurd entry counts.
    const struct {
        int offset;
        int len;
        quint64 value;
    } patches[] = {
        {0x28, 8, 0xffffffffffff0000ull}, // e_shoff
        {0x3c, 2, 0xffff}, // e_shnum
        {0x3a, 2, 1}, // e_shentsize
        {0x3e, 2, 0xfff0}, // e_shstrndx
    };
    for (const auto& p : patches) {
        std::vector<uchar> bad(good.begin(), good.end());
        // Writes the value lowest byte first, as a little-endian ELF file stores it: 0xfff0 at
        // 0x3e becomes f0 at 0x3e and ff at 0x3f.
        for (int i = 0; i < p.len; ++i)
            bad[size_t(p.offset + i)] = uchar(p.value >> (8 * i));
        const auto n = parseVersionNote(bad.data(), qint64(bad.size()));
        if (n) {
            EXPECT_EQ(n->version, QStringLiteral(OV_VERSION_TEXT));
        }
    }
}

} // namespace
