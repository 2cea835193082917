// A process killed in the middle of a transfer, a toss, an empty-trash, a
// capacity change, a backup, a compaction or the check and compaction of an
// open leaves a consistent file: every item in exactly one place, no
// container half-moved, every location holding exactly its containers; and
// a backup at its name is a whole one.
//
// The child is this test program run again with a filter that picks the
// disabled test below; OV_FILING_CRASH_CHILD tells it what to do and where.

#include "support/FilingFixture.h"

#include "data/access/CurrentDatabase.h"
#include "data/lifecycle/BackupDatabase.h"
#include "data/lifecycle/CompactDatabaseFile.h"
#include "data/lifecycle/OpenDatabaseFile.h"
#include "engine/Dao.h"
#include "filing/Containers.h"
#include "filing/Items.h"
#include "filing/Locations.h"
#include "filing/Transfers.h"
#include "common/Settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRandomGenerator>
#include <QThread>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <sys/types.h>

using namespace ovtest;

namespace {

constexpr const char* kChildVariable = "OV_FILING_CRASH_CHILD";
constexpr int kItems = 40;

int scalarOf(dao::Database& db, const QString& sql)
{
    auto rs = db.OpenRecordset(sql, dao::dbOpenSnapshot);
    return rs && !rs->EOF_() ? rs->Fields(0).Value().toInt() : -1;
}

int locByName(dao::Database& db, const QString& name)
{
    return scalarOf(db, QStringLiteral("SELECT LocID FROM Locations WHERE LocName='%1'").arg(name));
}

QList<int> idsOf(dao::Database& db, const QString& sql)
{
    QList<int> ids;
    for (auto rs = db.OpenRecordset(sql, dao::dbOpenSnapshot); rs && !rs->EOF_(); rs->MoveNext())
        ids << rs->Fields(0).Value().toInt();
    return ids;
}

void say(const char* text)
{
    std::printf("%s\n", text);
    std::fflush(stdout);
}

// Every filed item moved to the other location, confirmed at once.
void moveAll(dao::Database& db, int from, int to)
{
    for (int id : idsOf(db, QStringLiteral("SELECT ID FROM Items WHERE LocID=%1 AND Status=1").arg(from)))
        ov::TransferItem(id, to, true, true);
}

QString backupPathOf(const QString& dbPath)
{
    return QFileInfo(dbPath).absoluteDir().filePath(QStringLiteral("crash backup.ovd"));
}

// The work of the child, repeated until it is killed.
void runChild(const QString& mode, const QString& dbPath)
{
    const int home = locByName(*ov::currentDatabase(), QStringLiteral("Home"));
    const int away = locByName(*ov::currentDatabase(), QStringLiteral("Away"));
    bool ready = false;
    for (int round = 0;; ++round) {
        // Compaction works on the closed file: the database is opened again
        // each round.
        dao::Database& db = *ov::currentDatabase();
        if (mode == QLatin1String("backup")) {
            moveAll(db, round % 2 == 0 ? home : away, round % 2 == 0 ? away : home);
            ov::BackupDatabaseTo(backupPathOf(dbPath));
        } else if (mode == QLatin1String("compact")) {
            moveAll(db, round % 2 == 0 ? home : away, round % 2 == 0 ? away : home);
            ovtest::closeProgramDatabase();
            dao::Workspaces(0)->Close();
            ov::CompactDatabaseFile(dbPath);
            if (!ovtest::openProgramDatabase(dbPath))
                return;
        } else if (mode == QLatin1String("open")) {
            // Long notes written and cleared leave most of the file free,
            // so the open's check is followed by its compaction.
            moveAll(db, round % 2 == 0 ? home : away, round % 2 == 0 ? away : home);
            db.Execute(
                QStringLiteral("UPDATE Items SET ItemNote='%1' WHERE Status=1").arg(QString(4000, QLatin1Char('n'))));
            db.Execute(QStringLiteral("UPDATE Items SET ItemNote=Null WHERE Status=1"));
            ovtest::closeProgramDatabase();
            dao::Workspaces(0)->Close();
            ov::ValidateDatabaseFile(dbPath);
            if (!ovtest::openProgramDatabase(dbPath))
                return;
        } else if (mode == QLatin1String("transfer")) {
            // Moves confirmed at once, and pending ones confirmed or
            // cancelled afterwards.
            const int from = round % 2 == 0 ? home : away;
            const int to = round % 2 == 0 ? away : home;
            for (int id : idsOf(db, QStringLiteral("SELECT ID FROM Items WHERE LocID=%1 AND Status=1").arg(from))) {
                if (id % 3 == 0) {
                    const int t = ov::TransferItem(id, to, false, true);
                    if (t > 0 && id % 2 == 0)
                        ov::ConfirmTransfer(t);
                    else if (t > 0)
                        ov::CancelTransfer(t);
                } else {
                    ov::TransferItem(id, to, true, true);
                }
            }
        } else if (mode == QLatin1String("toss")) {
            ov::TossSelectedRecords(
                idsOf(db, QStringLiteral("SELECT ID FROM Items WHERE LocID=%1 AND Status=1").arg(home)));
            for (int id : idsOf(db, QStringLiteral("SELECT ID FROM Items WHERE LocID=-50 AND Status=1")))
                ov::TransferItem(id, home, true, true);
            ov::EmptyTrash(); // only empty containers are left there
        } else if (mode == QLatin1String("emptytrash")) {
            ov::TossSelectedRecords(
                idsOf(db, QStringLiteral("SELECT ID FROM Items WHERE LocID=%1 AND Status=1").arg(home)));
            ov::EmptyTrash();
            // Put the items back for the next round, in one go.
            dao::Workspace* ws = dao::Workspaces(0);
            ws->BeginTrans();
            for (auto rs = db.OpenRecordset(QStringLiteral("SELECT ItemName FROM EmptiedTrash WHERE Status=1"),
                                            dao::dbOpenSnapshot);
                 rs && !rs->EOF_(); rs->MoveNext()) {
                const int n = ov::FindFirstOpenContainer(home);
                db.Execute(QStringLiteral("UPDATE Items SET Status=1, ItemName='%1' WHERE LocID=%2 AND NumItemID=%3")
                               .arg(rs->Fields(0).Value().toString())
                               .arg(home)
                               .arg(n));
            }
            db.Execute(QStringLiteral("DELETE FROM EmptiedTrash"));
            ws->CommitTrans();
        } else if (mode == QLatin1String("capacity")) {
            ov::LocationFields f;
            f.name = QStringLiteral("Away");
            f.locID = away;
            f.capacity = QString::number(round % 2 == 0 ? 3000 : 50);
            ov::LocationWizardUpdateExistingRecord(f);
        }
        if (!ready) {
            ready = true;
            say("ready");
        }
    }
}

// What the parent checks in the file the child left behind.
void expectConsistent(dao::Database& db, const QString& mode)
{
    SCOPED_TRACE(mode.toStdString());
    // Every item exactly once: filed or departing in Items, or emptied.
    QMap<QString, int> seen;
    for (auto rs = db.OpenRecordset(QStringLiteral("SELECT ItemName FROM Items WHERE Status=1 OR Status=2"),
                                    dao::dbOpenSnapshot);
         rs && !rs->EOF_(); rs->MoveNext())
        ++seen[rs->Fields(0).Value().toString()];
    for (auto rs =
             db.OpenRecordset(QStringLiteral("SELECT ItemName FROM EmptiedTrash WHERE Status<>0"), dao::dbOpenSnapshot);
         rs && !rs->EOF_(); rs->MoveNext())
        ++seen[rs->Fields(0).Value().toString()];
    EXPECT_EQ(seen.size(), kItems);
    for (auto it = seen.cbegin(); it != seen.cend(); ++it)
        EXPECT_EQ(it.value(), 1) << qPrintable(it.key());

    // A departing container has exactly one pending transfer whose arriving
    // container holds the same item; nothing else is pending.
    const int pending = scalarOf(db, QStringLiteral("SELECT Count(*) FROM Transfers WHERE IsConfirmed=False AND "
                                                    "IsCancelled=False"));
    EXPECT_EQ(scalarOf(db, QStringLiteral("SELECT Count(*) FROM Items WHERE Status=2")), pending);
    EXPECT_EQ(scalarOf(db, QStringLiteral("SELECT Count(*) FROM Items WHERE Status=4")), pending);
    EXPECT_EQ(
        scalarOf(db, QStringLiteral("SELECT Count(*) FROM Transfers, Items AS o, Items AS n WHERE "
                                    "Transfers.IsConfirmed=False AND Transfers.IsCancelled=False AND "
                                    "o.ID=Transfers.OldItemRecID AND o.Status=2 AND n.LocID=Transfers.NewLocID AND "
                                    "n.NumItemID=Transfers.NewItemID AND n.Status=4 AND n.ItemName=o.ItemName")),
        pending);
    EXPECT_EQ(scalarOf(db, QStringLiteral("SELECT Count(*) FROM Items WHERE Status=0 AND ItemName<>'(open)'")), 0);

    // Each ordinary location holds containers 1..MaxCapacity, no more, no gaps.
    for (auto rs = db.OpenRecordset(QStringLiteral("SELECT LocID, MaxCapacity FROM Locations WHERE LocID<>-50"),
                                    dao::dbOpenSnapshot);
         rs && !rs->EOF_(); rs->MoveNext()) {
        const int loc = rs->Fields(0).Value().toInt();
        const int capacity = rs->Fields(1).Value().toInt();
        EXPECT_EQ(scalarOf(db, QStringLiteral("SELECT Count(*) FROM Items WHERE LocID=%1").arg(loc)), capacity);
        EXPECT_EQ(scalarOf(db, QStringLiteral("SELECT Count(*) FROM Items WHERE LocID=%1 AND NumItemID>=1 AND "
                                              "NumItemID<=%2")
                                   .arg(loc)
                                   .arg(capacity)),
                  capacity);
    }
}

class CrashTest : public FilingDbTest {
protected:
    void prepare()
    {
        const int home = makeLocation(QStringLiteral("Home"), kItems + 10);
        makeLocation(QStringLiteral("Away"), kItems + 10);
        for (int i = 1; i <= kItems; ++i)
            fileItem(home, i, QStringLiteral("Item %1").arg(i));
        closeCurrent();
        dao::Workspaces(0)->Close();
    }

    // Runs the child on the file and kills it after a random moment of work.
    void killChildDuring(const QString& mode, int delayMs)
    {
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(kChildVariable), mode + QLatin1Char('|') + dbPath());
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        const QString self = QString::fromStdString(std::filesystem::read_symlink("/proc/self/exe").string());
        child.start(self, {QStringLiteral("--gtest_filter=CrashChild.DISABLED_Work"),
                           QStringLiteral("--gtest_also_run_disabled_tests")});
        ASSERT_TRUE(child.waitForStarted(10000));
        QByteArray out;
        while (!out.contains("ready") && child.state() == QProcess::Running) {
            child.waitForReadyRead(200);
            out += child.readAllStandardOutput();
        }
        ASSERT_TRUE(out.contains("ready")) << out.constData();
        QThread::msleep(ulong(delayMs));
        ::kill(pid_t(child.processId()), SIGKILL);
        child.waitForFinished(10000);
    }
};

} // namespace

TEST(CrashChild, DISABLED_Work)
{
    const QString job = qEnvironmentVariable(kChildVariable);
    if (job.isEmpty())
        GTEST_SKIP() << "runs only as the crash test's child";
    ovtest::TestProgramDir dir;
    ovtest::ScopedPrompter prompts;
    prompts->answerAllMessages(ov::PromptAnswer::Yes);
    ov::MemorySecretStore secrets;
    ov::installSecretStore(&secrets);
    ov::options().ConfirmToss = 0;
    ASSERT_TRUE(ovtest::openProgramDatabase(job.section(QLatin1Char('|'), 1)));
    runChild(job.section(QLatin1Char('|'), 0, 0), job.section(QLatin1Char('|'), 1));
}

TEST_F(CrashTest, AKilledProcessLeavesAConsistentFile)
{
    prepare();
    for (const char* mode : {"transfer", "toss", "emptytrash", "capacity", "backup", "compact", "open"}) {
        for (int kill = 0; kill < 3; ++kill) {
            killChildDuring(QString::fromLatin1(mode), 20 + QRandomGenerator::global()->bounded(400));
            ASSERT_TRUE(openAsCurrent(dbPath())) << qPrintable(dao::Err().Description);
            expectConsistent(*ov::currentDatabase(), QString::fromLatin1(mode));
            closeCurrent();
            dao::Workspaces(0)->Close();
            // A backup at its name is whole, however far the next one got.
            const QString backup = backupPathOf(dbPath());
            if (QFile::exists(backup)) {
                auto copy = openShared(backup);
                ASSERT_TRUE(copy) << qPrintable(dao::Err().Description);
                expectConsistent(*copy, QStringLiteral("the backup after ") + QString::fromLatin1(mode));
                copy->Close();
                dao::Workspaces(0)->Close();
            }
        }
    }
    ASSERT_TRUE(openAsCurrent(dbPath()));
}
