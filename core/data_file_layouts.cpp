/*
 * Turns the bytes of a data file into a DataFileRecord, choosing the layout from the file size
 * alone. decodeDataFile is the entry point. The DOS layout is converted straight away. The packed
 * layouts are unpacked into a fresh copy of the file with each password in turn. The current
 * layout is then copied whole, while the two older layouts go to a converter that clears the
 * record and puts names, keypad memories, info lines and image at their current offsets.
 */
#include "core/data_file_layouts.h"

#include <algorithm>
#include <vector>

#include "core/image.h"
#include "core/record_pack.h"

namespace panlink {

namespace {

namespace rl = record_layout;

constexpr std::size_t kInfoLinesSize = rl::kInfoLines * rl::kInfoLineSize;  // 510

// Where the parts of each older layout lie.
constexpr std::size_t kKeypadsInfo = 8196;
constexpr std::size_t kKeypadsImage = 8706;
constexpr std::size_t kNamesFirst = 4;
constexpr std::size_t kNamesInfo = 1590;
constexpr std::size_t kNamesImage = 2100;
constexpr std::size_t kDosImage = 512;

constexpr std::size_t kNameCount = 26;
constexpr std::size_t kNameSize = 61;  // length byte and up to 60 characters
constexpr std::size_t kKeypadNameSize = 16;
constexpr std::size_t kDialNumberChars = 16;

// Where the names of the older layouts go in the memory of keypad 1: inputs, partitions, outputs.
constexpr std::size_t kInputNames = 1174;
constexpr std::size_t kPartitionNames = 1094;
constexpr std::size_t kOutputNames = 1430;

// Info lines 1 to 9 become the first nine entries of the info area; the start of line 10 is the number
// dialled to reach the installation.
void takeInfoAndImage(std::span<const uint8_t> infoLines, std::span<const uint8_t> image,
                      DataFileRecord& record) {
    // Nine lines of 51 bytes, 459 bytes, are copied as they stand with their length bytes. The
    // tenth line starts at byte 459 and is read as a short string for the dial number, cut to 16
    // characters to fit its field.
    const std::size_t keptLines = (rl::kInfoLines - 1) * rl::kInfoLineSize;
    record.write(rl::kInfoText, infoLines.first(keptLines));
    std::string dial = readShortString(infoLines, keptLines, rl::kInfoLineSize);
    if (dial.size() > kDialNumberChars)
        dial.resize(kDialNumberChars);
    writeShortString(record, rl::kDialNumber, rl::kDialNumberSize, dial);
    // The older layouts keep one image, so it seeds both the work image and the panel image.
    record.write(rl::kWorkImage, image);
    record.write(rl::kPanelImage, image);
}

// Writes the first 16 characters of each of the 26 names into keypad 1 as blank-padded name fields.
void takeNames(std::span<const uint8_t> names, bool inverted, DataFileRecord& record) {
    auto keypad1 = record.span(rl::kKeypadMemories, kKeypadMemorySize);
    for (std::size_t n = 0; n < kNameCount; ++n) {
        std::size_t field = 0;
        // Names 0 to 15 go to the input fields, 16 to 19 to the partition fields and 20 to 25 to
        // the output fields, each field 16 bytes after the last: name 17 lands at 1094 + 16 =
        // 1110, name 25 at 1430 + 80 = 1510.
        if (n < 16) {
            field = kInputNames + kKeypadNameSize * n;
        } else if (n < 20) {
            field = kPartitionNames + kKeypadNameSize * (n - 16);
        } else {
            field = kOutputNames + kKeypadNameSize * (n - 20);
        }
        std::string name = readShortString(names, n * kNameSize, kNameSize);
        // The DOS companion stores each character complemented, so every byte is flipped back with
        // a bitwise NOT before use.
        if (inverted) {
            for (char& c : name)
                c = static_cast<char>(~static_cast<uint8_t>(c));
        }
        // Longer names are cut to 16 characters and shorter ones padded with blanks, so the copy
        // always fills the whole field.
        name.resize(std::min(name.size(), kKeypadNameSize));
        name.resize(kKeypadNameSize, ' ');
        std::copy(name.begin(), name.end(), keypad1.begin() + static_cast<std::ptrdiff_t>(field));
    }
}

bool unpackCopy(std::span<const uint8_t> content, std::string_view password, std::vector<uint8_t>& buffer) {
    // Passwords of fewer than two characters are skipped without touching the buffer. Otherwise
    // the file's bytes are copied in afresh and unpacked in place, and UnpackRecord's result
    // decides the attempt.
    if (password.size() < 2)
        return false;
    buffer.assign(content.begin(), content.end());
    return UnpackRecord(buffer, password);
}

}  // namespace

std::optional<DataFileLayout> layoutOfSize(std::uintmax_t size) {
    switch (size) {
        case layout_size::kDos:
            return DataFileLayout::Dos1536;
        case layout_size::kNames:
            return DataFileLayout::Names3124;
        case layout_size::kKeypads:
            return DataFileLayout::Keypads9730;
        case layout_size::kCurrent:
            return DataFileLayout::Current;
        default:
            return std::nullopt;
    }
}

std::size_t sizeOfLayout(DataFileLayout layout) {
    switch (layout) {
        case DataFileLayout::Dos1536:
            return layout_size::kDos;
        case DataFileLayout::Names3124:
            return layout_size::kNames;
        case DataFileLayout::Keypads9730:
            return layout_size::kKeypads;
        case DataFileLayout::Current:
            return layout_size::kCurrent;
    }
    return 0;
}

std::string layoutText(DataFileLayout layout) {
    if (layout == DataFileLayout::Dos1536)
        return "1536 (DOS)";
    return std::to_string(sizeOfLayout(layout));
}

std::string oldInfoLine(std::span<const uint8_t> infoLines, std::size_t index) {
    return readShortString(infoLines, index * rl::kInfoLineSize, rl::kInfoLineSize);
}

void convertKeypads9730(std::span<const uint8_t> content, DataFileRecord& record) {
    record.clear();
    // The keypad memories sit at the same offset in this layout as in the current record, so one
    // offset serves both source and target.
    record.write(rl::kKeypadMemories, content.subspan(rl::kKeypadMemories, rl::kKeypadMemoriesSize));
    takeInfoAndImage(content.subspan(kKeypadsInfo, kInfoLinesSize),
                     content.subspan(kKeypadsImage, kImageSize), record);
}

void convertNames3124(std::span<const uint8_t> content, DataFileRecord& record) {
    record.clear();
    // The 26 names start at byte 4 and take 1586 bytes, ending at 1590 where the info lines begin.
    // The 510 info bytes then end at 2100, where the image starts.
    takeNames(content.subspan(kNamesFirst, kNameCount * kNameSize), false, record);
    takeInfoAndImage(content.subspan(kNamesInfo, kInfoLinesSize), content.subspan(kNamesImage, kImageSize),
                     record);
}

void convertDos1536(std::span<const uint8_t> content, std::span<const uint8_t> companion,
                    DataFileRecord& record) {
    record.clear();
    // Names are taken only from a companion of exactly 1586 bytes. Any other size, an empty one
    // included, leaves the name fields as cleared.
    if (companion.size() == layout_size::kDosNames)
        takeNames(companion, true, record);
    // The info lines start at byte 2 and end at 512, the image offset.
    takeInfoAndImage(content.subspan(kDosInfoLines, kInfoLinesSize), content.subspan(kDosImage, kImageSize),
                     record);
}

DecodeOutcome decodeDataFile(std::span<const uint8_t> content, const PasswordOrder& passwords,
                             std::span<const uint8_t> companion, DataFileRecord& record,
                             DataFileLayout* layout) {
    // Any size other than the four layout sizes is refused before anything is written.
    const auto found = layoutOfSize(content.size());
    if (!found)
        return DecodeOutcome::UnknownSize;
    // The layout is reported as soon as the size is known, so the caller learns it even when every
    // password then fails.
    if (layout)
        *layout = *found;

    // This layout is not packed, so no password is tried and it always converts.
    if (*found == DataFileLayout::Dos1536) {
        convertDos1536(content, companion, record);
        return DecodeOutcome::Ok;
    }

    // The given password first, then the defaults: only the first for the older layouts.
    std::vector<std::string_view> order{passwords.given};
    // Example: with three default passwords a current-layout file gets four attempts, and an older
    // one at most two.
    const std::size_t defaults = *found == DataFileLayout::Current
                                     ? passwords.defaults.size()
                                     : std::min<std::size_t>(1, passwords.defaults.size());
    for (std::size_t i = 0; i < defaults; ++i)
        order.push_back(passwords.defaults[i]);

    // Unpacking garbles the buffer under a wrong password, so each attempt starts from the file's bytes.
    std::vector<uint8_t> buffer;
    for (const std::string_view password : order) {
        if (!unpackCopy(content, password, buffer))
            continue;
        switch (*found) {
            case DataFileLayout::Current:
                // The unpacked buffer already has the record's layout and is copied in whole at
                // offset 0.
                record.write(0, buffer);
                break;
            case DataFileLayout::Keypads9730:
                convertKeypads9730(buffer, record);
                break;
            case DataFileLayout::Names3124:
                convertNames3124(buffer, record);
                break;
            case DataFileLayout::Dos1536:
                break;
        }
        return DecodeOutcome::Ok;
    }
    // Reached when no password unpacks the content; the record has not been written.
    return DecodeOutcome::WrongPassword;
}

}  // namespace panlink
