// The reference list as the install step makes it: a fresh Program folder
// has no conflicts; an older copy of one library in it is reported.

#include "VerifyFixture.h"

#include "verify/ConflictFlags.h"
#include "verify/ReferenceFile.h"
#include "verify/VersionStamp.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>

using namespace ov::verify;
using ovtest::VerifyFixture;

namespace {

class InstallTest : public VerifyFixture {
protected:
    void SetUp() override
    {
        VerifyFixture::SetUp();
        install(QStringLiteral(OV_VERIFY_EXE), QStringLiteral("ovverify"));
        makeReferenceList();
    }

    void install(const QString& built, const QString& name)
    {
        const QFileInfo file(built);
        copyFile(file.filePath(), programDir() + QLatin1Char('/') + name, file.lastModified());
    }

    void makeReferenceList()
    {
        QProcess mkref;
        mkref.start(QStringLiteral(OV_MKREF), {programDir()});
        ASSERT_TRUE(mkref.waitForFinished(120000));
        ASSERT_EQ(mkref.exitCode(), 0) << mkref.readAllStandardError().constData();
        ASSERT_TRUE(readReferenceFile(programDir() + QStringLiteral("/ovverify.ref"), &m_list));
    }

    // A run on the system's search path; of the running processes only
    // those in `procDir` are seen.
    QList<QPair<QString, qint32>> run(const QString& procDir)
    {
        VersionStamp stamp;
        stamp.setConfigurationFile(programDir() + QStringLiteral("/ovverify.ref"));
        const QString dir = programDir();
        stamp.setEnvironmentProvider([dir, procDir] { return SearchEnvironment::system(dir, procDir); });
        QList<QPair<QString, qint32>> conflicts;
        QObject::connect(&stamp, &VersionStamp::FileConflict,
                         [&](const QString& ref, const QString&, qint32 flags, bool*) {
                             conflicts.append({ref, flags});
                         });
        stamp.setAction(VersionStamp::ActionVerifyAll);
        EXPECT_TRUE(stamp.configurationLoaded());
        return conflicts;
    }

    ReferenceList m_list;
};

TEST_F(InstallTest, FullTreeHasNoConflicts)
{
    // Every program of the tree: the main program brings the sound and
    // video libraries, some of which are found only through a search path
    // written into the library that needs them.
    install(QStringLiteral(OV_ORVDESK_EXE), QStringLiteral("orvdesk"));
    install(QStringLiteral(OV_OVFIND_EXE), QStringLiteral("ovfind"));
    install(QStringLiteral(OV_OVRES_MODULE), QStringLiteral("ovres.so"));
    makeReferenceList();
    ASSERT_EQ(m_list.first().name, QStringLiteral("orvdesk"));
    const SearchEnvironment env = SearchEnvironment::system(programDir());
    const QStringList ours{"orvdesk", "ovfind", "ovverify", "ovres.so"};
    const bool searchPathOnly = std::any_of(m_list.cbegin(), m_list.cend(), [&](const ReferenceEntry& e) {
        return !ours.contains(e.name) && !env.cache.contains(e.name);
    });
    EXPECT_TRUE(searchPathOnly) << "no library of the tree tests the search paths";

    QDir().mkpath(root() + QStringLiteral("/noproc"));
    QStringList names;
    for (const auto& [name, flags] : run(root() + QStringLiteral("/noproc")))
        names.append(QStringLiteral("%1 (0x%2)").arg(name).arg(quint32(flags), 0, 16));
    EXPECT_TRUE(names.isEmpty()) << qPrintable(names.join(QStringLiteral(", ")));
}

TEST_F(InstallTest, FreshInstallHasNoConflictsAndAnOlderLibraryIsListed)
{
    // ovverify first, then what ldd says it loads, Qt among them.
    ASSERT_GE(m_list.size(), 4);
    EXPECT_EQ(m_list[0].name, QStringLiteral("ovverify"));
    EXPECT_FALSE(m_list[0].version.isEmpty());
    const auto qt = std::find_if(m_list.cbegin(), m_list.cend(),
                                 [](const ReferenceEntry& e) { return e.name == QLatin1String("libQt6Core.so.6"); });
    ASSERT_NE(qt, m_list.cend());
    EXPECT_EQ(qt->flags, quint32(RefRegistered));

    // The installed ovverify runs while its files are checked.
    ovtest::RunningProgram ovverify;
    ASSERT_TRUE(ovverify.start(programDir() + QStringLiteral("/ovverify"), QStringLiteral("libQt6Core.so.6"), root()));
    const QString proc = ovverify.procView(root() + QStringLiteral("/proc"));
    EXPECT_TRUE(run(proc).isEmpty());

    // An older copy of Qt's core library dropped beside the program.
    const QString real = QFileInfo(QStringLiteral("/usr/lib/x86_64-linux-gnu/libQt6Core.so.6")).canonicalFilePath();
    const QStringList cache = SearchEnvironment::system(programDir()).cache.value(QStringLiteral("libQt6Core.so.6"));
    ASSERT_FALSE(cache.isEmpty());
    const QFileInfo shipped(QFileInfo(cache.first()).canonicalFilePath());
    ASSERT_TRUE(real.isEmpty() || real == shipped.filePath());
    QString older = shipped.fileName();
    older.replace(QRegularExpression(QStringLiteral("\\.(\\d+)$")), QStringLiteral(".0"));
    ASSERT_NE(older, shipped.fileName());
    copyFile(shipped.filePath(), programDir() + QLatin1Char('/') + older, shipped.lastModified().addDays(-30));
    ASSERT_TRUE(QFile::link(older, programDir() + QStringLiteral("/libQt6Core.so.6")));

    const auto conflicts = run(proc);
    ASSERT_EQ(conflicts.size(), 1);
    EXPECT_EQ(conflicts[0].first, QStringLiteral("libQt6Core.so.6"));
    const quint32 flags = quint32(conflicts[0].second);
    EXPECT_TRUE(flags & OlderVersion);
    EXPECT_TRUE(flags & OlderDate);
    EXPECT_TRUE(flags & FoundInMemory); // the running ovverify maps the shipped one
}

} // namespace
