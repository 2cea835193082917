#include "tools/sample/SampleDatabase.h"

#include "data/DatabasePassword.h"
#include "data/SecretStore.h"
#include "data/lifecycle/UpgradeDatabase.h"
#include "engine/Dao.h"
#include "support/ScriptedPrompter.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

namespace {

int count(dao::Database& db, const QString& sql)
{
    auto rs = db.OpenRecordset(sql, dao::dbOpenSnapshot);
    // Count(*) cannot give -1, so a query that failed is told apart from one that counted nothing.
    // The check below that expects 0 relies on this.
    return rs && !rs->EOF_() ? rs->Fields(0).Value().toInt() : -1;
}

} // namespace

TEST(SampleDatabase, HoldsAHomeOfficeMadeThroughTheRules)
{
    ovtest::TestProgramDir dir;
    ovtest::ScopedPrompter prompts; // fails on any box
    ov::MemorySecretStore secrets;
    ov::installSecretStore(&secrets);
    const QString path = dir.filePath(QStringLiteral("Sample.ovd"));
    ovsample::SampleSummary s;
    QString error;
    ASSERT_TRUE(ovsample::BuildSampleDatabase(path, &s, &error)) << qPrintable(error);
    EXPECT_EQ(s.locations, 6);
    EXPECT_EQ(s.categories, 12);
    EXPECT_GE(s.items, 290);
    EXPECT_GT(s.due, 0);
    EXPECT_EQ(s.tossed, 3);

    auto db = dao::Workspaces(0)->OpenDatabase(path, false, false, QStringLiteral(";pwd=") + ov::DatabasePassword());
    ASSERT_TRUE(db);
    EXPECT_EQ(
        count(*db, QStringLiteral("SELECT Count(*) FROM Transfers WHERE IsConfirmed=False AND IsCancelled=False")), 1);
    EXPECT_EQ(count(*db, QStringLiteral("SELECT Count(*) FROM Items WHERE Status=2")), 1);
    EXPECT_EQ(count(*db, QStringLiteral("SELECT Count(*) FROM Items WHERE Status=1 AND (CatID Is Null OR CatID<=0)")),
              0);
    // Places of different sizes: the safe deposit box and the archive.
    EXPECT_EQ(count(*db, QStringLiteral("SELECT Count(*) FROM Locations WHERE MaxCapacity=20")), 1);
    EXPECT_EQ(count(*db, QStringLiteral("SELECT Count(*) FROM Locations WHERE MaxCapacity=120")), 1);
    // Current as it ships: a copy that can only be read needs no upgrade.
    EXPECT_TRUE(ov::DatabaseIsCurrent(*db));
    db->Close();
    dao::Workspaces(0)->Close();
    ov::installSecretStore(nullptr);
}
