/*
 * Reads and writes the six-byte pager service parameters, held in the work image at the definition
 * entry "ee_spgr", as twelve hex digits. It also matches stored parameters against a fixed list of
 * known services. pagerField locates the field and checks its bounds; the reader and the writer
 * both go through it and do nothing when the field is absent.
 */
#include "editors/pager_service.h"

#include <algorithm>

#include "editors/hex_codecs.h"

namespace panlink {

namespace {

constexpr std::size_t kParameterBytes = 6;

// Returns kAbsentOffset both when the entry is missing and when its six bytes would not fit in the
// image.
uint16_t pagerField(const Workspace& ws) {
    const uint16_t offset = ws.definitions.offset("ee_spgr");
    if (offset == kAbsentOffset || !Image::contains(offset, kParameterBytes))
        return kAbsentOffset;
    return offset;
}

bool isHex(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

}  // namespace

const std::vector<PagerService>& pagerServices() {
    static const std::vector<PagerService> services = {
        {"", "00FF00FF00FF"},
        {"POLPAGER   ", "3B420B0F017D"},
        {"METRO-BEEP ", "161A13170B0F"},
        {"Easy-Call  ", "373D070BB6C8"},
        {"TelePage   ", "2B2E0E14303A"},
        {"SMS - Pelta ", "0E110C0E0E11"},
    };
    return services;
}

std::string pagerParameters(const Workspace& ws) {
    const uint16_t offset = pagerField(ws);
    if (offset == kAbsentOffset)
        return {};
    std::string text;
    for (std::size_t i = 0; i < kParameterBytes; ++i)
        text += HexText(ws.workImage.at(offset + i));
    return text;
}

// Starts at 1 because entry 0 is the unnamed fallback for typed parameters. The comparison is an
// exact string match.
std::size_t pagerServiceOf(std::string_view parameters) {
    const auto& services = pagerServices();
    for (std::size_t i = 1; i < services.size(); ++i) {
        if (services[i].parameters == parameters)
            return i;
    }
    return 0;
}

// All checks run before the first write, so a rejected string leaves the image untouched.
bool storePagerParameters(Workspace& ws, std::string_view parameters) {
    const uint16_t offset = pagerField(ws);
    if (offset == kAbsentOffset || parameters.size() != 2 * kParameterBytes ||
        !std::all_of(parameters.begin(), parameters.end(), isHex)) {
        return false;
    }
    for (std::size_t i = 0; i < kParameterBytes; ++i)
        ws.workImage.at(offset + i) = static_cast<uint8_t>(HexValue(parameters.substr(2 * i, 2)));
    return true;
}

}  // namespace panlink
