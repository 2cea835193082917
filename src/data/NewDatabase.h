#pragma once
// Making a new filing database: an empty file with every table and the three
// stored queries made at creation, then its password and starting rows. Used
// by the Create New Database command, the backup (schema only, then its own
// password step) and the "/MakeEmpty" start-up switch.

#include <QString>

namespace dao {
class TableDef;
}
namespace ov::schema {
struct IndexLayout;
}

namespace ov {

// Makes an empty filing database at path, replacing any file there; the new
// file has no password yet and is readable by its owner only (0600). Shows
// the busy pointer while it runs. When the engine cannot create the file,
// shows "Could Not create database". Returns
// false when the file could not be made whole (a half-made file is removed;
// the engine's error stays pending); callers that only need the file may
// ignore the result, since a missing file fails the next step.
bool CreateDatabaseSchema(const QString& path);

// In one transaction: sets the file's password from "" to the database
// password and writes the starting rows (IDTable counters, the DBInfo row,
// the status codes, the Trash location), each saved with UpdateWithRetry;
// then allows zero-length strings on every text and memo field; the file is
// readable by its owner only (0600). True on success; on any failure
// everything written is rolled back and the result is false (the caller
// deletes the file and reports).
bool InitializeNewDatabase(const QString& path);

// Creates one index of the layout on a table: of a new file, or of a file
// made before that index joined the layout. False when the engine refuses it
// (its error stays pending).
bool AppendLayoutIndex(dao::TableDef& table, const schema::IndexLayout& ix);

} // namespace ov
