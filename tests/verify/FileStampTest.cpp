// Version, date and size of a file as the verifier compares them.

#include "VerifyFixture.h"

#include "verify/FileStamp.h"

#include <QFile>

using namespace ov::verify;
using ovtest::VerifyFixture;

namespace {

TEST(FileStamp, VersionFromLibraryName)
{
    // The version is what follows the last ".so.", as the final row shows, where 4.5 wins over 1.
    // A name without that part, or with text such as "bak" after it, has no version.
    const struct {
        const char* name;
        const char* version;
    } cases[] = {
        {"libz.so.1.2.13", "1.2.13"},
        {"libQt6Core.so.6", "6"},
        {"ld-linux-x86-64.so.2", "2"},
        {"libfoo.so", ""},
        {"libfoo.so.bak", ""},
        {"libfoo.so.", ""},
        {"orvdesk", ""},
        {"libx.so.1.so.4.5", "4.5"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(sonameVersion(QLatin1String(c.name)), QLatin1String(c.version)) << c.name;
}

TEST(FileStamp, VersionsCompareNumberByNumber)
{
    // Parts compare as numbers, so 1.10 is above 1.9 because 10 > 9, and a missing part counts as
    // 0, which makes 1.0 equal to 1.0.0.
    const struct {
        const char* a;
        const char* b;
        int result;
    } cases[] = {
        {"1.0.1", "1.0.1", 0}, {"1.0", "1.0.0", 0},    {"0.9.0", "1.0.1", -1},
        {"1.10", "1.9", 1},    {"6.4.1", "6.4.2", -1}, {"99.0.0", "1.0.1", 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(compareVersions(QLatin1String(c.a), QLatin1String(c.b)), c.result) << c.a << " " << c.b;
}

class FileStampTest : public VerifyFixture { };

TEST_F(FileStampTest, StampFollowsLinksAndPrefersTheNote)
{
    const QString real = programDir() + QStringLiteral("/libovx.so.1.2.3");
    writePlainFile(real, 300);
    const QString link = programDir() + QStringLiteral("/libovx.so.1");
    ASSERT_TRUE(QFile::link(real, link));
    // The link's own name would give version 1. Getting 1.2.3 shows that the version comes from
    // the target's name, while the path stays the one asked for.
    const FileStamp s = stampFile(link);
    EXPECT_EQ(s.path, link);
    EXPECT_EQ(s.version, QStringLiteral("1.2.3"));
    EXPECT_EQ(s.size, 300);
    EXPECT_EQ(s.date, QStringLiteral("2026-03-14 09:26:53"));
    EXPECT_EQ(s.buildFlags, 0u);

    // A note beats the file name.
    const QString noted = programDir() + QStringLiteral("/libovy.so.7");
    // The note says 2.0.1 and the name says 7, so the result shows which was used.
    writeNoteFile(noted, 2, 0, 1, 0x08, 256);
    const FileStamp n = stampFile(noted);
    EXPECT_EQ(n.version, QStringLiteral("2.0.1"));
    EXPECT_EQ(n.buildFlags, 0x08u);

    // With neither a note nor a version in its name, a file gets an empty version.
    const QString bare = programDir() + QStringLiteral("/tool");
    writePlainFile(bare, 10);
    EXPECT_TRUE(stampFile(bare).version.isEmpty());
}

} // namespace
