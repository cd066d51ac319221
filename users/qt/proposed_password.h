#pragma once

#include <QSettings>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include "users/qt/secret_store.h"

namespace panlink {

// "DID": the computer password the new-password dialog proposed last. It is kept in the secret store, never
// as plain text in the settings. A plain value left in the settings by an older installation is still read,
// then moved to the store and removed from the settings; without a keyring it is removed all the same and
// kept for this run only, since a password written in the clear is worse than one proposed afresh.
class ProposedComputerPassword {
public:
    using Trace = std::function<void(const QString&)>;
    ProposedComputerPassword(QSettings& settings, SecretStore& store, Trace trace = {});

    // The value, as soon as it is known (at once when it was read before or found in the settings).
    void load(std::function<void(const QString&)> done);
    // Keeps a new value.
    void store(const QString& value);

    // The key in the settings and in the secret store.
    static QString key() { return QStringLiteral("DID"); }

private:
    void keep(const QString& value);

    QSettings& settings_;
    SecretStore& secrets_;
    Trace trace_;
    std::optional<QString> value_;
    // A read that finishes after this object is gone finds the token expired.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace panlink
