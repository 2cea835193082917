#pragma once
// Brings a file of an earlier release to the current schema.

namespace dao { class Database; }

namespace ov {

// Adds Locations.ReviewFreqString and drops Locations.DefaultReviewFreq
// (either may already be so), adds any index of the current layout that the
// file lacks (primary keys aside), then moves the old Trash location -1, its
// containers and its emptied rows to -50 in one transaction. Only a failed
// renumbering is reported ("Unable to upgrade the TrashID."); false then.
bool UpgradeDatabase(dao::Database& db);

} // namespace ov
