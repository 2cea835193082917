/*
 * Opens a record source statement on a database and writes the pending edit of its record set.
 * Refresh takes the connection from database(), opens one by path when that gives none, replaces
 * the record set and emits refreshed. Refresh and UpdateRecord both store an edit through
 * writeRow, which asks validate before it writes; failures go out through reportError.
 */
#include "ui/grid/DataSource.h"

#include "data/access/CurrentDatabase.h"
#include "engine/Dao.h"
#include "common/Messages.h"

#include <QFileInfo>

namespace ov {

DataSource::DataSource(QObject* parent) : QObject(parent) { }

DataSource::~DataSource()
{
    m_recordset.reset();
}

void DataSource::setDatabaseName(const QString& path)
{
    // A connection opened for the old path is dropped, so that the next Refresh opens the new one;
    // a handed-in handle stays.
    if (path != m_databaseName && !m_dbHandedIn)
        m_db.reset();
    m_databaseName = path;
}

void DataSource::setDatabase(std::shared_ptr<dao::Database> db)
{
    m_db = std::move(db);
    // A null handle brings the lookup by path back.
    m_dbHandedIn = bool(m_db);
}

std::shared_ptr<dao::Database> DataSource::database() const
{
    if (m_dbHandedIn)
        return m_db;
    // The program's own database when the path names it (or none is named).
    const auto& current = currentDatabase();
    if (current && current->isOpen()) {
        // Comparing as QFileInfo also matches the same file under another spelling, such as a
        // relative path.
        if (m_databaseName.isEmpty() || m_databaseName == CurrentDatabasePath()
            || QFileInfo(m_databaseName) == QFileInfo(CurrentDatabasePath()))
            return current;
    }
    return m_db;
}

void DataSource::reportError()
{
    // Copied before the signal, since a handler's own engine calls could replace the error.
    const int number = dao::Err().Number;
    const QString description = dao::Err().Description;
    bool show = true;
    emit error(number, description, &show);
    if (show && number != 0)
        ShowMessage(description);
}

bool DataSource::Refresh()
{
    // Closing the old set first lets its pending edit go through validate.
    if (m_recordset && m_recordset->isOpen() && m_recordset->EditMode() != dao::dbEditNone)
        writeRow(ActionRefresh);
    // A refused or failed write does not stop the refresh; its edit is already dropped.
    m_recordset.reset();
    bool ok = true;
    if (!m_recordSource.trimmed().isEmpty()) {
        std::shared_ptr<dao::Database> db = database();
        if (!db && !m_databaseName.isEmpty()) {
            m_db = dao::Workspaces(0)->OpenDatabase(m_databaseName, m_exclusive, m_readOnly, m_connect);
            db = m_db;
        }
        if (!db) {
            if (!dao::Err().pending())
                dao::Err().Raise(3024, QStringLiteral("Could not find file '%1'.").arg(m_databaseName));
            reportError();
            ok = false;
        } else {
            // Read-only overrides the chosen type.
            m_recordset = db->OpenRecordset(m_recordSource, m_readOnly ? dao::dbOpenSnapshot : m_type);
            if (!m_recordset) {
                reportError();
                ok = false;
            } else {
                // Edits do not hold the row until they are written.
                m_recordset->setLockEdits(false);
            }
        }
    }
    // Sent after a failure too, so that views let go of the closed set's rows.
    emit refreshed();
    return ok;
}

bool DataSource::UpdateRecord()
{
    return writeRow(ActionUpdate);
}

bool DataSource::writeRow(int action)
{
    if (!m_recordset || !m_recordset->isOpen() || m_recordset->EditMode() == dao::dbEditNone)
        return true;
    bool save = true;
    emit validate(action, &save);
    if (!save) {
        m_recordset->CancelUpdate();
        return false;
    }
    // An error left from earlier must not be taken for this write's.
    dao::Err().Clear();
    if (m_recordset->Update()) {
        emit rowWritten(m_recordset->LastModified());
        return true;
    }
    reportError();
    m_recordset->CancelUpdate();
    return false;
}

void DataSource::CancelUpdate()
{
    if (m_recordset && m_recordset->isOpen() && m_recordset->EditMode() != dao::dbEditNone)
        m_recordset->CancelUpdate();
}

} // namespace ov
