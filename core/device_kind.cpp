/*
 * Maps a one-byte device kind to its family, its two-digit hexadecimal text, the file extensions
 * its family uses and the kind a "Nowy" menu tag selects, and writes or reads the kind as
 * hexadecimal characters in an image. Every function works from the ranges the header's predicates
 * test, so a kind outside all of them falls to Family::Unknown and gets empty extensions.
 */
#include "core/device_kind.h"

#include <cstdio>

#include "core/hex.h"

namespace panlink {

// The tested ranges do not overlap, so the order of the checks does not change the result; kinds
// such as 0x00, 0x10 or 0xE0 match none and give Unknown.
Family familyOf(DeviceKind k) {
    if (isTarn(k))
        return Family::Tarn;
    if (isVela(k))
        return Family::Vela;
    if (isMira(k))
        return Family::Mira;
    if (isRadioBase(k))
        return Family::RadioBase;
    if (isGsm(k))
        return Family::Gsm;
    return Family::Unknown;
}

std::string kindHex(DeviceKind k) {
    // Two digits and the terminator suffice because a uint8_t never needs more than two
    // hexadecimal digits.
    char text[3];
    std::snprintf(text, sizeof text, "%02X", static_cast<unsigned>(k));
    return text;
}

void writeVersionTag(std::span<uint8_t> image, DeviceKind k) {
    const std::string tag = "VER." + kindHex(k);
    // At most the six tag characters are written, fewer on a shorter image, and later bytes are
    // left untouched: kind 0x64 writes "VER.64".
    for (std::size_t i = 0; i < tag.size() && i < image.size(); ++i)
        image[i] = static_cast<uint8_t>(tag[i]);
}

std::optional<DeviceKind> kindFromVersionDigits(std::span<const uint8_t> image) {
    // Bytes 4 and 5 are read whatever bytes 0..3 hold: for "VER.64" high is 6 and low is 4, giving
    // 6*16+4 = 0x64.
    if (image.size() < 6)
        return std::nullopt;
    const int high = hexDigitValue(static_cast<char>(image[4]));
    const int low = hexDigitValue(static_cast<char>(image[5]));
    if (high < 0 || low < 0)
        return std::nullopt;
    return static_cast<DeviceKind>(high * 16 + low);
}

std::string dataExtension(DeviceKind k) {
    switch (familyOf(k)) {
        case Family::Tarn:
            // The number is the kind's offset within its family range, in decimal: 0x66 gives
            // "CM6", 0x50 gives "CV0" and 0xE1 gives "CE1"; Tarn uses the kind itself.
            return "CT" + std::to_string(k);
        case Family::Vela:
            return "CV" + std::to_string(k - 0x50);
        case Family::Mira:
            return "CM" + std::to_string(k - 0x60);
        case Family::Gsm:
            return "CF4";
        case Family::RadioBase:
            return "CE" + std::to_string(k - 0xE0);
        case Family::Unknown:
            break;
    }
    return {};
}

std::string eventExtension(DeviceKind k) {
    // Only the three panel families have event files; Gsm, RadioBase and Unknown reach the default
    // and get an empty extension.
    switch (familyOf(k)) {
        case Family::Tarn:
            return "ET" + std::to_string(k);
        case Family::Vela:
            return "EV" + std::to_string(k - 0x50);
        case Family::Mira:
            return "EM" + std::to_string(k - 0x60);
        default:
            break;
    }
    return {};
}

DeviceKind kindFromNewDeviceTag(int tag) {
    // Every tag in 80..95 selects the single kind 0x50, so tag 88 also gives 0x50; other tags are
    // cast unchanged, so 100 gives 0x64.
    if (tag >= 80 && tag <= 95)
        return kind::Vela;
    return static_cast<DeviceKind>(tag);
}

}  // namespace panlink
