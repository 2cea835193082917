#pragma once
// Connect texts for protected files, and the one rule for which passwords a
// filing database is opened with: orvdesk, ovfind and ovtool all open
// through OpenWithDatabasePassword (or try DatabaseConnectCandidates in its
// order), so a file that opens in one program opens in the others.

#include <QString>
#include <QStringList>

#include <memory>

namespace dao {
class Database;
}

namespace ov {

// ";pwd=" + password.
QString PasswordConnect(const QString& password);
// The connect texts worth trying on a filing database, best first (the
// password setting, its earlier values, then the shipped one; see
// DatabasePasswordCandidates).
QStringList DatabaseConnectCandidates();

// Opens the file with the first candidate that fits. A failure other than a
// wrong password ends the search at once (the file is missing, held, not a
// database): trying more keys would only cost time. On success *password,
// when given, gets the password that opened the file. nullptr with the
// engine's error pending on failure.
std::shared_ptr<dao::Database> OpenWithDatabasePassword(const QString& path, bool exclusive = false,
                                                        bool readOnly = false, QString* password = nullptr);

} // namespace ov
