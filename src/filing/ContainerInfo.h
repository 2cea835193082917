#pragma once
// What the rules need to know of a container handed in by its Items.ID: its
// place, status and item name, and the name of its location.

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

std::optional<ContainerInfo> readContainer(int itemRecID);
// The name of a location, or empty.
QString locationName(int locID);

} // namespace ov
