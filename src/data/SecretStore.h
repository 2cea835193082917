#pragma once
// Where the program keeps secrets: the system's secret store (the desktop
// keyring on Linux, the credential store on Windows) through QtKeychain.
// Nothing here ever falls back to a settings file. Tests install a store of
// their own so that they never touch the user's keyring; the environment
// variable OV_SECRET_STORE=none makes the system store report itself
// unavailable (for headless runs that must not even ask).

#include <QHash>
#include <QString>

namespace ov {

class SecretStore {
public:
    enum class Result { Ok, NotFound, Unavailable, Failed };

    virtual ~SecretStore() = default;
    virtual Result read(const QString& key, QString& value) = 0;
    virtual Result write(const QString& key, const QString& value) = 0;
    // NotFound when there was nothing to remove.
    virtual Result remove(const QString& key) = 0;
};

// The installed store, or the system's one.
SecretStore& secretStore();
// Does not take ownership; nullptr goes back to the system's store.
void installSecretStore(SecretStore* store);

// A store in memory, for tests and for runs that keep nothing.
class MemorySecretStore : public SecretStore {
public:
    Result read(const QString& key, QString& value) override;
    Result write(const QString& key, const QString& value) override;
    Result remove(const QString& key) override;

    // Makes every call answer Unavailable, as when no keyring service runs.
    void setAvailable(bool available) { m_available = available; }
    int calls() const { return m_calls; }
    bool contains(const QString& key) const { return m_values.contains(key); }

private:
    QHash<QString, QString> m_values;
    bool m_available = true;
    int m_calls = 0;
};

} // namespace ov
