/*
 * Implements the secret store over QtKeychain jobs when built with it, and otherwise as a store
 * whose reads always find nothing and whose writes always fail. Each call starts one job under the
 * service name and reports its result through the continuation when that job finishes.
 */
#include "users/qt/secret_store.h"

#ifdef PANLINK_HAVE_KEYCHAIN
#include <qt6keychain/keychain.h>
#endif

namespace panlink {

#ifdef PANLINK_HAVE_KEYCHAIN

void KeychainSecretStore::read(const QString& key, std::function<void(std::optional<QString>)> done) {
    auto* job = new QKeychain::ReadPasswordJob(service_);
    // Auto-delete frees the job after it emits finished, and with the insecure fallback off the
    // secret never goes to a plain file.
    job->setAutoDelete(true);
    job->setInsecureFallback(false);
    job->setKey(key);
    QObject::connect(job, &QKeychain::Job::finished, [done = std::move(done)](QKeychain::Job* finished) {
        auto* reader = static_cast<QKeychain::ReadPasswordJob*>(finished);
        // Any error, including a missing entry, reads as nothing.
        if (reader->error() == QKeychain::NoError)
            done(reader->textData());
        else
            done(std::nullopt);
    });
    job->start();
}

void KeychainSecretStore::write(const QString& key, const QString& value, std::function<void(bool)> done) {
    auto* job = new QKeychain::WritePasswordJob(service_);
    job->setAutoDelete(true);
    job->setInsecureFallback(false);
    job->setKey(key);
    job->setTextData(value);
    QObject::connect(job, &QKeychain::Job::finished, [done = std::move(done)](QKeychain::Job* finished) {
        done(finished->error() == QKeychain::NoError);
    });
    job->start();
}

#else

// Built without QtKeychain: there is no protected place, so nothing is kept.
void KeychainSecretStore::read(const QString&, std::function<void(std::optional<QString>)> done) {
    done(std::nullopt);
}

void KeychainSecretStore::write(const QString&, const QString&, std::function<void(bool)> done) {
    done(false);
}

#endif

}  // namespace panlink
