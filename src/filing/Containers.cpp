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
    std::unique_ptr<dao::Recordset> rs =
        OpenDynaset(QStringLiteral("SELECT * FROM Items WHERE LocID=%1 AND NumItemID=%2").arg(locID).arg(number));
    if (!rs || rs->EOF_())
        return nullptr;
    return rs;
}

namespace {

// A missing location, a Null capacity and a set that does not open all count as 0, which callers
// treat as having no capacity.
int capacityOf(int locID)
{
    std::unique_ptr<dao::Recordset> loc =
        OpenSnapshot(QStringLiteral("SELECT MaxCapacity FROM Locations WHERE LocID=%1").arg(locID));
    return loc && !loc->EOF_() ? intOf(loc->value(QStringLiteral("MaxCapacity"))) : 0;
}

QString firstOpenSql(int locID)
{
    // The 0 stands for kStatusOpen and must change with it. Without the ORDER BY, TOP 1 could pick
    // any open container.
    return QStringLiteral("SELECT TOP 1 * FROM Items WHERE LocID=%1 AND Status=0 ORDER BY NumItemID").arg(locID);
}

// The number after the highest of the location's containers, 1 for none.
int numberAfterLast(dao::Recordset& rs)
{
    // Max over no rows is Null, and Null plus 1 stays Null, hence the test. Containers 1, 2 and 7
    // give 8: gaps in the numbering are not filled.
    const QVariant next = rs.EOF_() ? QVariant() : rs.value(QStringLiteral("NewItemID"));
    return next.isNull() ? 1 : next.toInt();
}

// Adds container n of the location; its set, standing on the new row.
std::unique_ptr<dao::Recordset> appendContainer(int locID, int n)
{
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
    // After Update the set does not stand on the added row by itself; the bookmark moves it there,
    // so that the caller's next Edit reaches the new container.
    if (!rs->setBookmark(rs->LastModified()))
        return nullptr;
    return rs;
}

// *number is written only when a row is found; on null the caller's variable keeps its old value.
std::unique_ptr<dao::Recordset> openFirstOpen(const QString& sql, int* number)
{
    std::unique_ptr<dao::Recordset> rs = OpenDynaset(sql);
    if (!rs || rs->EOF_())
        return nullptr;
    *number = intOf(rs->value(QStringLiteral("NumItemID")));
    return rs;
}

} // namespace

int FindFirstOpenContainer(int locID)
{
    // For the Trash this call adds a row, so asking twice makes two containers. Any other location
    // without capacity ends here, even if it has open rows.
    if (capacityOf(locID) == 0)
        return locID == kTrashLocID ? CreateNewContainer(kTrashLocID) : -1;

    std::unique_ptr<dao::Recordset> rs = OpenSnapshot(firstOpenSql(locID));
    if (!rs || rs->EOF_())
        return -1;
    return intOf(rs->value(QStringLiteral("NumItemID")));
}

int CreateNewContainer(int locID)
{
    int n = 1;
    if (std::unique_ptr<dao::Recordset> last =
            OpenSnapshot(QStringLiteral("SELECT Max(NumItemID)+1 as NewItemID FROM Items WHERE LocID=%1").arg(locID)))
        n = numberAfterLast(*last);
    return appendContainer(locID, n) ? n : -1;
}

std::unique_ptr<dao::Recordset> OpenFirstOpenContainer(int locID, int* number)
{
    if (locID != kTrashLocID) {
        // A location without capacity has no container to fill; the test
        // rides along with the search.
        return openFirstOpen(QStringLiteral("SELECT TOP 1 * FROM Items WHERE LocID=%1 AND Status=0 AND (SELECT "
                                            "MaxCapacity FROM Locations WHERE LocID=%1)<>0 ORDER BY NumItemID")
                                 .arg(locID),
                             number);
    }
    // The Trash's capacity (it has none) and its next number in one look.
    std::unique_ptr<dao::Recordset> trash =
        OpenSnapshot(QStringLiteral("SELECT Max(NumItemID)+1 as NewItemID, (SELECT MaxCapacity FROM Locations WHERE "
                                    "LocID=%1) as Capacity FROM Items WHERE LocID=%1")
                         .arg(kTrashLocID));
    // A Trash that has been given a capacity is searched like other locations and gets no new
    // container when it is full.
    if (trash && !trash->EOF_() && intOf(trash->value(QStringLiteral("Capacity"))) != 0)
        return openFirstOpen(firstOpenSql(kTrashLocID), number);
    // The aggregate yields a row even for an empty Trash, with NewItemID Null, so numbering starts
    // at 1.
    const int n = trash ? numberAfterLast(*trash) : 1;
    // The snapshot is released before the append writes to the same table.
    trash.reset();
    std::unique_ptr<dao::Recordset> rs = appendContainer(kTrashLocID, n);
    if (rs)
        *number = n;
    return rs;
}

bool EmptyContainer(dao::Recordset& containers)
{
    bool allSaved = true;
    // BOF and EOF together mean a set without rows; it counts as success, and MoveFirst is not
    // called on it.
    if (containers.BOF() && containers.EOF_())
        return true;
    containers.MoveFirst();
    while (!containers.EOF_()) {
        containers.Edit();
        SetEmptyContainerValues(containers);
        // A failed save drops only that row's edit. The loop goes on, so false can mean that some
        // containers were emptied and others not.
        if (!UpdateWithRetry(containers, QStringLiteral("Could not empty the container."))) {
            containers.CancelUpdate();
            allSaved = false;
        }
        containers.MoveNext();
    }
    return allSaved;
}

// The caller must have called Edit or AddNew before and must save afterwards. ID, location and
// container numbers are left alone: the row stays as a place to fill again.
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
