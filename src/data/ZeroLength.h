#pragma once
// Schema upkeep shared by new files, backups and every open.

namespace dao {
class Database;
}

namespace ov {

// For every table and every text or memo field that does not yet allow
// zero-length strings, allows them. False when a change could not be made
// (the engine's error is pending); the other fields are still done.
bool EnsureZeroLengthAllowed(dao::Database& db);

} // namespace ov
