/*
 * Decides which device kind a data file holds, from its image and its module tag, and builds the
 * refusal text for an image whose version the program does not serve. The image tag is checked
 * first, and the module tag is consulted only when the image starts with neither "VER." nor
 * "Velv".
 */
#include "core/file_kind.h"

#include <algorithm>

namespace panlink {

namespace {

bool startsWith(std::span<const uint8_t> image, std::string_view prefix) {
    // A span shorter than the prefix never matches, so a short image falls through to the module
    // tag.
    return image.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), image.begin(),
                      [](char c, uint8_t b) { return static_cast<uint8_t>(c) == b; });
}

}  // namespace

std::optional<DeviceKind> kindFromDataFileImage(std::span<const uint8_t> image, std::string_view moduleTag) {
    if (startsWith(image, "VER.")) {
        const auto code = kindFromVersionDigits(image);
        // A "VER." image whose code is outside the accepted list, such as "VER.01" or "VER.63", is
        // refused outright rather than tried against the module tag.
        if (code && ((*code >= kind::TarnV2 && *code <= kind::TarnV6) || *code == kind::MiraV2 ||
                     *code == kind::MiraPlus || *code == kind::MiraV6)) {
            return code;
        }
        return std::nullopt;
    }
    if (startsWith(image, "Velv")) {
        // Only a decimal digit at offset 5 counts, and byte 4 is not checked: "Velv", any byte,
        // then '8' gives 0x58.
        if (image.size() > 5 && image[5] >= '0' && image[5] <= '9') {
            return static_cast<DeviceKind>(kind::Vela + (image[5] - '0'));
        }
        return std::nullopt;
    }
    // For a tag shorter than three characters substr returns the whole tag, so "GS" does not
    // match.
    if (moduleTag.substr(0, 3) == "GSM")
        return kind::Gsm;
    if (moduleTag == "RBZ1.01")
        return kind::RadioBase;
    return std::nullopt;
}

std::string unsupportedVersionText(std::span<const uint8_t> image,
                                   const std::function<std::string(std::string_view)>& translate) {
    const auto character = [&](std::size_t i) {
        // A missing byte shows as a space, so a short image still yields the full text.
        return i < image.size() ? static_cast<char>(image[i]) : ' ';
    };
    const auto text = [&](std::string_view fixed) {
        // Without a translator the fixed Polish text is used as it stands.
        return translate ? translate(fixed) : std::string(fixed);
    };
    return text("Plik zawiera dane centrali alarmowej ") + "\r" + text("w wersji ") + character(4) + "." +
           character(5) + "\r" + text("PROGRAM NIE OBSŁUGUJE TEJ WERSJI CENTRALI") + "\r" +
           text("Otwarcie pliku nie jest możliwe.");
}

}  // namespace panlink
