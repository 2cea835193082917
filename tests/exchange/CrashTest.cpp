// A process killed in the middle of a text import leaves the location as it
// was: empty, without capacity, ready to be imported into again.
//
// The child is this test program run again with a filter that picks the
// disabled test below; OV_EXCHANGE_CRASH_CHILD names the database, the
// location and the file. The child kills itself from the import's progress,
// with hundreds of rows written in the open transaction.

#include "ExchangeFixture.h"

#include "common/Settings.h"
#include "data/SecretStore.h"
#include "engine/Dao.h"
#include "engine/detail/Connection.h"

#include <QProcess>
#include <QProcessEnvironment>

#include <sqlite3.h>

#include <csignal>
#include <filesystem>

using namespace ovtest;

namespace {

constexpr const char* kChildVariable = "OV_EXCHANGE_CRASH_CHILD";
constexpr int kRecords = 2000;

class ExchangeCrashTest : public ExchangeTest { };

} // namespace

TEST(ExchangeCrashChild, DISABLED_Work)
{
    const QStringList job = qEnvironmentVariable(kChildVariable).split(QLatin1Char('|'));
    if (job.size() != 3)
        GTEST_SKIP() << "runs only as the crash test's child";
    ovtest::TestProgramDir dir;
    ovtest::ScopedPrompter prompts;
    prompts->answerAllMessages(ov::PromptAnswer::Ok);
    ov::MemorySecretStore secrets;
    ov::installSecretStore(&secrets);
    ASSERT_TRUE(ovtest::openProgramDatabase(job[0]));
    ov::ImportRequest r;
    r.kind = QString::fromLatin1(ov::kImportText);
    r.hasTarget = true;
    r.targetLocID = job[1].toInt();
    r.targetName = QStringLiteral("Box");
    r.file = job[2];
    ov::ImportData(r, [](qint64 done, qint64 total) {
        if (done * 2 > total)
            ::raise(SIGKILL);
        return true;
    });
    FAIL() << "the import ran to its end";
}

TEST_F(ExchangeCrashTest, AKilledImportLeavesTheLocationEmpty)
{
    const int loc = makeTarget(QStringLiteral("Box"));
    QByteArray text;
    for (int i = 1; i <= kRecords; ++i)
        text += QByteArray::number(i) + ",\"Paper " + QByteArray::number(i) + "\",\"tax\"\r\n";
    const QString file = writeFile(QStringLiteral("in.txt"), text);
    const QStringList before = everything();
    closeCurrent();
    dao::Workspaces(0)->Close();

    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(kChildVariable),
               QStringList{dbPath(), QString::number(loc), file}.join(QLatin1Char('|')));
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::ForwardedChannels);
    const QString self = QString::fromStdString(std::filesystem::read_symlink("/proc/self/exe").string());
    child.start(self, {QStringLiteral("--gtest_filter=ExchangeCrashChild.DISABLED_Work"),
                       QStringLiteral("--gtest_also_run_disabled_tests")});
    ASSERT_TRUE(child.waitForFinished(120000));
    EXPECT_EQ(child.exitStatus(), QProcess::CrashExit);

    ASSERT_TRUE(openAsCurrent(dbPath())) << qPrintable(dao::Err().Description);
    sqlite3_stmt* check = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db().connection()->db(), "PRAGMA integrity_check", -1, &check, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(check), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(check, 0)), "ok");
    sqlite3_finalize(check);
    EXPECT_EQ(everything(), before);
    // And the import can be made again.
    const ov::ImportOutcome out = importText(loc, QStringLiteral("Box"), file);
    EXPECT_TRUE(out.finished);
    EXPECT_EQ(containers(loc).size(), kRecords);
    EXPECT_EQ(capacity(loc), kRecords);
}
