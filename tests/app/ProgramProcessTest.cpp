// orvdesk as a process: the "/MakeEmpty" build checked with the sqlcipher
// command-line tool, and the refusal of a second instance.

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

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

    const QString tables = runSqlcipher(file, QStringLiteral("vomqa51k"),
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

} // namespace
