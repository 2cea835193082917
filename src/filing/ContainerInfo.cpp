#include "filing/ContainerInfo.h"

#include "data/access/Recordsets.h"
#include "engine/Dao.h"

namespace ov {

std::optional<ContainerInfo> readContainer(int itemRecID)
{
    std::unique_ptr<dao::Recordset> rs = OpenSnapshot(QStringLiteral("SELECT * FROM Items WHERE ID=%1").arg(itemRecID));
    if (!rs || rs->EOF_())
        return std::nullopt;
    ContainerInfo info;
    info.id = itemRecID;
    info.locID = rs->value(QStringLiteral("LocID")).toInt();
    info.status = rs->value(QStringLiteral("Status")).toInt();
    info.itemName = rs->value(QStringLiteral("ItemName")).toString();
    info.textItemID = rs->value(QStringLiteral("TextItemID")).toString();
    rs->Close();
    info.locName = locationName(info.locID);
    return info;
}

QString locationName(int locID)
{
    std::unique_ptr<dao::Recordset> rs =
        OpenSnapshot(QStringLiteral("SELECT LocName FROM Locations WHERE LocID=%1").arg(locID));
    if (!rs || rs->EOF_())
        return QString();
    return rs->value(QStringLiteral("LocName")).toString();
}

} // namespace ov
