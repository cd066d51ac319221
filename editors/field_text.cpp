#include "editors/field_text.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <optional>

#include "editors/bit_codecs.h"
#include "editors/code_pages.h"
#include "editors/hex_codecs.h"
#include "editors/name_codec.h"
#include "editors/pager_codec.h"
#include "editors/time_codec.h"

namespace panlink {

namespace {

struct LcdBacklightItem {
    std::string_view text;
    uint8_t bits;  // the value of bits 2..5 written for the item
};
constexpr LcdBacklightItem kLcdBacklight[] = {
    {"brak", 0x00},       {"stałe 1/2", 0x08}, {"stałe 1", 0x28},
    {"auto 0-1/2", 0x04}, {"auto 0-1", 0x24},  {"auto 1/2-1", 0x34},
};

int lowestBit(uint8_t mask) {
    return mask == 0 ? 0 : std::countr_zero(static_cast<unsigned>(mask));
}

uint8_t byteOf(const ResolvedField& field, std::span<const uint8_t> memory, std::size_t i = 0) {
    return memory[field.byteAt(i)];
}

int maskedValue(const ResolvedField& field, std::span<const uint8_t> memory) {
    const uint8_t mask = field.descriptor->mask;
    return (byteOf(field, memory) & mask) >> lowestBit(mask);
}

void writeMasked(const ResolvedField& field, std::span<uint8_t> memory, int value) {
    const FieldDescriptor& d = *field.descriptor;
    uint8_t& byte = memory[field.byteAt(0)];
    if (d.storeWholeByte) {
        byte = static_cast<uint8_t>(value);
        return;
    }
    const auto placed = static_cast<uint8_t>((static_cast<unsigned>(value) << lowestBit(d.mask)) & d.mask);
    byte = static_cast<uint8_t>((byte & ~d.mask) | placed);
}

// The field's bytes in order, as a contiguous copy (its bytes may lie apart).
std::vector<uint8_t> bytesOf(const ResolvedField& field, std::span<const uint8_t> memory) {
    std::vector<uint8_t> bytes;
    for (std::size_t i = 0; i < field.descriptor->width; ++i)
        bytes.push_back(byteOf(field, memory, i));
    return bytes;
}

// The bits of a BitSet, in order: bit positions of the mask in each byte, byte after byte.
std::vector<std::size_t> bitSetPositions(const FieldDescriptor& d) {
    std::vector<std::size_t> positions;
    for (std::size_t byte = 0; byte < d.width; ++byte) {
        for (std::size_t bit = 0; bit < 8; ++bit) {
            if ((d.mask >> bit) & 1)
                positions.push_back(byte * 8 + bit);
        }
    }
    return positions;
}

std::string_view trimBlanks(std::string_view text) {
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    return text;
}

std::optional<long> parseInteger(std::string_view text) {
    text = trimBlanks(text);
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

std::string upperAscii(std::string_view text) {
    std::string upper(text);
    for (char& c : upper) {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    }
    return upper;
}

StoreResult refuse(std::string error) {
    return {false, std::move(error)};
}
StoreResult stored() {
    return {true, {}};
}

// A typed number held to the field's range by its overflow rule.
std::optional<long> holdToRange(const FieldDescriptor& d, long value) {
    if (value > d.max) {
        if (d.overflow == Overflow::Refuse)
            return std::nullopt;
        return d.overflow == Overflow::Zero ? 0 : d.max;
    }
    if (value < d.min) {
        if (d.overflow == Overflow::Refuse)
            return std::nullopt;
        return d.min;
    }
    return value;
}

std::string rangeText(const FieldDescriptor& d) {
    return std::to_string(d.min) + ".." + std::to_string(d.max);
}

VocabularyContext vocabularyContext(const FieldContext& context) {
    return {context.kind, context.velaMinor};
}

NameConversion nameConversion(const FieldContext& context) {
    return NameConversion::edition(context.editionCode);
}

std::string characterText(std::span<const uint8_t> bytes) {
    std::string text;
    for (uint8_t byte : bytes) {
        if (byte >= 32)
            appendUtf8(text, windows1250ToUnicode(byte));
    }
    return text;
}

std::string keypadAssignmentText(uint8_t first, uint8_t second) {
    const uint8_t nibbles[] = {static_cast<uint8_t>(first >> 4), static_cast<uint8_t>(first & 0x0F),
                               static_cast<uint8_t>(second >> 4), static_cast<uint8_t>(second & 0x0F)};
    std::string text;
    for (int line = 0; line < 4; ++line) {
        if (line > 0)
            text += "; ";
        text += "CLK " + std::to_string(line + 1) + ": ";
        const uint8_t set = nibbles[line];
        if (set == 0 || set == 15) {
            text += '-';
            continue;
        }
        std::string letters;
        for (int partition = 0; partition < 4; ++partition) {
            if ((set >> (3 - partition)) & 1) {
                if (!letters.empty())
                    letters += ',';
                letters += static_cast<char>('A' + partition);
            }
        }
        text += letters;
    }
    return text;
}

int notificationMessage(uint8_t byte) {
    for (int message = 1; message <= 4; ++message) {
        if ((byte >> (4 - message)) & 1)
            return message;
    }
    return 0;
}

std::string lcdBacklightText(uint8_t byte) {
    const int mode = (byte >> 2) & 0x03;
    const bool full = (byte & 0x20) != 0;
    if (mode == 0)
        return "brak";
    if (mode == 2)
        return full ? "stałe 1" : "stałe 1/2";
    if (mode == 1) {
        switch ((byte >> 4) & 0x03) {
            case 0:
                return "auto 0-1/2";
            case 1:
                return "stałe 1/2";
            case 2:
                return "auto 0-1";
            default:
                return "auto 1/2-1";
        }
    }
    return {};
}

std::string vocabularyFieldText(const FieldDescriptor& d, int code, const FieldContext& context) {
    return vocabularyText(d.vocabulary, code, vocabularyContext(context), VocabularyForm::Numbered);
}

std::string servicePasswordText(std::span<const uint8_t> bytes, Codec codec) {
    std::string digits;
    if (codec == Codec::ServicePassword) {
        for (uint8_t byte : bytes) {
            for (char c : HexText(byte)) {
                if (c >= '0' && c <= '9')
                    digits += c;
            }
        }
    } else {
        for (uint8_t byte : bytes) {
            if (byte < 10)
                digits += static_cast<char>('0' + byte);
        }
    }
    return digits;
}

std::string unmaskedText(const ResolvedField& field, std::span<const uint8_t> memory,
                         const FieldContext& context) {
    const FieldDescriptor& d = *field.descriptor;
    const std::size_t at = field.offset;
    switch (d.codec) {
        case Codec::Text:
            return characterText(bytesOf(field, memory));
        case Codec::Raw:
            return bytesHex(bytesOf(field, memory));
        case Codec::Number:
            return std::to_string(maskedValue(field, memory));
        case Codec::Bcd:
            return HexText(byteOf(field, memory));
        case Codec::Flag:
            return maskedValue(field, memory) != 0 ? "Tak" : "Nie";
        case Codec::Choice: {
            const int value = maskedValue(field, memory);
            for (const auto& item : d.choices) {
                if (item.value == value)
                    return std::string(item.text);
            }
            return {};
        }
        case Codec::VocabularyValue:
            return vocabularyFieldText(d, maskedValue(field, memory), context);
        case Codec::BcdVocabularyValue:
            return vocabularyFieldText(d, BcdToBin(byteOf(field, memory)), context);
        case Codec::BitSet: {
            const auto bytes = bytesOf(field, memory);
            std::vector<int> numbers;
            const auto positions = bitSetPositions(d);
            for (std::size_t k = 0; k < positions.size(); ++k) {
                if (bitAt(bytes, positions[k]))
                    numbers.push_back(d.firstNumber + static_cast<int>(k));
            }
            return numberListText(numbers);
        }
        case Codec::Sensitivity: {
            const int stored = byteOf(field, memory);
            return std::to_string((stored == 0 ? 1 : stored) * 16);
        }
        case Codec::ClockCorrection: {
            const uint8_t byte = byteOf(field, memory);
            const int magnitude = std::min(25, int{BcdToBin(byte & 0x1F)});
            return std::to_string((byte & 0x80) != 0 ? -magnitude : magnitude);
        }
        case Codec::Phone:
            return PhoneFromPanel(memory, at, NibbleOrder::Swapped, context.phoneReader);
        case Codec::Time:
            return TimeFromPanel(memory, at);
        case Codec::Duration:
            return DurationText(memory, at,
                                d.width == 3 ? DurationUnits::DaysHoursMinutes : DurationUnits::HoursMinutes,
                                durationWords(context.editionCode), d.stride);
        case Codec::Code: {
            const auto cells = KodToSG(memory, at, NibbleOrder::Swapped, context.codeDisplay, 1, 1).cells;
            return cells.empty() ? std::string() : cells.front();
        }
        case Codec::Identifier: {
            const IdDigits digits = context.idDigits[d.param == 2 ? 1 : 0];
            const auto cells = IdToGrid(memory, at, NibbleOrder::Swapped, digits, 1);
            return cells.empty() ? std::string() : cells.front();
        }
        case Codec::ServicePassword:
        case Codec::ServicePasswordDigits:
            return servicePasswordText(bytesOf(field, memory), d.codec);
        case Codec::CommunicationPassword:
            return SwappedHex(bytesOf(field, memory));
        case Codec::Name:
            return readName(memory, at, nameConversion(context));
        case Codec::Pager:
            return PagerFromPanel(memory, at);
        case Codec::TelimSlot: {
            const int code = SwapNibbles(byteOf(field, memory));
            const std::string message =
                vocabularyText(Vocabulary::TelimMessage, code, vocabularyContext(context));
            return message.empty() ? HexText(static_cast<uint32_t>(code)) : message;
        }
        case Codec::SwappedHexByte:
            return SwappedHex(byteOf(field, memory));
        case Codec::KeypadAssignment:
            return keypadAssignmentText(byteOf(field, memory, 0), byteOf(field, memory, 1));
        case Codec::NotificationMessage:
            return std::to_string(notificationMessage(byteOf(field, memory)));
        case Codec::LcdBacklight:
            return lcdBacklightText(byteOf(field, memory));
    }
    return {};
}

bool isSecretHidden(const ResolvedField& field, const FieldContext& context) {
    return field.descriptor->access == Access::Secret && !context.revealSecrets;
}

bool fits(const ResolvedField& field, std::size_t memorySize) {
    const FieldDescriptor& d = *field.descriptor;
    return d.width > 0 && field.byteAt(d.width - 1) < memorySize;
}

// Stores a vocabulary or choice value given as a number or as one of its texts.
std::optional<int> vocabularyInput(const FieldDescriptor& d, std::string_view text,
                                   const FieldContext& context) {
    if (const auto code = vocabularyCode(d.vocabulary, text, vocabularyContext(context)))
        return *code;
    // The timer-function cell takes one hex digit.
    if (d.vocabulary == Vocabulary::TarnTimerFunction && trimBlanks(text).size() == 1 &&
        isHexDigit(trimBlanks(text)[0])) {
        return hexDigitValue(trimBlanks(text)[0]);
    }
    const auto number = parseInteger(text);
    if (!number || *number < 0)
        return std::nullopt;
    const auto held = holdToRange(d, *number);
    if (!held)
        return std::nullopt;
    if (d.overflow == Overflow::Refuse) {
        const auto codes = vocabularyCodes(d.vocabulary, vocabularyContext(context));
        if (std::find(codes.begin(), codes.end(), static_cast<int>(*held)) == codes.end())
            return std::nullopt;
    }
    return static_cast<int>(*held);
}

StoreResult storeCode(const ResolvedField& field, std::span<uint8_t> memory, std::string_view text,
                      const FieldContext& context) {
    const std::string upper = upperAscii(text);
    std::string digits;
    for (char c : upper) {
        if (isHexDigit(c)) {
            digits += c;
        } else if (c != ' ' && c != '-') {
            return refuse("a code holds hex digits only");
        }
    }
    if (digits.size() > 2)
        return refuse("a code has at most two digits");
    uint8_t byte = static_cast<uint8_t>(KodFromText(upper, NibbleOrder::Swapped) & 0xFF);
    // In the Telim display a code cannot start with C..F; the editor stores such a code as none.
    if (context.codeDisplay == CodeDisplay::Extended && !digits.empty() && digits[0] >= 'C' &&
        digits[0] <= 'F') {
        byte = 0;
    }
    memory[field.offset] = byte;
    return stored();
}

StoreResult storePhone(const ResolvedField& field, std::span<uint8_t> memory, std::string_view text) {
    if (text.size() > kPhoneDigits)
        return refuse("a telephone number has at most 16 characters");
    for (char c : text) {
        if (!isDialCharacter(c, true))
            return refuse(std::string("a telephone number cannot hold \"") + c + "\"");
    }
    PhoneToPanel(memory, field.offset, NibbleOrder::Swapped, text);
    return stored();
}

StoreResult storeTime(const ResolvedField& field, std::span<uint8_t> memory, std::string_view text) {
    for (char c : text) {
        if (!(c >= '0' && c <= '9') && c != ' ' && c != kTimeSeparator)
            return refuse("a time is typed as HH:MM");
    }
    TimeToPanel(memory, field.offset, text);
    return stored();
}

StoreResult storeDuration(const ResolvedField& field, std::span<uint8_t> memory, std::string_view text) {
    const FieldDescriptor& d = *field.descriptor;
    const std::size_t digits = static_cast<std::size_t>(
        std::count_if(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }));
    if (digits > 2u * d.width)
        return refuse("too many digits for the period");
    DurationToPanel(memory, field.offset,
                    d.width == 3 ? DurationUnits::DaysHoursMinutes : DurationUnits::HoursMinutes, text,
                    d.stride);
    return stored();
}

StoreResult storeServicePassword(const ResolvedField& field, std::span<uint8_t> memory,
                                 std::string_view text) {
    const FieldDescriptor& d = *field.descriptor;
    if (text.size() > 6)
        return refuse("the service password has at most 6 digits");
    for (char c : text) {
        if (c < '0' || c > '9')
            return refuse("the service password holds digits only");
    }
    std::string filled(text);
    filled.resize(6, 'A');
    if (d.codec == Codec::ServicePassword) {
        for (std::size_t i = 0; i < 3; ++i) {
            memory[field.byteAt(i)] = static_cast<uint8_t>(HexValue(filled.substr(2 * i, 2)));
        }
    } else {
        for (std::size_t i = 0; i < 6; ++i) {
            memory[field.byteAt(i)] = static_cast<uint8_t>(HexValue(std::string("0") + filled[i]));
        }
    }
    return stored();
}

StoreResult storeCommunicationPassword(const ResolvedField& field, std::span<uint8_t> memory,
                                       std::string_view text) {
    const std::string upper = upperAscii(text);
    if (upper.size() != 6 || !std::all_of(upper.begin(), upper.end(), [](char c) {
            return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F');
        })) {
        return refuse("a communication password is exactly 6 characters 0-9, A-F");
    }
    for (std::size_t i = 0; i < 3; ++i) {
        std::string pair = upper.substr(2 * i, 2);
        std::swap(pair[0], pair[1]);
        memory[field.byteAt(i)] = static_cast<uint8_t>(HexValue(pair));
    }
    return stored();
}

StoreResult storeBitSet(const ResolvedField& field, std::span<uint8_t> memory, std::string_view text) {
    const FieldDescriptor& d = *field.descriptor;
    const auto positions = bitSetPositions(d);
    const int last = d.firstNumber + static_cast<int>(positions.size()) - 1;
    const auto numbers = parseNumberList(text, d.firstNumber, last);
    if (!numbers) {
        return refuse("expected a list of numbers " + std::to_string(d.firstNumber) + ".." +
                      std::to_string(last) + " such as 1-3,5, or - for none");
    }
    std::vector<uint8_t> bytes = bytesOf(field, memory);
    for (std::size_t k = 0; k < positions.size(); ++k) {
        const bool set = std::find(numbers->begin(), numbers->end(), d.firstNumber + static_cast<int>(k)) !=
                         numbers->end();
        setBitAt(bytes, positions[k], set);
    }
    for (std::size_t i = 0; i < bytes.size(); ++i)
        memory[field.byteAt(i)] = bytes[i];
    return stored();
}

StoreResult storeTelimSlot(const ResolvedField& field, std::span<uint8_t> memory, std::string_view text,
                           const FieldContext& context) {
    const std::string_view trimmed = trimBlanks(text);
    std::optional<int> code;
    if (trimmed.size() == 2 && isHexDigit(trimmed[0]) && isHexDigit(trimmed[1])) {
        code = static_cast<int>(HexValue(trimmed));
    } else {
        for (int candidate : vocabularyCodes(Vocabulary::TelimMessage, vocabularyContext(context))) {
            const std::string message =
                vocabularyText(Vocabulary::TelimMessage, candidate, vocabularyContext(context));
            if (message == text || trimBlanks(message.substr(0, message.size() - 2)) == trimmed)
                code = candidate;
        }
    }
    if (!code)
        return refuse("expected a Telim message or its two hex digits");
    memory[field.offset] = SwapNibbles(static_cast<uint8_t>(*code));
    return stored();
}

StoreResult storeUnchecked(const ResolvedField& field, std::span<uint8_t> memory, std::string_view text,
                           const FieldContext& context) {
    const FieldDescriptor& d = *field.descriptor;
    switch (d.codec) {
        case Codec::Text:
        case Codec::Raw:
        case Codec::KeypadAssignment:
            return refuse("the field is not edited");
        case Codec::Number:
        case Codec::Bcd: {
            const auto number = parseInteger(text);
            if (!number || *number < 0)
                return refuse("expected a number " + rangeText(d));
            const auto held = holdToRange(d, *number);
            if (!held)
                return refuse("expected a number " + rangeText(d));
            if (d.codec == Codec::Bcd) {
                memory[field.offset] = BinToBcd(static_cast<unsigned>(*held));
            } else {
                writeMasked(field, memory, static_cast<int>(*held));
            }
            return stored();
        }
        case Codec::Flag: {
            const std::string upper = upperAscii(trimBlanks(text));
            if (upper == "TAK" || upper == "1") {
                writeMasked(field, memory, 1);
            } else if (upper == "NIE" || upper == "0") {
                writeMasked(field, memory, 0);
            } else {
                return refuse("expected Tak or Nie (1 or 0)");
            }
            return stored();
        }
        case Codec::Choice: {
            const auto number = parseInteger(text);
            for (const auto& item : d.choices) {
                if (item.text == text || (number && *number == item.value)) {
                    writeMasked(field, memory, item.value);
                    return stored();
                }
            }
            std::string items;
            for (const auto& item : d.choices)
                items += (items.empty() ? "" : ", ") + std::string(item.text);
            return refuse("expected one of: " + items);
        }
        case Codec::VocabularyValue:
        case Codec::BcdVocabularyValue: {
            const auto code = vocabularyInput(d, text, context);
            if (!code)
                return refuse("expected a code " + rangeText(d) + " or its text");
            if (d.codec == Codec::BcdVocabularyValue) {
                memory[field.offset] = BinToBcd(static_cast<unsigned>(*code));
            } else {
                writeMasked(field, memory, *code);
            }
            return stored();
        }
        case Codec::BitSet:
            return storeBitSet(field, memory, text);
        case Codec::Sensitivity: {
            const auto number = parseInteger(text);
            if (!number)
                return refuse("expected milliseconds " + rangeText(d));
            const long ms = std::clamp<long>(*number, d.min, d.max);
            memory[field.offset] = static_cast<uint8_t>((ms + 8) / 16);
            return stored();
        }
        case Codec::ClockCorrection: {
            const auto number = parseInteger(text);
            if (!number)
                return refuse("expected seconds per day " + rangeText(d));
            const long seconds = std::clamp<long>(*number, d.min, d.max);
            const auto magnitude = static_cast<unsigned>(seconds < 0 ? -seconds : seconds);
            memory[field.offset] = static_cast<uint8_t>(BinToBcd(magnitude) | (seconds < 0 ? 0x80 : 0x00));
            return stored();
        }
        case Codec::Phone:
            return storePhone(field, memory, text);
        case Codec::Time:
            return storeTime(field, memory, text);
        case Codec::Duration:
            return storeDuration(field, memory, text);
        case Codec::Code:
            return storeCode(field, memory, text, context);
        case Codec::Identifier: {
            if (text.size() > 4)
                return refuse("an identifier has at most 4 characters");
            if (!IdFromText(memory, field.offset, NibbleOrder::Swapped, upperAscii(text))) {
                return refuse("an identifier needs at least 3 characters");
            }
            return stored();
        }
        case Codec::ServicePassword:
        case Codec::ServicePasswordDigits:
            return storeServicePassword(field, memory, text);
        case Codec::CommunicationPassword:
            return storeCommunicationPassword(field, memory, text);
        case Codec::Name:
            if (decodeUtf8(text).size() > kNameLength)
                return refuse("a name has at most 16 characters");
            writeName(memory, field.offset, text, nameConversion(context));
            return stored();
        case Codec::Pager:
            if (text.size() > kPagerDigitLimit)
                return refuse("a pager message has at most 60 digits");
            if (!std::all_of(text.begin(), text.end(), isPagerDigitCharacter)) {
                return refuse("a pager message holds 0-9, #, * and E");
            }
            PagerToPanel(memory, field.offset, text);
            return stored();
        case Codec::TelimSlot:
            return storeTelimSlot(field, memory, text, context);
        case Codec::SwappedHexByte: {
            const std::string_view trimmed = trimBlanks(text);
            if (trimmed.size() != 2 || !isHexDigit(trimmed[0]) || !isHexDigit(trimmed[1])) {
                return refuse("expected two hex digits");
            }
            memory[field.offset] =
                static_cast<uint8_t>(hexDigitValue(trimmed[1]) << 4 | hexDigitValue(trimmed[0]));
            return stored();
        }
        case Codec::NotificationMessage: {
            const auto number = parseInteger(text);
            if (!number || *number < 0 || *number > 4)
                return refuse("expected 0 (voice) or a pager message 1..4");
            uint8_t& byte = memory[field.offset];
            byte = static_cast<uint8_t>(byte & 0xF0);
            if (*number > 0)
                byte = static_cast<uint8_t>(byte | (1u << (4 - *number)));
            return stored();
        }
        case Codec::LcdBacklight:
            for (const auto& item : kLcdBacklight) {
                if (item.text == text) {
                    uint8_t& byte = memory[field.offset];
                    byte = static_cast<uint8_t>((byte & ~0x3C) | item.bits);
                    return stored();
                }
            }
            return refuse("expected brak, stałe 1/2, stałe 1, auto 0-1/2, auto 0-1 or auto 1/2-1");
    }
    return refuse("the field is not edited");
}

}  // namespace

std::string fieldText(const ResolvedField& field, std::span<const uint8_t> memory,
                      const FieldContext& context) {
    if (!fits(field, memory.size()))
        return {};
    if (isSecretHidden(field, context))
        return std::string(kMaskedSecret);
    return unmaskedText(field, memory, context);
}

std::string fieldBytesText(const ResolvedField& field, std::span<const uint8_t> memory,
                           const FieldContext& context) {
    if (!fits(field, memory.size()))
        return {};
    const auto bytes = bytesOf(field, memory);
    if (isSecretHidden(field, context)) {
        std::string masked;
        for (std::size_t i = 0; i < bytes.size(); ++i)
            masked += i == 0 ? "**" : " **";
        return masked;
    }
    return bytesHex(bytes);
}

bool fieldDiffers(const ResolvedField& field, std::span<const uint8_t> a, std::span<const uint8_t> b) {
    if (!fits(field, a.size()) || !fits(field, b.size()))
        return false;
    const FieldDescriptor& d = *field.descriptor;
    for (std::size_t i = 0; i < d.width; ++i) {
        const std::size_t at = field.byteAt(i);
        if (((a[at] ^ b[at]) & d.mask) != 0)
            return true;
    }
    return false;
}

StoreResult storeFieldText(const ResolvedField& field, std::span<uint8_t> memory, std::string_view text,
                           const FieldContext& context) {
    if (!fits(field, memory.size()))
        return refuse("the field lies outside the memory");
    if (field.descriptor->access == Access::ReadOnly)
        return refuse("the field is not edited");
    return storeUnchecked(field, memory, text, context);
}

}  // namespace panlink
