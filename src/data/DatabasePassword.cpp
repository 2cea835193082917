#include "data/DatabasePassword.h"

#include "data/SecretStore.h"

#include <optional>

namespace ov {
namespace {

const QString kSecretKey = QStringLiteral("DatabasePassword");

std::optional<QString>& remembered()
{
    static std::optional<QString> value;
    return value;
}

} // namespace

QString DefaultDatabasePassword()
{
    return QString::fromLatin1(kDefaultDatabasePassword);
}

QString DatabasePassword()
{
    std::optional<QString>& cached = remembered();
    if (!cached) {
        QString kept;
        if (secretStore().read(kSecretKey, kept) == SecretStore::Result::Ok && isUsableDatabasePassword(kept))
            cached = kept;
        else
            cached = DefaultDatabasePassword();
    }
    return *cached;
}

QStringList DatabasePasswordCandidates()
{
    QStringList candidates{DatabasePassword()};
    if (candidates.front() != DefaultDatabasePassword())
        candidates << DefaultDatabasePassword();
    return candidates;
}

bool isUsableDatabasePassword(const QString& password)
{
    if (password.isEmpty())
        return false;
    for (QChar c : password) {
        if (c == QLatin1Char(';') || c.category() == QChar::Other_Control)
            return false;
    }
    return true;
}

bool SetDatabasePassword(const QString& password, PasswordChange* why)
{
    auto fail = [why](PasswordChange reason) {
        if (why)
            *why = reason;
        return false;
    };
    if (!isUsableDatabasePassword(password))
        return fail(PasswordChange::Unusable);

    SecretStore::Result result;
    if (password == DefaultDatabasePassword()) {
        result = secretStore().remove(kSecretKey);
        // Nothing kept, or no store at all: the shipped value is what a read
        // gives either way.
        if (result == SecretStore::Result::NotFound || result == SecretStore::Result::Unavailable)
            result = SecretStore::Result::Ok;
    } else {
        result = secretStore().write(kSecretKey, password);
    }

    switch (result) {
    case SecretStore::Result::Ok:
        remembered() = password;
        if (why)
            *why = PasswordChange::Saved;
        return true;
    case SecretStore::Result::Unavailable:
        return fail(PasswordChange::NoSecretStore);
    default:
        return fail(PasswordChange::StoreFailed);
    }
}

void forgetDatabasePassword()
{
    remembered().reset();
}

} // namespace ov
