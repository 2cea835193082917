// The two installed layouts, told apart by the program-directory rule: the
// portable tree (settings beside the program while it can be written, the
// user's files beside the support folders) and a system install into a
// prefix (settings always in the XDG config folder, databases and the log in
// the XDG data folder, support files in <prefix>/share/orvane).

#include "SettingsTestSupport.h"

#include "common/Settings.h"
#include "common/SettingsLocation.h"
#include "platform/ProgramDir.h"

#include <QDir>
#include <QFile>

#include <optional>

using namespace ov;

namespace {

// Sets an environment variable for a scope.
class EnvValue {
public:
    EnvValue(const char* name, const QByteArray& value) : m_name(name)
    {
        if (qEnvironmentVariableIsSet(name))
            m_old = qgetenv(name);
        qputenv(name, value);
    }
    ~EnvValue()
    {
        if (m_old)
            qputenv(m_name, *m_old);
        else
            qunsetenv(m_name);
    }

private:
    const char* m_name;
    std::optional<QByteArray> m_old;
};

class InstallLayoutTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        root = scratch.path();
        QDir(root).mkpath(QStringLiteral("usr/bin"));
        QDir(root).mkpath(QStringLiteral("usr/share/orvane/Reports"));
        QDir(root).mkpath(QStringLiteral("opt/Orvane/Program"));
        QDir(root).mkpath(QStringLiteral("home/bin")); // a bin without share/orvane beside it
    }
    void TearDown() override
    {
        setIniFilePath(QString());
        setProgramDir(QString());
    }
    QTemporaryDir scratch;
    QString root;
    EnvValue config{"XDG_CONFIG_HOME", (scratch.path() + "/config").toUtf8()};
    EnvValue data{"XDG_DATA_HOME", (scratch.path() + "/data").toUtf8()};
    ovtest::RecordingPrompter prompts;
};

TEST_F(InstallLayoutTest, TheProgramFolderTellsTheLayout)
{
    const struct {
        const char* programDir;
        bool system;
        const char* support;
        const char* userData;
        const char* libraries;
    } cases[] = {
        {"usr/bin", true, "usr/share/orvane", "data/orvane", "usr/lib/orvane"},
        {"usr/bin/", true, "usr/share/orvane", "data/orvane", "usr/lib/orvane"},
        {"opt/Orvane/Program", false, "opt/Orvane", "opt/Orvane", "opt/Orvane/Program"},
        {"home/bin", false, "home/bin", "home/bin", "home/bin"},
    };
    for (const auto& c : cases) {
        const QString dir = root + QLatin1Char('/') + QString::fromLatin1(c.programDir);
        EXPECT_EQ(isSystemInstall(dir), c.system) << c.programDir;
        EXPECT_EQ(supportRoot(dir), root + QLatin1Char('/') + QString::fromLatin1(c.support)) << c.programDir;
        EXPECT_EQ(userDataRoot(dir), root + QLatin1Char('/') + QString::fromLatin1(c.userData)) << c.programDir;
        EXPECT_EQ(privateLibraryDir(dir), root + QLatin1Char('/') + QString::fromLatin1(c.libraries)) << c.programDir;
    }
}

TEST_F(InstallLayoutTest, SettingsFileBesideAWritablePortableProgramOnlyElseXdgConfig)
{
    const QString config = root + QStringLiteral("/config/orvane/");
    EXPECT_EQ(SettingsFilePathFor(root + "/opt/Orvane/Program", "ovfind"), root + "/opt/Orvane/Program/ovfind.ini");
    // A system install, even one its user may write to (root).
    EXPECT_EQ(SettingsFilePathFor(root + "/usr/bin", "orvdesk"), config + "orvdesk.ini");
    EXPECT_EQ(SettingsFilePathFor(root + "/usr/bin", "ovfind"), config + "ovfind.ini");
    EXPECT_TRUE(QDir(config).exists());
    // A portable tree that cannot be written.
    const QString locked = root + "/opt/Orvane/Program";
    QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    if (!QFileInfo(locked).isWritable()) { // root writes anyway
        EXPECT_EQ(SettingsFilePathFor(locked, "ovfind"), config + "ovfind.ini");
    }
    QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

TEST_F(InstallLayoutTest, FirstRunOfASystemInstallPutsTheUsersFilesInXdgData)
{
    setIniFilePath(root + QStringLiteral("/config/orvane/orvdesk.ini"));
    setProgramDir(root + QStringLiteral("/usr/bin"));
    WriteDefaultSettings();
    const QString share = root + QStringLiteral("/usr/share/orvane/");
    const QString mine = root + QStringLiteral("/data/orvane/");
    EXPECT_EQ(ReadIni("Files", "DataDir"), mine + "Database/");
    EXPECT_EQ(ReadIni("Files", "BackupDir"), mine + "Database/");
    EXPECT_EQ(ReadIni("Files", "LogFile"), mine + "Audit/audit.txt");
    EXPECT_EQ(ReadIni("Files", "ReportDir"), share + "Reports/");
    EXPECT_EQ(ReadIni("Files", "SoundDir"), share + "Sounds/");
    EXPECT_TRUE(QDir(mine + "Database").exists());
    EXPECT_TRUE(QDir(mine + "Audit").exists());
}

} // namespace
