/*
 * Converts a Tarn working image one version step. Versions 3 and 4 differ in layout, so the image
 * is rebuilt from `kMovedRanges` and the service password is repacked. A step between 4 and 5
 * clears byte 5 of each partition-event record, and a step between 5 and 6 copies that byte to or
 * from 816..819. `convertTarnVersion` checks the transfer state and the offered targets, changes
 * the image, then loads the target's definitions, restoring the old image if that load fails.
 */
#include "core/tarn_conversion.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>

#include "core/data_file_open.h"
#include "core/transfer_pin.h"
#include "core/device_kind.h"
#include "core/hex.h"
#include "core/workspace.h"

namespace panlink {

namespace {

// Byte ranges that keep their content between versions 3 and 4, moved from one offset to the other. What
// the table does not name starts from zero in the new image.
struct MovedRange {
    std::size_t version4;
    std::size_t version3;
    std::size_t length;
};
// Each range is copied in both directions, so it must fit both layouts; for example, the two bytes
// at 14 in version 3 sit at 11 in version 4.
constexpr std::array<MovedRange, 9> kMovedRanges = {{
    {0, 0, 8},
    {11, 14, 2},
    {13, 764, 1},
    {16, 16, 280},
    {296, 756, 8},
    {304, 296, 16},
    {320, 320, 436},
    {758, 314, 6},
    {764, 312, 2},
}};
// The version is kept as an ASCII digit.
constexpr std::size_t kVersionDigit = 5;
// Six one-digit bytes in version 3, three packed bytes in version 4.
constexpr std::size_t kServicePassword = 8;
constexpr std::size_t kVersion6PartitionOptions = 816;
constexpr const char* kPartitionEventRecords[] = {"_zd_str0", "_zd_str1", "_zd_str2", "_zd_str3"};
constexpr std::size_t kRecordByte = 5;

bool isTarnFamilyConvertible(const Workspace& workspace) {
    return isTarn(workspace.deviceKind) && !workspace.sessionFlag;
}

}  // namespace

// Bytes above 9 are dropped and the rest move left. The text is padded with 'A' and read as
// hexadecimal pairs: digits 1, 2, 3, 10, 10, 10 give "123AAA", packed as 0x12, 0x3A, 0xAA.
void packServicePassword(std::span<const uint8_t, 6> digits, std::span<uint8_t, 3> packed) {
    std::string text;
    for (const uint8_t digit : digits) {
        if (digit < 10)
            text += static_cast<char>('0' + digit);
    }
    text.resize(6, 'A');
    for (std::size_t i = 0; i < 3; ++i) {
        packed[i] = static_cast<uint8_t>(hexDigitValue(text[2 * i]) * 16 + hexDigitValue(text[2 * i + 1]));
    }
}

// Non-decimal nibbles are dropped and the rest padded with 'A', so 0x12, 0x3A, 0xAA gives back 1,
// 2, 3, 10, 10, 10.
void unpackServicePassword(std::span<const uint8_t, 3> packed, std::span<uint8_t, 6> digits) {
    std::string text;
    for (const uint8_t byte : packed) {
        for (const char c : {hexDigit(byte >> 4), hexDigit(byte)}) {
            if (c >= '0' && c <= '9')
                text += c;
        }
    }
    text.resize(6, 'A');
    for (std::size_t i = 0; i < 6; ++i)
        digits[i] = hexDigitValue(text[i]);
}

Image convertTarn3To4(const Image& version3) {
    Image version4;
    for (const auto& range : kMovedRanges)
        version4.write(range.version4, version3.span(range.version3, range.length));
    // Set after the ranges, because the range starting at 0 copies byte 5 as well.
    version4.at(kVersionDigit) = '4';
    // No range covers bytes 8..10 of version 4, so they come only from this packing.
    packServicePassword(version3.span(kServicePassword, 6).first<6>(),
                        version4.span(kServicePassword, 3).first<3>());
    return version4;
}

Image convertTarn4To3(const Image& version4) {
    Image version3;
    for (const auto& range : kMovedRanges)
        version3.write(range.version3, version4.span(range.version4, range.length));
    version3.at(kVersionDigit) = '3';
    // Version 3 bytes 8..13 come only from the unpacking.
    unpackServicePassword(version4.span(kServicePassword, 3).first<3>(),
                          version3.span(kServicePassword, 6).first<6>());
    return version3;
}

std::vector<int> tarnConversionTargets(const Workspace& workspace) {
    if (!isTarnFamilyConvertible(workspace))
        return {};
    switch (workspace.deviceKind) {
        case kind::TarnV3:
            return {4};
        case kind::TarnV4:
            return {5, 3};
        case kind::TarnV5:
            return {6, 4};
        case kind::TarnV6:
            return {5};
        default:
            return {};
    }
}

std::string tarnConversionCaption(int targetVersion) {
    return "Konwertuj wersję danych do TarnV" + std::to_string(targetVersion);
}

bool convertTarnVersion(Workspace& workspace, int targetVersion) {
    if (refusedDuringTransfer(workspace))
        return false;
    const auto targets = tarnConversionTargets(workspace);
    if (std::find(targets.begin(), targets.end(), targetVersion) == targets.end())
        return false;

    // Kind codes are used as version numbers here, as the casts to DeviceKind below also do.
    const int from = workspace.deviceKind;
    // Kept to restore the image if the new definitions fail to load.
    const Image before = workspace.workImage;
    Image& image = workspace.workImage;
    // The final branch serves only 5 and 6, since the targets check allows no other pair.
    if ((from == 3 && targetVersion == 4) || (from == 4 && targetVersion == 3)) {
        image = from == 3 ? convertTarn3To4(before) : convertTarn4To3(before);
    } else if ((from == 4 && targetVersion == 5) || (from == 5 && targetVersion == 4)) {
        for (const char* record : kPartitionEventRecords) {
            const uint16_t offset = workspace.definitions.offset(record);
            // Records absent from the definitions or lying past the image end are skipped.
            if (offset != kAbsentOffset && Image::contains(offset + kRecordByte))
                image.at(offset + kRecordByte) = 0;
        }
        image.at(kVersionDigit) = static_cast<uint8_t>('0' + targetVersion);
    } else {
        // 5 to 6 moves byte 5 of each partition-event record to 816..819; 6 to 5 moves it back.
        for (std::size_t i = 0; i < std::size(kPartitionEventRecords); ++i) {
            const uint16_t offset = workspace.definitions.offset(kPartitionEventRecords[i]);
            if (offset == kAbsentOffset || !Image::contains(offset + kRecordByte))
                continue;
            // Bytes 816..819 follow the order of kPartitionEventRecords, one byte each.
            if (targetVersion == 6) {
                image.at(kVersion6PartitionOptions + i) = image.at(offset + kRecordByte);
            } else {
                image.at(offset + kRecordByte) = image.at(kVersion6PartitionOptions + i);
            }
        }
        image.at(kVersionDigit) = static_cast<uint8_t>('0' + targetVersion);
    }

    // An image whose layout no longer matches the loaded definitions would be edited and written wrongly:
    // when the new version's definitions cannot be loaded, the conversion is undone and the definitions of
    // the version kept are loaded again (the failed load left its entries absent).
    if (!LoadDefinitions(workspace, static_cast<DeviceKind>(targetVersion))) {
        workspace.workImage = before;
        LoadDefinitions(workspace, static_cast<DeviceKind>(from));
        return false;
    }
    workspace.ui().refresh(View::StatusBar);
    return true;
}

}  // namespace panlink
