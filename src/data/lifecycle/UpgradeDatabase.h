#pragma once
// Brings a file of an earlier release to the current schema.

namespace dao {
class Database;
}

namespace ov {

// Adds Locations.ReviewFreqString and drops Locations.DefaultReviewFreq
// (either may already be so), adds any index of the current layout that the
// file lacks (primary keys aside), then moves the old Trash location -1, its
// containers and its emptied rows to -50 in one transaction. Only a failed
// renumbering is reported ("Unable to upgrade the TrashID."); false then.
bool UpgradeDatabase(dao::Database& db);

// True when the file needs none of the upgrade's steps that the program
// cannot do without: ReviewFreqString present, DefaultReviewFreq gone, no
// Trash numbered -1, and every stored query there. Writes nothing: the test
// for a file that can only be read.
bool DatabaseIsCurrent(dao::Database& db);

} // namespace ov
