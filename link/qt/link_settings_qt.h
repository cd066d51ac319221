#pragma once

#include <QSettings>

#include "link/port_settings.h"

namespace panlink {

// The settings value of a record as the store has it: absent, unreadable (another type) or its bytes.
StoredValue storedLinkSettings(QSettings& settings, PortRole role);

// Loads "PortRS" or "ModemRS" (absent: zeros; unreadable or too long: the defaults; then the forced line).
LoadedLinkSettings loadLinkSettings(QSettings& settings, PortRole role);

// Stores the record byte for byte as a binary value.
void saveLinkSettings(QSettings& settings, PortRole role, const LinkSettings& record);

}  // namespace panlink
