#pragma once
// The system's secret store through QtKeychain. Its jobs are asynchronous;
// each call here waits for its job in a local event loop, bounded, so that a
// keyring service that never answers cannot hang the program (the bound
// leaves time for the user to unlock the keyring; a bus without a keyring
// service answers at once). Without a QCoreApplication, without a build of
// QtKeychain, or with OV_SECRET_STORE=none, every call answers Unavailable
// at once. A call that runs out of time answers Failed.

#include "data/SecretStore.h"

namespace ov {

class KeychainSecretStore : public SecretStore {
public:
    // The service name the entries are filed under in the keyring.
    explicit KeychainSecretStore(const QString& service = QStringLiteral("Orvane"));

    Result read(const QString& key, QString& value) override;
    Result write(const QString& key, const QString& value) override;
    Result remove(const QString& key) override;

    // Longest wait for one answer of the keyring service.
    static constexpr int kWaitMs = 30000;

private:
    QString m_service;
};

} // namespace ov
