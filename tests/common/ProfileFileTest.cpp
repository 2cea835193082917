/*
 * Exercises ReadIni and WriteIni on real settings files, comparing the bytes on disk as well as
 * the values read back. A read matches names without regard to case and gives an empty text for
 * whatever is missing. A write changes or adds one line, keeps the rest of the file byte for byte,
 * and returns false with the old file intact when it is refused or fails. Each test makes its own
 * IniDir; the default settings path and the process limits are shared, so the tests that change
 * them put them back.
 */
#include "SettingsTestSupport.h"

#include "common/ProfileFile.h"
#include "common/Settings.h"

#include <QDir>
#include <QFileInfo>

#ifdef Q_OS_UNIX
#include <csignal>
#include <sys/resource.h>
#endif

using namespace ov;
using ovtest::readBytes;
using ovtest::writeBytes;

namespace {

// The sample holds what a rewrite could damage: both comment signs, blanks around a key and its
// value, empty lines, a section name with a blank in it and a key without a value.
const QByteArray kSample = "; settings of the program\n"
                           "[StartUp]\n"
                           "FirstTime=2026-01-02 03:04:05\n"
                           "ResX = 1024 \n"
                           "\n"
                           "# a note\n"
                           "[Unknown Section]\n"
                           "Whatever=keep me\n"
                           "\n"
                           "[AppOptions]\n"
                           "EditGrids=-1\n"
                           "Empty=\n";

} // namespace

// An empty value, a missing key, a missing section and a missing file all compare equal to an
// empty text, so a caller cannot tell them apart by this result.
TEST(ProfileRead, NamesMatchWithoutCaseAndMissingReadsEmpty)
{
    ovtest::IniDir d;
    writeBytes(d.ini(), kSample);
    struct Case {
        const char* section;
        const char* key;
        const char* expected;
    } cases[] = {
        {"StartUp", "FirstTime", "2026-01-02 03:04:05"},
        {"STARTUP", "firsttime", "2026-01-02 03:04:05"},
        {"StartUP", "ResX", "1024"}, // blanks around the value go
        {"startup", "RESX", "1024"},
        {"unknown section", "WHATEVER", "keep me"},
        {"AppOptions", "Empty", ""},
        {"AppOptions", "Missing", ""},
        {"NoSuchSection", "EditGrids", ""},
        {"AppOptions", "; settings of the program", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReadIni(QLatin1String(c.section), QLatin1String(c.key), d.ini()), QLatin1String(c.expected))
            << c.section << " / " << c.key;
    EXPECT_EQ(ReadIni(QStringLiteral("StartUp"), QStringLiteral("FirstTime"), d.dir.filePath("absent.ini")), QString());
}

// Reading and writing must settle on the same section. The write turns 800 into 640 in the first
// one; had it changed the second, the next read would still return 800.
TEST(ProfileRead, FirstOfTwoSpellingsOfOneSectionWins)
{
    ovtest::IniDir d;
    writeBytes(d.ini(), "[StartUp]\nResX=800\n[StartUP]\nResX=1024\nResY=768\n");
    EXPECT_EQ(ReadIni("startup", "ResX", d.ini()), "800");
    ASSERT_TRUE(WriteIni("STARTUP", "ResX", "640", d.ini()));
    EXPECT_EQ(readBytes(d.ini()), QByteArray("[StartUp]\nResX=640\n[StartUP]\nResX=1024\nResY=768\n"));
}

TEST(ProfileRead, ValuesAreCutTo255Characters)
{
    ovtest::IniDir d;
    // 254 letters and five more make 259, so the cut keeps the b and drops "cdef".
    const QString longValue = QString(254, QLatin1Char('a')) + QStringLiteral("bcdef");
    ASSERT_TRUE(WriteIni("Files", "LastDB", longValue, d.ini()));
    // The file holds the whole value; reading gives the first 255 characters.
    EXPECT_TRUE(readBytes(d.ini()).contains(longValue.toUtf8()));
    EXPECT_EQ(ReadIni("Files", "LastDB", d.ini()), QString(254, QLatin1Char('a')) + QStringLiteral("b"));
    const QString exact(255, QLatin1Char('x'));
    ASSERT_TRUE(WriteIni("Files", "LastDB", exact, d.ini()));
    EXPECT_EQ(ReadIni("Files", "LastDB", d.ini()), exact);
    // A character outside the basic plane is never split in half.
    const QString wide = QString(254, QLatin1Char('a')) + QString::fromUcs4(U"\U0001F4C1");
    // The character takes two UTF-16 units, the 255th and 256th. A plain cut at 255 would leave
    // half of the pair, so the whole character goes and 254 letters remain.
    ASSERT_TRUE(WriteIni("Files", "LastDB", wide, d.ini()));
    EXPECT_EQ(ReadIni("Files", "LastDB", d.ini()), QString(254, QLatin1Char('a')));
}

// A reader that kept the contents and looked just at size or time would still answer 0 after the
// second write. Once the file is removed, the old value must not come back either.
TEST(ProfileRead, SeesEditsMadeByAnotherProgramBetweenTwoReads)
{
    ovtest::IniDir d;
    writeBytes(d.ini(), "[AppOptions]\nPlaySounds=0\n");
    EXPECT_EQ(ReadIni("AppOptions", "PlaySounds", d.ini()), "0");
    // Same size, same second: only the contents differ.
    writeBytes(d.ini(), "[AppOptions]\nPlaySounds=1\n");
    EXPECT_EQ(ReadIni("AppOptions", "PlaySounds", d.ini()), "1");
    QFile::remove(d.ini());
    EXPECT_EQ(ReadIni("AppOptions", "PlaySounds", d.ini()), "");
}

TEST(ProfileRead, WindowsLineEndingsReadTheSame)
{
    ovtest::IniDir d;
    QByteArray crlf = kSample;
    // The carriage return must not become part of a value: "-1\r" would no longer read as a
    // number, and the empty value would not be empty.
    crlf.replace("\n", "\r\n");
    writeBytes(d.ini(), crlf);
    EXPECT_EQ(ReadIni("StartUp", "FirstTime", d.ini()), "2026-01-02 03:04:05");
    EXPECT_EQ(ReadIni("AppOptions", "EditGrids", d.ini()), "-1");
    EXPECT_EQ(ReadIni("AppOptions", "Empty", d.ini()), "");
}

TEST(ProfileWrite, CreatesFileAndSectionAndLeavesEmptyValueAsKeyEquals)
{
    ovtest::IniDir d;
    // Neither folder exists yet, so WriteIni has to create both before the file. A new file gets
    // plain line feeds and no empty line between its sections.
    const QString ini = d.dir.filePath("sub/folder/orvdesk.ini");
    ASSERT_TRUE(WriteIni("Files", "LastDB", "", ini));
    ASSERT_TRUE(WriteIni("Files", "DataDir", "/data/", ini));
    ASSERT_TRUE(WriteIni("Tips", "NextTip", "1", ini));
    EXPECT_EQ(readBytes(ini), QByteArray("[Files]\nLastDB=\nDataDir=/data/\n[Tips]\nNextTip=1\n"));
}

// A replaced line keeps the key's spelling from the file but loses the blanks: "ResX = 1024 "
// becomes "ResX=800" although the call says RESX. The new ResY goes above the empty line that
// closes its section, so that line still separates the two sections.
TEST(ProfileWrite, KeepsCommentsOrderAndUnknownSections)
{
    ovtest::IniDir d;
    writeBytes(d.ini(), kSample);
    ASSERT_TRUE(WriteIni("startup", "RESX", "800", d.ini())); // replaced where it stands
    ASSERT_TRUE(WriteIni("StartUp", "ResY", "600", d.ini())); // added before the blank line
    ASSERT_TRUE(WriteIni("AppOptions", "Empty", "x", d.ini()));
    ASSERT_TRUE(WriteIni("Zorder", "F1", "Browser", d.ini())); // new section at the end
    EXPECT_EQ(readBytes(d.ini()), QByteArray("; settings of the program\n"
                                             "[StartUp]\n"
                                             "FirstTime=2026-01-02 03:04:05\n"
                                             "ResX=800\n"
                                             "ResY=600\n"
                                             "\n"
                                             "# a note\n"
                                             "[Unknown Section]\n"
                                             "Whatever=keep me\n"
                                             "\n"
                                             "[AppOptions]\n"
                                             "EditGrids=-1\n"
                                             "Empty=x\n"
                                             "[Zorder]\n"
                                             "F1=Browser\n"));
}

// Each case gets a new key in an existing section and then a new section at the end. Added lines
// take the line ending the file already uses, and an unterminated last line is ended in that style
// first, or the new key would run on from "x=1". An empty file has no style to follow and gets
// line feeds.
TEST(ProfileWrite, KeepsLineEndingStyleAndForeignBytes)
{
    struct Case {
        const char* name;
        QByteArray before;
        QByteArray after;
    } cases[] = {
        {"crlf", "[A]\r\nx=1\r\n[B]\r\ny=2\r\n", "[A]\r\nx=1\r\nnew=v\r\n[B]\r\ny=2\r\n[C]\r\nz=3\r\n"},
        {"unterminated last line", "[A]\nx=1", "[A]\nx=1\nnew=v\n[C]\nz=3\n"},
        {"crlf unterminated", "[A]\r\nx=1", "[A]\r\nx=1\r\nnew=v\r\n[C]\r\nz=3\r\n"},
        // Latin-1 text from elsewhere stays byte for byte.
        {"latin1", "[A]\nname=Caf\xe9\nx=1\n", "[A]\nname=Caf\xe9\nx=1\nnew=v\n[C]\nz=3\n"},
        {"bom", "\xEF\xBB\xBF[A]\nx=1\n", "\xEF\xBB\xBF[A]\nx=1\nnew=v\n[C]\nz=3\n"},
        {"empty file", "", "[A]\nnew=v\n[C]\nz=3\n"},
    };
    for (const Case& c : cases) {
        ovtest::IniDir d;
        writeBytes(d.ini(), c.before);
        ASSERT_TRUE(WriteIni("A", "new", "v", d.ini())) << c.name;
        ASSERT_TRUE(WriteIni("C", "z", "3", d.ini())) << c.name;
        EXPECT_EQ(readBytes(d.ini()), c.after) << c.name;
        // Reading x afterwards shows that the old key can still be found, also in the case with a
        // byte order mark, which stands right before the section's bracket. The empty file never
        // had an x.
        EXPECT_EQ(ReadIni("a", "X", d.ini()), c.before.isEmpty() ? "" : "1") << c.name;
    }
}

// The choice of encoding is made line by line. A single E9 byte is not valid UTF-8, so that line
// is read as Latin-1, while C3 A9 on the next line is valid; both give the same text.
TEST(ProfileRead, LinesInASingleByteCodePageReadAsLatin1)
{
    ovtest::IniDir d;
    writeBytes(d.ini(), "[A]\nold=Caf\xe9\nnew=Caf\xc3\xa9\n");
    EXPECT_EQ(ReadIni("A", "old", d.ini()), QString::fromUtf8("Caf\xc3\xa9"));
    EXPECT_EQ(ReadIni("A", "new", d.ini()), QString::fromUtf8("Caf\xc3\xa9"));
}

TEST(ProfileWrite, ValuesCannotAddLinesAndBadNamesAreRefused)
{
    ovtest::IniDir d;
    writeBytes(d.ini(), "[Files]\nLastDB=old\n");
    // A file name may hold a line break; it must not become a section or key.
    ASSERT_TRUE(WriteIni("Files", "LastDB", "/tmp/a\n[AppOptions]\r\nEditGrids=-1", d.ini()));
    // The line breaks in the value were replaced when it was written, one blank for each, with CR
    // LF counted as one. The bracketed part thus stays inside the value and opens no section.
    EXPECT_EQ(ReadIni("AppOptions", "EditGrids", d.ini()), "");
    EXPECT_EQ(ReadIni("Files", "LastDB", d.ini()), "/tmp/a [AppOptions] EditGrids=-1");
    // Blanks around a name are not part of it.
    ASSERT_TRUE(WriteIni(" Files ", "LastDB ", "/tmp/a\n[AppOptions]\r\nEditGrids=-1", d.ini()));
    EXPECT_EQ(ReadIni("Files ", " lastdb", d.ini()), "/tmp/a [AppOptions] EditGrids=-1");
    EXPECT_EQ(ReadIni("", "LastDB", d.ini()), "");
    // Each of these names would change the meaning of the line: "=" ends a key early, ";" starts a
    // comment, "]" closes a section name, and a line break starts a new line. The final comparison
    // shows that no refused call touched the file.
    EXPECT_FALSE(WriteIni("Files", "a=b", "v", d.ini()));
    EXPECT_FALSE(WriteIni("Files", " ", "v", d.ini()));
    EXPECT_FALSE(WriteIni("Files", ";k", "v", d.ini()));
    EXPECT_FALSE(WriteIni("Files", "", "v", d.ini()));
    EXPECT_FALSE(WriteIni("Fi]les", "k", "v", d.ini()));
    EXPECT_FALSE(WriteIni("Files", "k\nx", "v", d.ini()));
    EXPECT_EQ(readBytes(d.ini()), QByteArray("[Files]\nLastDB=/tmp/a [AppOptions] EditGrids=-1\n"));
}

// A name is accepted if reading the file gives back the same name. Otherwise a later write would
// not find its own line, or would hit the line of another key.
TEST(ProfileWrite, NamesThatWouldReadBackAsOthersAreRefused)
{
    const QChar bom(0xFEFF);
    const QString lone = QString(QChar(0xD800));
    const QByteArray before = "[Files]\nKey=old\n";
    const struct {
        QString section, key;
    } refused[] = {
        {"Files", bom + QStringLiteral("Key")}, // the mark is dropped on reading: "Key"
        {"Files", QStringLiteral(" ") + bom + QStringLiteral("Key")},
        {"Files", QString(bom)},
        {"Files", lone + QStringLiteral("Key")}, // written as "?Key"
        {lone + QStringLiteral("Files"), "Key"},
        {"Files", "a=b"},
        {"Files", "[k"},
        {"Files", ";k"},
        {"Files", "#k"},
        {"Files", "k\rx"},
        {"Files", " "},
        {"Fi]les", "k"},
        {"", "k"},
    };
    for (const auto& c : refused) {
        // Several names hold characters that cannot be seen or printed, so the trace shows their
        // bytes in hex.
        SCOPED_TRACE(QString(c.section + QLatin1Char('|') + c.key).toUtf8().toHex(' ').toStdString());
        ovtest::IniDir d;
        writeBytes(d.ini(), before);
        EXPECT_FALSE(WriteIni(c.section, c.key, "new", d.ini()));
        EXPECT_EQ(readBytes(d.ini()), before);
    }

    // The same characters elsewhere in a name are kept and read back; a
    // second write finds the line the first one wrote.
    const struct {
        QString section, key;
    } kept[] = {
        {"Files", QStringLiteral("Ke") + bom + QStringLiteral("y")},
        {bom + QStringLiteral("Files"), "Key"},
        {"Files", QString(QChar(0xFFFE)) + QStringLiteral("Key")},
        {"Files", QStringLiteral("K\u00e9y#;")},
        {"Files", QString::fromUtf16(u"\U0001F5C4Key")},
    };
    // The byte order mark is refused at the front of a key, which begins its line, but kept at the
    // front of a section name, where the bracket comes first.
    for (const auto& c : kept) {
        SCOPED_TRACE(QString(c.section + QLatin1Char('|') + c.key).toUtf8().toHex(' ').toStdString());
        ovtest::IniDir d;
        writeBytes(d.ini(), before);
        ASSERT_TRUE(WriteIni(c.section, c.key, "first", d.ini()));
        ASSERT_TRUE(WriteIni(c.section, c.key, "second", d.ini()));
        EXPECT_EQ(ReadIni(c.section, c.key, d.ini()), "second");
        // The existing Key is still untouched, so a name that looks almost the same was not taken
        // for it.
        EXPECT_EQ(ReadIni("Files", "Key", d.ini()), "old");
        // One "second" and no "first" mean that the line was replaced; a failed match would have
        // added another line.
        EXPECT_EQ(readBytes(d.ini()).count("second"), 1);
        EXPECT_EQ(readBytes(d.ini()).count("first"), 0);
    }
}

TEST(ProfileWrite, FailedWriteReportsFalseAndKeepsOldFile)
{
    ovtest::IniDir d;
    // The folder of the settings file is a regular file: nothing can be created.
    writeBytes(d.dir.filePath("blocker"), "not a folder");
    // The path runs through a regular file, so the folder cannot be made and the write has to give
    // up without removing what is in the way.
    EXPECT_FALSE(WriteIni("Files", "LastDB", "x", d.dir.filePath("blocker/orvdesk.ini")));
    EXPECT_EQ(readBytes(d.dir.filePath("blocker")), QByteArray("not a folder"));
    // A settings path that is a folder is neither read nor replaced.
    ASSERT_TRUE(QDir(d.dir.path()).mkdir("orvdesk.ini"));
    EXPECT_FALSE(WriteIni("Files", "LastDB", "x", d.ini()));
    EXPECT_TRUE(QFileInfo(d.ini()).isDir());
}

#ifdef Q_OS_UNIX
TEST(ProfileWrite, FullDiskLeavesTheOldFileWhole)
{
    ovtest::IniDir d;
    QByteArray old = "; comment\n[Files]\nLastDB=/home/me/Orvdesk.ovd\n";
    // The padding brings the file to about 3.5 KB, well beyond the 1 KB limit set below, so
    // rewriting it cannot succeed.
    for (int i = 0; i < 50; ++i)
        old += "[Pad" + QByteArray::number(i) + "]\nK=" + QByteArray(60, 'p') + "\n";
    writeBytes(d.ini(), old);
    // A file-size limit makes every write beyond 1 KB fail, as a full disk does.
    struct rlimit saved { };
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    struct rlimit tight = saved;
    // Just the soft limit is lowered. The hard limit stays, which is what allows the process to
    // raise the soft one again.
    tight.rlim_cur = 1024;
    // Going over the limit raises SIGXFSZ, which ends the process by default. With the signal
    // ignored, the write call returns an error instead.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &tight), 0);
    const bool written = WriteIni("Files", "LastDB", "/somewhere/else.ovd", d.ini());
    // The limit holds for the whole process, so it is lifted before any check that might write
    // output of its own.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_FALSE(written);
    EXPECT_EQ(readBytes(d.ini()), old);
    // Hidden files are listed too, so a temporary file left behind by the failed write would show
    // up here.
    EXPECT_EQ(QDir(d.dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"orvdesk.ini"});
    // The same write succeeds once the limit is gone, so the failure above came from the limit and
    // not from the arguments.
    EXPECT_TRUE(WriteIni("Files", "LastDB", "/somewhere/else.ovd", d.ini()));
}
#endif

#ifdef Q_OS_UNIX
// Putting a new file in place of the path would turn the link into a regular file and leave the
// real one with its old contents. The write has to reach the target instead.
TEST(ProfileWrite, LinkedSettingsFileStaysALink)
{
    ovtest::IniDir d;
    const QString real = d.dir.filePath("elsewhere.ini");
    writeBytes(real, "[Files]\nLastDB=a\n");
    ASSERT_TRUE(QFile::link(real, d.ini()));
    ASSERT_TRUE(WriteIni("Files", "LastDB", "b", d.ini()));
    EXPECT_TRUE(QFileInfo(d.ini()).isSymLink());
    EXPECT_EQ(readBytes(real), QByteArray("[Files]\nLastDB=b\n"));
}

TEST(ProfileWrite, KeepsTheFilePermissions)
{
    ovtest::IniDir d;
    writeBytes(d.ini(), "[Files]\nLastDB=a\n");
    const auto owner = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    ASSERT_TRUE(QFile::setPermissions(d.ini(), owner));
    ASSERT_TRUE(WriteIni("Files", "LastDB", "b", d.ini()));
    // The mask leaves out the digit for the current user, which Qt fills in as well and which
    // would make the comparison with the owner's rights fail.
    EXPECT_EQ(QFileInfo(d.ini()).permissions() & QFileDevice::Permissions(0x7077), owner); // owner, group, other
}
#endif

// Without a path argument, both functions use the path set by setIniFilePath. Reading once with
// and once without the path shows that they reach the same file.
TEST(ProfileWrite, DefaultFileIsIniFilePath)
{
    ovtest::IniDir d;
    setIniFilePath(d.ini());
    ASSERT_TRUE(WriteIni("Tips", "NextTip", "4"));
    EXPECT_EQ(ReadIni("tips", "nexttip"), "4");
    EXPECT_EQ(ReadIni("Tips", "NextTip", d.ini()), "4");
    // A null path takes the test's own file out of use, and IniFilePath goes back to a path ending
    // in orvdesk.ini.
    setIniFilePath(QString());
    EXPECT_TRUE(IniFilePath().endsWith("/orvdesk.ini"));
}
