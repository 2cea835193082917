/*
 * Prepares the state shared by the whole process, namely the secret store, the clock and the
 * engine's error, and offers helpers to make, open and read a database. Tests call makeFile before
 * open. Teardown fails a test that left a transaction open, then closes the workspace and removes
 * the store.
 */
#include "NewDatabaseFixture.h"

#include "data/NewDatabase.h"
#include "engine/Dao.h"
#include "base/DateText.h"

namespace ovtest {

void NewDatabaseTest::SetUp()
{
    ASSERT_TRUE(dir.isValid());
    ov::installSecretStore(&secrets);
    ov::setFixedNow(fixedNow);
    dao::Err().Clear();
}

void NewDatabaseTest::TearDown()
{
    dao::Workspace* ws = dao::Workspaces(0);
    EXPECT_EQ(ws->transactionLevel(), 0) << "a transaction was left open";
    ws->Close();
    ov::setFixedNow(QDateTime());
    ov::installSecretStore(nullptr);
}

bool NewDatabaseTest::makeFile(const QString& file)
{
    const bool made = ov::CreateDatabaseSchema(file) && ov::InitializeNewDatabase(file);
    if (!made)
        ADD_FAILURE() << "engine error " << dao::Err().Number << ": " << qPrintable(dao::Err().Description);
    return made;
}

std::shared_ptr<dao::Database> NewDatabaseTest::open(const QString& file, const QString& password)
{
    return dao::Workspaces(0)->OpenDatabase(file, false, false, QStringLiteral(";pwd=") + password);
}

int NewDatabaseTest::scalar(dao::Database& db, const QString& sql)
{
    std::unique_ptr<dao::Recordset> rs = db.OpenRecordset(sql, dao::dbOpenSnapshot);
    // A failed open and an empty result both give -1, which keeps them apart from a count of 0.
    if (!rs || rs->EOF_())
        return -1;
    return rs->Fields(0).Value().toInt();
}

} // namespace ovtest
