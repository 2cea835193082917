#include "support/FilingFixture.h"

#include "engine/Dao.h"
#include "filing/ContainerInfo.h"

using namespace ovtest;

namespace {

using ContainerInfoTest = FilingDbTest;

QList<int> idsOf(dao::Database& db, const QString& sql)
{
    QList<int> ids;
    for (auto rs = db.OpenRecordset(sql, dao::dbOpenSnapshot); rs && !rs->EOF_(); rs->MoveNext())
        ids << rs->Fields(0).Value().toInt();
    return ids;
}

} // namespace

// A selection larger than one statement's block of IDs, out of number order,
// from two locations, with an ID that names nothing and one given twice:
// read together it is what reading each container alone gives, in order.
TEST_F(ContainerInfoTest, ASelectionReadTogetherIsEachContainerReadAlone)
{
    const int shelf = makeLocation(QStringLiteral("Shelf"), 1100);
    const int box = makeLocation(QStringLiteral("Box"), 2);
    fileItem(shelf, 640, QStringLiteral("Lease"));
    const int passport = fileItem(box, 2, QStringLiteral("Passport"));
    QList<int> ids =
        idsOf(db(), QStringLiteral("SELECT ID FROM Items WHERE LocID=%1 ORDER BY NumItemID DESC").arg(shelf));
    ASSERT_EQ(ids.size(), 1100);
    ids.insert(700, passport);
    ids.insert(3, 987654);
    ids.append(ids.first());

    const QList<ov::ContainerInfo> together = ov::readContainers(ids);
    QList<ov::ContainerInfo> alone;
    for (int id : ids) {
        if (const auto info = ov::readContainer(id))
            alone.append(*info);
    }
    ASSERT_EQ(alone.size(), 1102);
    ASSERT_EQ(together.size(), alone.size());
    for (int i = 0; i < alone.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(together[i].id, alone[i].id);
        EXPECT_EQ(together[i].locID, alone[i].locID);
        EXPECT_EQ(together[i].status, alone[i].status);
        EXPECT_EQ(together[i].itemName, alone[i].itemName);
        EXPECT_EQ(together[i].textItemID, alone[i].textItemID);
        EXPECT_EQ(together[i].locName, alone[i].locName);
    }
    EXPECT_EQ(together[700].itemName, QStringLiteral("Passport"));
    EXPECT_EQ(together[700].locName, QStringLiteral("Box"));
    EXPECT_EQ(together.last().textItemID, QStringLiteral("1100"));
    EXPECT_TRUE(ov::readContainers({}).isEmpty());
}
