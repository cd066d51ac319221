/*
 * Maps the radio base's 177 eight-byte records onto the workspace and turns its working data into
 * the device table. Records below 81 sit in the images at 8 × record. The rest sit in the name
 * region of keypad memory 1, whose working and as-read copies are the two 768-byte spans at 0 and
 * 1024. `storeRecord` fills both the working and the as-read copy, and `recordChanged` compares
 * the two, so a record just received never counts as changed. `deviceTable` and `levelText` only
 * read the working image and names, decoding slot bytes and status bits into display text.
 */
#include "modules/radiobase/hubra_memory.h"

#include <algorithm>
#include <cstdio>

#include "core/code_pages.h"
#include "core/data_file_open.h"
#include "core/workspace.h"

namespace panlink::radiobase {

namespace {

// Only for name-region records: record 81 gives 0 and record 176 gives 95 × 8 = 760, the last 8
// bytes of the 768-byte region.
std::size_t nameOffset(int record) {
    return static_cast<std::size_t>(record - kImageRecords) * kHubraRecordSize;
}

// Record 28 gives 224, so the identifier record holds the access identifier's 8 bytes.
std::size_t imageOffset(int record) {
    return static_cast<std::size_t>(record) * kHubraRecordSize;
}

bool inNameRegion(int record) {
    return record >= kImageRecords;
}

// Records 81-125 also lie in the images, below their end.
bool alsoInImage(int record) {
    return imageOffset(record) + kHubraRecordSize <= kImageSize;
}

// Copies 8 bytes from `at` without a bounds check, so callers must keep at + 8 within `bytes`.
template <typename Span>
std::array<uint8_t, kHubraRecordSize> recordOf(Span bytes, std::size_t at) {
    std::array<uint8_t, kHubraRecordSize> data{};
    std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(at), kHubraRecordSize, data.begin());
    return data;
}

}  // namespace

std::span<uint8_t> names(Workspace& ws) {
    return ws.keypadMemories.keypad(kNameKeypad).subspan(kNamesAt, kNameRegionSize);
}
std::span<const uint8_t> names(const Workspace& ws) {
    return ws.keypadMemories.keypad(kNameKeypad).subspan(kNamesAt, kNameRegionSize);
}
std::span<uint8_t> namesAsRead(Workspace& ws) {
    return ws.keypadMemories.keypad(kNameKeypad).subspan(kNamesAsReadAt, kNameRegionSize);
}
std::span<const uint8_t> namesAsRead(const Workspace& ws) {
    return ws.keypadMemories.keypad(kNameKeypad).subspan(kNamesAsReadAt, kNameRegionSize);
}

// Chooses the source by record number only; the image copy of records 81-125 is never consulted
// here.
std::array<uint8_t, kHubraRecordSize> workingRecord(const Workspace& ws, int record) {
    if (inNameRegion(record))
        return recordOf(names(ws), nameOffset(record));
    return recordOf(ws.workImage.all(), imageOffset(record));
}

std::array<uint8_t, kHubraRecordSize> asReadRecord(const Workspace& ws, int record) {
    if (inNameRegion(record))
        return recordOf(namesAsRead(ws), nameOffset(record));
    return recordOf(ws.panelImage.all(), imageOffset(record));
}

// Name-region records that also fit in the images are mirrored into `panelImage` as well, keeping
// both as-read copies alike.
void setAsReadRecord(Workspace& ws, int record, std::span<const uint8_t, kHubraRecordSize> data) {
    if (inNameRegion(record)) {
        std::copy(data.begin(), data.end(),
                  namesAsRead(ws).begin() + static_cast<std::ptrdiff_t>(nameOffset(record)));
        if (alsoInImage(record))
            ws.panelImage.write(imageOffset(record), data);
    } else {
        ws.panelImage.write(imageOffset(record), data);
    }
}

// Working data first, then the as-read copy through `setAsReadRecord`, so afterwards
// `recordChanged` is false for this record.
void storeRecord(Workspace& ws, int record, std::span<const uint8_t, kHubraRecordSize> data) {
    if (inNameRegion(record)) {
        std::copy(data.begin(), data.end(),
                  names(ws).begin() + static_cast<std::ptrdiff_t>(nameOffset(record)));
        if (alsoInImage(record))
            ws.workImage.write(imageOffset(record), data);
    } else {
        ws.workImage.write(imageOffset(record), data);
    }
    setAsReadRecord(ws, record, data);
}

bool recordChanged(const Workspace& ws, int record) {
    return workingRecord(ws, record) != asReadRecord(ws, record);
}

// Clears containers, dial number and current file before setting the kind, so no data of an
// earlier device stays in the workspace.
void selectRadioBase(Workspace& ws) {
    ws.clearContainers();
    ws.dialNumber.clear();
    forgetCurrentFile(ws);
    ws.deviceKind = kind::RadioBase;
    ws.sessionFlag = false;
    ws.readFromPanel = false;
}

// Stops early when the image ends before byte 232, so a short or empty image gives fewer digits or
// an empty string. Each byte becomes two digits, e.g. 0x0A gives "0A".
std::string accessIdentifierText(std::span<const uint8_t> image) {
    std::string text;
    for (std::size_t i = 0; i < kAccessIdentifierSize && kAccessIdentifier + i < image.size(); ++i) {
        char digits[3];
        std::snprintf(digits, sizeof digits, "%02X", image[kAccessIdentifier + i]);
        text += digits;
    }
    return text;
}

DeviceType deviceType(uint8_t type) {
    switch (type) {
        case 0:
            return {"^", 1};
        case 1:
            return {"WP-31 (PIR)", 1};
        case 2:
            return {"WM-31 (kontaktron)", 1};
        case 3:
            return {"WM-32 (kontaktron)", 2};
        case 4:
            return {"WT-31 (tester zasięgu)", 1};
        case 5:
            return {"Exib (ekspander 4we./4wy.)", 4};
        case 6:
            return {"WA-51 (sygn. akustyczna)", 2};
        case 7:
            return {"WS-31 (Sterownik ~230V)", 1};
        case 10:
            return {"WA-52 (sygnalizator)", 2};
        case 11:
            return {"WD-35 (PIR+MW)", 1};
        case 12:
            return {"WG-31 (cz. zbicia szkła)", 1};
        case 13:
            return {"WF-31 (cz. zalania)", 1};
        case 14:
            return {"WM-31.(kontaktron)", 1};
        case 15:
            return {"WM-32.(kontaktron)", 2};
        case 16:
            return {"WV-31 (czujka wibr.+magn.)", 2};
        default:
            return {"???", 1};
    }
}

// Raw below 20 gives 0; otherwise raw is doubled and clamped to 40-120, then scaled to 0-100. Raw
// 40: (80 − 40) × 10 / 8 = 50; raw 21: 2 × 10 / 8 = 2; raw 60 or more gives 100.
int levelPercent(uint8_t raw) {
    if (raw < 20)
        return 0;
    const int doubled = std::clamp(2 * static_cast<int>(raw), 40, 120);
    return (doubled - 40) * 10 / 8;
}

std::vector<SlotRow> deviceTable(const Workspace& ws) {
    const auto image = ws.workImage.all();
    const auto slotNames = names(ws);
    std::vector<SlotRow> rows(kSlotCount);
    for (int i = 0; i < kSlotCount; ++i) {
        SlotRow& row = rows[static_cast<std::size_t>(i)];
        const auto index = static_cast<std::size_t>(i);
        // Slot i starts at 256 + 8i; its first three bytes are a little-endian serial cut to 20
        // bits, e.g. 0x34, 0x12, 0xF5 give 0x51234.
        const std::size_t at = kSlots + kSlotSize * index;
        row.number = i + 1;
        row.serial = (image[at] | image[at + 1] << 8 | image[at + 2] << 16) & 0xFFFFFu;
        row.inUse = image[at] != 0 || image[at + 1] != 0 || image[at + 2] != 0;
        row.type = image[kDeviceTypes + index];
        row.typeName = deviceType(row.type).name;
        // The second slot of a two-slot WM-32 or WA-51 says what it serves.
        if (row.type == 0 && i > 0) {
            // The previous slot's type, i.e. the device that may have claimed this slot as its
            // second one.
            const uint8_t owner = image[kDeviceTypes + index - 1];
            if (owner == 3 || owner == 15)
                row.typeName = "WM-32(wejście NC)";
            else if (owner == 6)
                row.typeName = "WA-51(sygn. optyczna)";
        }
        // Slot i's name is bytes 16i to 16i + 15 of the working names.
        std::string name(slotNames.begin() + static_cast<std::ptrdiff_t>(index * kNameLength),
                         slotNames.begin() + static_cast<std::ptrdiff_t>((index + 1) * kNameLength));
        // Trailing blanks and zeros go first, then any inner zeros become spaces so the conversion
        // sees no terminators.
        while (!name.empty() && (name.back() == ' ' || name.back() == '\0'))
            name.pop_back();
        std::replace(name.begin(), name.end(), '\0', ' ');
        // The base keeps the names as the program wrote them: Windows-1250.
        row.name = windows1250ToUtf8(name);
        // Both are stored zero-based; byte 255 becomes 256, the header's "Zawsze akt." value.
        row.output = image[at + 3] + 1;
        row.controllingInput = image[at + 4] + 1;
        row.filter = image[kFilters + index];
        row.configuration = image[kConfigurations + index];
        row.status = image[at + kSlotStatus];
        row.missedAnswers = image[at + kSlotCounter];
        const uint8_t s = row.status;
        row.mode = s & status_bit::Active ? "Aktywny" : "Pasywny";
        // A current fault takes precedence over a past one, e.g. Tamper and WasTamper both set
        // gives "Sabotaż".
        row.tamper = s & status_bit::Tamper ? "Sabotaż" : s & status_bit::WasTamper ? "Był sabotaż" : "OK";
        row.battery = s & status_bit::LowBattery      ? "Słaba bateria"
                      : s & status_bit::WasLowBattery ? "było niskie zaś."
                                                      : "OK";
        row.presence = s & status_bit::NoCommunication ? "Brak obecności"
                       : s & status_bit::WasAbsent     ? "Był brak obecności"
                                                       : "";
    }
    return rows;
}

// No communication overrides any known level; otherwise raw 40 gives "50%".
std::string levelText(const SlotRow& row, std::optional<uint8_t> rawLevel) {
    if (row.status & status_bit::NoCommunication)
        return "brak komunikacji";
    if (!rawLevel)
        return {};
    return std::to_string(levelPercent(*rawLevel)) + "%";
}

}  // namespace panlink::radiobase
