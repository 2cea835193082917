#pragma once
// Containers: the numbered Items rows of a location. Filing never makes rows;
// it fills the lowest-numbered empty container. The Trash has no capacity and
// gets a new container for each item that arrives.

#include <QString>
#include <memory>

namespace dao {
class Recordset;
}

namespace ov {

inline constexpr int kTrashLocID = -50;
// Item name of every empty container.
inline constexpr const char* kOpenContainerText = "(open)";

// Container statuses (Items.Status).
inline constexpr int kStatusOpen = 0;
inline constexpr int kStatusInUse = 1;
inline constexpr int kStatusTransferOut = 2;
inline constexpr int kStatusTransferIn = 4;

// True for a container that waits for its transfer, out or in: it belongs to
// the transfer until that is confirmed or cancelled.
inline bool IsPendingStatus(int status)
{
    return status != kStatusOpen && status != kStatusInUse;
}

// An updatable set holding that container, or null when there is none.
std::unique_ptr<dao::Recordset> GetContainer(int locID, int number);

// The number of the container to fill: the lowest-numbered empty one; for
// the Trash a new container. -1 for a full location or one without capacity.
int FindFirstOpenContainer(int locID);

// Appends a container after the highest number of the location (status 0,
// item name left empty for the caller). Its number, or -1 when not saved.
int CreateNewContainer(int locID);

// The container FindFirstOpenContainer chooses (for the Trash: the one it
// adds), as an updatable set standing on it, so that the caller fills it
// without looking it up again. Null when there is none; *number gets its
// number.
std::unique_ptr<dao::Recordset> OpenFirstOpenContainer(int locID, int* number);

// Empties every container of the set, from the first: "(open)", status 0,
// no category, keywords, note or action date. False when a save was given up.
bool EmptyContainer(dao::Recordset& containers);
// The same values, written into the edit buffer of the current row (not saved).
void SetEmptyContainerValues(dao::Recordset& container);

} // namespace ov
