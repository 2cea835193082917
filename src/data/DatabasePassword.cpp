#include "data/DatabasePassword.h"

#include "data/SecretStore.h"

#include <optional>

namespace ov {
namespace {

const QString kSecretKey = QStringLiteral("DatabasePassword");
// One entry, the values joined by line feeds (a usable value holds none).
const QString kEarlierKey = QStringLiteral("DatabasePasswordEarlier");

// An empty optional means the store has not been asked yet. A failed read is remembered as the
// shipped value, so the store is not asked again until forgetDatabasePassword().
std::optional<QString>& remembered()
{
    static std::optional<QString> value;
    return value;
}

std::optional<QStringList>& rememberedEarlier()
{
    static std::optional<QStringList> values;
    return values;
}

QStringList cleanedEarlier(QStringList values, const QString& current)
{
    // removeDuplicates() keeps the first of equal values, so the order stays newest first: with C
    // current, the list B, A, B, C becomes B, A.
    values.removeDuplicates();
    values.removeAll(current);
    values.removeAll(DefaultDatabasePassword());
    values.removeIf([](const QString& v) { return !isUsableDatabasePassword(v); });
    return values;
}

SecretStore::Result writeEarlier(const QStringList& values)
{
    if (values.isEmpty()) {
        const SecretStore::Result result = secretStore().remove(kEarlierKey);
        // Removing an entry that was not there counts as success, since the aim was to have none.
        return result == SecretStore::Result::NotFound ? SecretStore::Result::Ok : result;
    }
    return secretStore().write(kEarlierKey, values.join(QLatin1Char('\n')));
}

std::optional<QString>& onlyPassword()
{
    static std::optional<QString> value;
    return value;
}

} // namespace

void useOnlyDatabasePassword(const QString& password)
{
    if (password.isEmpty())
        onlyPassword().reset();
    else
        onlyPassword() = password;
}

QString DefaultDatabasePassword()
{
    return QString::fromLatin1(kDefaultDatabasePassword);
}

QString DatabasePassword()
{
    std::optional<QString>& cached = remembered();
    if (!cached) {
        QString kept;
        // A kept value that fails the usability test is treated like a missing one.
        if (secretStore().read(kSecretKey, kept) == SecretStore::Result::Ok && isUsableDatabasePassword(kept))
            cached = kept;
        else
            cached = DefaultDatabasePassword();
    }
    return *cached;
}

bool HasOwnDatabasePassword()
{
    return DatabasePassword() != DefaultDatabasePassword();
}

QStringList EarlierDatabasePasswords()
{
    std::optional<QStringList>& cached = rememberedEarlier();
    if (!cached) {
        QString kept;
        if (secretStore().read(kEarlierKey, kept) == SecretStore::Result::Ok)
            cached = kept.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        else
            cached = QStringList();
    }
    // Cleaned on every call, not when cached, because the current value may have changed since.
    return cleanedEarlier(*cached, DatabasePassword());
}

QStringList DatabasePasswordCandidates()
{
    if (onlyPassword())
        return {*onlyPassword()};
    QStringList candidates{DatabasePassword()};
    candidates << EarlierDatabasePasswords();
    if (candidates.front() != DefaultDatabasePassword())
        candidates << DefaultDatabasePassword();
    return candidates;
}

bool isUsableDatabasePassword(const QString& password)
{
    if (password.isEmpty())
        return false;
    for (QChar c : password) {
        // The control category includes the line feed, which would split one value into two in the
        // joined earlier entry.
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

    // The value being replaced is kept first: should the second write fail,
    // the earlier list merely names the value still in force.
    const QString previous = DatabasePassword();
    QStringList earlier = EarlierDatabasePasswords();
    earlier.prepend(previous);
    earlier = cleanedEarlier(earlier, password);
    SecretStore::Result result = SecretStore::Result::Ok;
    if (earlier != EarlierDatabasePasswords())
        result = writeEarlier(earlier);
    if (result == SecretStore::Result::Ok)
        rememberedEarlier() = earlier;

    if (result == SecretStore::Result::Ok) {
        if (password == DefaultDatabasePassword()) {
            result = secretStore().remove(kSecretKey);
            // Nothing kept, or no store at all: the shipped value is what a
            // read gives either way.
            if (result == SecretStore::Result::NotFound || result == SecretStore::Result::Unavailable)
                result = SecretStore::Result::Ok;
        } else {
            result = secretStore().write(kSecretKey, password);
        }
    }

    switch (result) {
    case SecretStore::Result::Ok:
        remembered() = password;
        if (why)
            *why = PasswordChange::Saved;
        return true;
    case SecretStore::Result::Unavailable: return fail(PasswordChange::NoSecretStore);
    default: return fail(PasswordChange::StoreFailed);
    }
}

void forgetDatabasePassword()
{
    remembered().reset();
    rememberedEarlier().reset();
}

} // namespace ov
