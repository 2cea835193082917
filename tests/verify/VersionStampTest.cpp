// The version-stamp component: every conflict bit produced on purpose by
// swapping a shipped file for a different copy, and the events of a run.

#include "VerifyFixture.h"

#include "verify/ConflictFlags.h"
#include "verify/VersionStamp.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <functional>

using namespace ov::verify;
using ovtest::VerifyFixture;

namespace {

// Each test starts with a scratch program "orvdesk" that matches its reference entry m_ref
// exactly, so a flag raised later comes from what the test itself changed. The members are public
// because the setup functions in the case table receive the fixture from outside the class.
class VersionStampTest : public VerifyFixture {
public:
    void SetUp() override
    {
        VerifyFixture::SetUp();
        // Every stand-in is padded to one size, so swapping one in changes
        // only what the case means to change.
        for (const QString& p : {ovtest::currentNoteProgram(), ovtest::oldNoteProgram(), ovtest::newNoteProgram(),
                                 ovtest::specialNoteProgram()})
            m_size = qMax(m_size, QFileInfo(p).size() + 64);
        m_file = programDir() + QStringLiteral("/orvdesk");
        swapIn(ovtest::currentNoteProgram());
        // The entry is taken after the padding, so that it records the padded size.
        m_ref = referenceOf(m_file, QStringLiteral("orvdesk"));
        m_env = isolatedEnvironment();
    }

    // Replaces the file at dst, or m_file when dst is empty, with a copy that has the shipped date
    // and the common size. Only the version note and build flags are left to differ.
    void swapIn(const QString& src, const QString& dst = {})
    {
        const QString to = dst.isEmpty() ? m_file : dst;
        copyFile(src, to);
        appendBytes(to, m_size - QFileInfo(to).size());
    }

    qint64 m_size = 0;
    QString m_file;
    ReferenceEntry m_ref;
    SearchEnvironment m_env;
};

TEST_F(VersionStampTest, EachConflictBitOnPurpose)
{
    using Setup = std::function<void(VersionStampTest&)>;
    // Each setup may alter the file, the reference entry or the environment. The flags column is
    // the complete expected result, compared for equality, so an additional bit fails the case
    // just as a missing one does.
    const struct {
        const char* what;
        Setup setup;
        quint32 flags;
    } cases[] = {
        {"shipped copy", [](VersionStampTest&) {}, 0},
        {"older date", [](VersionStampTest& t) { setDate(t.m_file, ovtest::shippedDate().addDays(-3)); }, OlderDate},
        {"newer date", [](VersionStampTest& t) { setDate(t.m_file, ovtest::shippedDate().addSecs(1)); }, NewerDate},
        {"older version", [](VersionStampTest& t) { t.swapIn(ovtest::oldNoteProgram()); }, OlderVersion},
        {"newer version", [](VersionStampTest& t) { t.swapIn(ovtest::newNoteProgram()); }, NewerVersion},
        {"special build", [](VersionStampTest& t) { t.swapIn(ovtest::specialNoteProgram()); }, SpecialVersion},
        {"always warn", [](VersionStampTest& t) { t.m_ref.flags |= RefAlwaysWarn; }, AlwaysWarn},
        {"other copy in memory",
         [](VersionStampTest& t) { t.m_env.mapped.add(t.root() + QStringLiteral("/elsewhere/orvdesk")); },
         FoundInMemory},
        {"replaced while mapped",
         [](VersionStampTest& t) { t.m_env.mapped.add(t.m_file + QStringLiteral(" (deleted)")); }, FoundInMemory},
        {"the copy in use is mapped", [](VersionStampTest& t) { t.m_env.mapped.add(t.m_file); }, 0},
        {"missing", [](VersionStampTest& t) { QFile::remove(t.m_file); }, NotFound},
        {"no version information",
         [](VersionStampTest& t) {
             // The plain file keeps the shipped date and the common size, so the lack of a version
             // note is the only difference.
             QFile::remove(t.m_file);
             writePlainFile(t.m_file, t.m_size);
         },
         NoVersionInfo},
        {"shipped without version information",
         [](VersionStampTest& t) {
             // The same plain file raises nothing here, because the reference entry has no version
             // either.
             QFile::remove(t.m_file);
             writePlainFile(t.m_file, t.m_size);
             t.m_ref.version.clear();
         },
         0},
        {"larger", [](VersionStampTest& t) { appendBytes(t.m_file, 1); }, LargerSize},
        {"smaller",
         [](VersionStampTest& t) {
             QFile f(t.m_file);
             ASSERT_TRUE(f.resize(t.m_size - 8)); // only padding goes
             // Resizing moves the modification time, so the date is put back to keep a date flag
             // out of the result.
             setDate(t.m_file, ovtest::shippedDate());
         },
         SmallerSize},
        {"registered but unknown to the cache", [](VersionStampTest& t) { t.m_ref.flags |= RefRegistered; },
         NotRegistered},
        {"registered and known",
         [](VersionStampTest& t) {
             t.m_ref.flags |= RefRegistered;
             // The cache maps a file name to its known paths. One entry for the file is enough to
             // settle the registered flag.
             t.m_env.cache.insert(QStringLiteral("orvdesk"), {t.m_file});
         },
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // File, entry and environment are all rebuilt for each case, because the previous setup
        // may have deleted the file, set entry flags or added mappings.
        swapIn(ovtest::currentNoteProgram());
        m_ref = referenceOf(m_file, QStringLiteral("orvdesk"));
        m_env = isolatedEnvironment();
        c.setup(*this);
        const EntryCheck check = checkEntry(m_ref, m_env);
        EXPECT_EQ(check.flags, c.flags);
        // A missing file is the one case without a copy; in every other case the single scratch
        // file is found, even when it conflicts.
        EXPECT_EQ(check.copies.size(), c.flags == NotFound ? 0 : 1);
    }
}

TEST_F(VersionStampTest, EveryCopyCountsInSearchOrder)
{
    const QString lib1 = libDir(QStringLiteral("lib1"));
    const QString lib2 = libDir(QStringLiteral("lib2"));
    const QString conf = libDir(QStringLiteral("conf"));
    // m_ref still describes the current version from SetUp. The program folder now holds an older
    // copy and lib1 a newer one, while lib2 and conf match the reference.
    swapIn(ovtest::oldNoteProgram());
    swapIn(ovtest::newNoteProgram(), lib1 + QStringLiteral("/orvdesk"));
    swapIn(ovtest::currentNoteProgram(), lib2 + QStringLiteral("/orvdesk"));
    swapIn(ovtest::currentNoteProgram(), conf + QStringLiteral("/orvdesk"));
    // The same file reached twice, through a link, is one copy.
    ASSERT_TRUE(QFile::link(lib2, root() + QStringLiteral("/lib2-again")));
    // A copy for another machine is none of ours.
    const QString foreign = libDir(QStringLiteral("foreign")) + QStringLiteral("/orvdesk");
    // This copy is also an old version, so counting it would not change the flags. Only the list
    // of paths at the end can show that it was skipped.
    swapIn(ovtest::oldNoteProgram(), foreign);
    {
        QFile f(foreign);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        // The machine field lies at offset 18 of the ELF header. The two bytes give 0x1234 in
        // little-endian order, which differs from the host's value.
        f.seek(18);
        f.write("\x34\x12", 2); // e_machine
    }
    // The patch above changed the modification time, so the shipped date is restored and the
    // machine field remains the only thing special about the file.
    setDate(foreign, ovtest::shippedDate());

    m_env =
        isolatedEnvironment({lib1, root() + QStringLiteral("/foreign"), lib2, root() + QStringLiteral("/lib2-again")});
    // The configured folder is expected after the whole library path, which is why its copy comes
    // last in the list below.
    m_env.confDirs = {conf};
    m_env.hostArch = elfArch(ovtest::currentNoteProgram());
    // A zero here would mean the host's architecture was not recognised, and the foreign copy
    // would then prove nothing.
    ASSERT_NE(m_env.hostArch, 0u);

    const EntryCheck check = checkEntry(m_ref, m_env);
    // The flags of all copies are combined: OlderVersion comes from the program folder and
    // NewerVersion from lib1.
    EXPECT_EQ(check.flags, OlderVersion | NewerVersion);
    QStringList paths;
    for (const FileStamp& s : check.copies)
        paths.append(s.path);
    EXPECT_EQ(paths, (QStringList{m_file, lib1 + QStringLiteral("/orvdesk"), lib2 + QStringLiteral("/orvdesk"),
                                  conf + QStringLiteral("/orvdesk")}));
}

TEST_F(VersionStampTest, ProgramFolderCopyOfALoadedLibraryIsFoundInMemory)
{
    // With ovverify running, put a copy of the Qt core library it has
    // loaded into the program folder; the search now hands out that copy
    // first, while ovverify maps the system one.
    ovtest::RunningProgram ovverify;
    // The process must have mapped the library before its maps are read, which is what start()
    // waits for.
    ASSERT_TRUE(ovverify.start(QStringLiteral(OV_VERIFY_EXE), QStringLiteral("libQt6Core.so.6"), root()));
    const QString proc = ovverify.procView(root() + QStringLiteral("/proc"));
    const SearchEnvironment system = SearchEnvironment::system(programDir(), proc);
    const QStringList cached = system.cache.value(QStringLiteral("libQt6Core.so.6"));
    ASSERT_FALSE(cached.isEmpty());
    // The cached path is usually a link, so it is resolved to the real file. Its name is the one
    // that appears in the maps of the running program.
    const QFileInfo real(QFileInfo(cached.first()).canonicalFilePath());
    const QString copy = programDir() + QLatin1Char('/') + real.fileName();
    // Keeping the original date means the copy differs from the system library in its location
    // alone.
    copyFile(real.filePath(), copy, real.lastModified());
    // The link target is a bare file name, so it resolves inside the program folder to the copy
    // just made and not to the system library.
    ASSERT_TRUE(QFile::link(real.fileName(), programDir() + QStringLiteral("/libQt6Core.so.6")));

    ReferenceEntry ref = referenceOf(cached.first(), QStringLiteral("libQt6Core.so.6"));
    ref.flags = RefRegistered;
    // The environment is built again now that the copy and its link are in place.
    SearchEnvironment env = SearchEnvironment::system(programDir(), proc);
    const EntryCheck check = checkEntry(ref, env);
    ASSERT_GE(check.copies.size(), 2);
    EXPECT_EQ(check.copies.first().path, programDir() + QStringLiteral("/libQt6Core.so.6"));
    EXPECT_EQ(check.flags, quint32(FoundInMemory));

    // Without the program-folder copy the loaded one is the one found.
    QFile::remove(programDir() + QStringLiteral("/libQt6Core.so.6"));
    // Removing the link leaves the copy under its full name, but the searched name no longer leads
    // to it. The first hit is then the mapped system library, and the conflict disappears.
    env = SearchEnvironment::system(programDir(), proc);
    EXPECT_EQ(checkEntry(ref, env).flags, 0u);
}

TEST_F(VersionStampTest, RunRaisesOneEventPerConflictThenCompletes)
{
    const QString lib1 = libDir(QStringLiteral("lib1"));
    swapIn(ovtest::newNoteProgram(), lib1 + QStringLiteral("/orvdesk"));
    swapIn(ovtest::currentNoteProgram(), programDir() + QStringLiteral("/ovfind"));
    ReferenceEntry ovfind = referenceOf(programDir() + QStringLiteral("/ovfind"), QStringLiteral("ovfind"));
    // The three entries are one that conflicts, one that matches and one whose name climbs out of
    // the folder. That is why two events are expected and not three.
    ReferenceEntry outside = m_ref;
    outside.name = QStringLiteral("../Program/orvdesk"); // names never leave the folders searched

    VersionStamp stamp;
    stamp.setReferenceList({m_ref, ovfind, outside});
    const SearchEnvironment env = isolatedEnvironment({lib1});
    // The environment is captured by value, so the provider does not depend on the local variable.
    stamp.setEnvironmentProvider([env] { return env; });

    // The stamp's accessors are empty outside an event, so the handler copies everything into this
    // record for checking after the run.
    struct Event {
        QString ref, found;
        qint32 flags;
        int copies;
        QStringList paths;
        QString refVersion, foundVersion;
    };
    QList<Event> events;
    int completes = 0;
    bool stopAfterFirst = false;
    QObject::connect(
        &stamp, &VersionStamp::FileConflict, [&](const QString& ref, const QString& found, qint32 flags, bool* stop) {
            Event e{ref, found, flags, stamp.additionalCopies(), {}, stamp.referenceVersion(), stamp.foundVersion()};
            for (int k = 0; k < e.copies; ++k)
                e.paths.append(stamp.copyPath(k));
            events.append(e);
            if (stopAfterFirst)
                *stop = true;
        });
    QObject::connect(&stamp, &VersionStamp::EnumComplete, [&] {
        // Checking the count inside the handler proves that the completion is announced after the
        // last conflict event.
        EXPECT_EQ(events.size(), stopAfterFirst ? 1 : 2);
        ++completes;
    });

    stamp.setAction(VersionStamp::ActionVerifyAll);
    // The events are checked directly after setAction, so the run must finish within that call.
    ASSERT_EQ(events.size(), 2);
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(events[0].ref, QStringLiteral("orvdesk"));
    EXPECT_EQ(events[0].found, m_file);
    EXPECT_EQ(events[0].flags, qint32(NewerVersion));
    // The count includes the copy that was found first: m_file and the one in lib1 make 2, and
    // copyPath(0) is m_file.
    EXPECT_EQ(events[0].copies, 2);
    EXPECT_EQ(events[0].paths, (QStringList{m_file, lib1 + QStringLiteral("/orvdesk")}));
    EXPECT_EQ(events[0].refVersion, m_ref.version);
    EXPECT_EQ(events[1].ref, outside.name);
    EXPECT_TRUE(events[1].found.isEmpty());
    // The name would lead to an existing file if it were followed, yet it is reported as not
    // found, with an empty path and no copies.
    EXPECT_EQ(events[1].flags, qint32(NotFound));
    EXPECT_EQ(events[1].copies, 0);
    // Outside an event there is nothing to read.
    EXPECT_TRUE(stamp.referenceVersion().isEmpty());
    EXPECT_EQ(stamp.additionalCopies(), 0);

    // A handler may stop the run; the end is still announced.
    events.clear();
    stopAfterFirst = true;
    stamp.setAction(VersionStamp::ActionVerifyAll);
    EXPECT_EQ(events.size(), 1);
    // The counter runs on from the first run, so 2 means that the stopped run completed exactly
    // once.
    EXPECT_EQ(completes, 2);

    // Other actions do nothing.
    stamp.setAction(1);
    EXPECT_EQ(completes, 2);
}

} // namespace
