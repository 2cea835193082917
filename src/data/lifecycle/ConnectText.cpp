#include "data/lifecycle/ConnectText.h"

#include "data/DatabasePassword.h"

namespace ov {

QString PasswordConnect(const QString& password) { return QStringLiteral(";pwd=") + password; }

QStringList DatabaseConnectCandidates()
{
    QStringList out;
    for (const QString& password : DatabasePasswordCandidates())
        out << PasswordConnect(password);
    return out;
}

} // namespace ov
