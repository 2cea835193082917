// The verifier looks for a library where the dynamic loader looks for it:
// the search paths written into the files that need it, LD_LIBRARY_PATH, the
// cache and the loader's own folders. Every case is checked against the
// system's loader itself, on a chain of test-built libraries.

#include "VerifyFixture.h"

#include "verify/ElfDynamic.h"
#include "verify/LoaderSearch.h"
#include "verify/ReferenceMaker.h"
#include "verify/VersionStamp.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>

using namespace ov::verify;
using ovtest::VerifyFixture;

namespace {

QString fixture(const char* name)
{
    return QStringLiteral(OV_LOADER_FIXTURES "/") + QLatin1String(name);
}

// LD_LIBRARY_PATH for the life of one case; the loader run by ldd and the
// verifier's system environment both read it.
class LibraryPathScope {
public:
    explicit LibraryPathScope(const QString& value)
        : m_had(qEnvironmentVariableIsSet("LD_LIBRARY_PATH")), m_old(qgetenv("LD_LIBRARY_PATH"))
    {
        if (value.isEmpty())
            qunsetenv("LD_LIBRARY_PATH");
        else
            qputenv("LD_LIBRARY_PATH", QFile::encodeName(value));
    }
    ~LibraryPathScope()
    {
        if (m_had)
            qputenv("LD_LIBRARY_PATH", m_old);
        else
            qunsetenv("LD_LIBRARY_PATH");
    }

private:
    bool m_had;
    QByteArray m_old;
};

class LoaderSearchTest : public VerifyFixture { };

TEST(LoaderSearch, TokensExpandAsTheLoaderExpandsThem)
{
    // Each row as the system's loader reads the same folder in a RUNPATH.
    const LoaderTokens tokens{QStringLiteral("lib/x86_64-linux-gnu"), QStringLiteral("x86_64")};
    const struct {
        const char* folder;
        const char* expanded;
    } cases[] = {
        {"$ORIGIN/private", "/o/p/private"},
        {"${ORIGIN}x", "/o/px"},
        {"$ORIGIN.d", "/o/p.d"},
        {"/a/$LIB/${PLATFORM}", "/a/lib/x86_64-linux-gnu/x86_64"},
        {"/a/$ORIGINX", "/a/$ORIGINX"}, // a longer name is no token
        {"/a/$PLATFORM_x", "/a/$PLATFORM_x"},
        {"/a/${ORIGIN", "/a/${ORIGIN"}, // nor is an open brace
        {"/a/$FOO/x", "/a/$FOO/x"},
        {"/g$", "/g$"},
        {"/h//", "/h"},
        {"/", "/"},
        {"relative/$ORIGIN", ""}, // depends on where the program started
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder);
        EXPECT_EQ(expandSearchFolder(QString::fromUtf8(c.folder), QStringLiteral("/o/p"), tokens),
                  QString::fromUtf8(c.expanded));
    }
    // A token without a value here drops the folder, as the loader drops it.
    EXPECT_TRUE(expandSearchFolder(QStringLiteral("/a/$PLATFORM"), QStringLiteral("/o"), {tokens.lib, {}}).isEmpty());
    EXPECT_EQ(expandSearchPath(QStringLiteral("$ORIGIN/a::$ORIGIN/a:rel:/b/"), QStringLiteral("/o"), tokens),
              (QStringList{"/o/a", "/b"}));
}

TEST(LoaderSearch, DefaultFoldersAndTokensAreTheLoaders)
{
    // The loader of our programs lists its own folders.
    const auto elf = readElfDynamic(QStringLiteral(OV_VERIFY_EXE));
    ASSERT_TRUE(elf.has_value());
    ASSERT_FALSE(elf->interpreter.isEmpty());
    QProcess help;
    QProcessEnvironment penv = QProcessEnvironment::systemEnvironment();
    penv.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
    help.setProcessEnvironment(penv);
    help.start(elf->interpreter, {QStringLiteral("--help")});
    ASSERT_TRUE(help.waitForFinished(30000));
    QStringList loaderDirs;
    static const QRegularExpression line(QStringLiteral("^\\s+(/\\S*) \\(system search path\\)$"),
                                         QRegularExpression::MultilineOption);
    for (auto it = line.globalMatch(QString::fromLocal8Bit(help.readAllStandardOutput())); it.hasNext();)
        loaderDirs.append(it.next().captured(1));
    ASSERT_FALSE(loaderDirs.isEmpty());
    EXPECT_EQ(SearchEnvironment::system(QStringLiteral("/nonexistent")).defaultDirs, loaderDirs);

    // The kernel's platform is what the loader puts in for $PLATFORM; $LIB
    // is checked by the chain below.
    const LoaderTokens tokens = systemLoaderTokens();
    EXPECT_FALSE(tokens.platform.isEmpty());
    EXPECT_FALSE(tokens.lib.isEmpty());
}

TEST_F(LoaderSearchTest, LibraryIsFoundWhereTheLoaderFindsIt)
{
    // A program needs libovmid.so.1 (in lib/), which needs libovdep.so.1.
    // Where the dependency sits, and which copy wins, depends on the search
    // paths of both and on LD_LIBRARY_PATH.
    const LoaderTokens tokens = systemLoaderTokens();
    const QString byLib = QStringLiteral("lib/") + tokens.lib;
    const QString byPlatform = QStringLiteral("lib/") + tokens.platform;
    const QString foreign = QStringLiteral("foreign"); // a copy built for another machine
    const struct {
        const char* what;
        const char* program;
        const char* mid;
        QStringList depIn; // folders of the tree holding a copy, "foreign:" marks a foreign one
        QString libraryPath; // a folder of the tree, or none
        QString loaderUses; // folder of the copy the loader loads; empty: none
    } cases[] = {
        {"the needing library's RUNPATH",
         "ovfix_prog_runpath",
         "libovfix_mid_runpath.so",
         {"lib/private"},
         {},
         "lib/private"},
        {"LD_LIBRARY_PATH ahead of RUNPATH",
         "ovfix_prog_runpath",
         "libovfix_mid_runpath.so",
         {"lib/private", "llp"},
         "llp",
         "llp"},
        {"RPATH ahead of LD_LIBRARY_PATH",
         "ovfix_prog_runpath",
         "libovfix_mid_rpath.so",
         {"lib/private", "llp"},
         "llp",
         "lib/private"},
        {"the program's RPATH serves its libraries",
         "ovfix_prog_rpath2",
         "libovfix_mid_plain.so",
         {"lib/private"},
         {},
         "lib/private"},
        {"the program's RUNPATH serves only the program",
         "ovfix_prog_runpath2",
         "libovfix_mid_plain.so",
         {"lib/private"},
         {},
         {}},
        {"$LIB", "ovfix_prog_runpath", "libovfix_mid_tokens.so", {byLib}, {}, byLib},
        {"$PLATFORM", "ovfix_prog_runpath", "libovfix_mid_tokens.so", {byPlatform}, {}, byPlatform},
        {"a copy for another machine is passed over",
         "ovfix_prog_runpath",
         "libovfix_mid_runpath.so",
         {"lib/private", foreign + QStringLiteral(":llp")},
         "llp",
         "lib/private"},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString tree = root() + QStringLiteral("/case%1").arg(++n);
        const QString program = tree + QStringLiteral("/Program");
        ASSERT_TRUE(QDir().mkpath(program));
        ASSERT_TRUE(QDir().mkpath(tree + QStringLiteral("/lib")));
        copyFile(fixture(c.program), program + QStringLiteral("/orvdesk"));
        copyFile(fixture(c.mid), tree + QStringLiteral("/lib/libovmid.so.1"));
        for (QString dir : c.depIn) {
            const bool isForeign = dir.startsWith(foreign + QLatin1Char(':'));
            if (isForeign)
                dir = dir.mid(foreign.size() + 1);
            ASSERT_TRUE(QDir().mkpath(tree + QLatin1Char('/') + dir));
            const QString copy = tree + QLatin1Char('/') + dir + QStringLiteral("/libovdep.so.1");
            copyFile(fixture("libovdep.so.1"), copy);
            if (isForeign) {
                QFile f(copy);
                ASSERT_TRUE(f.open(QIODevice::ReadWrite));
                f.seek(18);
                f.write("\x34\x12", 2); // e_machine
            }
        }
        const LibraryPathScope scope(c.libraryPath.isEmpty() ? QString() : tree + QLatin1Char('/') + c.libraryPath);

        // What the system's loader does with this tree.
        QString loaded;
        bool listed = false;
        for (const LddLibrary& lib : parseLddOutput(runLdd(program + QStringLiteral("/orvdesk")))) {
            if (lib.name == QLatin1String("libovdep.so.1")) {
                listed = true;
                loaded = lib.path.isEmpty() ? QString() : QFileInfo(lib.path).canonicalFilePath();
            }
        }
        ASSERT_TRUE(listed);
        const QString expected =
            c.loaderUses.isEmpty()
                ? QString()
                : QFileInfo(tree + QLatin1Char('/') + c.loaderUses + QStringLiteral("/libovdep.so.1"))
                      .canonicalFilePath();
        ASSERT_EQ(loaded, expected) << "the fixture does not show what the case means";

        // The verifier's search hands out the same copy first.
        const SearchEnvironment env = SearchEnvironment::system(program, root() + QStringLiteral("/noproc"));
        const QList<FileStamp> copies = findCopies(QStringLiteral("libovdep.so.1"), env);
        if (expected.isEmpty()) {
            EXPECT_TRUE(copies.isEmpty());
        } else {
            ASSERT_FALSE(copies.isEmpty());
            EXPECT_EQ(QFileInfo(copies.first().path).canonicalFilePath(), expected);
        }
        const QList<FileStamp> mid = findCopies(QStringLiteral("libovmid.so.1"), env);
        ASSERT_EQ(mid.size(), 1);
        EXPECT_EQ(QFileInfo(mid.first().path).canonicalFilePath(),
                  QFileInfo(tree + QStringLiteral("/lib/libovmid.so.1")).canonicalFilePath());
    }
}

TEST(ElfDynamic, ReadsWhatTheLoaderReads)
{
    const auto mid = readElfDynamic(fixture("libovfix_mid_runpath.so"));
    ASSERT_TRUE(mid.has_value());
    EXPECT_EQ(mid->arch, elfArch(QStringLiteral(OV_VERIFY_EXE)));
    EXPECT_TRUE(mid->interpreter.isEmpty());
    EXPECT_EQ(mid->soname, QStringLiteral("libovmid.so.1"));
    EXPECT_TRUE(mid->needed.contains(QStringLiteral("libovdep.so.1")));
    EXPECT_EQ(mid->runpath, std::optional<QString>(QStringLiteral("$ORIGIN/private")));
    EXPECT_FALSE(mid->rpath.has_value());

    const auto program = readElfDynamic(fixture("ovfix_prog_rpath2"));
    ASSERT_TRUE(program.has_value());
    EXPECT_FALSE(program->interpreter.isEmpty());
    EXPECT_TRUE(program->needed.contains(QStringLiteral("libovmid.so.1")));
    EXPECT_EQ(program->rpath, std::optional<QString>(QStringLiteral("$ORIGIN/../lib:$ORIGIN/../lib/private")));
    EXPECT_FALSE(program->runpath.has_value());

    const auto plain = readElfDynamic(fixture("libovfix_mid_plain.so"));
    ASSERT_TRUE(plain.has_value());
    EXPECT_FALSE(plain->rpath.has_value());
    EXPECT_FALSE(plain->runpath.has_value());
}

TEST_F(LoaderSearchTest, DamagedFilesReadAsNothing)
{
    // Cut anywhere, or with its tables pointing off the end, a file never
    // makes the reader step outside it.
    const QString real = fixture("libovfix_mid_runpath.so");
    QFile in(real);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    const QByteArray bytes = in.readAll();
    const QString path = root() + QStringLiteral("/damaged.so");
    const auto write = [&](const QByteArray& b) {
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(b);
    };
    for (qsizetype cut : {qsizetype(0), qsizetype(4), qsizetype(52), qsizetype(64), qsizetype(200), bytes.size() / 2,
                          bytes.size() - 1}) {
        SCOPED_TRACE(cut);
        write(bytes.left(cut));
        const auto elf = readElfDynamic(path);
        if (cut < 64) {
            EXPECT_FALSE(elf.has_value());
        }
    }
    // Program headers said to lie far beyond the end.
    QByteArray far = bytes;
    far.replace(32, 8, QByteArray("\x00\x00\x00\x00\x00\x00\x00\x7f", 8));
    write(far);
    EXPECT_FALSE(readElfDynamic(path).has_value());
    write("not an ELF file at all, just some text that is long enough to fill a header");
    EXPECT_FALSE(readElfDynamic(path).has_value());
}

} // namespace
