// The Tarn rules that tie fields together: output capabilities and triggers, the OUT5/6 transmission
// choice, option byte 5, and the display flags that depend on other fields.

#include <array>
#include <optional>

#include "core/image.h"
#include "editors/bit_codecs.h"
#include "editors/hex_codecs.h"
#include "editors/tarn_map.h"

namespace panlink {

namespace {

// Must equal the same constant in tarn_map_options.cpp. Otherwise the option 5 fields and the
// radio monitoring test here would read different bytes.
constexpr uint16_t kOption5From6 = 816;
constexpr uint8_t kTelimFormat = 13;
// 0x8D is 13 with bit 7 set. `isTelimFormat` accepts both.
constexpr uint8_t kTelimSilentFormat = 0x8D;
// Bit 0 of option byte 5, the same bit as the "Monitorowanie radiowe" flag.
constexpr uint8_t kRadioMonitoringBit = 0x01;
constexpr uint8_t kStationUseMask = 0x03;  // of `opcje_mon`
// Both stations are in use only when the two masked bits equal 3.
constexpr uint8_t kBothStations = 3;
constexpr uint8_t kUserNumberInCodes = 0x10;  // of `opcje_mon`

// Only kinds 6 through 15 count. Kind 5 and kinds above 15 are excluded.
bool isTarnFrom6(DeviceKind kind) {
    return kind >= 6 && kind <= 15;
}

// The image offset of a definition entry plus a delta when all `length` bytes lie in the image.
std::optional<std::size_t> placed(const OffsetLookup& lookup, std::string_view entry, std::size_t length,
                                  std::size_t delta = 0) {
    const uint16_t offset = lookup(entry);
    if (offset == kAbsentOffset)
        return std::nullopt;
    // The sum is computed in size_t, so a delta cannot wrap at 16 bits.
    const std::size_t first = offset + delta;
    // Checks against the image layout, not against any given span, so callers still compare with
    // the span size.
    if (!Image::contains(first, length))
        return std::nullopt;
    return first;
}

std::optional<uint8_t> byteOf(std::span<const uint8_t> image, const OffsetLookup& lookup,
                              std::string_view entry) {
    // Yields nothing when the entry is unknown, outside the layout, or beyond a shorter span.
    const auto at = placed(lookup, entry, 1);
    if (!at || *at >= image.size())
        return std::nullopt;
    return image[*at];
}

void setBit(std::span<uint8_t> image, std::optional<std::size_t> at, uint8_t mask, bool value) {
    // Silently does nothing for an absent or out-of-span byte. The mask may cover several bits, as
    // with 0x03.
    if (!at || *at >= image.size())
        return;
    uint8_t& byte = image[*at];
    byte = value ? static_cast<uint8_t>(byte | mask) : static_cast<uint8_t>(byte & ~mask);
}

}  // namespace

bool isTelimFormat(uint8_t format) {
    return format == kTelimFormat || format == kTelimSilentFormat;
}

// Takes the binary function number after BCD decoding and returns a capability mask. Function 0
// allows nothing, and numbers not listed allow everything (0xFF). For example, function 12 returns
// 0x6B.
uint8_t outputCapability(int function) {
    switch (function) {
        case 0:
            return 0x00;
        case 2:
            return 0xEF;
        case 4:
        case 5:
        case 6:
        case 7:
        case 8:
        case 10:
        case 34:
            return 0x7F;
        case 12:
            return 0x6B;
        case 13:
        case 33:
        case 35:
            return 0x62;
        case 14:
        case 15:
        case 16:
        case 17:
        case 21:
        case 22:
        case 31:
        case 32:
            return 0xE2;
        case 18:
        case 19:
        case 24:
        case 25:
        case 26:
        case 27:
        case 30:
        case 40:
        case 41:
            return 0x02;
        case 20:
            return 0x1F;
        case 28:
            return 0xEB;
        case 29:
            return 0x63;
        default:
            return 0xFF;
    }
}

OutputTrigger outputTrigger(std::span<const uint8_t, 2> inputSet, uint8_t outputOptions) {
    // Any input bit wins over partition bits. For example, set {0,0} with options 0x25 has low
    // nibble 5, so the result is Partitions. With both zero the result is Everything.
    if (inputSet[0] != 0 || inputSet[1] != 0)
        return OutputTrigger::Inputs;
    if ((outputOptions & 0x0F) != 0)
        return OutputTrigger::Partitions;
    return OutputTrigger::Everything;
}

std::string_view outputTriggerText(OutputTrigger trigger) {
    switch (trigger) {
        case OutputTrigger::Everything:
            return "Wszystko";
        case OutputTrigger::Partitions:
            return "Strefy";
        case OutputTrigger::Inputs:
            return "Wejścia";
    }
    // Reached only for a value outside the enumerators, and yields an empty view.
    return {};
}

OutputTrigger outputTriggerOf(std::span<const uint8_t> image, const OffsetLookup& lookup, int output) {
    const std::string number = std::to_string(output);
    const auto inputs = placed(lookup, "lista_lwy" + number, 2);
    const auto options = byteOf(image, lookup, "opcje_wy" + number);
    // An absent entry or a short image reads as Everything, the same answer as no triggers.
    if (!inputs || *inputs + 2 > image.size() || !options)
        return OutputTrigger::Everything;
    const std::array<uint8_t, 2> set{image[*inputs], image[*inputs + 1]};
    return outputTrigger(set, *options);
}

void applyOutputFunction(std::span<uint8_t> image, const OffsetLookup& lookup, int output) {
    const std::string number = std::to_string(output);
    const auto function = byteOf(image, lookup, "typ_wy" + number);
    const auto inputs = placed(lookup, "lista_lwy" + number, 2);
    if (!function || !inputs || *inputs + 2 > image.size())
        return;
    // `typ_wy` is stored in BCD. For example, byte 0x18 becomes 18, which gives capability 0x02.
    const uint8_t capability = outputCapability(BcdToBin(*function));
    // A function that allows partitions but not inputs has its input set cleared. The trigger
    // summary then falls back to the options nibble, which is left as it was.
    if ((capability & capability::Partitions) != 0 && (capability & capability::Inputs) == 0) {
        image[*inputs] = 0;
        image[*inputs + 1] = 0;
    }
}

Out56Transmission out56Transmission(std::span<const uint8_t> image, const OffsetLookup& lookup) {
    // Absent entries count as 0, which gives Off.
    const uint8_t group2 = byteOf(image, lookup, "ee_swtch2").value_or(0);
    const uint8_t group3 = byteOf(image, lookup, "ee_swtch3").value_or(0);
    if ((group2 & 0x02) == 0)
        return Out56Transmission::Off;
    // Bit 1 is tested before bit 0, so both set reads as Format UA. Neither set means MX-OUT.
    if ((group3 & 0x02) != 0)
        return Out56Transmission::FormatUa;
    if ((group3 & 0x01) != 0)
        return Out56Transmission::FormatLvBy;
    return Out56Transmission::FormatMxOut;
}

void setOut56Transmission(std::span<uint8_t> image, const OffsetLookup& lookup, Out56Transmission choice) {
    const auto group2 = placed(lookup, "ee_swtch2", 1);
    const auto group3 = placed(lookup, "ee_swtch3", 1);
    // Clears the enable bit and both format bits first, so changing the choice leaves no stale
    // bit. MX-OUT is the choice with both format bits clear.
    setBit(image, group2, 0x02, false);
    setBit(image, group3, 0x03, false);
    if (choice == Out56Transmission::Off)
        return;
    setBit(image, group2, 0x02, true);
    if (choice == Out56Transmission::FormatUa)
        setBit(image, group3, 0x02, true);
    if (choice == Out56Transmission::FormatLvBy)
        setBit(image, group3, 0x01, true);
}

std::string_view out56TransmissionText(Out56Transmission choice) {
    switch (choice) {
        case Out56Transmission::Off:
            return "Nie";
        case Out56Transmission::FormatMxOut:
            return "Format MX-OUT";
        case Out56Transmission::FormatUa:
            return "Format UA";
        case Out56Transmission::FormatLvBy:
            return "Format LV&BY";
    }
    return {};
}

uint16_t tarnOption5Offset(DeviceKind kind, const OffsetLookup& lookup) {
    if (kind == 5) {
        // Kind 5 keeps option byte 5 five bytes past `_zd_str0`. If that entry is absent, the
        // offset is absent too.
        const auto at = placed(lookup, "_zd_str0", 1, 5);
        return at ? static_cast<uint16_t>(*at) : kAbsentOffset;
    }
    return isTarnFrom6(kind) ? kOption5From6 : kAbsentOffset;
}

FieldContext tarnFieldContext(DeviceKind kind, std::string_view editionCode, std::span<const uint8_t> image,
                              const OffsetLookup& lookup) {
    FieldContext context;
    context.kind = kind;
    context.editionCode = editionCode;
    // Worked out for every kind. Everything below applies only to kinds 6..15.
    context.userNumberInCodes = (byteOf(image, lookup, "opcje_mon").value_or(0) & kUserNumberInCodes) != 0;
    if (!isTarnFrom6(kind))
        return context;
    context.phoneReader = PhoneReader::Escapes;
    const bool telim1 = isTelimFormat(byteOf(image, lookup, "format_s1").value_or(0));
    const bool telim2 = isTelimFormat(byteOf(image, lookup, "format_s2").value_or(0));
    const uint16_t option5 = tarnOption5Offset(kind, lookup);
    // The size test guards the read when the offset is absent or past the image.
    const bool radio = option5 < image.size() && (image[option5] & kRadioMonitoringBit) != 0;
    if (telim1 || telim2)
        context.codeDisplay = CodeDisplay::Extended;
    // Each station shows all ID digits if its own format is Telim or if radio monitoring is on.
    // For example, station 1 in Telim with radio off gives All for station 1 and WithoutZeros for
    // station 2.
    context.idDigits[0] = telim1 || radio ? IdDigits::All : IdDigits::WithoutZeros;
    context.idDigits[1] = telim2 || radio ? IdDigits::All : IdDigits::WithoutZeros;
    return context;
}

FieldAvailability tarnFieldAvailability(const ResolvedField& field, std::span<const uint8_t> image,
                                        const OffsetLookup& lookup) {
    const FieldDescriptor& d = *field.descriptor;
    switch (d.enable) {
        case EnableRule::Always:
            return FieldAvailability::Enabled;
        case EnableRule::OutputCapability: {
            const auto function = byteOf(image, lookup, "typ_wy" + std::to_string(d.output));
            // An unreadable function byte leaves the field enabled.
            if (!function)
                return FieldAvailability::Enabled;
            if ((outputCapability(BcdToBin(*function)) & d.capability) != 0)
                return FieldAvailability::Enabled;
            // The grid draws the columns a function does not use with invisible text; the trigger panel
            // greys the kinds of trigger it does not allow.
            const bool trigger = (d.capability & (capability::Partitions | capability::Inputs)) != 0;
            // Trigger columns are Disabled, while other columns are Hidden.
            return trigger ? FieldAvailability::Disabled : FieldAvailability::Hidden;
        }
        case EnableRule::BothStations: {
            const auto options = byteOf(image, lookup, "opcje_mon");
            // An absent `opcje_mon` disables the field.
            return options && (*options & kStationUseMask) == kBothStations ? FieldAvailability::Enabled
                                                                            : FieldAvailability::Disabled;
        }
    }
    // Reached only for an enable rule outside the enumerators.
    return FieldAvailability::Enabled;
}

std::string tarnKeypadLabel(const ResolvedField& field, std::span<const uint8_t> keypadMemory) {
    // Tests that the second keypad byte is the character '3'. Shorter memory keeps the default
    // label.
    const bool version3 = keypadMemory.size() > 1 && keypadMemory[1] == '3';
    if (version3 && field.descriptor->area == MemoryArea::Keypad) {
        if (field.descriptor->name == "opcje3.7")
            return "stałe podświetlenie";
        if (field.descriptor->name == "opcje3.6")
            return "długi czas podświetlania";
    }
    return field.label;
}

const FieldMap& tarnMap() {
    // Built once on the first call, and the image tables are listed in this order.
    static const FieldMap map = [] {
        FieldMap tarn;
        tarn.family = "Tarn";
        tarn.imageTables = {&tarnMainFields(),       &tarnOptionFields(),    &tarnPartitionFields(),
                            &tarnMonitoringFields(), &tarnEventCodeFields(), &tarnFixedFields()};
        tarn.keypadTable = &tarnKeypadFields();
        tarn.keypadCount = 4;
        tarn.context = [](const FieldContext& base, std::span<const uint8_t> image,
                          const OffsetLookup& lookup) {
            // Only the kind and edition code are taken from the base context. Everything else is
            // derived from the image again.
            return tarnFieldContext(base.kind, base.editionCode, image, lookup);
        };
        tarn.availability = tarnFieldAvailability;
        tarn.afterStore = [](const ResolvedField& field, std::span<uint8_t> image,
                             const OffsetLookup& lookup) {
            // Only descriptors marked `OutputFunction`, the `typ_wy<n>` rows, trigger the
            // input-set clearing.
            if (field.descriptor->rule == StoreRule::OutputFunction) {
                applyOutputFunction(image, lookup, field.descriptor->output);
            }
        };
        return tarn;
    }();
    return map;
}

}  // namespace panlink
