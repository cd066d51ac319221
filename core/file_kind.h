#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/device_kind.h"

namespace panlink {

// The kind a data file holds, from its image tag or its module tag: "VER." and two hexadecimal characters
// (only 0x02..0x06, 0x62, 0x64 and 0x66 open), "Velv" and the digit at offset 5 (0x50 + digit), a module tag
// beginning with "GSM" (0xF4) or the module tag "RBZ1.01" (0xE1). Empty when the file cannot be opened.
std::optional<DeviceKind> kindFromDataFileImage(std::span<const uint8_t> image, std::string_view moduleTag);

// The four-line refusal of a file whose version the program does not serve, lines separated by carriage
// returns: "... w wersji 0.1 ..." names image bytes 4 and 5. Each fixed text goes through `translate` (when
// given) before the version characters join it, so that a translation is found whatever the version.
std::string unsupportedVersionText(std::span<const uint8_t> image,
                                   const std::function<std::string(std::string_view)>& translate = {});

}  // namespace panlink
