/*
 * Turns a resolved field's bytes into the text the editors, printouts and command line show, and
 * checks and stores text typed back into a field. Reading goes from fieldText to unmaskedText,
 * which dispatches on the descriptor's codec. Storing goes from storeFieldText to storeUnchecked,
 * which sends numbers, flags, choices and bit sets to storeTypedValue and the value layer and
 * parses the text-like codecs itself. Both entry points first check that the field fits the memory
 * span given, and secret fields are masked on reading unless the context asks to reveal them.
 * Every store returns a StoreResult whose error is an untranslated message with %1-style
 * placeholders, which refusalText translates through the workspace and fills with the arguments.
 */
#include "editors/field_text.h"

#include <algorithm>
#include <charconv>
#include <optional>

#include "core/ascii_case.h"
#include "core/code_pages.h"
#include "core/workspace.h"
#include "editors/bit_codecs.h"
#include "editors/change_highlight.h"
#include "editors/field_bytes.h"
#include "editors/field_value.h"
#include "editors/hex_codecs.h"
#include "editors/name_codec.h"
#include "editors/pager_codec.h"
#include "editors/time_codec.h"

namespace panlink {

using namespace field_bytes;

namespace {

// Strips only spaces at both ends; tabs and other blanks stay, and later make a number or a token
// fail to parse.
std::string_view trimBlanks(std::string_view text) {
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    return text;
}

// Reads a whole decimal integer: blanks are trimmed, one leading '+' is dropped, and a '-' is
// accepted by from_chars. Anything left over refuses the text, so "+12 " gives 12 while "12a", ""
// and "1 2" give nullopt.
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

// A refusal carries an untranslated message whose %1, %2... placeholders refusalText later fills
// from the arguments.
StoreResult refuse(std::string error, std::vector<std::string> arguments = {}) {
    return {false, std::move(error), std::move(arguments)};
}
StoreResult stored() {
    return {true, {}, {}};
}

// Shown in refusals, for example "0..255" for the default range.
std::string rangeText(const NumberRange& range) {
    return std::to_string(range.min) + ".." + std::to_string(range.max);
}

VocabularyContext vocabularyContext(const FieldContext& context) {
    return {context.kind, context.velaMinor};
}

// Names of descriptors marked unconverted pass their bytes unchanged; the rest use the edition's
// character conversion chosen by the context's edition code. Reading and storing use the same
// choice, so a name reads back as it was typed.
NameConversion nameConversion(const ResolvedField& field, const FieldContext& context) {
    if (!field.descriptor->convertsCharacters)
        return NameConversion::raw();
    return NameConversion::edition(context.editionCode);
}

// Control bytes below 32, such as padding zeros, are dropped; each other byte is taken as
// Windows-1250 and appended as UTF-8.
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

// ServicePassword keeps the decimal digits of each byte's hex text, so the A nibbles of empty
// positions vanish: 0x12 0x3A 0xAA reads "123". ServicePasswordDigits keeps each byte below 10 as
// one digit and drops the rest.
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

// The unit after an output's time: minutes when the companion bit is set.
std::string_view outputTimeUnit(const ResolvedField& field, std::span<const uint8_t> memory) {
    return companionValue(field, memory) != 0 ? "min." : "sek.";
}

// Input bytes win: when any bit of the input set is set, the inputs are listed. Otherwise the
// partition bits of the companion are listed, and with both empty the output follows everything.
std::string outputTriggerSummary(const ResolvedField& field, std::span<const uint8_t> memory) {
    const auto inputs = bytesOf(field, memory);
    if (std::any_of(inputs.begin(), inputs.end(), [](uint8_t byte) { return byte != 0; }))
        return "Wejścia: " + BitListText(inputs, static_cast<int>(inputs.size()), 1);
    const auto partitions = static_cast<uint8_t>(companionValue(field, memory));
    if (partitions != 0) {
        const uint8_t set[] = {partitions};
        return "Strefy: " + BitListText(set, 1, 1);
    }
    return "Wszystko";
}

// Finds the code a choice-like field stores and returns its choice text. BCD vocabulary bytes are
// decoded first (0x12 is code 12). Telim slots swap the nibbles back and fall back to the code's
// hex when it has no text. The OUT5/6 transmission reads through readChoice and shows nothing when
// no item matches, and other codecs use the masked bits.
std::string choiceFieldText(const ResolvedField& field, std::span<const uint8_t> memory,
                            const FieldContext& context) {
    const FieldDescriptor& d = *field.descriptor;
    int code = 0;
    switch (d.codec) {
        case Codec::BcdVocabularyValue:
            code = BcdToBin(byteOf(field, memory));
            break;
        case Codec::TelimSlot: {
            code = SwapNibbles(byteOf(field, memory));
            const std::string message = choiceText(field, code, context);
            return message.empty() ? HexText(static_cast<uint32_t>(code)) : message;
        }
        case Codec::Out56Transmission: {
            const auto value = readChoice(field, memory, context);
            return value ? choiceText(field, *value, context) : std::string();
        }
        default:
            code = maskedValue(field, memory);
            break;
    }
    return choiceText(field, code, context);
}

// Formats a field's stored bytes by codec without regard to secrecy; fieldText decides masking and
// checks that the field fits before calling here.
std::string unmaskedText(const ResolvedField& field, std::span<const uint8_t> memory,
                         const FieldContext& context) {
    const FieldDescriptor& d = *field.descriptor;
    const std::size_t at = field.offset;
    switch (d.codec) {
        case Codec::Text:
            return characterText(bytesOf(field, memory));
        case Codec::Raw:
            return bytesHex(bytesOf(field, memory));
        case Codec::Bcd:
            // The stored digits as they are, also when they are not a valid BCD byte.
            return HexText(byteOf(field, memory));
        // The time's BCD digits as they stand, followed by the unit its companion bit selects.
        case Codec::OutputTime:
            return HexText(byteOf(field, memory)) + ' ' + std::string(outputTimeUnit(field, memory));
        case Codec::Number:
        case Codec::Sensitivity:
        case Codec::ClockCorrection:
        case Codec::NotificationMessage:
        case Codec::FourSecondUnits:
            // A value the value layer cannot read shows as 0.
            return std::to_string(readNumber(field, memory).value_or(0));
        case Codec::Flag:
            // An unreadable flag shows as Nie.
            return readFlag(field, memory).value_or(false) ? "Tak" : "Nie";
        case Codec::Choice:
        case Codec::VocabularyValue:
        case Codec::BcdVocabularyValue:
        case Codec::TelimSlot:
        case Codec::Out56Transmission:
            return choiceFieldText(field, memory, context);
        // The k-th position that bitSetPositions lists is numbered firstNumber + k, so with
        // firstNumber 1 a set bit at the third position shows as 3.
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
        case Codec::Phone:
            return PhoneFromPanel(memory, at, d.nibbles, context.phoneReader);
        case Codec::Time:
            return TimeFromPanel(memory, at);
        case Codec::Duration:
            // The stride is passed on so that the duration's bytes are read at the spacing the
            // descriptor gives.
            return DurationText(memory, at,
                                d.width == 3 ? DurationUnits::DaysHoursMinutes : DurationUnits::HoursMinutes,
                                durationWords(context.editionCode), d.stride);
        case Codec::Code: {
            const auto cells =
                KodToSG(memory, at, d.nibbles, context.codeDisplay, static_cast<int>(d.width), 1).cells;
            std::string code = cells.empty() ? std::string() : cells.front();
            // The '+' marks a one-character code to which the user's number is appended; storeCode
            // drops it again when such text is stored.
            if (d.appendsUserNumber && context.userNumberInCodes &&
                std::count_if(code.begin(), code.end(), [](char c) { return c != ' '; }) == 1) {
                code += '+';
            }
            return code;
        }
        case Codec::Identifier: {
            // Station 2 uses the second digit setting; every other station value, 0 included, uses
            // the first.
            const IdDigits digits = context.idDigits[d.station == 2 ? 1 : 0];
            const auto cells = IdToGrid(memory, at, d.nibbles, digits, 1);
            return cells.empty() ? std::string() : cells.front();
        }
        case Codec::ServicePassword:
        case Codec::ServicePasswordDigits:
            return servicePasswordText(bytesOf(field, memory), d.codec);
        // Swapped order goes through SwappedHex; straight order writes each byte's two hex digits
        // as they are.
        case Codec::CommunicationPassword: {
            const auto bytes = bytesOf(field, memory);
            if (d.nibbles == NibbleOrder::Swapped)
                return SwappedHex(bytes);
            std::string text;
            for (uint8_t byte : bytes)
                text += HexText(byte);
            return text;
        }
        case Codec::Name:
            return readName(memory, at, nameConversion(field, context));
        case Codec::Pager:
            return PagerFromPanel(memory, at);
        case Codec::SwappedHexByte:
            return SwappedHex(byteOf(field, memory));
        case Codec::KeypadAssignment:
            return keypadAssignmentText(byteOf(field, memory, 0), byteOf(field, memory, 1));
        case Codec::OutputTriggerSummary:
            return outputTriggerSummary(field, memory);
        case Codec::Custom:
            return d.custom ? d.custom->text(field, memory, context) : std::string();
    }
    // Reached for a codec value that no case handles; such a field shows empty.
    return {};
}

// Only Access::Secret fields are hidden, and only while the context does not ask to reveal them.
bool isSecretHidden(const ResolvedField& field, const FieldContext& context) {
    return field.descriptor->access == Access::Secret && !context.revealSecrets;
}

// The allowed values of a choice as a refusal names them.
std::string allowedChoices(const ResolvedField& field, const FieldContext& context) {
    // Joins the texts of the offered options with ", " for the "expected one of" refusal.
    std::string list;
    for (const auto& option : choiceOptions(field, context))
        list += (list.empty() ? "" : ", ") + option.text;
    return list;
}

// The code a typed choice names: an item's text (plain or as the list shows it) or its number as the list
// writes it (hexadecimal for the transmission formats, one hexadecimal digit or a decimal number for the
// timer functions, decimal otherwise). Only the items the list offers can be named.
std::optional<int> typedChoice(const ResolvedField& field, std::string_view text,
                               const FieldContext& context) {
    const FieldDescriptor& d = *field.descriptor;
    const auto options = choiceOptions(field, context);
    const std::string_view trimmed = trimBlanks(text);
    // Tried in order: the option text as listed, a listed item's plain text, a vocabulary name,
    // then a number; the first hit wins.
    for (const auto& option : options) {
        if (option.text == trimmed)
            return option.value;
    }
    if (d.codec == Codec::Choice) {
        // An alias names the listed item of the same text.
        for (const auto& item : d.choices) {
            if (!item.listed || item.text != trimmed)
                continue;
            return item.value;
        }
    }
    if (d.codec == Codec::VocabularyValue || d.codec == Codec::BcdVocabularyValue) {
        if (const auto code = vocabularyCode(d.vocabulary, trimmed, vocabularyContext(context)))
            return *code;
    }
    std::optional<long> number;
    // The number is read as the list writes it: one or two hex digits for transmission formats
    // ("1A" is 26), one hex digit for the Tarn timer functions ("B" is 11, while "12" falls
    // through to decimal), and decimal otherwise. Telim slots take no number here.
    const bool hexList = d.codec == Codec::VocabularyValue && d.vocabulary == Vocabulary::TransmissionFormat;
    const bool timerList = d.codec == Codec::VocabularyValue && d.vocabulary == Vocabulary::TarnTimerFunction;
    if (hexList) {
        if (!trimmed.empty() && trimmed.size() <= 2 &&
            std::all_of(trimmed.begin(), trimmed.end(), isHexDigit))
            number = HexValue(trimmed);
    } else if (timerList && trimmed.size() == 1 && isHexDigit(trimmed[0])) {
        number = hexDigitValue(trimmed[0]);
    } else if (d.codec != Codec::TelimSlot) {
        number = parseInteger(trimmed);
    }
    if (!number)
        return std::nullopt;
    // A parsed number counts only when it equals an offered option's value, so unlisted codes
    // cannot be named by number.
    for (const auto& option : options) {
        if (option.value == *number)
            return option.value;
    }
    return std::nullopt;
}

// A duration typed as the dump shows it ("1 dni 2 godz. 3 min.", groups of one or two digits, each with
// its unit word) or as the editor's mask holds it (all the digits, two per unit). Each group must lie in
// its unit's range; the text is never spread over the groups another way.
StoreResult storeDuration(const ResolvedField& field, std::span<uint8_t> memory, std::string_view text,
                          const FieldContext& context) {
    const FieldDescriptor& d = *field.descriptor;
    // Three bytes mean days, hours and minutes, and two mean hours and minutes; days are held to
    // 0..99, hours to 0..23 and minutes to 0..59.
    const DurationUnits units = d.width == 3 ? DurationUnits::DaysHoursMinutes : DurationUnits::HoursMinutes;
    const DurationWords words = durationWords(context.editionCode);
    std::vector<std::string_view> unitWords;
    std::vector<int> limits;
    if (units == DurationUnits::DaysHoursMinutes) {
        unitWords.push_back(words.days);
        limits.push_back(99);
    }
    unitWords.push_back(words.hours);
    limits.push_back(23);
    unitWords.push_back(words.minutes);
    limits.push_back(59);

    // The expected shape, built from the edition's unit words, is quoted in the refusal: N, then
    // the days word, N, then the hours word, and so on.
    std::string shape;
    for (std::size_t i = 0; i < unitWords.size(); ++i)
        shape += std::string(i == 0 ? "" : " ") + "N " + std::string(unitWords[i]);
    const auto expected = [&] { return refuse("expected a period such as \"%1\" (N of one or two digits)", {shape}); };

    // Splits at spaces; trimming each rest makes a run of spaces count as one separator.
    std::vector<std::string_view> tokens;
    std::string_view rest = trimBlanks(text);
    while (!rest.empty()) {
        const std::size_t blank = rest.find(' ');
        tokens.push_back(rest.substr(0, blank));
        rest = blank == std::string_view::npos ? std::string_view() : trimBlanks(rest.substr(blank));
    }
    auto allDigits = [](std::string_view token) {
        return !token.empty() &&
               std::all_of(token.begin(), token.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    std::vector<int> groups;
    // In mask form there is one token of exactly two digits per unit, so "010203" gives 1, 2, 3 on
    // a three-byte field. In word form the tokens are number and unit-word pairs, each number of
    // one or two digits and each word matching the edition's word exactly. Any other token count,
    // such as "0203" on a three-byte field, is refused.
    if (tokens.size() == 1 && allDigits(tokens[0]) && tokens[0].size() == 2 * unitWords.size()) {
        for (std::size_t i = 0; i < unitWords.size(); ++i)
            groups.push_back((tokens[0][2 * i] - '0') * 10 + (tokens[0][2 * i + 1] - '0'));
    } else if (tokens.size() == 2 * unitWords.size()) {
        for (std::size_t i = 0; i < unitWords.size(); ++i) {
            const std::string_view number = tokens[2 * i];
            if (!allDigits(number) || number.size() > 2 || tokens[2 * i + 1] != unitWords[i])
                return expected();
            groups.push_back(number.size() == 1 ? number[0] - '0'
                                                : (number[0] - '0') * 10 + (number[1] - '0'));
        }
    } else {
        return expected();
    }
    // Checked after parsing so that the refusal names the group: 24 hours is refused as out of
    // range 0..23.
    for (std::size_t i = 0; i < groups.size(); ++i) {
        if (groups[i] > limits[i]) {
            return refuse("%1 %2 is out of range 0..%3",
                          {std::to_string(groups[i]), std::string(unitWords[i]), std::to_string(limits[i])});
        }
    }
    // Rebuilds the mask form for DurationToPanel, two digits per group, so 1, 2, 3 becomes
    // "010203".
    std::string digits;
    for (int group : groups)
        digits += std::to_string(group / 10) + std::to_string(group % 10);
    DurationToPanel(memory, field.offset, units, digits, d.stride);
    return stored();
}

StoreResult storeCode(const ResolvedField& field, std::span<uint8_t> memory, std::string_view text,
                      const FieldContext& context) {
    // Spaces and dashes may separate the digits, and any other non-hex character refuses the code;
    // lowercase hex passes because the text is uppercased first. A trailing '+' is dropped only
    // for fields that append the user number; elsewhere it is refused.
    std::string upper = upperAscii(text);
    // The "+" that shows the user's number is added is not part of the code.
    if (field.descriptor->appendsUserNumber && upper.ends_with('+'))
        upper.pop_back();
    std::string digits;
    for (char c : upper) {
        if (isHexDigit(c)) {
            digits += c;
        } else if (c != ' ' && c != '-') {
            return refuse("a code holds hex digits only");
        }
    }
    const FieldDescriptor& d = *field.descriptor;
    if (d.width == 2) {
        // A code of two bytes (the Mira's station identifiers): four digits, the first pair in the first
        // byte.
        if (digits.size() > 4)
            return refuse("a code has at most four digits");
        // KodFromText gets the uppercased text with its separators. Its 16-bit result is stored
        // high byte first at the field's first byte, and the low byte at the next stride step.
        const uint16_t code = KodFromText(upper, d.nibbles);
        memory[field.byteAt(0)] = static_cast<uint8_t>(code >> 8);
        memory[field.byteAt(1)] = static_cast<uint8_t>(code & 0xFF);
        return stored();
    }
    if (digits.size() > 2)
        return refuse("a code has at most two digits");
    // A one-byte code keeps only the low byte of KodFromText's result.
    uint8_t byte = static_cast<uint8_t>(KodFromText(upper, d.nibbles) & 0xFF);
    // In the Telim display a code cannot start with C..F; the editor stores such a code as none.
    if (context.codeDisplay == CodeDisplay::Extended && !digits.empty() && digits[0] >= 'C' &&
        digits[0] <= 'F') {
        byte = 0;
    }
    memory[field.offset] = byte;
    return stored();
}

StoreResult storePhone(const ResolvedField& field, std::span<uint8_t> memory, std::string_view text,
                       const FieldContext& context) {
    // The length is counted in bytes of the typed text, and each byte must be a dial character of
    // the context's dial set.
    if (text.size() > kPhoneDigits)
        return refuse("a telephone number has at most 16 characters");
    for (char c : text) {
        if (!isDialCharacter(c, context.dialSet))
            return refuse("a telephone number cannot hold \"%1\"", {std::string(1, c)});
    }
    PhoneToPanel(memory, field.offset, field.descriptor->nibbles, text);
    return stored();
}

// Only the characters are checked here (digits, spaces and the time separator); the text goes to
// TimeToPanel as typed.
StoreResult storeTime(const ResolvedField& field, std::span<uint8_t> memory, std::string_view text) {
    for (char c : text) {
        if (!(c >= '0' && c <= '9') && c != ' ' && c != kTimeSeparator)
            return refuse("a time is typed as HH:MM");
    }
    TimeToPanel(memory, field.offset, text);
    return stored();
}

StoreResult storeIdentifier(const ResolvedField& field, std::span<uint8_t> memory, std::string_view text) {
    // Counted in characters: a letter of two bytes must not pass for two digits.
    const std::u32string characters = decodeUtf8(text);
    for (char32_t c : characters) {
        if (c >= 0x80 || !isHexDigit(static_cast<char>(c)))
            return refuse("an identifier holds hexadecimal digits 0-9, A-F only");
    }
    // Three or four hex digits are accepted. IdFromText receives the uppercased text, so "1a2" is
    // stored as 1A2.
    if (characters.size() < 3 || characters.size() > 4)
        return refuse("an identifier has 3 or 4 hexadecimal digits");
    IdFromText(memory, field.offset, field.descriptor->nibbles, upperAscii(text));
    return stored();
}

StoreResult storeName(const ResolvedField& field, std::span<uint8_t> memory, std::string_view text,
                      const FieldContext& context) {
    // Counted in decoded characters, not bytes. Each character is then checked against the
    // conversion writeName will use, so a refusal names the first character the panel cannot show,
    // re-encoded as UTF-8.
    if (decodeUtf8(text).size() > kNameLength)
        return refuse("a name has at most 16 characters");
    if (const auto character = unstorableNameCharacter(text, nameConversion(field, context))) {
        std::string shown;
        appendUtf8(shown, *character);
        return refuse("the panel cannot show \"%1\" in a name", {shown});
    }
    writeName(memory, field.offset, text, nameConversion(field, context));
    return stored();
}

StoreResult storeServicePassword(const ResolvedField& field, std::span<uint8_t> memory,
                                 std::string_view text) {
    const FieldDescriptor& d = *field.descriptor;
    // Up to six decimal digits are accepted, and positions not typed are filled with 'A'.
    if (text.size() > 6)
        return refuse("the service password has at most 6 digits");
    for (char c : text) {
        if (c < '0' || c > '9')
            return refuse("the service password holds digits only");
    }
    std::string filled(text);
    filled.resize(6, 'A');
    // ServicePassword packs two positions per byte read as hex, so "123" becomes "123AAA" and the
    // bytes 0x12, 0x3A, 0xAA. ServicePasswordDigits gives one byte per position: 0..9 for a digit
    // and 10 for a filled position.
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
    // Two digits a byte: six for the Tarn and Mira, sixteen for the Vela; stored only when complete.
    const FieldDescriptor& d = *field.descriptor;
    // The text must be exactly two hex digits per byte of width; a shorter or longer text stores
    // nothing. Lowercase passes through upperAscii.
    const std::string upper = upperAscii(text);
    const std::size_t length = 2u * d.width;
    if (upper.size() != length || !std::all_of(upper.begin(), upper.end(), [](char c) {
            return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F');
        })) {
        if (length == 6)
            return refuse("a communication password is exactly 6 characters 0-9, A-F");
        return refuse("a communication password is exactly %1 characters 0-9, A-F", {std::to_string(length)});
    }
    // In swapped order each typed pair is reversed before parsing, so "12" is stored as 0x21;
    // straight order stores 0x12.
    for (std::size_t i = 0; i < d.width; ++i) {
        std::string pair = upper.substr(2 * i, 2);
        if (d.nibbles == NibbleOrder::Swapped)
            std::swap(pair[0], pair[1]);
        memory[field.byteAt(i)] = static_cast<uint8_t>(HexValue(pair));
    }
    return stored();
}

StoreResult storeTelimSlot(const ResolvedField& field, std::span<uint8_t> memory, std::string_view text,
                           const FieldContext& context) {
    const std::string_view trimmed = trimBlanks(text);
    std::optional<int> code;
    // Two hex digits name the code directly. Otherwise each Telim message text is compared with
    // the typed text, either whole or trimmed without its last two characters. The loop does not
    // stop at a match, so the last matching code is kept.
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
    // Stored with the nibbles swapped, the reverse of what choiceFieldText does when reading.
    memory[field.offset] = SwapNibbles(static_cast<uint8_t>(*code));
    return stored();
}

// Numbers, flags, choices and sets are read from the text and stored through the value layer.
StoreResult storeTypedValue(const ResolvedField& field, std::span<uint8_t> memory, std::string_view text,
                            const FieldContext& context) {
    const FieldDescriptor& d = *field.descriptor;
    // valueKind comes from the value layer; Text kinds are not stored here and are refused below.
    switch (valueKind(field)) {
        case ValueKind::Number: {
            const NumberRange range = numberRange(field);
            std::string_view number = trimBlanks(text);
            // An output's time may carry the unit it is shown with, and only that one.
            if (d.codec == Codec::OutputTime) {
                // The unit follows the companion bit currently in memory, so "5 min." is accepted
                // only while the time counts minutes.
                const std::string unit = ' ' + std::string(outputTimeUnit(field, memory));
                if (number.ends_with(unit))
                    number.remove_suffix(unit.size());
            }
            const auto typed = parseInteger(number);
            if (!typed)
                return refuse("expected a number %1", {rangeText(range)});
            // The keypad-side rule of the field: clamped to the range (a function column may zero it).
            const auto held = heldToRange(d, *typed);
            // heldToRange gives no value when the descriptor's overflow rule refuses the number.
            if (!held)
                return refuse("expected a number %1", {rangeText(range)});
            return storeNumber(field, memory, *held);
        }
        case ValueKind::Flag: {
            // Case is ignored for ASCII letters: "tak", "TAK" and "1" set the flag, while "nie",
            // "NIE" and "0" clear it.
            const std::string upper = upperAscii(trimBlanks(text));
            if (upper == "TAK" || upper == "1")
                return storeFlag(field, memory, true);
            if (upper == "NIE" || upper == "0")
                return storeFlag(field, memory, false);
            return refuse("expected Tak or Nie (1 or 0)");
        }
        case ValueKind::Choice: {
            // Telim slots go to storeTelimSlot, which accepts hex digits or message text; other
            // choices go through typedChoice and the value layer.
            if (d.codec == Codec::TelimSlot)
                return storeTelimSlot(field, memory, text, context);
            const auto value = typedChoice(field, text, context);
            if (!value)
                return refuse("expected one of: %1", {allowedChoices(field, context)});
            return storeChoice(field, memory, *value, context);
        }
        case ValueKind::BitSet: {
            // The set covers every position of the descriptor, numbered from firstNumber, and the
            // numbers are asked for in firstNumber..last. With firstNumber 1 and 16 positions,
            // "1-3,5" marks members 0, 1, 2 and 4 and clears the rest.
            BitSetValue set{{}, d.firstNumber};
            const std::size_t count = bitSetPositions(d).size();
            const int last = d.firstNumber + static_cast<int>(count) - 1;
            const auto numbers = parseNumberList(text, d.firstNumber, last);
            if (!numbers) {
                return refuse("expected a list of numbers %1..%2 such as 1-3,5, or - for none",
                              {std::to_string(d.firstNumber), std::to_string(last)});
            }
            set.members.assign(count, false);
            for (int number : *numbers)
                set.members[static_cast<std::size_t>(number - d.firstNumber)] = true;
            return writeValue(field, memory, set, context);
        }
        case ValueKind::Text:
            break;
    }
    return refuse("the field is not edited");
}

StoreResult storeUnchecked(const ResolvedField& field, std::span<uint8_t> memory, std::string_view text,
                           const FieldContext& context) {
    const FieldDescriptor& d = *field.descriptor;
    // Every kind but Text is stored through storeTypedValue. The Text codecs are parsed here, and
    // a Text codec not listed is refused.
    if (valueKind(field) != ValueKind::Text)
        return storeTypedValue(field, memory, text, context);
    switch (d.codec) {
        case Codec::Phone:
            return storePhone(field, memory, text, context);
        case Codec::Time:
            return storeTime(field, memory, text);
        case Codec::Duration:
            return storeDuration(field, memory, text, context);
        case Codec::Code:
            return storeCode(field, memory, text, context);
        case Codec::Identifier:
            return storeIdentifier(field, memory, text);
        case Codec::ServicePassword:
        case Codec::ServicePasswordDigits:
            return storeServicePassword(field, memory, text);
        case Codec::CommunicationPassword:
            return storeCommunicationPassword(field, memory, text);
        case Codec::Name:
            return storeName(field, memory, text, context);
        case Codec::Pager:
            // 60 is what may be typed as digits; letter mode spells up to 80 digits, all that the
            // message holds.
            if (text.size() > kPagerDigits)
                return refuse("a pager message has at most 80 digits");
            if (!std::all_of(text.begin(), text.end(), isPagerDigitCharacter))
                return refuse("a pager message holds 0-9, #, * and E");
            PagerToPanel(memory, field.offset, text);
            return stored();
        case Codec::Custom:
            if (!d.custom)
                return refuse("the field is not edited");
            return d.custom->store(field, memory, text, context);
        // The typed digits are stored nibble-swapped, with the second digit in the high nibble, so
        // "12" becomes 0x21.
        case Codec::SwappedHexByte: {
            const std::string_view trimmed = trimBlanks(text);
            if (trimmed.size() != 2 || !isHexDigit(trimmed[0]) || !isHexDigit(trimmed[1]))
                return refuse("expected two hex digits");
            memory[field.offset] =
                static_cast<uint8_t>(hexDigitValue(trimmed[1]) << 4 | hexDigitValue(trimmed[0]));
            return stored();
        }
        default:
            return refuse("the field is not edited");
    }
}

}  // namespace

// Empty for a field that does not fit the memory given; a hidden secret shows kMaskedSecret
// instead of its value.
std::string fieldText(const ResolvedField& field, std::span<const uint8_t> memory,
                      const FieldContext& context) {
    if (!fits(field, memory.size()))
        return {};
    if (isSecretHidden(field, context))
        return std::string(kMaskedSecret);
    return unmaskedText(field, memory, context);
}

// Each byte shows as its hex pair or, for a hidden secret, as "**", so a three-byte password shows
// "** ** **" and its length stays visible.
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

// Compares only the field's masked bits at its stride, then the one companion byte under
// companionMask when the companion was resolved. A change of the minutes bit alone therefore still
// marks an output's time as changed.
bool fieldDiffers(const ResolvedField& field, std::span<const uint8_t> a, std::span<const uint8_t> b) {
    const FieldDescriptor& d = *field.descriptor;
    if (fieldChanged(a, b, field.offset, d.width, d.mask, d.stride))
        return true;
    return field.companionOffset != kAbsentOffset &&
           fieldChanged(a, b, field.companionOffset, 1, d.companionMask);
}

// Checks fit and access before any store function runs. Secret fields stay editable; only ReadOnly
// is refused.
StoreResult storeFieldText(const ResolvedField& field, std::span<uint8_t> memory, std::string_view text,
                           const FieldContext& context) {
    if (!fits(field, memory.size()))
        return refuse("the field lies outside the memory");
    if (field.descriptor->access == Access::ReadOnly)
        return refuse("the field is not edited");
    return storeUnchecked(field, memory, text, context);
}

// Translates the message first, then replaces %1..%9 with the matching argument; a placeholder
// without an argument and any other '%' stay as written. Example: "expected a number %1" with
// {"0..255"} shows "expected a number 0..255". The arguments themselves are not translated.
std::string refusalText(const StoreResult& result, const Workspace& ws) {
    const std::string text = ws.tr(result.error);
    std::string shown;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char next = i + 1 < text.size() ? text[i + 1] : '\0';
        if (text[i] == '%' && next >= '1' && next <= '9') {
            const auto argument = static_cast<std::size_t>(next - '1');
            if (argument < result.arguments.size()) {
                shown += result.arguments[argument];
                ++i;
                continue;
            }
        }
        shown += text[i];
    }
    return shown;
}

}  // namespace panlink
