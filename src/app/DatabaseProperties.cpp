/*
 * Turns the open database's path, file size and DBInfo record into display texts, with
 * DateTimeText giving both stored dates the same form.
 */
#include "app/DatabaseProperties.h"

#include "data/access/CurrentDatabase.h"
#include "data/access/Recordsets.h"
#include "engine/Dao.h"
#include "base/DateText.h"
#include "common/Files.h"
#include "common/Messages.h"

#include <QFileInfo>
#include <QLocale>

namespace ov {
QString DateTimeText(const QVariant& value)
{
    if (value.isNull())
        return QString();
    const QDateTime when = value.toDateTime();
    // A value that does not convert to a date is shown as its own text.
    if (!when.isValid())
        return value.toString();
    QString text = formatShortDate(when.date());
    // The C locale keeps AM and PM the same whatever the system language.
    if (when.time() != QTime(0, 0))
        text += QLatin1Char(' ') + QLocale::c().toString(when.time(), QStringLiteral("h:mm:ss AP"));
    return text;
}

DatabasePropertiesText ReadDatabaseProperties()
{
    DatabasePropertiesText out;
    if (!currentDatabase())
        return out;
    std::unique_ptr<dao::Recordset> rs = OpenSnapshot(QStringLiteral("SELECT * from DBInfo"));
    if (!rs)
        return out;
    // Checked before the first text is set, so without a record all four stay empty.
    if (rs->EOF_()) {
        InternalError(QStringLiteral("No DB Info record!"));
        return out;
    }
    out.fullPath = CurrentDatabasePath();
    out.size = QString::number(DatabaseFileSize(CurrentDatabasePath()));
    out.dateCreated = DateTimeText(rs->value(QStringLiteral("DateCreated")));
    out.lastBackup = DateTimeText(rs->value(QStringLiteral("LastBackupTime")));
    return out;
}

} // namespace ov
