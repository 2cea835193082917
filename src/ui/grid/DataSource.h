#pragma once
// The bound data source of a grid: a database (by path, or a handle) and a
// record source statement; Refresh opens the statement's record set.
//
// With the path of the program's open database (or no path) the open handle
// is used, so the grid and the rest of the program see one connection.

#include <QObject>
#include <QString>
#include <memory>

namespace dao {
class Database;
class Recordset;
} // namespace dao

namespace ov {

class DataSource : public QObject {
    Q_OBJECT
public:
    explicit DataSource(QObject* parent = nullptr);
    ~DataSource() override;

    QString databaseName() const { return m_databaseName; }
    void setDatabaseName(const QString& path);
    // A handle of the caller's; the path is then ignored.
    void setDatabase(std::shared_ptr<dao::Database> db);
    std::shared_ptr<dao::Database> database() const;

    bool exclusive() const { return m_exclusive; }
    void setExclusive(bool exclusive) { m_exclusive = exclusive; }
    bool readOnly() const { return m_readOnly; }
    void setReadOnly(bool readOnly) { m_readOnly = readOnly; }
    // Connect text for a database opened by path (";pwd=...").
    void setConnect(const QString& connect) { m_connect = connect; }
    // dao::dbOpenDynaset (the default) or dao::dbOpenSnapshot.
    int recordsetType() const { return m_type; }
    void setRecordsetType(int type) { m_type = type; }

    QString recordSource() const { return m_recordSource; }
    void setRecordSource(const QString& sql) { m_recordSource = sql; }

    // Re-reads the record source. An empty record source gives no record
    // set; a failed open raises error() and gives none. False on failure.
    bool Refresh();
    // The set, or null when there is none.
    dao::Recordset* Recordset() const { return m_recordset.get(); }

    // Writes the current row's pending edit: validate() first (which may
    // veto it; the edit is then dropped), error() when the write fails (the
    // edit is dropped too). True when written or nothing was pending.
    bool UpdateRecord();
    // Drops a pending edit.
    void CancelUpdate();

    // What validate() is told.
    enum Action { ActionUpdate = 5, ActionUnload = 10, ActionRefresh = 11 };

signals:
    // The set was re-opened (or closed); views re-read their rows.
    void refreshed();
    // Before a changed row is written; *save = false drops the change.
    void validate(int action, bool* save);
    // A read or write failed. *showMessage (true unless a handler clears it)
    // shows the engine's text.
    void error(int number, const QString& description, bool* showMessage);
    // A row was written (bookmark of the row).
    void rowWritten(const QByteArray& bookmark);

private:
    void reportError();
    bool writeRow(int action);

    QString m_databaseName;
    std::shared_ptr<dao::Database> m_db; // opened here or handed in
    bool m_dbHandedIn = false;
    bool m_exclusive = false;
    bool m_readOnly = false;
    QString m_connect;
    int m_type = 2;
    QString m_recordSource;
    std::unique_ptr<dao::Recordset> m_recordset;
};

} // namespace ov
