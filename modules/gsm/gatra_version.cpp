/*
 * Tells the three Gatra variants apart by the first character of the version the module reports,
 * and derives from the version whatever differs between them: whether it is served, how many
 * blocks a transfer covers, the name shown, which text characters are allowed, blank padding, and
 * the login code. The range checks compare versions as plain strings, character by character, so
 * they are written for the four-character form such as "4.09".
 */
#include "modules/gsm/gatra_version.h"

namespace panlink::gsm {

GatraVariant variantOf(std::string_view version) {
    if (version.empty())
        return GatraVariant::Unknown;
    // Only the first character decides, so "4" followed by anything is a Gatra. An empty version
    // is answered as Unknown before front() is read.
    switch (version.front()) {
        case '4':
            return GatraVariant::Gatra;
        case '1':
            return GatraVariant::S1;
        case '2':
            return GatraVariant::S2;
        default:
            return GatraVariant::Unknown;
    }
}

bool isSupportedVersion(std::string_view version) {
    // The ranges below compare strings, so any length other than four is refused first. For
    // example "2.09" and "2.10" pass, while "2.08" and "4.10" do not.
    if (version.size() != 4)
        return false;
    switch (variantOf(version)) {
        case GatraVariant::S1:
            return version <= "1.10";
        case GatraVariant::S2:
            return version >= "2.09" && version <= "2.10";
        case GatraVariant::Gatra:
            return version >= "4.00" && version <= "4.09";
        case GatraVariant::Unknown:
            break;
    }
    return false;
}

int lastBlockOf(std::string_view version) {
    switch (variantOf(version)) {
        case GatraVariant::S2:
            return 32;
        case GatraVariant::S1:
            // Worked values: "1.07" gives 4, "1.08" gives 6, and "1.09" or "1.10" give 9.
            if (version < "1.08")
                return 4;
            return version == "1.08" ? 6 : 9;
        case GatraVariant::Gatra:
        case GatraVariant::Unknown:
            break;
    }
    return 63;
}

std::string_view moduleNameOf(std::string_view version) {
    switch (variantOf(version)) {
        case GatraVariant::Gatra:
            return " Gatra ";
        case GatraVariant::S1:
            return " Gatra S1 ";
        case GatraVariant::S2:
            return " Gatra S2 ";
        case GatraVariant::Unknown:
            break;
    }
    return "???";
}

std::string_view engineName(uint8_t code) {
    switch (code) {
        case 12:
        case 25:
            return "GM47";
        case 26:
            return "GS64";
        case 27:
        case 33:
        case 40:
            return "SIM300C";
        case 28:
        case 34:
            return "Enabler-II G";
        default:
            return "???";
    }
}

bool isGatraTextCharacter(std::string_view version, char c) {
    // The cast to unsigned keeps bytes above 127 from turning negative, so they fail the range
    // test.
    const auto code = static_cast<unsigned char>(c);
    if (code < 0x20 || code > 0x7F)
        return false;
    const GatraVariant variant = variantOf(version);
    // These versions accept 127 as well. Older Gatra versions and S1 reject 127 and the
    // punctuation listed below.
    if (variant == GatraVariant::S2 || (variant == GatraVariant::Gatra && version >= "4.09"))
        return true;
    if (code == 0x7F)
        return false;
    switch (c) {
        case '"':
        case '\'':
        case '<':
        case '>':
        case '?':
        case '\\':
        case '^':
        case '_':
        case '`':
        case '|':
        case '~':
            return false;
        default:
            return true;
    }
}

bool padsTextWithBlanks(std::string_view version) {
    return version.size() == 4 && version >= "4.00" && version <= "4.08";
}

std::string gatraLoginCode(std::string_view version, std::span<const uint8_t> image,
                           std::string_view liteCode) {
    const GatraVariant variant = variantOf(version);
    if (variant == GatraVariant::S1 || variant == GatraVariant::S2)
        return std::string(liteCode.substr(0, 6));
    std::string code;
    // Reading stops at six characters, at the end of the image, or at the first character outside
    // the text set, whichever comes first. An Unknown variant also takes this path.
    for (std::size_t i = 0; i < 6 && kDwnlPasswordOffset + i < image.size(); ++i) {
        const char c = static_cast<char>(image[kDwnlPasswordOffset + i]);
        if (!isGatraTextCharacter(version, c))
            break;
        code += c;
    }
    // Example: image bytes "AB" followed by a zero give "AB" for "4.09" but "AB    " for "4.03".
    if (padsTextWithBlanks(version))
        code.resize(6, ' ');
    return code;
}

}  // namespace panlink::gsm
