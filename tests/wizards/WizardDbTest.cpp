/*
 * Sets up the database that a wizard test runs on and reads single values back from it.
 */
#include "WizardDbTest.h"

#include "support/FilingFixture.h"

#include "data/DatabasePassword.h"
#include "data/NewDatabase.h"
#include "data/access/CurrentDatabase.h"
#include "data/access/QueryUpkeep.h"
#include "engine/Dao.h"
#include "base/DateText.h"

namespace wiztest {

void WizardDbTest::SetUp()
{
    // ASSERT_TRUE leaves SetUp at the first failure, so later steps can rely on earlier ones.
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(ovtest::copyResourceLibrary(dir));
    ASSERT_TRUE(ovtest::makeFilingDatabase(dbPath())) << qPrintable(dao::Err().Description);
    ASSERT_TRUE(ovtest::openProgramDatabase(dbPath())) << qPrintable(dao::Err().Description);
    // The stored queries every open makes.
    ov::CreateStoredQueries(*ov::currentDatabase());
}

// Returns an empty QVariant when there is no row; a failed query also fails the test.
QVariant WizardDbTest::scalar(const QString& sql)
{
    auto rs = ov::currentDatabase()->OpenRecordset(sql, dao::dbOpenSnapshot);
    EXPECT_TRUE(rs) << qPrintable(sql) << ": " << qPrintable(dao::Err().Description);
    if (!rs || rs->EOF_())
        return QVariant();
    return rs->Fields(0).Value();
}

} // namespace wiztest
