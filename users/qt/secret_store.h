#pragma once

#include <QString>
#include <functional>
#include <optional>

namespace panlink {

// Secrets the program keeps for the current user of this computer. Reads and writes finish later (a keyring
// may have to unlock first), so they report through a continuation on the caller's thread.
class SecretStore {
public:
    virtual ~SecretStore() = default;
    // The stored value; nothing when there is none or no keyring can be reached.
    virtual void read(const QString& key, std::function<void(std::optional<QString>)> done) = 0;
    // True when the value is now kept protected.
    virtual void write(const QString& key, const QString& value, std::function<void(bool stored)> done) = 0;
};

// The system keyring through QtKeychain (the Secret Service or KWallet here, the Credential Store on
// Windows). Without a keyring every read finds nothing and every write reports failure; the store never
// falls back to a plain file. Keys live under one service name per settings file, so a test or demo with
// settings of its own never meets an installer's secrets.
class KeychainSecretStore : public SecretStore {
public:
    explicit KeychainSecretStore(QString service) : service_(std::move(service)) {}
    void read(const QString& key, std::function<void(std::optional<QString>)> done) override;
    void write(const QString& key, const QString& value, std::function<void(bool stored)> done) override;

private:
    QString service_;
};

}  // namespace panlink
