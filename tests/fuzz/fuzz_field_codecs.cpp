// The field codecs take typed text from the engineer and bytes from images, files and definition tables.
// Every parser must accept any text, every reader any bytes, and the round trips must hold.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>
#include <string_view>

#include "core/image.h"
#include "editors/bit_codecs.h"
#include "core/code_pages.h"
#include "editors/hex_codecs.h"
#include "editors/mira_map.h"
#include "editors/monitoring_codec.h"
#include "editors/name_codec.h"
#include "editors/pager_codec.h"
#include "editors/phone_codec.h"
#include "editors/tarn_map.h"
#include "editors/time_codec.h"
#include "editors/vela_map.h"

namespace {

using namespace panlink;

// Aborting on a failed condition makes the fuzzer report that input as a crash.
void check(bool condition) {
    if (!condition)
        std::abort();
}

void textParsers(std::string_view text) {
    // Any text must parse; the round trip is only required for values HexText writes as at most
    // six digits.
    const uint32_t value = HexValue(text);
    // HexText pads seven digits to eight, which HexValue refuses; shorter values come back.
    if (value < 0x1000000)
        check(HexValue(HexText(value)) == value);

    // A list that parses between 1 and 16 must survive being written out and parsed again
    // unchanged.
    if (const auto numbers = parseNumberList(text, 1, 16)) {
        check(parseNumberList(numberListText(*numbers), 1, 16) == numbers);
    }
    // The first decode and encode may alter malformed input, but their result must then be stable.
    const std::string utf8 = encodeUtf8(decodeUtf8(text));
    check(encodeUtf8(decodeUtf8(utf8)) == utf8);

    std::array<uint8_t, 48> memory{};
    // The name takes 16 bytes at offset 16 of the 48-byte buffer, so the zero bytes just before it
    // (15) and just after it (32) show that nothing was written outside its field.
    writeName(memory, 16, text, NameConversion::edition("PL"));
    check(readName(memory, 16, NameConversion::edition("PL")).size() <= 16 * 3);
    check(memory[15] == 0 && memory[32] == 0);

    // Reading the phone number back must give a prefix of the dial characters in the typed text,
    // in order.
    PhoneToPanel(memory, 0, NibbleOrder::Swapped, text);
    const std::string number = PhoneFromPanel(memory, 0, NibbleOrder::Swapped, PhoneReader::Escapes);
    std::string typed;
    for (char c : text) {
        if (isDialCharacter(c, DialSet::Extended))
            typed += c;
    }
    check(typed.starts_with(number));

    TimeToPanel(memory, 0, text);
    // A time read back is either a single space or five characters.
    const std::string time = TimeFromPanel(memory, 0);
    check(time == " " || time.size() == 5);

    // Only the low byte of the code is required to survive being shown and parsed again.
    const uint16_t code = KodFromText(text, NibbleOrder::Swapped);
    const uint8_t low = static_cast<uint8_t>(code);
    check((KodFromText(codeByteText(low, NibbleOrder::Swapped, CodeDisplay::Extended), NibbleOrder::Swapped) &
           0xFF) == low);
    // These two writers have no readback check here; they only have to stay inside the buffer at
    // offsets near its end.
    IdFromText(memory, 46, NibbleOrder::Swapped, text);
    DurationToPanel(memory, 30, DurationUnits::DaysHoursMinutes, text, 5);

    std::array<uint8_t, 40> pager{};
    // Only the first kPagerDigits characters are stored; of those, the pager digit characters must
    // come back in order, with 'e' upper-cased.
    PagerToPanel(pager, 0, text);
    std::string digits;
    for (char c : text.substr(0, kPagerDigits)) {
        if (isPagerDigitCharacter(c))
            digits += c == 'e' ? 'E' : c;
    }
    check(PagerFromPanel(pager, 0) == digits);
    const std::string letters = PagerTextToDigits(text);
    check(letters.size() <= kPagerDigits);
    (void)PagerDigitsToText(letters);
    (void)PagerDigitsToText(text);
}

// Every reader gets the whole input as its length or count, whatever its size, and must stay
// within it.
void byteReaders(std::span<const uint8_t> bytes) {
    (void)KodToSG(bytes, 0, NibbleOrder::Swapped, CodeDisplay::Plain, 2, bytes.size());
    (void)IdToGrid(bytes, 1, NibbleOrder::Straight, IdDigits::WithoutZeros, bytes.size());
    (void)BitsToGrid(bytes, 0, BitOrder::Reversed, bytes.size() * 8);
    (void)BitListText(bytes, bytes.size(), 1);
    (void)PagerFromPanel(bytes, 0);
    (void)PhoneFromPanel(bytes, 0, NibbleOrder::Straight, PhoneReader::Plain);
    (void)readName(bytes, 0, NameConversion::edition("GE"));
    (void)DurationText(bytes, 0, DurationUnits::DaysHoursMinutes, durationWords("PL"), 7);
}

// The image and the definition offsets both come from the input: a hostile definition file must not make
// any field read or write outside the image.
void mapOverHostileDefinitions(std::span<const uint8_t> bytes, std::string_view text) {
    Image image;
    KeypadMemories keypads;
    for (std::size_t i = 0; i < bytes.size() && i < kImageSize; ++i)
        image.at(i) = bytes[i];
    // Each definition name hashes to a position in the input, and two bytes there, high first and
    // masked to 0x07FF, become its offset, so offsets reach 0 to 2047. For bytes 0x12, 0x34 the
    // offset is 0x234. Fewer than two bytes leave every field absent.
    const OffsetLookup lookup = [bytes](std::string_view entry) -> uint16_t {
        if (bytes.size() < 2)
            return kAbsentOffset;
        const std::size_t at = std::hash<std::string_view>{}(entry) % (bytes.size() - 1);
        return static_cast<uint16_t>((bytes[at] << 8 | bytes[at + 1]) & 0x07FF);
    };
    // The first byte chooses the family and its kind (or the Vela revision).
    const uint8_t choice = bytes.empty() ? 6 : bytes[0];
    const DeviceKind miraKinds[] = {kind::MiraV2, kind::MiraPlus, kind::MiraV6};
    const int family = (choice >> 4) % 3;
    const DeviceKind kind = family == 0   ? static_cast<DeviceKind>(choice % 16)
                            : family == 1 ? miraKinds[choice % 3]
                                          : kind::Vela;
    const int velaMinor = choice % 12;
    const FieldMap& map = family == 0 ? tarnMap() : family == 1 ? miraMap() : velaMap();
    const auto fields = resolveFields(map, kind, lookup, velaMinor);
    FieldContext context = mapContext(map, kind, "PL", image.all(), lookup, velaMinor);
    context.revealSecrets = true;
    // A field with a positive `keypad` lives in keypad memory keypad - 1, the others in the image.
    for (const auto& field : fields) {
        const std::span<uint8_t> memory =
            field.keypad > 0 ? keypads.keypad(static_cast<std::size_t>(field.keypad - 1)) : image.all();
        (void)fieldText(field, memory, context);
        (void)fieldBytesText(field, memory, context);
    }
    if (!fields.empty()) {
        // One field, picked by the text's length, is written from the text, to check that storing
        // also stays inside the memories.
        const auto& field = fields[text.size() % fields.size()];
        const std::span<uint8_t> keypad =
            keypads.keypad(field.keypad > 0 ? static_cast<std::size_t>(field.keypad - 1) : 0);
        (void)storeMapField(map, field, image.all(), keypad, text, context, lookup);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    // An empty input holds no choice byte and is skipped.
    if (size == 0)
        return 0;
    // The first byte chooses the part; placing the whole map is slow, so it gets one input in four.
    const std::span<const uint8_t> bytes(data + 1, size - 1);
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    // The map path gets a quarter of the inputs; the rest go to both the text parsers and the byte
    // readers.
    if (data[0] % 4 == 0) {
        mapOverHostileDefinitions(bytes, text);
    } else {
        textParsers(text);
        byteReaders(bytes);
    }
    return 0;
}
