/*
 * Connects link settings records to QSettings. It reads the value under "PortRS" or "ModemRS" into
 * a StoredValue for the plain loader, and writes the encoded record back as a byte array.
 */
#include "link/qt/link_settings_qt.h"

#include <QByteArray>
#include <QVariant>

namespace panlink {

StoredValue storedLinkSettings(QSettings& settings, PortRole role) {
    const QString key = QString::fromLatin1(settingsValueName(role));
    if (!settings.contains(key))
        return StoredValue::absent();
    const QVariant value = settings.value(key);
    // Only a QByteArray value counts as present. A string or number under the key is unreadable,
    // so the loader falls back to the defaults.
    if (value.typeId() != QMetaType::QByteArray)
        return StoredValue::unreadable();
    const QByteArray bytes = value.toByteArray();
    return StoredValue::present(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.constData()),
                                                         static_cast<std::size_t>(bytes.size())));
}

LoadedLinkSettings loadLinkSettings(QSettings& settings, PortRole role) {
    return loadLinkSettings(storedLinkSettings(settings, role), role);
}

void saveLinkSettings(QSettings& settings, PortRole role, const LinkSettings& record) {
    const auto bytes = record.encode();
    settings.setValue(
        QString::fromLatin1(settingsValueName(role)),
        QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size())));
}

}  // namespace panlink
