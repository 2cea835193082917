// orvdesk as a process: the "/MakeEmpty" build checked with the sqlcipher
// command-line tool, the refusal of a second instance, and the orderly end
// on SIGTERM, SIGINT and SIGHUP.

#include "common/Messages.h"
#include "data/lifecycle/CompactDatabaseFile.h"
#include "engine/Dao.h"
#include "support/FilingFixture.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <csignal>
#include <functional>

namespace {

const QString kProgram = QStringLiteral(OV_TEST_PROGRAM_DIR "/orvdesk");

// A program folder of its own with a settings file of an earlier run, so no
// first-run box waits for an answer.
struct ProgramSandbox {
    QTemporaryDir programDir;
    QTemporaryDir runtimeDir;
    QTemporaryDir workDir;
    ProgramSandbox()
    {
        QFile ini(programDir.filePath(QStringLiteral("orvdesk.ini")));
        ini.open(QIODevice::WriteOnly);
        ini.write("[StartUp]\nFirstTime=2026-01-01 10:00:00\n[Files]\nRootPath=/tmp\n");
    }
    QProcessEnvironment environment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("OV_PROGRAM_DIR"), programDir.path());
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeDir.path());
        return env;
    }
    void setUp(QProcess& p) const
    {
        p.setProcessEnvironment(environment());
        p.setWorkingDirectory(workDir.path());
    }
};

QString runSqlcipher(const QString& file, const QString& key, const QString& sql)
{
    QProcess p;
    p.start(QStringLiteral("sqlcipher"), {file});
    if (!p.waitForStarted(5000))
        return QStringLiteral("<no sqlcipher>");
    QString script;
    if (!key.isNull())
        script += QStringLiteral("PRAGMA key='%1';\nPRAGMA cipher_page_size=1024;\nPRAGMA kdf_iter=64000;\n").arg(key);
    script += sql + QStringLiteral("\n");
    p.write(script.toUtf8());
    p.closeWriteChannel();
    p.waitForFinished(20000);
    return QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError()).trimmed();
}

TEST(OrvdeskProcess, MakeEmptyWritesAFileOnlyThePasswordOpens)
{
    ProgramSandbox box;
    QProcess p;
    box.setUp(p);
    p.start(kProgram, {QStringLiteral("/MakeEmpty")});
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    const QString file = QDir(box.workDir.path()).filePath(QStringLiteral("empty.ovd"));
    ASSERT_TRUE(QFile::exists(file));

    const QString tables = runSqlcipher(
        file, QStringLiteral("vomqa51k"),
        QStringLiteral("SELECT group_concat(name, ',') FROM (SELECT name FROM sqlite_master "
                       "WHERE type='table' AND name NOT LIKE 'ovsys%' AND name NOT LIKE 'sqlite%' ORDER BY name);"));
    EXPECT_EQ(tables, QStringLiteral("Categories,DBInfo,EmptiedTrash,IDTable,Items,Locations,StatusTypes,Transfers"));
    EXPECT_EQ(runSqlcipher(file, QStringLiteral("vomqa51k"),
                           QStringLiteral("SELECT LocID || '|' || LocName FROM Locations;")),
              QStringLiteral("-50|Trash"));
    EXPECT_EQ(runSqlcipher(file, QStringLiteral("vomqa51k"),
                           QStringLiteral("SELECT group_concat(Status, ',') FROM StatusTypes;")),
              QStringLiteral("0,1,2,4"));
    // Without the key, or with another, the file is not readable.
    EXPECT_TRUE(runSqlcipher(file, QString(), QStringLiteral("SELECT count(*) FROM sqlite_master;"))
                    .contains(QStringLiteral("not a database")));
    EXPECT_TRUE(runSqlcipher(file, QStringLiteral("another1"), QStringLiteral("SELECT count(*) FROM sqlite_master;"))
                    .contains(QStringLiteral("not a database")));
}

TEST(OrvdeskProcess, SecondInstanceEndsAtOnceAndLeavesTheSettingsAlone)
{
    ProgramSandbox box;
    QFile::remove(box.programDir.filePath(QStringLiteral("orvdesk.ini")));
    // The first instance stops at the missing-settings box, long after it
    // has claimed the instance guard and before it writes the settings.
    QProcess first;
    box.setUp(first);
    first.start(kProgram, {});
    ASSERT_TRUE(first.waitForStarted(10000));
    QElapsedTimer t;
    t.start();
    bool listening = false;
    while (!listening && t.elapsed() < 20000) {
        QThread::msleep(100);
        listening = !QDir(box.runtimeDir.path()).entryList(QDir::System | QDir::Files | QDir::Hidden).isEmpty();
    }
    ASSERT_TRUE(listening) << "the first instance never claimed its guard";

    QProcess second;
    box.setUp(second);
    QElapsedTimer secondTime;
    secondTime.start();
    second.start(kProgram, {});
    ASSERT_TRUE(second.waitForFinished(20000));
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_LT(secondTime.elapsed(), 15000);
    EXPECT_EQ(first.state(), QProcess::Running);
    EXPECT_FALSE(QFile::exists(box.programDir.filePath(QStringLiteral("orvdesk.ini"))));
    first.kill();
    first.waitForFinished(5000);
}

// --- The end on a signal ----------------------------------------------------

enum class SignalMoment {
    DuringOpen, // the open's lock file has just appeared beside the file
    Idle, // the database is open and the main window waits for the user
    BoxUp, // the sample database note waits for its OK
};

struct SignalCase {
    const char* name;
    int signalNumber;
    SignalMoment moment;
};

class OrvdeskSignalTest : public ovtest::FilingTest, public ::testing::WithParamInterface<SignalCase> { };

bool waitFor(const std::function<bool()>& condition, int ms)
{
    QElapsedTimer t;
    t.start();
    while (!condition()) {
        if (t.elapsed() > ms)
            return false;
        QThread::msleep(2);
    }
    return true;
}

QByteArray fileText(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A desktop session ends its programs with SIGTERM (a terminal with SIGHUP,
// Ctrl+C with SIGINT): orvdesk ends as File > Exit ends it, asking nothing,
// at whatever moment of its start the signal comes. The file is closed
// cleanly, so the next open runs the quick check, and the settings are saved.
TEST_P(OrvdeskSignalTest, EndsAsFileExitDoesAndClosesTheFileCleanly)
{
    const SignalCase& c = GetParam();
    const QString file = makeFilingFile(QStringLiteral("office.ovd"));
    {
        auto db = openExclusive(file);
        ASSERT_TRUE(db);
        exec(*db, QStringLiteral("INSERT INTO Locations (LocID, LocName, MaxCapacity, Viewable) "
                                 "VALUES (1, 'Cabinet', 10, True)"));
        exec(*db, QStringLiteral("INSERT INTO Items (LocID, NumItemID, TextItemID, Status, ItemName) "
                                 "VALUES (1, 1, '1', 1, 'Lease')"));
        db->Close();
    }

    ProgramSandbox box;
    QByteArray ini = "[StartUp]\nFirstTime=2026-01-01 10:00:00\n[Files]\nRootPath=/tmp\n"
                     "[AppOptions]\nShowStartupTips=0\nShowTips=0\nPromptForBackup=-1\n";
    if (c.moment != SignalMoment::BoxUp)
        ini += "[Warnings]\n" + ov::WarnOnceKey(ov::ConvertEscapes(ov::TextRef(10023).resolve())).toUtf8() + "=Off\n";
    const QString iniPath = box.programDir.filePath(QStringLiteral("orvdesk.ini"));
    {
        QFile f(iniPath);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(ini);
    }
    QProcess p;
    box.setUp(p);
    QProcessEnvironment env = box.environment();
    env.insert(QStringLiteral("OV_SECRET_STORE"), QStringLiteral("none"));
    p.setProcessEnvironment(env);
    p.start(kProgram, {file});
    ASSERT_TRUE(p.waitForStarted(10000));

    const QString lockFile = ov::LockFileName(file);
    const auto opened = [&] { return fileText(iniPath).contains("LastDB="); };
    if (c.moment == SignalMoment::DuringOpen) {
        ASSERT_TRUE(waitFor([&] { return QFile::exists(lockFile) || opened(); }, 30000));
    } else {
        ASSERT_TRUE(waitFor(opened, 30000)) << p.readAllStandardError().toStdString();
        QThread::msleep(1500); // on to the event loop, or to the note
    }
    ASSERT_EQ(p.state(), QProcess::Running);
    QElapsedTimer ending;
    ending.start();
    ::kill(pid_t(p.processId()), c.signalNumber);
    ASSERT_TRUE(p.waitForFinished(20000)) << "still running after the signal";
    EXPECT_LT(ending.elapsed(), 10000);
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();

    // Closed cleanly: no log, index or lock file left beside it ...
    for (const QString& left : {file + QStringLiteral("-wal"), file + QStringLiteral("-shm"), lockFile})
        EXPECT_FALSE(QFile::exists(left)) << left.toStdString();
    // ... so the next open checks it with the quick check only.
    const ov::FileRunResult next =
        ov::CheckAndCompactDatabaseFile(file, ov::CheckDepth::ByLastClose, ov::Compaction::Never);
    EXPECT_TRUE(next.checked);
    EXPECT_FALSE(next.uncleanEnd);
    EXPECT_FALSE(next.fullCheck);
    EXPECT_FALSE(next.damaged);
    auto db = openShared(file);
    ASSERT_TRUE(db);
    EXPECT_EQ(value(*db, QStringLiteral("SELECT ItemName FROM Items WHERE LocID = 1")).toString(),
              QStringLiteral("Lease"));
    db->Close();
    // The settings the main window saves as it unloads (its fast-find list).
    EXPECT_TRUE(fileText(iniPath).contains("[FastFind]")) << fileText(iniPath).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Signals, OrvdeskSignalTest,
                         ::testing::Values(SignalCase{"TermWhileIdle", SIGTERM, SignalMoment::Idle},
                                           SignalCase{"IntWhileTheNoteWaits", SIGINT, SignalMoment::BoxUp},
                                           SignalCase{"HupDuringTheOpen", SIGHUP, SignalMoment::DuringOpen}),
                         [](const ::testing::TestParamInfo<SignalCase>& info) { return info.param.name; });

} // namespace
