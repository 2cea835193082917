/*
 * Leads the open database to its end. The backup question comes first, because its text needs a
 * query on the file that is still open. Then the shared handle is emptied and closed, the path and
 * the read-only mark are reset, and databaseClosed goes out last, so its listeners find that state
 * already cleared. With no database open, CloseDatabase returns at once and emits nothing.
 */
#include "data/lifecycle/CloseDatabase.h"

#include "data/access/CurrentDatabase.h"
#include "data/access/Recordsets.h"
#include "engine/Dao.h"
#include "data/lifecycle/BackupDatabase.h"
#include "data/DataEvents.h"
#include "base/DateText.h"
#include "common/Messages.h"
#include "common/Settings.h"

#include <QLocale>

#include <cstdlib>

namespace ov {
namespace {

QVariant lastBackupTime()
{
    std::unique_ptr<dao::Recordset> rs = OpenSnapshot(QStringLiteral("SELECT LastBackupTime FROM DBInfo"));
    // A failed query and an empty table both give a null value, which BackupQuestionText words as
    // never backed up.
    if (!rs || rs->EOF_())
        return {};
    return rs->value(QStringLiteral("LastBackupTime"));
}

} // namespace

int DaysSinceBackup(const QDateTime& lastBackup, const QDateTime& now)
{
    // Dates are compared, not hours: from 23:50 on the 1st to 00:10 on the 2nd is 1 day. A backup
    // stamped two days ahead of now gives 2.
    return int(std::llabs(lastBackup.date().daysTo(now.date())));
}

QString BackupQuestionText(const QString& path, const QVariant& lastBackup, const QDateTime& now)
{
    const QString lf = QStringLiteral("\n");
    QString text = QStringLiteral("Do you want to backup your Orvane database ") + lf + lf + QStringLiteral("   ")
                   + path + QStringLiteral(" ?") + lf + lf + lf;
    const QDateTime when = lastBackup.toDateTime();
    // An unreadable date counts as no backup; daysTo would otherwise give 0 for it and the text
    // would say "0 days ago".
    if (lastBackup.isNull() || !when.isValid() || lastBackup.toString().isEmpty()) {
        text += lf + QStringLiteral("This database has never been backed up before.");
    } else {
        const QLocale locale = QLocale::system();
        text += lf + QStringLiteral("The last backup of this database was made ")
                + QString::number(DaysSinceBackup(when, now)) + QStringLiteral(" days ago on ") + lf + lf
                + QStringLiteral("   ") + locale.toString(when.date(), QLocale::LongFormat) + QStringLiteral(" at ")
                + locale.toString(when.time(), QLocale::LongFormat) + lf;
    }
    return text;
}

void CloseDatabase()
{
    if (!currentDatabase())
        return;

    // A database that can only be read cannot record a backup either.
    if (options().PromptForBackup != 0 && !CurrentDatabaseIsReadOnly()) {
        const QString question = BackupQuestionText(CurrentDatabasePath(), lastBackupTime(), ov::now());
        if (AskYesNo(question) == PromptAnswer::Yes)
            BackupDatabase();
    }

    if (std::shared_ptr<dao::Database> db = currentDatabase()) {
        // Emptied before Close, so code that asks during the close sees no database; db keeps the
        // object alive until this block ends.
        currentDatabase().reset();
        if (!db->Close() && dao::Err().Number == dao::errObjectNotSet)
            dao::Err().Clear();
    }

    CurrentDatabasePath().clear();
    setCurrentDatabaseReadOnly(false);
    emit dataNotifier().databaseClosed();
}

} // namespace ov
