/*
 * Keeps the wireless device table inside the workspace's working image, where each slot has a
 * serial record, a type byte, a configuration byte, a filter byte and a fixed-width name.
 * Registration finds the first run of free slots that the type needs and fills it. Only the first
 * slot holds the type; the others get type 0 and share its serial, and slotsOfDevice relies on
 * that to find the whole device again for deletion. A free slot is one whose three serial bytes
 * are all zero, so clearSlot must zero them. The configuration functions turn one byte into a
 * display text, an editable entry such as "1-3" and back, choosing the bit layout by the slot's
 * type and, for type 0, by the type of the slot before it.
 */
#include "modules/radiobase/hubra_registry.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "core/code_pages.h"
#include "core/workspace.h"
#include "modules/radiobase/hubra_memory.h"

namespace panlink::radiobase {

namespace {

// The times an Exib expander's configuration picks from, in milliseconds.
constexpr std::array<int, 16> kExpanderTimes = {20,  40,  60,  80,   100,  120,  140,  300,
                                                500, 700, 900, 1100, 1300, 1500, 1700, 1900};

constexpr uint8_t kExpander = 5;
constexpr uint8_t kAcousticSiren = 6;
constexpr uint8_t kSwitch = 7;
constexpr uint8_t kSiren = 10;
constexpr uint8_t kDualDetector = 11;
constexpr uint8_t kVibration = 16;

// Offset of a slot's record: the table starts at kSlots and each record is kSlotSize bytes.
std::size_t slotAt(int slot) {
    return kSlots + kSlotSize * static_cast<std::size_t>(slot);
}

bool validSlot(int slot) {
    return slot >= 0 && slot < kSlotCount;
}

// The serial is stored little-endian in the first three bytes and masked to 20 bits, so stray high
// bits in the third byte are ignored.
uint32_t serialOf(const Workspace& ws, int slot) {
    const auto image = ws.workImage.all();
    const std::size_t at = slotAt(slot);
    return (image[at] | image[at + 1] << 8 | image[at + 2] << 16) & 0xFFFFFu;
}

bool slotFree(const Workspace& ws, int slot) {
    const auto image = ws.workImage.all();
    const std::size_t at = slotAt(slot);
    return image[at] == 0 && image[at + 1] == 0 && image[at + 2] == 0;
}

// Zeroes the serial record, type, configuration and filter, and sets the name to all blanks, which
// leaves the slot free for slotFree.
void clearSlot(Workspace& ws, int slot) {
    const auto index = static_cast<std::size_t>(slot);
    const std::array<uint8_t, kSlotSize> cleared{};
    ws.workImage.write(slotAt(slot), cleared);
    ws.workImage.at(kDeviceTypes + index) = 0;
    ws.workImage.at(kConfigurations + index) = 0;
    ws.workImage.at(kFilters + index) = 0;
    setSlotName(ws, slot, "");
}

// The digits of an entry split at its dashes: "1-3" gives {1, 3}; nullopt for anything but digits and
// dashes, an empty part, or a count other than `parts`.
std::optional<std::vector<int>> entryNumbers(std::string_view entry, std::size_t parts) {
    // Parts longer than five digits are refused before std::stoi, so the conversion cannot
    // overflow an int. Spaces are skipped anywhere, so "0 - 140" gives {0, 140}, while "1--3"
    // fails on its empty middle part.
    std::vector<int> numbers;
    std::string current;
    auto flush = [&]() -> bool {
        if (current.empty() || current.size() > 5)
            return false;
        numbers.push_back(std::stoi(current));
        current.clear();
        return true;
    };
    for (const char c : entry) {
        if (c == ' ')
            continue;
        if (c == '-') {
            if (!flush())
                return std::nullopt;
        } else if (std::isdigit(static_cast<unsigned char>(c))) {
            current += c;
        } else {
            return std::nullopt;
        }
    }
    if (!flush() || numbers.size() != parts)
        return std::nullopt;
    return numbers;
}

// Keeps bit 7 of the stored byte and replaces the low seven bits, so an edit leaves that top flag
// as it was read.
uint8_t withTopBit(uint8_t old, int low) {
    return static_cast<uint8_t>((old & 0x80) | (low & 0x7F));
}

const char* sensitivityName(int value) {
    switch (value) {
        case 0:
            return "niska";
        case 1:
            return "średnia";
        default:
            return "wysoka";
    }
}

const char* dualTestMode(int value) {
    switch (value) {
        case 0:
            return "PIR+MW";
        case 1:
            return "PIR";
        case 2:
            return "MW";
        default:
            return "?";
    }
}

// Read values of the detectors and the switch above 2 count as 0.
int lowSetting(uint8_t value) {
    const int setting = value & 0x7F;
    return setting > 2 ? 0 : setting;
}

}  // namespace

// Free slots are skipped, and only the low 20 bits of the asked serial are compared.
std::optional<int> slotOfSerial(const Workspace& ws, uint32_t serial) {
    for (int slot = 0; slot < kSlotCount; ++slot) {
        if (!slotFree(ws, slot) && serialOf(ws, slot) == (serial & 0xFFFFFu))
            return slot;
    }
    return std::nullopt;
}

HeardVerdict judgeHeardDevice(const Workspace& ws, const std::string& baseVersion, std::optional<uint32_t> typed,
                              HeardDevice heard) {
    // The checks run in this order, so a report that fails several of them gets the verdict of the
    // first one.
    if (!typed)
        return HeardVerdict::NoSerialTyped;
    if ((heard.serial & 0xFFFFFu) != *typed)
        return HeardVerdict::SerialMismatch;
    if (slotOfSerial(ws, *typed))
        return HeardVerdict::AlreadyRegistered;
    // The version is compared as a string, character by character; for example "1.05" is below
    // "1.06".
    if (baseVersion < "1.06" && (heard.type == 8 || heard.type == 9 || heard.type > 10))
        return HeardVerdict::UnsupportedType;
    return HeardVerdict::Accepted;
}

// First fit: every start from 0 is tried until `length` consecutive free slots are found. For
// example, a type taking two slots, with slots 0 and 2 used, gets slot 3 and not slot 1.
std::optional<int> freeRunFor(const Workspace& ws, uint8_t type) {
    const int length = deviceType(type).slotsTaken;
    for (int first = 0; first + length <= kSlotCount; ++first) {
        bool free = true;
        for (int k = 0; k < length && free; ++k)
            free = slotFree(ws, first + k);
        if (free)
            return first;
    }
    return std::nullopt;
}

std::optional<int> firstFreeSlot(const Workspace& ws) {
    for (int slot = 0; slot < kSlotCount; ++slot) {
        if (slotFree(ws, slot))
            return slot;
    }
    return std::nullopt;
}

std::string proposedDeviceName(int slotNumber) {
    std::string name = "Urządzenie";
    // Thirteen characters, "ą" counting as one.
    name.append(13 - 10, ' ');
    return name + " " + std::to_string(slotNumber);
}

// Takes the slots without checking the serial; judgeHeardDevice is where duplicates are refused.
std::optional<int> registerDevice(Workspace& ws, const NewDevice& device) {
    const std::optional<int> first = freeRunFor(ws, device.type);
    if (!first)
        return std::nullopt;
    const int length = deviceType(device.type).slotsTaken;
    const std::u32string name = decodeUtf8(device.name);
    for (int k = 0; k < length; ++k) {
        const int slot = *first + k;
        const auto index = static_cast<std::size_t>(slot);
        // Each slot is cleared before it is written, so nothing left over from an earlier device
        // stays in it. The name is set afterwards because clearing blanks it.
        clearSlot(ws, slot);
        if (k == 0) {
            setSlotName(ws, slot, device.name);
        } else {
            // Later rows: the name's first 13 characters, a blank and the slot number.
            std::u32string head = name.substr(0, 13);
            head.resize(13, U' ');
            setSlotName(ws, slot, encodeUtf8(head) + " " + std::to_string(slot + 1));
        }
        const std::size_t at = slotAt(slot);
        ws.workImage.at(at) = static_cast<uint8_t>(device.serial);
        ws.workImage.at(at + 1) = static_cast<uint8_t>(device.serial >> 8);
        // Only four bits of the third byte are written, which keeps the stored serial to 20 bits.
        ws.workImage.at(at + 2) = static_cast<uint8_t>((device.serial >> 16) & 0x0F);
        // Output 1-48 is stored as 0-47; for example 60 is clamped to 48 and stored as 47.
        ws.workImage.at(at + 3) = static_cast<uint8_t>(std::clamp(device.output, 1, 48) - 1);
        ws.workImage.at(at + 4) = static_cast<uint8_t>(std::clamp(device.controllingInput, 1, 24) - 1);
        uint8_t configuration = 1;
        if (device.type == kSiren)
            configuration = k == 0 ? 4 : 24;
        ws.workImage.at(kConfigurations + index) = configuration;
        ws.workImage.at(kFilters + index) = 20;
        // Continuation rows get type 0; slotsOfDevice recognises them by that and by their shared
        // serial.
        ws.workImage.at(kDeviceTypes + index) = k == 0 ? device.type : 0;
    }
    return first;
}

// An invalid slot gives an empty list, so deleteDevice then clears nothing.
std::vector<int> slotsOfDevice(const Workspace& ws, int slot) {
    std::vector<int> slots;
    if (!validSlot(slot))
        return slots;
    const auto image = ws.workImage.all();
    const uint8_t type = image[kDeviceTypes + static_cast<std::size_t>(slot)];
    // The owner row has the same serial and a nonzero type, so it is found too. For example, a
    // continuation at slot 10 scans slots 6 to 12.
    if (type == 0 && !slotFree(ws, slot)) {
        // A continuation row: every row among the seven from four before it that has the same serial.
        const uint32_t serial = serialOf(ws, slot);
        for (int other = std::max(0, slot - 4); other < std::min(kSlotCount, slot + 3); ++other) {
            if (other != slot && !slotFree(ws, other) && serialOf(ws, other) == serial)
                slots.push_back(other);
        }
    } else if (type == 3 || type == kAcousticSiren || type == kSiren || type == 15) {
        if (slot + 1 < kSlotCount)
            slots.push_back(slot + 1);
    } else if (type == kExpander) {
        for (int k = 1; k <= 3 && slot + k < kSlotCount; ++k)
            slots.push_back(slot + k);
    }
    slots.push_back(slot);
    // Sorted, because the continuation search and the appended slot otherwise give the slots out
    // of order.
    std::sort(slots.begin(), slots.end());
    return slots;
}

void deleteDevice(Workspace& ws, int slot) {
    for (const int each : slotsOfDevice(ws, slot))
        clearSlot(ws, each);
}

void setSlotName(Workspace& ws, int slot, std::string_view name) {
    if (!validSlot(slot))
        return;
    // resize both truncates and pads, so the stored name is always exactly kNameLength bytes; an
    // empty name becomes all blanks.
    std::string bytes = utf8ToWindows1250(name);
    bytes.resize(kNameLength, ' ');
    const auto region = names(ws);
    std::copy(bytes.begin(), bytes.end(),
              region.begin() + static_cast<std::ptrdiff_t>(kNameLength * static_cast<std::size_t>(slot)));
}

void setSlotOutput(Workspace& ws, int slot, int output) {
    if (validSlot(slot))
        ws.workImage.at(slotAt(slot) + 3) = static_cast<uint8_t>(std::clamp(output, 1, 48) - 1);
}

void setSlotControllingInput(Workspace& ws, int slot, int controllingInput) {
    if (!validSlot(slot))
        return;
    // Values above 24 store 255; values below 1 are raised to 1 and stored as 0.
    ws.workImage.at(slotAt(slot) + 4) =
        controllingInput > 24 ? 255 : static_cast<uint8_t>(std::max(controllingInput, 1) - 1);
}

void setSlotFilter(Workspace& ws, int slot, int filter) {
    if (validSlot(slot))
        ws.workImage.at(kFilters + static_cast<std::size_t>(slot)) = static_cast<uint8_t>(std::clamp(filter, 0, 99));
}

bool configurationEditable(uint8_t type, uint8_t previousType) {
    switch (type) {
        case 1:
        case 12:
        case kSwitch:
        case kAcousticSiren:
        case kSiren:
        case kDualDetector:
        case 14:
        case 15:
        case kVibration:
        case kExpander:
            return true;
        // A type-0 row is editable only when the row before it is a vibration detector, that is,
        // when it is that detector's continuation row.
        case 0:
            return previousType == kVibration;
        default:
            return false;
    }
}

std::string configurationText(uint8_t type, uint8_t previousType, uint8_t value) {
    switch (type) {
        case 1:
        case 12: {
            const int setting = lowSetting(value);
            return std::to_string(setting + 1) + " (czułość " + sensitivityName(setting) + ")";
        }
        case kSwitch:
            return "Tryb " + std::to_string(lowSetting(value));
        case kAcousticSiren: {
            // The two time bits map 0 to 1 minute and n to 3n minutes; for example 0x06 shows
            // "Dźwięk 2, Czas 6 min.".
            const int time = value & 0x03;
            return "Dźwięk " + std::to_string((value >> 2 & 0x03) + 1) + ", Czas " +
                   std::to_string(time == 0 ? 1 : 3 * time) + " min.";
        }
        case kSiren:
            return "Czas " + std::to_string(value & 0x03) + ", Dźwięk " + std::to_string(value >> 2 & 0x03) +
                   ", opt. " + std::to_string(value >> 4 & 0x01);
        case kDualDetector:
            return "PIR " + std::to_string(value & 0x03) + ", MW " + std::to_string(value >> 2 & 0x07) + ", " +
                   dualTestMode(value >> 5 & 0x03);
        case 14:
        case 15:
        case kVibration:
            return value & 0x01 ? "kontaktron górny" : "kontaktron dolny";
        case kExpander:
            // Bits 5-7 are shown as a number, and bits 0-3 index kExpanderTimes; for example 0x47
            // shows "2, 300 ms".
            return std::to_string(value >> 5 & 0x07) + ", " +
                   std::to_string(kExpanderTimes[value & 0x0F]) + " ms";
        case 0:
            if (previousType == kVibration)
                return std::to_string((value & 0x07) + 1) + "-" + std::to_string((value >> 3 & 0x07) + 1);
            return {};
        default:
            return {};
    }
}

std::string configurationEntry(uint8_t type, uint8_t previousType, uint8_t value) {
    switch (type) {
        case 1:
        case 12:
            return std::to_string(lowSetting(value) + 1);
        case kSwitch:
            return std::to_string(lowSetting(value));
        case kAcousticSiren:
            return std::to_string((value >> 2 & 0x03) + 1) + "-" + std::to_string(value & 0x03);
        case kSiren:
            return std::to_string(value & 0x03) + "-" + std::to_string(value >> 2 & 0x03) + "-" +
                   std::to_string(value >> 4 & 0x01);
        case kDualDetector:
            return std::to_string(value & 0x03) + "-" + std::to_string(value >> 2 & 0x07) + "-" +
                   std::to_string(value >> 5 & 0x03);
        case 14:
        case 15:
        case kVibration:
            return std::to_string(value & 0x01);
        case kExpander:
            return std::to_string(value >> 5 & 0x07) + "-" + std::to_string(kExpanderTimes[value & 0x0F]);
        case 0:
            // The text of this row is already in entry form ("a-b"), or empty when the row before
            // is not a vibration detector.
            return configurationText(type, previousType, value);
        default:
            return {};
    }
}

std::optional<uint8_t> parseConfiguration(uint8_t type, uint8_t previousType, std::string_view entry,
                                          uint8_t old) {
    // Refusing the types that take no configuration here means the switch below only sees editable
    // types, plus type 0 only after a vibration detector.
    if (!configurationEditable(type, previousType))
        return std::nullopt;
    switch (type) {
        case 1:
        case 12: {
            const auto n = entryNumbers(entry, 1);
            if (!n || (*n)[0] < 1 || (*n)[0] > 3)
                return std::nullopt;
            return withTopBit(old, (*n)[0] - 1);
        }
        case kSwitch: {
            const auto n = entryNumbers(entry, 1);
            if (!n || (*n)[0] > 9)
                return std::nullopt;
            // Entries 0-9 are accepted but stored as at most 2, so "7" becomes 2.
            return withTopBit(old, std::min((*n)[0], 2));
        }
        case kAcousticSiren: {
            const auto n = entryNumbers(entry, 2);
            if (!n || (*n)[0] > 9 || (*n)[1] > 9)
                return std::nullopt;
            const int sound = std::clamp((*n)[0] - 1, 0, 3);
            const int time = std::min((*n)[1], 3);
            // Only the sound and the time remain of what was read.
            return static_cast<uint8_t>(sound << 2 | time);
        }
        case kSiren: {
            const auto n = entryNumbers(entry, 3);
            if (!n || (*n)[0] > 3 || (*n)[1] > 3 || (*n)[2] > 1)
                return std::nullopt;
            // Fields go to bits 0-1, 2-3 and 4, and bit 7 is kept from the old byte; for example
            // "2-1-1" gives 0x16 plus that bit.
            return static_cast<uint8_t>((old & 0x80) | (*n)[2] << 4 | (*n)[1] << 2 | (*n)[0]);
        }
        case kDualDetector: {
            const auto n = entryNumbers(entry, 3);
            if (!n || (*n)[0] > 3 || (*n)[1] > 7 || (*n)[2] > 2)
                return std::nullopt;
            // PIR goes to bits 0-1, MW to bits 2-4 and the test mode to bits 5-6, with bit 7 kept.
            return static_cast<uint8_t>((old & 0x80) | (*n)[2] << 5 | (*n)[1] << 2 | (*n)[0]);
        }
        case 14:
        case 15:
        case kVibration: {
            const auto n = entryNumbers(entry, 1);
            if (!n || (*n)[0] > 1)
                return std::nullopt;
            // Only bit 0 changes; all the other bits of the old byte are kept.
            return static_cast<uint8_t>((old & 0xFE) | (*n)[0]);
        }
        case kExpander: {
            const auto n = entryNumbers(entry, 2);
            if (!n || (*n)[0] > 5)
                return std::nullopt;
            // The first time of the table not below the one entered; the longest for anything beyond it.
            const auto at = std::lower_bound(kExpanderTimes.begin(), kExpanderTimes.end(), (*n)[1]);
            // For example, 250 ms gives index 7 (300 ms), 0 gives index 0 (20 ms), and 2000 ms
            // runs past the table and gives index 15.
            const auto index = at == kExpanderTimes.end() ? kExpanderTimes.size() - 1
                                                          : static_cast<std::size_t>(at - kExpanderTimes.begin());
            return static_cast<uint8_t>((*n)[0] << 5 | static_cast<int>(index));
        }
        case 0: {
            const auto n = entryNumbers(entry, 2);
            if (!n || (*n)[0] < 1 || (*n)[0] > 8 || (*n)[1] < 1 || (*n)[1] > 8)
                return std::nullopt;
            // The inverse of configurationText's type-0 case: "3-2" gives 0x0A, with the top two
            // bits of the old byte kept.
            return static_cast<uint8_t>((old & 0xC0) | ((*n)[1] - 1) << 3 | ((*n)[0] - 1));
        }
        default:
            return std::nullopt;
    }
}

bool setSlotConfiguration(Workspace& ws, int slot, std::string_view entry) {
    if (!validSlot(slot))
        return false;
    const auto index = static_cast<std::size_t>(slot);
    const auto image = ws.workImage.all();
    const uint8_t type = image[kDeviceTypes + index];
    // Slot 0 has no slot before it, so a type-0 row there gets previous type 0 and is refused as
    // not editable.
    const uint8_t previous = slot > 0 ? image[kDeviceTypes + index - 1] : 0;
    const std::optional<uint8_t> value = parseConfiguration(type, previous, entry, image[kConfigurations + index]);
    if (!value)
        return false;
    // Written only when the entry parses, so a refused entry leaves the stored byte as it was.
    ws.workImage.at(kConfigurations + index) = *value;
    return true;
}

}  // namespace panlink::radiobase
