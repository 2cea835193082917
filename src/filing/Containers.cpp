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

int FindFirstOpenContainer(int locID)
{
    int capacity = 0;
    {
        std::unique_ptr<dao::Recordset> loc =
            OpenSnapshot(QStringLiteral("SELECT * FROM Locations WHERE LocID=%1").arg(locID));
        if (loc && !loc->EOF_())
            capacity = intOf(loc->value(QStringLiteral("MaxCapacity")));
    }
    if (capacity == 0)
        return locID == kTrashLocID ? CreateNewContainer(kTrashLocID) : -1;

    std::unique_ptr<dao::Recordset> rs = OpenSnapshot(
        QStringLiteral("SELECT TOP 1 * FROM Items WHERE LocID=%1 AND Status=0 ORDER BY NumItemID").arg(locID));
    if (!rs || rs->EOF_())
        return -1;
    return intOf(rs->value(QStringLiteral("NumItemID")));
}

int CreateNewContainer(int locID)
{
    int number = 1;
    {
        std::unique_ptr<dao::Recordset> last = OpenSnapshot(
            QStringLiteral("SELECT Max(NumItemID)+1 as NewItemID FROM Items WHERE LocID=%1").arg(locID));
        if (last && !last->EOF_() && !last->value(QStringLiteral("NewItemID")).isNull())
            number = last->value(QStringLiteral("NewItemID")).toInt();
    }
    std::unique_ptr<dao::Recordset> rs = OpenDynaset(QStringLiteral("SELECT * FROM Items"), dao::dbAppendOnly);
    if (!rs)
        return -1;
    // No row without a valid key.
    const int id = GetNextID(QStringLiteral("Items"), QStringLiteral("ID"), 1);
    if (id < 0)
        return -1;
    rs->AddNew();
    rs->setValue(QStringLiteral("ID"), id);
    rs->setValue(QStringLiteral("LocID"), locID);
    rs->setValue(QStringLiteral("NumItemID"), number);
    rs->setValue(QStringLiteral("TextItemID"), QString::number(number));
    rs->setValue(QStringLiteral("Status"), kStatusOpen);
    if (!UpdateWithRetry(*rs, QStringLiteral("Could not create new container."))) {
        rs->CancelUpdate();
        return -1;
    }
    return number;
}

bool EmptyContainer(dao::Recordset& containers)
{
    bool allSaved = true;
    if (containers.BOF() && containers.EOF_())
        return true;
    containers.MoveFirst();
    while (!containers.EOF_()) {
        containers.Edit();
        containers.setValue(QStringLiteral("ItemName"), QString::fromLatin1(kOpenContainerText));
        containers.setValue(QStringLiteral("CatID"), QVariant());
        containers.setValue(QStringLiteral("Keywords"), QVariant());
        containers.setValue(QStringLiteral("ItemNote"), QVariant());
        containers.setValue(QStringLiteral("ActionDate"), QVariant());
        containers.setValue(QStringLiteral("Status"), kStatusOpen);
        if (!UpdateWithRetry(containers, QStringLiteral("Could not empty the container."))) {
            containers.CancelUpdate();
            allSaved = false;
        }
        containers.MoveNext();
    }
    return allSaved;
}

} // namespace ov
