/*
 * Reads Items rows into plain ContainerInfo values and adds the name of each one's location with a
 * query of its own. readContainer serves one ID and can share a name cache with its caller;
 * readContainers collects a whole selection by ID first, then fills in the names, then restores
 * the order asked for. The results are copies, so they do not follow later changes to the rows.
 */
#include "filing/ContainerInfo.h"

#include "data/access/Recordsets.h"
#include "engine/Dao.h"

#include <QHash>
#include <QStringList>

#include <algorithm>

namespace ov {

std::optional<ContainerInfo> readContainer(int itemRecID, QHash<int, QString>* locNames)
{
    std::unique_ptr<dao::Recordset> rs = OpenSnapshot(
        QStringLiteral("SELECT LocID, Status, ItemName, TextItemID FROM Items WHERE ID=%1").arg(itemRecID));
    if (!rs || rs->EOF_())
        return std::nullopt;
    ContainerInfo info;
    info.id = itemRecID;
    info.locID = rs->value(QStringLiteral("LocID")).toInt();
    info.status = rs->value(QStringLiteral("Status")).toInt();
    info.itemName = rs->value(QStringLiteral("ItemName")).toString();
    info.textItemID = rs->value(QStringLiteral("TextItemID")).toString();
    rs->Close();
    if (!locNames) {
        info.locName = locationName(info.locID);
    } else {
        // An empty name is remembered too, so a location that is not found costs one query, not
        // one for each container.
        if (!locNames->contains(info.locID))
            locNames->insert(info.locID, locationName(info.locID));
        info.locName = locNames->value(info.locID);
    }
    return info;
}

QList<ContainerInfo> readContainers(const QList<int>& itemRecIDs)
{
    // A statement per block of IDs keeps the text of a large selection short.
    constexpr int kBlock = 500;
    QHash<int, ContainerInfo> byID;
    // With 1200 IDs this runs three times, for 500, 500 and 200 of them; an empty list runs no
    // query.
    for (int from = 0; from < itemRecIDs.size(); from += kBlock) {
        QStringList ids;
        for (int i = from; i < std::min(from + kBlock, int(itemRecIDs.size())); ++i)
            ids << QString::number(itemRecIDs.at(i));
        std::unique_ptr<dao::Recordset> rs =
            OpenSnapshot(QStringLiteral("SELECT ID, LocID, Status, ItemName, TextItemID FROM Items WHERE ID IN (%1)")
                             .arg(ids.join(QLatin1Char(','))));
        // A block whose set could not be opened is passed over, and its IDs are then missing from
        // the result just like unknown ones.
        for (; rs && !rs->EOF_(); rs->MoveNext()) {
            ContainerInfo info;
            info.id = rs->value(QStringLiteral("ID")).toInt();
            info.locID = rs->value(QStringLiteral("LocID")).toInt();
            info.status = rs->value(QStringLiteral("Status")).toInt();
            info.itemName = rs->value(QStringLiteral("ItemName")).toString();
            info.textItemID = rs->value(QStringLiteral("TextItemID")).toString();
            byID.insert(info.id, info);
        }
    }
    QHash<int, QString> names;
    // The reference matters: the name is written into the entry held by byID, from which the rows
    // are copied below.
    for (ContainerInfo& info : byID) {
        if (!names.contains(info.locID))
            names.insert(info.locID, locationName(info.locID));
        info.locName = names.value(info.locID);
    }
    QList<ContainerInfo> rows;
    // The query promises no order, so the rows follow the caller's list. An ID listed twice gives
    // two rows.
    for (int id : itemRecIDs) {
        const auto it = byID.constFind(id);
        if (it == byID.constEnd())
            continue;
        rows.append(*it);
    }
    return rows;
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
