#pragma once
// Closing the open database, with the backup question when
// [AppOptions] PromptForBackup is on.

#include <QDateTime>
#include <QString>
#include <QVariant>

namespace ov {

// Nothing when no database is open. Otherwise asks the backup question (Yes
// runs BackupDatabase first), closes the file, empties CurrentDatabasePath,
// sets the no-database menus, unloads the child windows and sets the plain
// caption. An engine error other than 91 stays pending for the caller.
void CloseDatabase();

// The text of the backup question; lastBackup is DBInfo.LastBackupTime (a
// date and time, or null when the file was never backed up).
QString BackupQuestionText(const QString& path, const QVariant& lastBackup, const QDateTime& now);
// Calendar days between the two, never negative.
int DaysSinceBackup(const QDateTime& lastBackup, const QDateTime& now);

} // namespace ov
