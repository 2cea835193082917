#pragma once
// What the data layer tells the windows: the database opened, closed or was
// made, a category was added. The windows connect to the signals they care
// about; the data layer never knows who listens.

#include <QObject>
#include <QString>

namespace ov {

class DataNotifier : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

signals:
    // A database file is open now (readOnly: it takes no changes).
    void databaseOpened(const QString& path, bool readOnly);
    // The open database was closed; no database is open.
    void databaseClosed();
    // A new database was made and opened (File > New > Create New Database).
    void databaseCreated(const QString& path);
    // A category row was added.
    void categoryAdded(int catID, const QString& name);
};

// The program's one notifier of the data layer.
DataNotifier& dataNotifier();

} // namespace ov
