/*
 * Puts the program's global state into a known condition before a test and takes it back
 * afterwards, and gives tests short ways to make, open, change and read filing databases. A test
 * usually makes a file first, then opens it either as the program-wide database or exclusively
 * under its own handle. Both kinds of open go through workspace 0, which the teardown closes after
 * the program-wide database.
 */
#include "FilingFixture.h"

#include "data/NewDatabase.h"
#include "data/access/CurrentDatabase.h"
#include "data/access/ProgramExit.h"
#include "data/access/QueryUpkeep.h"
#include "engine/Dao.h"
#include "base/DateText.h"
#include "common/Hourglass.h"
#include "common/Settings.h"

namespace ovtest {

void FilingTest::SetUp()
{
    ASSERT_TRUE(dir.isValid());
    ov::installSecretStore(&secrets);
    ov::setFixedNow(fixedNow);
    ov::options() = ov::Options{};
    dao::Err().Clear();
    // The handlers record exits and shutdowns in the fixture instead of ending the test process.
    // They capture this, so TearDown has to remove them before the fixture is destroyed.
    ov::setProgramExitHandler([this](int code) { exitCodes << code; });
    ov::setShutDownHandler([this]() { ++shutDowns; });
}

void FilingTest::TearDown()
{
    if (ov::currentDatabase())
        ov::currentDatabase()->Close();
    ov::currentDatabase().reset();
    ov::CurrentDatabasePath().clear();
    dao::Workspace* ws = dao::Workspaces(0);
    // The level is read before the workspace is closed, so that it still shows what the test left
    // behind.
    EXPECT_EQ(ws->transactionLevel(), 0) << "a transaction was left open";
    ws->Close();
    EXPECT_EQ(ov::HourglassStack().depth(), 0) << "the busy indicator was left pushed";
    // Cleared even after a failed check, so that one test's leftover does not fail the next.
    ov::HourglassStack().Clear();
    ov::setProgramExitHandler({});
    ov::setShutDownHandler({});
    ov::setFixedNow(QDateTime());
    // The installed store is a member of this fixture, so the global pointer must not outlive it.
    ov::installSecretStore(nullptr);
    dao::Err().Clear();
}

QString FilingTest::makeFilingFile(const QString& name)
{
    const QString file = path(name);
    // Initialising is tried only when the schema was created. A failure is recorded but the path
    // is still returned, so the test carries on.
    if (!ov::CreateDatabaseSchema(file) || !ov::InitializeNewDatabase(file))
        ADD_FAILURE() << "engine error " << dao::Err().Number << ": " << qPrintable(dao::Err().Description);
    return file;
}

bool FilingTest::openAsCurrent(const QString& file)
{
    ov::currentDatabase() = openShared(file);
    // The path is set only together with an open database; after a failed open both are empty.
    ov::CurrentDatabasePath() = ov::currentDatabase() ? file : QString();
    if (!ov::currentDatabase())
        return false;
    ov::CreateStoredQueries(*ov::currentDatabase());
    return true;
}

std::shared_ptr<dao::Database> FilingTest::openExclusive(const QString& file)
{
    auto db = dao::Workspaces(0)->OpenDatabase(file, true, false, QStringLiteral(";pwd=vomqa51k"));
    EXPECT_TRUE(db) << dao::Err().Number << " " << qPrintable(dao::Err().Description);
    return db;
}

std::shared_ptr<dao::Database> FilingTest::openShared(const QString& file, const QString& password)
{
    // Records no failure itself, so a caller can test for a null result, for example after giving
    // another password.
    return dao::Workspaces(0)->OpenDatabase(file, false, false, QStringLiteral(";pwd=") + password);
}

void FilingTest::exec(dao::Database& db, const QString& sql)
{
    EXPECT_TRUE(db.Execute(sql)) << qPrintable(sql) << ": " << dao::Err().Number << " "
                                 << qPrintable(dao::Err().Description);
}

void FilingTest::makeTable(dao::Database& db, const QString& name, const QStringList& longFields)
{
    auto table = db.CreateTableDef(name);
    // The fields go into the definition before the table is appended to the database.
    for (const QString& field : longFields)
        table->Fields().Append(table->CreateField(field, dao::dbLong));
    EXPECT_TRUE(db.TableDefs().Append(table)) << qPrintable(name) << ": " << qPrintable(dao::Err().Description);
}

QVariant FilingTest::value(dao::Database& db, const QString& sql)
{
    std::unique_ptr<dao::Recordset> rs = db.OpenRecordset(sql, dao::dbOpenSnapshot);
    // A statement that fails and one without rows both give an invalid QVariant, and no failure is
    // recorded; rows() does report a failed statement.
    if (!rs || rs->EOF_())
        return {};
    return rs->Fields(0).Value();
}

QList<QVariantList> FilingTest::rows(dao::Database& db, const QString& sql)
{
    QList<QVariantList> out;
    std::unique_ptr<dao::Recordset> rs = db.OpenRecordset(sql, dao::dbOpenSnapshot);
    if (!rs) {
        ADD_FAILURE() << qPrintable(sql) << ": " << qPrintable(dao::Err().Description);
        return out;
    }
    while (!rs->EOF_()) {
        QVariantList row;
        for (int i = 0; i < rs->Fields().Count(); ++i)
            row << rs->Fields(i).Value();
        out << row;
        rs->MoveNext();
    }
    return out;
}

QString FilingTest::iniValue(const QString& section, const QString& key) const
{
    return ov::ReadIni(section, key);
}

} // namespace ovtest
