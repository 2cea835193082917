/*
 * Turns the candidate passwords into connect texts and opens a file with the first that fits. Both
 * the list and the open go through PasswordConnect, so they try the same texts in the same order.
 */
#include "data/lifecycle/ConnectText.h"

#include "data/DatabasePassword.h"
#include "engine/Dao.h"

namespace ov {

QString PasswordConnect(const QString& password)
{
    return QStringLiteral(";pwd=") + password;
}

QStringList DatabaseConnectCandidates()
{
    QStringList out;
    for (const QString& password : DatabasePasswordCandidates())
        out << PasswordConnect(password);
    return out;
}

std::shared_ptr<dao::Database> OpenWithDatabasePassword(const QString& path, bool exclusive, bool readOnly,
                                                        QString* password)
{
    dao::Workspace* ws = dao::Workspaces(0);
    if (!ws)
        return nullptr;
    std::shared_ptr<dao::Database> db;
    for (const QString& candidate : DatabasePasswordCandidates()) {
        // The error number decides below whether to go on, so one left by the previous candidate
        // must not remain; a success after wrong passwords thus leaves none of their errors
        // pending.
        dao::Err().Clear();
        db = ws->OpenDatabase(path, exclusive, readOnly, PasswordConnect(candidate));
        if (db) {
            if (password)
                *password = candidate;
            break;
        }
        if (dao::Err().Number != dao::errNotValidPassword)
            break;
    }
    return db;
}

} // namespace ov
