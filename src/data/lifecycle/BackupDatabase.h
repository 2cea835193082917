#pragma once
// Backups of the open database: a fresh file of the same schema holding
// every row of every ordinary table (the work tables LabelTable and
// ReportTable excepted), protected with the database password and compacted.

#include <QString>

namespace ov {

// Asks for the backup file (proposed: the backup folder + "OV Backup " + n +
// ".ovd"), then BackupDatabaseTo. Cancelling changes nothing.
void BackupDatabase();

// Makes the backup at path (replacing a file there) and records the time in
// [General] LastBackupTime and DBInfo.LastBackupTime. False, after a message
// and with no file left at path, when the backup could not be made whole.
bool BackupDatabaseTo(const QString& path);

// The statement that copies one table into the backup file.
QString BackupCopyStatement(const QString& table, const QString& backupPath);

} // namespace ov
