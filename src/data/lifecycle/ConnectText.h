#pragma once
// Connect texts for protected files.

#include <QString>
#include <QStringList>

namespace ov {

// ";pwd=" + password.
QString PasswordConnect(const QString& password);
// The connect texts worth trying on a filing database, best first (the
// password setting, then the shipped one when the setting differs).
QStringList DatabaseConnectCandidates();

} // namespace ov
