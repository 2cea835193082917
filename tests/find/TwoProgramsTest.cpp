// orvdesk and ovfind on one file at the same time, each in its own process:
// either opens the file the other holds, a search sees what the other
// committed a moment before, and no step waits longer than the engine's
// busy time.

#include "FindFixture.h"

#include "common/Settings.h"
#include "data/access/CurrentDatabase.h"
#include "data/lifecycle/OpenDatabaseFile.h"
#include "engine/Dao.h"
#include "filing/Locations.h"
#include "find/FindRoutines.h"
#include "ui/grid/DataGrid.h"

#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <functional>

namespace ovtest {
namespace {

const QString kOrvdesk = QStringLiteral(OV_TEST_PROGRAM_DIR "/orvdesk");
const QString kOvfind = QStringLiteral(OV_TEST_PROGRAM_DIR "/ovfind");
const QString kPeer = QStringLiteral(FIND_PEER_PATH);
// The engine waits this long for a lock another connection holds.
constexpr int kBusyMs = 5000;

bool waitFor(const std::function<bool()>& condition, int ms)
{
    QElapsedTimer t;
    t.start();
    while (!condition()) {
        if (t.elapsed() > ms)
            return false;
        QThread::msleep(20);
    }
    return true;
}

// Reads what the process writes until a whole line is there.
bool waitForLine(QProcess& p, int ms)
{
    QElapsedTimer t;
    t.start();
    while (!p.canReadLine()) {
        if (p.state() != QProcess::Running || t.elapsed() > ms)
            return p.canReadLine();
        p.waitForReadyRead(50);
    }
    return true;
}

QProcessEnvironment peerEnvironment()
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("OV_SECRET_STORE"), QStringLiteral("none"));
    return env;
}

QByteArray fileText(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A program folder of its own for a real program, with settings of an
// earlier run so no first-run box waits.
struct Sandbox {
    QTemporaryDir programDir;
    QTemporaryDir runtimeDir;
    QTemporaryDir configDir;
    void setUp(QProcess& p, const QByteArray& iniName, const QByteArray& ini)
    {
        QFile f(programDir.filePath(QString::fromLatin1(iniName)));
        f.open(QIODevice::WriteOnly);
        f.write(ini);
        f.close();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("OV_PROGRAM_DIR"), programDir.path());
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeDir.path());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), configDir.path());
        env.insert(QStringLiteral("OV_SECRET_STORE"), QStringLiteral("none"));
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(programDir.path());
    }
};

class TwoProgramsTest : public FindTest {
protected:
    QString makeShared()
    {
        const QString file = makeFilingFile(QStringLiteral("shared.ovd"));
        EXPECT_TRUE(openAsCurrent(file));
        const int id = ov::SaveLocation(0, QStringLiteral("Cabinet"), QString(), 3, true, QString());
        EXPECT_TRUE(ov::SetLocationCapacity(id, 3));
        exec(*ov::currentDatabase(), QStringLiteral("UPDATE Items SET Status = 1, ItemName = 'Lease' "
                                                    "WHERE LocID = %1 AND NumItemID = 1")
                                         .arg(id));
        closeCurrent();
        return file;
    }
    QStringList names()
    {
        QStringList out;
        ov::DataGrid* grid = window().Grid1();
        grid->fetchAllRows();
        for (int r = 0; r < grid->rowCount(); ++r)
            out << grid->cellText(r, 1);
        return out;
    }
};

TEST_F(TwoProgramsTest, OvfindOpensWhatOrvdeskHoldsAndSeesItsCommits)
{
    const QString file = makeShared();
    Sandbox box;
    QProcess orvdesk;
    const QString iniPath = box.programDir.filePath(QStringLiteral("orvdesk.ini"));
    box.setUp(orvdesk, "orvdesk.ini",
              "[StartUp]\nFirstTime=2026-01-01 10:00:00\n[Files]\nRootPath=/tmp\n"
              "[AppOptions]\nShowStartupTips=0\nShowTips=0\nPromptForBackup=0\n");
    orvdesk.start(kOrvdesk, {file});
    ASSERT_TRUE(orvdesk.waitForStarted(10000));
    ASSERT_TRUE(waitFor([&] { return fileText(iniPath).contains("LastDB=/"); }, 30000))
        << orvdesk.readAllStandardError().toStdString();
    QThread::msleep(1000); // on to its event loop, the file open
    ASSERT_EQ(orvdesk.state(), QProcess::Running);

    QElapsedTimer t;
    t.start();
    ASSERT_TRUE(window().OpenFile(file));
    EXPECT_LT(t.elapsed(), kBusyMs);
    searchFor(QStringLiteral("lease"));
    EXPECT_EQ(names(), QStringList{"Lease"});

    // orvdesk's own open, in a third process, files a paper and commits it.
    QProcess peer;
    peer.setProcessEnvironment(peerEnvironment());
    peer.start(kPeer, {file, QStringLiteral("Deed of the house")});
    ASSERT_TRUE(peer.waitForStarted(10000));
    ASSERT_TRUE(waitForLine(peer, 30000));
    EXPECT_EQ(peer.readLine().trimmed(), QByteArray("filed")) << peer.readAllStandardError().toStdString();
    t.restart();
    searchFor(QStringLiteral("deed"));
    EXPECT_LT(t.elapsed(), kBusyMs);
    EXPECT_EQ(names(), QStringList{"Deed of the house"});

    peer.closeWriteChannel();
    EXPECT_TRUE(peer.waitForFinished(10000));
    EXPECT_EQ(peer.exitCode(), 0);
    EXPECT_EQ(orvdesk.state(), QProcess::Running);
    orvdesk.terminate();
    EXPECT_TRUE(orvdesk.waitForFinished(20000));
}

TEST_F(TwoProgramsTest, OrvdeskOpensWhatOvfindHoldsAndOvfindSeesItsCommits)
{
    const QString file = makeShared();
    Sandbox box;
    QProcess ovfind;
    const QString iniPath = box.programDir.filePath(QStringLiteral("ovfind.ini"));
    box.setUp(ovfind, "ovfind.ini", "[Files]\nLastDB=" + file.toUtf8() + "\n");
    ovfind.start(kOvfind, {});
    ASSERT_TRUE(ovfind.waitForStarted(10000));
    // Opened: it has put the file at the top of its recent files.
    ASSERT_TRUE(waitFor([&] { return fileText(iniPath).contains("File1=" + file.toUtf8()); }, 30000))
        << ovfind.readAllStandardError().toStdString();
    ASSERT_EQ(ovfind.state(), QProcess::Running);

    // orvdesk's open, with its check of the file, while ovfind holds it.
    QProcess peer;
    peer.setProcessEnvironment(peerEnvironment());
    QElapsedTimer t;
    t.start();
    peer.start(kPeer, {file, QStringLiteral("Car papers")});
    ASSERT_TRUE(peer.waitForStarted(10000));
    ASSERT_TRUE(waitForLine(peer, 30000));
    EXPECT_EQ(peer.readLine().trimmed(), QByteArray("filed")) << peer.readAllStandardError().toStdString();
    EXPECT_LT(t.elapsed(), 2 * kBusyMs);

    // A second ovfind (this one) sees the commit while both still hold the file.
    ASSERT_TRUE(window().OpenFile(file));
    searchFor(QStringLiteral("car"));
    EXPECT_EQ(names(), QStringList{"Car papers"});

    peer.closeWriteChannel();
    EXPECT_TRUE(peer.waitForFinished(10000));
    EXPECT_EQ(peer.exitCode(), 0);
    EXPECT_EQ(ovfind.state(), QProcess::Running);
    ovfind.kill();
    ovfind.waitForFinished(5000);
}

} // namespace
} // namespace ovtest
