#include "filing/Containers.h"

#include "data/access/RecordNumbers.h"
#include "data/access/Recordsets.h"
#include "engine/Dao.h"
#include "data/EngineMessages.h"

namespace ov {

namespace {

int intOf(const QVariant& v)
{
    return v.isNull() ? 0 : v.toInt();
}

} // namespace

std::unique_ptr<dao::Recordset> GetContainer(int locID, int number)
{
    std::unique_ptr<dao::Recordset> rs = OpenDynaset(QStringLiteral("SELECT * FROM Items WHERE LocID=%1 AND NumItemID=%2")
                                                         .arg(locID)
                                                         .arg(number));
    if (!rs || rs->EOF_())
        return nullptr;
    return rs;
}

namespace {

int capacityOf(int locID)
{
    std::unique_ptr<dao::Recordset> loc =
        OpenSnapshot(QStringLiteral("SELECT MaxCapacity FROM Locations WHERE LocID=%1").arg(locID));
    return loc && !loc->EOF_() ? intOf(loc->value(QStringLiteral("MaxCapacity"))) : 0;
}

QString firstOpenSql(int locID)
{
    return QStringLiteral("SELECT TOP 1 * FROM Items WHERE LocID=%1 AND Status=0 ORDER BY NumItemID").arg(locID);
}

// The new container's set, standing on the row just added.
std::unique_ptr<dao::Recordset> appendContainer(int locID, int* number)
{
    int n = 1;
    {
        std::unique_ptr<dao::Recordset> last = OpenSnapshot(
            QStringLiteral("SELECT Max(NumItemID)+1 as NewItemID FROM Items WHERE LocID=%1").arg(locID));
        if (last && !last->EOF_() && !last->value(QStringLiteral("NewItemID")).isNull())
            n = last->value(QStringLiteral("NewItemID")).toInt();
    }
    std::unique_ptr<dao::Recordset> rs = OpenDynaset(QStringLiteral("SELECT * FROM Items"), dao::dbAppendOnly);
    if (!rs)
        return nullptr;
    // No row without a valid key.
    const int id = GetNextID(QStringLiteral("Items"), QStringLiteral("ID"), 1);
    if (id < 0)
        return nullptr;
    rs->AddNew();
    rs->setValue(QStringLiteral("ID"), id);
    rs->setValue(QStringLiteral("LocID"), locID);
    rs->setValue(QStringLiteral("NumItemID"), n);
    rs->setValue(QStringLiteral("TextItemID"), QString::number(n));
    rs->setValue(QStringLiteral("Status"), kStatusOpen);
    if (!UpdateWithRetry(*rs, QStringLiteral("Could not create new container."))) {
        rs->CancelUpdate();
        return nullptr;
    }
    *number = n;
    return rs;
}

} // namespace

int FindFirstOpenContainer(int locID)
{
    if (capacityOf(locID) == 0)
        return locID == kTrashLocID ? CreateNewContainer(kTrashLocID) : -1;

    std::unique_ptr<dao::Recordset> rs = OpenSnapshot(firstOpenSql(locID));
    if (!rs || rs->EOF_())
        return -1;
    return intOf(rs->value(QStringLiteral("NumItemID")));
}

int CreateNewContainer(int locID)
{
    int number = -1;
    return appendContainer(locID, &number) ? number : -1;
}

std::unique_ptr<dao::Recordset> OpenFirstOpenContainer(int locID, int* number)
{
    if (capacityOf(locID) == 0) {
        if (locID != kTrashLocID)
            return nullptr;
        std::unique_ptr<dao::Recordset> rs = appendContainer(kTrashLocID, number);
        if (!rs || !rs->setBookmark(rs->LastModified()))
            return nullptr;
        return rs;
    }
    std::unique_ptr<dao::Recordset> rs = OpenDynaset(firstOpenSql(locID));
    if (!rs || rs->EOF_())
        return nullptr;
    *number = intOf(rs->value(QStringLiteral("NumItemID")));
    return rs;
}

bool EmptyContainer(dao::Recordset& containers)
{
    bool allSaved = true;
    if (containers.BOF() && containers.EOF_())
        return true;
    containers.MoveFirst();
    while (!containers.EOF_()) {
        containers.Edit();
        SetEmptyContainerValues(containers);
        if (!UpdateWithRetry(containers, QStringLiteral("Could not empty the container."))) {
            containers.CancelUpdate();
            allSaved = false;
        }
        containers.MoveNext();
    }
    return allSaved;
}

void SetEmptyContainerValues(dao::Recordset& container)
{
    container.setValue(QStringLiteral("ItemName"), QString::fromLatin1(kOpenContainerText));
    container.setValue(QStringLiteral("CatID"), QVariant());
    container.setValue(QStringLiteral("Keywords"), QVariant());
    container.setValue(QStringLiteral("ItemNote"), QVariant());
    container.setValue(QStringLiteral("ActionDate"), QVariant());
    container.setValue(QStringLiteral("Status"), kStatusOpen);
}

} // namespace ov
