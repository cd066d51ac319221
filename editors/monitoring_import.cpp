/*
 * Reads another data file quietly and checks that its kind belongs to the same family as the
 * device, by the high four bits. It then copies the monitoring settings byte for byte into
 * ws.workImage. Source and target addresses are the same, both taken from the current definition
 * table, so the file is assumed to share the layout. Each family has its own list of field-name
 * ranges. A Tarn also copies a fixed block and, from files of kinds 1..3, relocates old code
 * blocks to their current names.
 */
#include "editors/monitoring_import.h"

#include <optional>
#include <string_view>

#include "core/data_file.h"
#include "core/edition.h"
#include "core/file_kind.h"

namespace panlink {

namespace {

namespace rl = record_layout;

// One copied range, inclusive, from its first field (plus a delta) to its last field (plus a delta).
struct Range {
    std::string_view first;
    // The deltas shift the named addresses. For example, {"zd_we_s1", 0, "czulosc_we", -1} ends
    // one byte before czulosc_we, so that field itself is not copied.
    int firstDelta;
    std::string_view last;
    int lastDelta;
};

constexpr Range kTarnRanges[] = {
    {"zd_we_s1", 0, "czulosc_we", -1},  {"format_s1", 0, "opcje_mon", 0},  {"_ac_trbl", 0, "_dwnl_end", 1},
    {"_ovl_out7", 0, "_ovl_o7res", 0},  {"_ovl_out4", 0, "_ovl_o4res", 0}, {"_tlm_trbl", 0, "_test_tlm", 0},
    {"_alarm_lin", 0, "zd_str3_s2", 1}, {"_wewy_us", 0, "_wewy_us", 3},    {"_tm_kktr", 0, "_tm_kktr", 3},
};

constexpr Range kVelaRanges[] = {
    {"iFormatS2", 0, "IdCentr", -1},
    {"RESabKpd", 0, "ReSyst1", 8},
};

constexpr Range kMiraRanges[] = {
    {"kont_s1", 0, "nkont_s1", 1},
    {"format_s1", 0, "opcje_mon", 0},
    {"zd_sys1_s1", 0, "nr_tel0", -1},
    {"KK_S1_ST1", 0, "KK_S2_ST2", 0},
    {"_KasAlarmuStr1", 0, "_KasAlarmuStr2", 0},
};

// Kind 4 and later keep the Telim slots and the line block codes in the 17 bytes from 768.
constexpr std::size_t kTarnFixedFrom = 768;
constexpr std::size_t kTarnFixedBytes = 17;

// Where the kinds 1..3 kept the codes that later kinds hold under names of their own.
struct OldCodes {
    std::size_t from;
    std::size_t count;
    std::string_view to;
};
constexpr OldCodes kOldTarnCodes[] = {
    {296, 16, "_ac_trbl"},
    {756, 8, "_wewy_us"},
    {314, 6, "_tlm_trbl"},
    {312, 2, "_ovl_out7"},
};

// Returns nothing when the name is absent or the shifted address falls outside the image. The sum
// is done in long, so an offset of 0 with a delta of -1 is refused instead of wrapping.
std::optional<std::size_t> addressOf(const DefinitionTable& table, std::string_view name, int delta) {
    const uint16_t offset = table.offset(name);
    if (offset == kAbsentOffset)
        return std::nullopt;
    const long at = static_cast<long>(offset) + delta;
    if (at < 0 || at >= static_cast<long>(kImageSize))
        return std::nullopt;
    return static_cast<std::size_t>(at);
}

void copyImageBytes(Workspace& ws, std::span<const uint8_t> from, std::size_t source, std::size_t target,
                    std::size_t count) {
    // A block that overruns the file's image or the target image is skipped whole rather than
    // truncated.
    if (source + count > from.size() || !Image::contains(target, count))
        return;
    for (std::size_t i = 0; i < count; ++i)
        ws.workImage.at(target + i) = from[source + i];
}

void copyRanges(Workspace& ws, std::span<const uint8_t> from, std::span<const Range> ranges) {
    for (const Range& range : ranges) {
        const auto first = addressOf(ws.definitions, range.first, range.firstDelta);
        const auto last = addressOf(ws.definitions, range.last, range.lastDelta);
        // A range whose names are missing or resolve in reverse order is skipped, and the other
        // ranges are still copied.
        if (!first || !last || *last < *first)
            continue;
        // The range is inclusive: a first address of 100 and a last of 103 copy 4 bytes.
        copyImageBytes(ws, from, *first, *first, *last - *first + 1);
    }
}

}  // namespace

MonitoringImport importMonitoringData(Workspace& ws, const std::filesystem::path& path) {
    DataFileRecord record;
    // On failure the pending error is set and the work image is left untouched.
    if (!readDataFile(ws, path, ws.programPassword, ReadMode::Quiet, record)) {
        ws.setPendingError(ws.tr("Nie odczytano danych."));
        return MonitoringImport::Unreadable;
    }
    const auto image = record.span(rl::kWorkImage, kImageSize);
    const std::string moduleTag = readShortString(record, rl::kModuleTag, rl::kModuleTagSize);
    const auto fileKind = kindFromDataFileImage(image, moduleTag);
    // A file whose kind cannot be determined is refused as well. For example, kinds 0x12 and 0x15
    // match, while 0x12 and 0x22 do not.
    if (!fileKind || (*fileKind & 0xF0) != (ws.deviceKind & 0xF0)) {
        ws.setPendingError(ws.tr("Wersja danych różni się od aktualnej wersji centrali.") + "\r" +
                           ws.tr("Nie odczytano danych."));
        return MonitoringImport::OtherFamily;
    }

    if (isTarn(ws.deviceKind)) {
        copyRanges(ws, image, kTarnRanges);
        // The fixed block is copied first, so the relocated old codes below overwrite it wherever
        // the two overlap.
        if (ws.deviceKind >= 4) {
            copyImageBytes(ws, image, kTarnFixedFrom, kTarnFixedFrom, kTarnFixedBytes);
            // Older files kept these codes at fixed offsets. Each block moves to the current
            // address of its named field; for example, the 16 bytes at 296 go to _ac_trbl.
            if (*fileKind >= 1 && *fileKind <= 3) {
                for (const OldCodes& codes : kOldTarnCodes) {
                    if (const auto to = addressOf(ws.definitions, codes.to, 0))
                        copyImageBytes(ws, image, codes.from, *to, codes.count);
                }
            }
        }
    } else if (isVela(ws.deviceKind)) {
        copyRanges(ws, image, kVelaRanges);
    } else if (isMira(ws.deviceKind)) {
        copyRanges(ws, image, kMiraRanges);
    }
    // Success is reported even when some ranges were skipped as unplaceable.
    ws.setPendingInfo(ws.tr("Wczytano dane monitorowania."));
    return MonitoringImport::Imported;
}

MonitoringImportFilter monitoringImportFilter(const Workspace& ws) {
    MonitoringImportFilter filter;
    filter.name = ws.tr("Dane") + " " + modelText(ws.edition, ws.deviceKind, ws.velaVersionText);
    // Any device that is neither Vela nor Mira gets the Tarn patterns.
    if (isVela(ws.deviceKind))
        filter.patterns = {"*.cv?", "*.prd"};
    else if (isMira(ws.deviceKind))
        filter.patterns = {"*.cm?", "*.prd"};
    else
        filter.patterns = {"*.ct?", "*.prd"};
    return filter;
}

}  // namespace panlink
