/*
 * Reads the users' table and its secrets from QSettings and implements the user store over the
 * same settings. loadProgramUsers fills the workspace's secrets from the Passwords group, decodes
 * Data with them and derives the program password. SettingsUserStore keeps the table and the
 * journal as byte arrays and syncs after every write, so the journal-then-table order of a
 * password change reaches the disk in that order.
 */
#include "users/qt/users_settings_qt.h"

#include <QByteArray>
#include <QString>

#include "core/record_pack_format.h"

namespace panlink {

namespace {

std::string textSetting(QSettings& settings, const QString& key, const std::string& fallback) {
    const QString value = settings.value(key).toString();
    // An empty or missing value falls back to the default, so a blank setting behaves like an
    // absent one.
    return value.isEmpty() ? fallback : value.toStdString();
}

}  // namespace

users::UserTable loadProgramUsers(QSettings& settings, Workspace& workspace) {
    settings.beginGroup(QStringLiteral("Passwords"));
    workspace.secrets.usersRecordKey =
        textSetting(settings, QStringLiteral("UsersRecordKey"), BuiltInSecrets{}.usersRecordKey);
    // A key too short to pack with would leave the users' passwords stored in the clear and the stored table
    // unreadable: the built-in key is used instead, and the log says why.
    if (workspace.secrets.usersRecordKey.size() < pack_format::kMinimumPassword) {
        workspace.secrets.usersRecordKey = BuiltInSecrets{}.usersRecordKey;
        workspace.trace(workspace.tr(
            "UsersRecordKey is too short to protect the users' table; the built-in key is used"));
    }
    workspace.secrets.initialMainUserPassword = textSetting(settings, QStringLiteral("InitialUserPassword"),
                                                            BuiltInSecrets{}.initialMainUserPassword);
    settings.endGroup();

    std::optional<std::span<const uint8_t>> stored;
    const QByteArray data = settings.value(QStringLiteral("Data")).toByteArray();
    // With no Data, stored stays empty, so the decoder gets no bytes at all rather than an empty
    // span.
    if (!data.isEmpty()) {
        stored = std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(data.constData()),
                                          static_cast<std::size_t>(data.size()));
    }
    users::UserTable table = users::decodeUserTable(stored, workspace.secrets.usersRecordKey,
                                                    workspace.secrets.initialMainUserPassword);
    // Set here so that the workspace's program password matches user 1 of the table just loaded.
    workspace.programPassword = users::programPasswordBytes(table);
    return table;
}

namespace {

const QString kDataKey = QStringLiteral("Data");
const QString kJournalKey = QStringLiteral("DataBeforeChange");

QByteArray bytesOf(std::span<const uint8_t> bytes) {
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
}

}  // namespace

void SettingsUserStore::saveTable(std::span<const uint8_t> stored) {
    settings_.setValue(kDataKey, bytesOf(stored));
    settings_.sync();
}

std::optional<std::vector<uint8_t>> SettingsUserStore::pendingRecode() {
    // A journal key that is present but holds an empty value still counts as pending and yields an
    // empty vector.
    if (!settings_.contains(kJournalKey))
        return std::nullopt;
    const QByteArray value = settings_.value(kJournalKey).toByteArray();
    return std::vector<uint8_t>(value.begin(), value.end());
}

void SettingsUserStore::setPendingRecode(std::span<const uint8_t> previousTable) {
    settings_.setValue(kJournalKey, bytesOf(previousTable));
    settings_.sync();
}

void SettingsUserStore::clearPendingRecode() {
    settings_.remove(kJournalKey);
    settings_.sync();
}

}  // namespace panlink
