/*
 * Holds the last proposed computer password in memory and in the secret store, moving a plain
 * settings value into the store on the first load.
 */
#include "users/qt/proposed_password.h"

namespace panlink {

ProposedComputerPassword::ProposedComputerPassword(QSettings& settings, SecretStore& store, Trace trace)
    : settings_(settings), secrets_(store), trace_(std::move(trace)) {}

void ProposedComputerPassword::load(std::function<void(const QString&)> done) {
    if (settings_.contains(key())) {
        const QString plain = settings_.value(key()).toString();
        // The plain text leaves the settings before the store write, so it is gone from the disk
        // even if no keyring takes it.
        settings_.remove(key());
        settings_.sync();
        keep(plain);
    }
    if (value_) {
        done(*value_);
        return;
    }
    std::weak_ptr<bool> alive = alive_;
    secrets_.read(key(), [this, alive, done = std::move(done)](std::optional<QString> found) {
        if (alive.expired())
            return;
        // A value kept by store() while the read was pending wins over what the read returns; a
        // read that finds nothing gives an empty text.
        if (!value_)
            value_ = found.value_or(QString());
        done(*value_);
    });
}

void ProposedComputerPassword::store(const QString& value) {
    keep(value);
}

void ProposedComputerPassword::keep(const QString& value) {
    value_ = value;
    secrets_.write(key(), value, [trace = trace_](bool stored) {
        if (!stored && trace)
            trace(
                QStringLiteral("DID: no keyring available; the proposed computer password is kept only "
                               "until the program ends"));
    });
}

}  // namespace panlink
