#pragma once
// What the rules need to know of a container handed in by its Items.ID: its
// place, status and item name, and the name of its location.

#include <QHash>
#include <QList>
#include <QString>
#include <optional>

namespace ov {

struct ContainerInfo {
    int id = 0;
    int locID = 0;
    int status = 0;
    QString itemName;
    QString textItemID;
    QString locName;
};

// locNames, when given, remembers the location names already read, for a
// caller that reads many containers one by one.
std::optional<ContainerInfo> readContainer(int itemRecID, QHash<int, QString>* locNames = nullptr);
// The same for a selection, in its order, read in a few statements; an ID
// that names no container is left out.
QList<ContainerInfo> readContainers(const QList<int>& itemRecIDs);
// The name of a location, or empty.
QString locationName(int locID);

} // namespace ov
