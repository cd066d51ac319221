#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace panlink {

// The device kind equals the two hexadecimal version characters a device stores at the start of its image,
// so a kind read from a device or a file needs no translation.
using DeviceKind = uint8_t;

namespace kind {
inline constexpr DeviceKind TarnV1 = 0x01;
inline constexpr DeviceKind TarnV2 = 0x02;
inline constexpr DeviceKind TarnV3 = 0x03;
inline constexpr DeviceKind TarnV4 = 0x04;
inline constexpr DeviceKind TarnV5 = 0x05;
inline constexpr DeviceKind TarnV6 = 0x06;
inline constexpr DeviceKind Vela = 0x50;
inline constexpr DeviceKind MiraV2 = 0x62;
inline constexpr DeviceKind MiraPlus = 0x64;
inline constexpr DeviceKind MiraV6 = 0x66;
inline constexpr DeviceKind RadioBase = 0xE1;
inline constexpr DeviceKind Gsm = 0xF4;
}  // namespace kind

enum class Family { Tarn, Vela, Mira, RadioBase, Gsm, Unknown };

constexpr bool isTarn(DeviceKind k) {
    return k >= 0x01 && k <= 0x0F;
}
constexpr bool isVela(DeviceKind k) {
    return k >= 0x50 && k <= 0x5F;
}
constexpr bool isMira(DeviceKind k) {
    return k >= 0x60 && k <= 0x6F;
}
constexpr bool isRadioBase(DeviceKind k) {
    return k >= 0xE1 && k <= 0xEF;
}
constexpr bool isGsm(DeviceKind k) {
    return k == kind::Gsm;
}
constexpr bool isPanel(DeviceKind k) {
    return isTarn(k) || isVela(k) || isMira(k);
}
Family familyOf(DeviceKind k);

// The kind as two upper-case hexadecimal digits ("04", "64", "E1").
std::string kindHex(DeviceKind k);

// "VER." followed by the two hexadecimal characters of the kind (Tarn and Mira images).
void writeVersionTag(std::span<uint8_t> image, DeviceKind k);

// The code formed by image bytes 4 and 5 read as hexadecimal characters, whatever the first four bytes say.
// Empty when either byte is not a hexadecimal digit.
std::optional<DeviceKind> kindFromVersionDigits(std::span<const uint8_t> image);

// The data extension of a kind without the point, upper case: "CT4", "CV0", "CM4", "CF4", "CE1"; empty for
// kinds without data files.
std::string dataExtension(DeviceKind k);
// The event-file extension of a kind: "ET4", "EV0", "EM4"; empty for kinds without events.
std::string eventExtension(DeviceKind k);

// Items of the "Nowy" menu, each carrying the tag the selection works from.
struct NewDeviceItem {
    int tag;
    std::string_view caption;
};
inline constexpr NewDeviceItem kNewDeviceItems[] = {
    {80, "VelaV1.01"},
    {88, "VelaV1.08,09,10..."},
    {98, "MiraV2 (v2.00 - v3.03)"},
    {100, "Mira+ (v3.04, v4.xx, v5.xx)"},
    {102, "Mirav6"},
    {2, "TarnV2"},
    {3, "TarnV3"},
    {4, "Tarn+ (v.4.0-4.2)"},
    {5, "Tarn+ (v.4.3-4. 5)"},
    {6, "Tarn+ (v4.6,4.7...)"},
};
// The kind a "Nowy" tag selects: 80..95 give Vela, other tags are the kind's code in decimal.
DeviceKind kindFromNewDeviceTag(int tag);

}  // namespace panlink
