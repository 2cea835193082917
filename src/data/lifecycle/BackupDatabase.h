#pragma once
// Backups of the open database: a fresh file of the same schema holding
// every row of every ordinary table (the work tables LabelTable and
// ReportTable excepted), protected with the password of the open database
// and written as compaction writes a file.

#include <QString>

namespace ov {

// Asks for the backup file (proposed: the backup folder + "OV Backup " + n +
// ".ovd"), then BackupDatabaseTo. Cancelling changes nothing.
void BackupDatabase();

// Makes the backup at path and records the time in [General] LastBackupTime
// and DBInfo.LastBackupTime. The copy is made in a private folder beside
// path, keyed with the open database's password before any row goes in,
// readable by its owner only (0600), and takes its name in one rename once it
// is whole, replacing a file there only then. A link at path, or a file there
// that another program has open, is refused. False, after a message and with
// whatever was at path left as it was, when the backup could not be made.
bool BackupDatabaseTo(const QString& path);

} // namespace ov
