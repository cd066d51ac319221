#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "modules/radiobase/hubra_frame.h"

namespace panlink {
class Workspace;
}

namespace panlink::radiobase {

// The radio base's memory: 177 records of 8 bytes (`HubraRecord`). Records 0-80 are bytes 0-647 of
// `WorkImage` and `PanelImage`; records 81-176 are the name region, the 48 slot names of 16 characters.
//
// The name region lives in the second keypad memory, which a data file keeps with the images: the working
// names at its bytes 0-767, the names as last read from (or written to) the base at 1024-1791. Records
// 81-125 are also kept in both images at 8 × record, as the base's own program has always done; nothing
// reads them there.
inline constexpr int kImageRecords = 81;  // records 0-80
inline constexpr int kIdentifierRecord = 28;
inline constexpr int kAlwaysWrittenRecord = 29;
inline constexpr int kStateRecord = 14;
inline constexpr std::size_t kNameRegionSize = 768;
inline constexpr std::size_t kNameKeypad = 1;  // the second keypad memory
inline constexpr std::size_t kNamesAt = 0;
inline constexpr std::size_t kNamesAsReadAt = 1024;
inline constexpr std::size_t kNameLength = 16;
inline constexpr int kSlotCount = 48;
inline constexpr int kGroupCount = 6;

// Offsets in the image.
inline constexpr std::size_t kPollingPeriod = 0;
inline constexpr std::size_t kFilters = 16;
inline constexpr std::size_t kConfigurations = 64;
inline constexpr std::size_t kSyncFlags = 112;
inline constexpr std::size_t kJammingAmplitude = 113;
inline constexpr std::size_t kJammingCounter = 114;
inline constexpr std::size_t kDeviceTypes = 128;
inline constexpr std::size_t kAccessIdentifier = 224;
inline constexpr std::size_t kAccessIdentifierSize = 8;
inline constexpr std::size_t kSlots = 256;
inline constexpr std::size_t kSlotSize = 8;
inline constexpr std::size_t kSlotStatus = 5;
inline constexpr std::size_t kSlotCounter = 6;

// A record's 8 bytes as the working data holds them (`WorkImage` or the working names), and as read.
std::array<uint8_t, kHubraRecordSize> workingRecord(const Workspace& ws, int record);
std::array<uint8_t, kHubraRecordSize> asReadRecord(const Workspace& ws, int record);
void setAsReadRecord(Workspace& ws, int record, std::span<const uint8_t, kHubraRecordSize> data);
// A record received from the base, stored into the working and the as-read data.
void storeRecord(Workspace& ws, int record, std::span<const uint8_t, kHubraRecordSize> data);
bool recordChanged(const Workspace& ws, int record);

std::span<uint8_t> names(Workspace& ws);
std::span<const uint8_t> names(const Workspace& ws);
std::span<uint8_t> namesAsRead(Workspace& ws);
std::span<const uint8_t> namesAsRead(const Workspace& ws);

// The "Kontroler Systemu Bezprzewodowego" item: both images, the keypad memories (the names) and the
// current file cleared, kind 225.
void selectRadioBase(Workspace& ws);

// The access identifier as 16 upper-case hex digits.
std::string accessIdentifierText(std::span<const uint8_t> image);

// The device types: name and the slots a device of the type takes.
struct DeviceType {
    std::string name;
    int slotsTaken = 1;
};
DeviceType deviceType(uint8_t type);

// The signal level percent of a raw level.
int levelPercent(uint8_t raw);

// Status bits of a slot.
namespace status_bit {
inline constexpr uint8_t WasAbsent = 1 << 1;
inline constexpr uint8_t WasTamper = 1 << 2;
inline constexpr uint8_t WasLowBattery = 1 << 3;
inline constexpr uint8_t Active = 1 << 4;
inline constexpr uint8_t NoCommunication = 1 << 5;
inline constexpr uint8_t Tamper = 1 << 6;
inline constexpr uint8_t LowBattery = 1 << 7;
}  // namespace status_bit

// One row of the device table.
struct SlotRow {
    int number = 0;  // 1-48
    bool inUse = false;
    uint8_t type = 0;
    std::string typeName;
    std::string name;          // as stored, trailing blanks and zeros dropped
    uint32_t serial = 0;       // 20 bits
    int output = 0;            // 1-48
    int controllingInput = 0;  // 1-24; 256 for "Zawsze akt."
    uint8_t filter = 0;
    uint8_t configuration = 0;
    uint8_t status = 0;
    uint8_t missedAnswers = 0;
    std::string mode;      // "Aktywny", "Pasywny"
    std::string tamper;    // "OK", "Był sabotaż", "Sabotaż"
    std::string battery;   // "OK", "było niskie zaś.", "Słaba bateria"
    std::string presence;  // "", "Był brak obecności", "Brak obecności"
};

// The 48 rows from the working data.
std::vector<SlotRow> deviceTable(const Workspace& ws);

// The level column's text: the percent, or "brak komunikacji"; empty with no level known.
std::string levelText(const SlotRow& row, std::optional<uint8_t> rawLevel);

}  // namespace panlink::radiobase
