/*
 * Keeps the choice of secret store in one pointer and implements the store in memory. An installed
 * store wins; without one, the system's store is built on the first request and reused. The
 * installer must keep its store alive until another one or nullptr is installed.
 */
#include "data/SecretStore.h"

#include "data/DatabasePassword.h"
#include "data/KeychainSecretStore.h"

namespace ov {
namespace {

SecretStore* g_installed = nullptr;

} // namespace

SecretStore& secretStore()
{
    if (g_installed)
        return *g_installed;
    static KeychainSecretStore system;
    return system;
}

void installSecretStore(SecretStore* store)
{
    g_installed = store;
    // Comes after the switch, so that the next password request meets the new store.
    forgetDatabasePassword();
}

SecretStore::Result MemorySecretStore::read(const QString& key, QString& value)
{
    // Counted before the availability check, so refused calls count too.
    ++m_calls;
    if (!m_available)
        return Result::Unavailable;
    auto it = m_values.constFind(key);
    if (it == m_values.constEnd())
        return Result::NotFound;
    value = *it;
    return Result::Ok;
}

SecretStore::Result MemorySecretStore::write(const QString& key, const QString& value)
{
    ++m_calls;
    if (!m_available)
        return Result::Unavailable;
    m_values.insert(key, value);
    return Result::Ok;
}

SecretStore::Result MemorySecretStore::remove(const QString& key)
{
    ++m_calls;
    if (!m_available)
        return Result::Unavailable;
    return m_values.remove(key) ? Result::Ok : Result::NotFound;
}

} // namespace ov
