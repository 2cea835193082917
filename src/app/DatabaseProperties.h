#pragma once
// What the Database Properties dialog shows, read without any widget.

#include <QString>
#include <QVariant>

namespace ov {

struct DatabasePropertiesText {
    QString fullPath;
    QString size; // bytes, the write-ahead log's commits included
    QString dateCreated;
    QString lastBackup; // empty when never backed up
};

// Empty texts when no database is open. When the DBInfo record is missing:
// the internal error "No DB Info record!" and empty texts.
DatabasePropertiesText ReadDatabaseProperties();

// A stored date and time as shown: the short date, then the time when it is
// not midnight ("12/21/26 9:30:15 AM"); empty for Null.
QString DateTimeText(const QVariant& value);

} // namespace ov
