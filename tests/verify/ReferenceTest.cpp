// The saved reference list and how the install step makes it.

#include "VerifyFixture.h"

#include "verify/ConflictFlags.h"
#include "verify/ReferenceFile.h"
#include "verify/ReferenceMaker.h"

#include <QFile>

#include "ov_version.h"

using namespace ov::verify;
using ovtest::VerifyFixture;

namespace {

// Follows the reference list from its making to its saved form. One test writes a list, reads it
// back and then feeds the reader damaged rows. The others cover the install side: parseLddOutput
// picks libraries out of ldd's text, and makeReferenceList joins the shipped files with the
// libraries they load. The ldd call is passed in as a function, so the result does not depend on
// the libraries of the machine.
class ReferenceTest : public VerifyFixture { };

TEST_F(ReferenceTest, FileRoundTripsAndRejectsDamage)
{
    // The last entry has an empty version, size 0 and no flags, all of which must survive the
    // round trip. An empty name, by contrast, is refused below.
    const ReferenceList list{
        {QStringLiteral("ovverify"), QStringLiteral("1.0.1"), QStringLiteral("2026-03-14 09:26:53"), 8780112, 0x01, 0},
        {QStringLiteral("libQt6Core.so.6"), QStringLiteral("6.4.2"), QStringLiteral("2023-05-28 08:41:24"), 5168944, 0,
         RefRegistered | RefAlwaysWarn},
        {QStringLiteral("bare"), QString(), QStringLiteral("2020-01-01 00:00:00"), 0, 0, 0},
    };
    const QString path = root() + QStringLiteral("/ovverify.ref");
    ASSERT_TRUE(writeReferenceFile(path, list));
    ReferenceList back;
    ASSERT_TRUE(readReferenceFile(path, &back));
    EXPECT_EQ(back, list);

    // A good row has six fields parted by tabs. These rows have, in turn, a size that is no
    // number, five fields, an empty name and a flag field that is no number.
    const QByteArray bad[] = {
        "ovverify\t1.0.1\t2026-03-14 09:26:53\tlarge\t0x0\t0x0\n",
        "ovverify\t1.0.1\t2026-03-14 09:26:53\t12\t0x0\n",
        "\t1.0.1\t2026-03-14 09:26:53\t12\t0x0\t0x0\n",
        "ovverify\t1.0.1\t2026-03-14 09:26:53\t12\tzz\t0x0\n",
    };
    for (const QByteArray& text : bad) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("# Orvane reference list 1\n" + text);
        f.close();
        QString error;
        EXPECT_FALSE(readReferenceFile(path, &back, &error)) << text.constData();
        // The list still holds the three entries of the round trip when the first bad row is read,
        // so this shows that a failed read empties the caller's list.
        EXPECT_TRUE(back.isEmpty());
        EXPECT_FALSE(error.isEmpty());
    }
    EXPECT_FALSE(readReferenceFile(root() + QStringLiteral("/none.ref"), &back));
}

TEST(ReferenceMaker, LddListing)
{
    // Five lines give three libraries. The vdso has no file and "statically linked" names none, so
    // both are dropped. A missing library stays, with an empty path, and the loader takes its name
    // from the end of its path.
    const QList<LddLibrary> libs = parseLddOutput(
        QStringLiteral("\tlinux-vdso.so.1 (0x00007ffd8a5f2000)\n"
                       "\tlibQt6Widgets.so.6 => /lib/x86_64-linux-gnu/libQt6Widgets.so.6 (0x00007f4f0c600000)\n"
                       "\tlibmissing.so.3 => not found\n"
                       "\t/lib64/ld-linux-x86-64.so.2 (0x00007f4f0d9a1000)\n"
                       "\tstatically linked\n"));
    ASSERT_EQ(libs.size(), 3);
    EXPECT_EQ(libs[0].name, QStringLiteral("libQt6Widgets.so.6"));
    EXPECT_EQ(libs[0].path, QStringLiteral("/lib/x86_64-linux-gnu/libQt6Widgets.so.6"));
    EXPECT_EQ(libs[1].name, QStringLiteral("libmissing.so.3"));
    EXPECT_TRUE(libs[1].path.isEmpty());
    EXPECT_EQ(libs[2].name, QStringLiteral("ld-linux-x86-64.so.2"));
    EXPECT_EQ(libs[2].path, QStringLiteral("/lib64/ld-linux-x86-64.so.2"));
}

TEST_F(ReferenceTest, MakerListsWhatIsShippedThenWhatItLoads)
{
    // orvdesk and the resource library are shipped, ovfind is not (a
    // partial build).
    copyFile(ovtest::currentNoteProgram(), programDir() + QStringLiteral("/orvdesk"));
    copyFile(ovtest::oldNoteProgram(), programDir() + QStringLiteral("/ovverify"));
    writePlainFile(programDir() + QStringLiteral("/libovres.so"), 64);
    const QString lib = libDir(QStringLiteral("lib"));
    writePlainFile(lib + QStringLiteral("/libone.so.1.4"), 100);
    // The entry is to carry the name the program asks for, libone.so.1, while version 1.4 appears
    // only in the name of the link's target.
    QFile::link(lib + QStringLiteral("/libone.so.1.4"), lib + QStringLiteral("/libone.so.1"));
    writePlainFile(lib + QStringLiteral("/libtwo.so.2"), 200);

    // Stands in for ldd. Both programs load libone.so.1, and libovres.so is shipped as well as
    // loaded, so the maker has to drop duplicates.
    const auto ldd = [&](const QString& file) -> QString {
        if (file.endsWith(QLatin1String("/orvdesk")))
            return QStringLiteral("\tlibone.so.1 => %1/libone.so.1 (0x1)\n"
                                  "\tlibovres.so => %2/libovres.so (0x2)\n"
                                  "\tlibgone.so.9 => not found\n")
                .arg(lib, programDir());
        if (file.endsWith(QLatin1String("/ovverify")))
            return QStringLiteral("\tlibtwo.so.2 => %1/libtwo.so.2 (0x1)\n"
                                  "\tlibone.so.1 => %1/libone.so.1 (0x2)\n")
                .arg(lib);
        return {};
    };
    LinkerCache cache;
    // Only libtwo is known to the linker cache, which is why it alone of the two libraries is
    // expected to carry RefRegistered.
    cache.insert(QStringLiteral("libtwo.so.2"), {lib + QStringLiteral("/libtwo.so.2")});

    const ReferenceMakerResult r = makeReferenceList(programDir(), cache, ldd);
    QStringList names;
    for (const ReferenceEntry& e : r.list)
        names.append(e.name);
    EXPECT_EQ(names, (QStringList{"orvdesk", "ovverify", "libovres.so", "libone.so.1", "libtwo.so.2"}));
    // The library that was not found is reported here and left out of the list. The absent ovfind
    // is no problem, as a partial build is allowed.
    EXPECT_EQ(r.problems, QStringList{"libgone.so.9"});

    EXPECT_EQ(r.list[0].version, QStringLiteral(OV_VERSION_TEXT));
    // The old version shows that the maker reads the note in the file instead of assuming the
    // current version for shipped programs.
    EXPECT_EQ(r.list[1].version, QStringLiteral("0.9.0"));
    EXPECT_EQ(r.list[0].date, QStringLiteral("2026-03-14 09:26:53"));
    // This file has neither a note nor a number after ".so", so its version stays empty and the
    // entry is still listed.
    EXPECT_TRUE(r.list[2].version.isEmpty());
    EXPECT_EQ(r.list[3].version, QStringLiteral("1.4"));
    // The size is that of the file behind the link, 100 bytes, not of the link itself.
    EXPECT_EQ(r.list[3].size, 100);
    EXPECT_EQ(r.list[3].flags, 0u);
    EXPECT_EQ(r.list[4].flags, quint32(RefRegistered));
    EXPECT_EQ(r.list[4].size, 200);
}

} // namespace
