#include "data/KeychainSecretStore.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <qt6keychain/keychain.h>

#include <type_traits>

namespace ov {
namespace {

bool systemStoreSwitchedOff()
{
    return qEnvironmentVariable("OV_SECRET_STORE").compare(QLatin1String("none"), Qt::CaseInsensitive) == 0;
}

// Runs the job to its end or to the time limit. A job that is still running
// at the limit is left to delete itself when it finally finishes.
bool runJob(QKeychain::Job* job)
{
    QEventLoop loop;
    bool finished = false;
    QObject::connect(job, &QKeychain::Job::finished, &loop, [&] {
        finished = true;
        loop.quit();
    });
    QTimer::singleShot(KeychainSecretStore::kWaitMs, &loop, &QEventLoop::quit);
    job->start();
    if (!finished)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    if (!finished) {
        QObject::disconnect(job, nullptr, &loop, nullptr);
        job->setAutoDelete(true);
    }
    return finished;
}

SecretStore::Result resultOf(const QKeychain::Job& job)
{
    switch (job.error()) {
    case QKeychain::NoError: return SecretStore::Result::Ok;
    case QKeychain::EntryNotFound: return SecretStore::Result::NotFound;
    case QKeychain::NoBackendAvailable:
    case QKeychain::NotImplemented: return SecretStore::Result::Unavailable;
    case QKeychain::OtherError:
        // What QtKeychain reports when no keyring service answers on the bus.
        return SecretStore::Result::Unavailable;
    default: return SecretStore::Result::Failed;
    }
}

template <typename JobType, typename Prepare>
SecretStore::Result runKeychain(const QString& service, const QString& key, Prepare prepare, QString* text = nullptr)
{
    if (systemStoreSwitchedOff() || !QCoreApplication::instance())
        return SecretStore::Result::Unavailable;
    auto* job = new JobType(service);
    job->setAutoDelete(false);
    // Never let QtKeychain write the secret into a plain settings file.
    job->setInsecureFallback(false);
    job->setKey(key);
    prepare(*job);
    if (!runJob(job))
        return SecretStore::Result::Failed; // the job deletes itself when it ends
    SecretStore::Result result = resultOf(*job);
    if constexpr (std::is_same_v<JobType, QKeychain::ReadPasswordJob>) {
        if (result == SecretStore::Result::Ok && text)
            *text = job->textData();
    }
    delete job;
    return result;
}

} // namespace

KeychainSecretStore::KeychainSecretStore(const QString& service) : m_service(service) { }

SecretStore::Result KeychainSecretStore::read(const QString& key, QString& value)
{
    return runKeychain<QKeychain::ReadPasswordJob>(
        m_service, key, [](QKeychain::ReadPasswordJob&) {}, &value);
}

SecretStore::Result KeychainSecretStore::write(const QString& key, const QString& value)
{
    return runKeychain<QKeychain::WritePasswordJob>(m_service, key,
                                                    [&](QKeychain::WritePasswordJob& job) { job.setTextData(value); });
}

SecretStore::Result KeychainSecretStore::remove(const QString& key)
{
    return runKeychain<QKeychain::DeletePasswordJob>(m_service, key, [](QKeychain::DeletePasswordJob&) {});
}

} // namespace ov
