#include "WizardDbTest.h"

#include "support/FilingFixture.h"

#include "data/DatabasePassword.h"
#include "data/NewDatabase.h"
#include "data/access/CurrentDatabase.h"
#include "data/access/QueryUpkeep.h"
#include "engine/Dao.h"
#include "filing/Containers.h"
#include "filing/Locations.h"
#include "base/DateText.h"

namespace wiztest {

void WizardDbTest::SetUp()
{
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(ovtest::copyResourceLibrary(dir));
    ASSERT_TRUE(ovtest::makeFilingDatabase(dbPath())) << qPrintable(dao::Err().Description);
    ASSERT_TRUE(ovtest::openProgramDatabase(dbPath())) << qPrintable(dao::Err().Description);
    // The stored queries every open makes.
    ov::CreateStoredQueries(*ov::currentDatabase());
}

int WizardDbTest::makeLocation(const QString& name, int capacity)
{
    const int id = ov::SaveLocation(0, name, QString(), capacity, true, QString());
    EXPECT_GT(id, 0);
    EXPECT_TRUE(ov::SetLocationCapacity(id, capacity));
    return id;
}

int WizardDbTest::fileItem(int locID, int number, const QString& name)
{
    auto rs = ov::GetContainer(locID, number);
    EXPECT_TRUE(rs) << "no container " << number;
    if (!rs)
        return 0;
    rs->Edit();
    rs->setValue(QStringLiteral("Status"), 1);
    rs->setValue(QStringLiteral("ItemName"), name);
    EXPECT_TRUE(rs->Update()) << qPrintable(dao::Err().Description);
    return rs->value(QStringLiteral("ID")).toInt();
}

QVariant WizardDbTest::scalar(const QString& sql)
{
    auto rs = ov::currentDatabase()->OpenRecordset(sql, dao::dbOpenSnapshot);
    EXPECT_TRUE(rs) << qPrintable(sql) << ": " << qPrintable(dao::Err().Description);
    if (!rs || rs->EOF_())
        return QVariant();
    return rs->Fields(0).Value();
}

} // namespace wiztest
