/*
 * Reads and writes the typed values of a resolved field in a memory image: numbers, flags,
 * choices, bit sets and texts, each decoded from the field's bytes by its codec. valueKind sorts
 * every codec into one of five kinds. The read functions return nothing when the field is of
 * another kind or does not fit the memory. The store functions check kind, fit, access and range
 * or offer before touching memory, so a refusal leaves the bytes as they were. readValue and
 * writeValue wrap them in the FieldValue variant, whose alternative index must follow the
 * ValueKind order. Choice fields draw their offered codes from the descriptor's item list, a
 * vocabulary, or the fixed OUT5/6 list, and the OUT5/6 choice is spread over the field's own bit
 * and the companion's format bits.
 */
#include "editors/field_value.h"

#include <algorithm>

#include "editors/bit_codecs.h"
#include "editors/field_bytes.h"
#include "editors/hex_codecs.h"
#include "editors/vocabularies.h"

namespace panlink {

using namespace field_bytes;

namespace {

// The error keeps its %1, %2 placeholders; refusalText fills them from the arguments after
// translation.
StoreResult refuse(std::string error, std::vector<std::string> arguments = {}) {
    return {false, std::move(error), std::move(arguments)};
}
StoreResult stored() {
    return {true, {}, {}};
}

// The four items of the OUT5/6 transmission, in the order of `Out56Transmission`.
constexpr std::string_view kOut56Items[] = {"Nie", "Format MX-OUT", "Format UA", "Format LV&BY"};
// These are choice codes, not stored bytes: out56Value derives them from the field's own bit and
// the companion's format bits, and storeChoice splits them back.
constexpr int kOut56Off = 0;
constexpr int kOut56MxOut = 1;
constexpr int kOut56Ua = 2;
constexpr int kOut56LvBy = 3;
// The format bits of option byte 3: the Tarn has both, the Mira only the UA bit (its companion mask).
constexpr uint8_t kOut56UaBit = 0x02;
constexpr uint8_t kOut56LvByBit = 0x01;

// The companion's bits where they lie in their byte (not shifted down).
uint8_t companionBits(const ResolvedField& field, std::span<const uint8_t> memory) {
    // When companionFits says the companion is not within the memory, the format reads as no bits,
    // which out56Value takes as MX-OUT once the field's own bit is set.
    if (!companionFits(field, memory.size()))
        return 0;
    return static_cast<uint8_t>(memory[field.companionOffset] & field.descriptor->companionMask);
}

// Bits of the byte outside the companion mask are kept, and any given bits outside it are dropped:
// with mask 0x02, byte 0x35 and bits 0x02 the byte becomes 0x37.
void writeCompanionBits(const ResolvedField& field, std::span<uint8_t> memory, uint8_t bits) {
    if (!companionFits(field, memory.size()))
        return;
    const uint8_t mask = field.descriptor->companionMask;
    uint8_t& byte = memory[field.companionOffset];
    byte = static_cast<uint8_t>((byte & ~mask) | (bits & mask));
}

// The field's own bit decides off or on; the UA bit is tested before the LV&BY bit, so a companion
// holding 0x03 reads as UA.
int out56Value(const ResolvedField& field, std::span<const uint8_t> memory) {
    if (maskedValue(field, memory) == 0)
        return kOut56Off;
    const int format = companionBits(field, memory);
    if ((format & kOut56UaBit) != 0)
        return kOut56Ua;
    if ((format & kOut56LvByBit) != 0)
        return kOut56LvBy;
    return kOut56MxOut;
}

VocabularyContext vocabularyContext(const FieldContext& context) {
    return {context.kind, context.velaMinor};
}

// The stored code of a choice-kind field, before asking whether an item offers it.
int storedChoiceCode(const ResolvedField& field, std::span<const uint8_t> memory) {
    // BCD vocabulary bytes are decoded, and Telim slots pass through SwapNibbles, which
    // storeChoice applies likewise when writing; other codecs use the masked value as it lies.
    switch (field.descriptor->codec) {
        case Codec::BcdVocabularyValue:
            return BcdToBin(byteOf(field, memory));
        case Codec::TelimSlot:
            return SwapNibbles(byteOf(field, memory));
        case Codec::Out56Transmission:
            return out56Value(field, memory);
        default:
            return maskedValue(field, memory);
    }
}

// A plain choice offers only its listed items, so alias items can be read but never chosen;
// vocabularies offer the codes for the device kind and Vela minor; a codec of another kind gets an
// empty list, which makes storeChoice refuse every value.
std::vector<int> offeredValues(const ResolvedField& field, const FieldContext& context) {
    const FieldDescriptor& d = *field.descriptor;
    std::vector<int> values;
    switch (d.codec) {
        case Codec::Choice:
            for (const auto& item : d.choices) {
                if (item.listed)
                    values.push_back(item.value);
            }
            return values;
        case Codec::VocabularyValue:
        case Codec::BcdVocabularyValue:
            return vocabularyCodes(d.vocabulary, vocabularyContext(context));
        case Codec::TelimSlot:
            return vocabularyCodes(Vocabulary::TelimMessage, vocabularyContext(context));
        case Codec::Out56Transmission:
            // Before kind 3 there are no format bits: only plain MX-OUT transmission can be chosen.
            if (field.companionOffset == kAbsentOffset)
                return {kOut56Off, kOut56MxOut};
            // A companion mask without the LV&BY bit, as on the Mira, drops that format from the
            // list.
            if ((d.companionMask & kOut56LvByBit) == 0)
                return {kOut56Off, kOut56MxOut, kOut56Ua};
            return {kOut56Off, kOut56MxOut, kOut56Ua, kOut56LvBy};
        default:
            return values;
    }
}

bool contains(const std::vector<int>& values, int value) {
    return std::find(values.begin(), values.end(), value) != values.end();
}

// One entry per position from bitSetPositions, in that order, so members[k] stands for member
// firstNumber + k.
BitSetValue bitSetOf(const ResolvedField& field, std::span<const uint8_t> memory) {
    BitSetValue value;
    value.firstNumber = field.descriptor->firstNumber;
    const auto bytes = bytesOf(field, memory);
    for (std::size_t position : bitSetPositions(*field.descriptor))
        value.members.push_back(bitAt(bytes, position));
    return value;
}

// The empty bit set keeps the field's firstNumber, so it still matches the field's numbering; the
// last return covers a kind outside the enum.
FieldValue emptyValue(ValueKind kind, const ResolvedField& field) {
    switch (kind) {
        case ValueKind::Number:
            return NumberValue{};
        case ValueKind::Flag:
            return FlagValue{};
        case ValueKind::Choice:
            return ChoiceValue{};
        case ValueKind::BitSet:
            return BitSetValue{{}, field.descriptor->firstNumber};
        case ValueKind::Text:
            return TextValue{};
    }
    return TextValue{};
}

// The position of member n among the bits of a bit set, or none.
std::optional<std::size_t> memberPosition(const ResolvedField& field, int number) {
    // The subtraction is done in long so extreme numbers cannot overflow. With firstNumber 1,
    // member 3 gives k = 2 and positions[2]; member 0 gives k = -1 and no position.
    const auto positions = bitSetPositions(*field.descriptor);
    const long k = static_cast<long>(number) - field.descriptor->firstNumber;
    if (k < 0 || k >= static_cast<long>(positions.size()))
        return std::nullopt;
    return positions[static_cast<std::size_t>(k)];
}

}  // namespace

// Every codec not named here, passwords and telephone numbers among them, is a text and is stored
// through storeFieldText.
ValueKind valueKind(Codec codec) {
    switch (codec) {
        case Codec::Number:
        case Codec::Bcd:
        case Codec::Sensitivity:
        case Codec::ClockCorrection:
        case Codec::NotificationMessage:
        case Codec::OutputTime:
        case Codec::FourSecondUnits:
            return ValueKind::Number;
        case Codec::Flag:
            return ValueKind::Flag;
        case Codec::Choice:
        case Codec::VocabularyValue:
        case Codec::BcdVocabularyValue:
        case Codec::TelimSlot:
        case Codec::Out56Transmission:
            return ValueKind::Choice;
        case Codec::BitSet:
            return ValueKind::BitSet;
        default:
            return ValueKind::Text;
    }
}

// Message n lives in bit 4 - n, so at most four messages fit; the minimum is always 0 (voice),
// whatever the descriptor says. A descriptor max of 2 gives 0..2.
NumberRange numberRange(const ResolvedField& field) {
    const FieldDescriptor& d = *field.descriptor;
    // Four pager messages on the Tarn; a family with fewer says so by its range.
    if (d.codec == Codec::NotificationMessage)
        return {0, std::min(4, d.max)};
    return {d.min, d.max};
}

// Only the field's first byte is decoded. Sensitivity byte 0 reads as 16 and byte 3 as 48; a
// FourSecondUnits byte of 5 reads as 20 seconds.
std::optional<long> readNumber(const ResolvedField& field, std::span<const uint8_t> memory) {
    if (valueKind(field) != ValueKind::Number || !fits(field, memory.size()))
        return std::nullopt;
    const uint8_t byte = byteOf(field, memory);
    switch (field.descriptor->codec) {
        case Codec::Bcd:
        case Codec::OutputTime:
            return BcdToBin(byte);
        case Codec::Sensitivity:
            return (byte == 0 ? 1 : byte) * 16L;
        case Codec::FourSecondUnits:
            return byte * 4L;
        case Codec::ClockCorrection: {
            // Magnitudes above 25 show as 25, as the panel's own display does.
            const long magnitude = std::min(25, int{BcdToBin(byte & 0x1F)});
            return (byte & 0x80) != 0 ? -magnitude : magnitude;
        }
        case Codec::NotificationMessage:
            // Message 1 is bit 3, message 2 bit 2, and so on; the lowest-numbered set bit wins, so
            // byte 0x04 reads as message 2 and a byte with none of these bits set as voice.
            for (int message = 1; message <= numberRange(field).max; ++message) {
                if ((byte >> (4 - message)) & 1)
                    return message;
            }
            return 0;
        default:
            return maskedValue(field, memory);
    }
}

// Above the maximum a typed number is refused, zeroed or held at the maximum by the descriptor's
// overflow rule; below the minimum it is refused or raised to the minimum, never zeroed. With
// range 1..30 and Overflow::Zero, 45 gives 0 and -3 gives 1.
std::optional<long> heldToRange(const FieldDescriptor& d, long typed) {
    if (typed > d.max) {
        if (d.overflow == Overflow::Refuse)
            return std::nullopt;
        return d.overflow == Overflow::Zero ? 0 : d.max;
    }
    if (typed < d.min) {
        if (d.overflow == Overflow::Refuse)
            return std::nullopt;
        return d.min;
    }
    return typed;
}

// The checks run in this order and all precede the write; a number outside the range is refused
// here, not clamped.
StoreResult storeNumber(const ResolvedField& field, std::span<uint8_t> memory, long value) {
    if (valueKind(field) != ValueKind::Number)
        return refuse("the field is not a number");
    if (!fits(field, memory.size()))
        return refuse("the field lies outside the memory");
    if (field.descriptor->access == Access::ReadOnly)
        return refuse("the field is not edited");
    const NumberRange range = numberRange(field);
    if (value < range.min || value > range.max)
        return refuse("expected a number %1..%2", {std::to_string(range.min), std::to_string(range.max)});
    uint8_t& byte = memory[field.byteAt(0)];
    switch (field.descriptor->codec) {
        case Codec::Bcd:
        case Codec::OutputTime:
            byte = BinToBcd(static_cast<unsigned>(value));
            break;
        case Codec::Sensitivity:
            // Rounds to the nearest step of 16, halves upward: 40 becomes byte 3, which reads back
            // as 48.
            byte = static_cast<uint8_t>((value + 8) / 16);
            break;
        case Codec::FourSecondUnits: {
            // A quarter of the seconds, rounded to the nearest unit with halves to the even one; a time
            // that is not zero never becomes zero.
            long units = value / 4;
            const long rest = value % 4;
            if (rest > 2 || (rest == 2 && units % 2 == 1))
                ++units;
            if (units == 0 && value != 0)
                units = 1;
            byte = static_cast<uint8_t>(units);
            break;
        }
        case Codec::ClockCorrection: {
            // The magnitude goes in BCD with the sign in bit 7, the same layout readNumber
            // decodes: -13 is stored as 0x93.
            const auto magnitude = static_cast<unsigned>(value < 0 ? -value : value);
            byte = static_cast<uint8_t>(BinToBcd(magnitude) | (value < 0 ? 0x80 : 0x00));
            break;
        }
        case Codec::NotificationMessage:
            // Voice (0) clears the message bits; a pager message sets its own bit alone.
            byte = static_cast<uint8_t>(byte & ~field.descriptor->mask);
            if (value > 0)
                byte = static_cast<uint8_t>(byte | (1u << (4 - value)));
            break;
        default:
            writeMasked(field, memory, static_cast<int>(value));
            break;
    }
    return stored();
}

// Any set bit under the mask counts as set.
std::optional<bool> readFlag(const ResolvedField& field, std::span<const uint8_t> memory) {
    if (valueKind(field) != ValueKind::Flag || !fits(field, memory.size()))
        return std::nullopt;
    return maskedValue(field, memory) != 0;
}

StoreResult storeFlag(const ResolvedField& field, std::span<uint8_t> memory, bool set) {
    if (valueKind(field) != ValueKind::Flag)
        return refuse("the field is not a flag");
    if (!fits(field, memory.size()))
        return refuse("the field lies outside the memory");
    if (field.descriptor->access == Access::ReadOnly)
        return refuse("the field is not edited");
    writeMasked(field, memory, set ? 1 : 0);
    return stored();
}

// For a plain choice the first item carrying the value gives the text, alias items included; a
// value no item or list names yields an empty text.
std::string choiceText(const ResolvedField& field, int value, const FieldContext& context) {
    const FieldDescriptor& d = *field.descriptor;
    switch (d.codec) {
        case Codec::Choice:
            for (const auto& item : d.choices) {
                if (item.value == value)
                    return std::string(item.text);
            }
            return {};
        case Codec::VocabularyValue:
        case Codec::BcdVocabularyValue: {
            std::string text =
                vocabularyText(d.vocabulary, value, vocabularyContext(context), VocabularyForm::Numbered);
            // A timer that walks the guard round does so in the partition of its own number.
            const bool timers = d.vocabulary == Vocabulary::TarnTimerFunction ||
                                d.vocabulary == Vocabulary::MiraTimerFunction;
            // Only timers 1 to 4 get a partition letter: function 7 on timer 2 shows its numbered
            // text followed by " B".
            if (timers && value == 7 && d.timer >= 1 && d.timer <= 4)
                text += ' ' + std::string(1, static_cast<char>('A' + d.timer - 1));
            return text;
        }
        case Codec::TelimSlot:
            return vocabularyText(Vocabulary::TelimMessage, value, vocabularyContext(context));
        case Codec::Out56Transmission:
            if (value >= 0 && value < static_cast<int>(std::size(kOut56Items)))
                return std::string(kOut56Items[value]);
            return {};
        default:
            return {};
    }
}

// Options come in the order offeredValues gives, each labelled by choiceText.
std::vector<ChoiceOption> choiceOptions(const ResolvedField& field, const FieldContext& context) {
    std::vector<ChoiceOption> options;
    for (int value : offeredValues(field, context))
        options.push_back({value, choiceText(field, value, context)});
    return options;
}

// A stored code that is not offered in this context reads as no value, so the editor shows no item
// rather than a wrong one.
std::optional<int> readChoice(const ResolvedField& field, std::span<const uint8_t> memory,
                              const FieldContext& context) {
    if (valueKind(field) != ValueKind::Choice || !fits(field, memory.size()))
        return std::nullopt;
    const int code = storedChoiceCode(field, memory);
    const FieldDescriptor& d = *field.descriptor;
    // Only the first item carrying the code is looked at. If it is an unlisted alias sharing its
    // text with listed item 2, the read gives 2; an alias with no listed twin reads as no value.
    if (d.codec == Codec::Choice) {
        // A value that only an alias names selects the listed item of the same text.
        for (const auto& item : d.choices) {
            if (item.value != code)
                continue;
            if (item.listed)
                return code;
            for (const auto& listed : d.choices) {
                if (listed.listed && listed.text == item.text)
                    return listed.value;
            }
            return std::nullopt;
        }
        return std::nullopt;
    }
    if (contains(offeredValues(field, context), code))
        return code;
    return std::nullopt;
}

StoreResult storeChoice(const ResolvedField& field, std::span<uint8_t> memory, int value,
                        const FieldContext& context) {
    if (valueKind(field) != ValueKind::Choice)
        return refuse("the field is not a choice");
    if (!fits(field, memory.size()))
        return refuse("the field lies outside the memory");
    if (field.descriptor->access == Access::ReadOnly)
        return refuse("the field is not edited");
    // The value must be offered in this context, so a code valid only for another kind or firmware
    // is refused.
    if (!contains(offeredValues(field, context), value))
        return refuse("the list does not offer %1", {std::to_string(value)});
    const FieldDescriptor& d = *field.descriptor;
    switch (d.codec) {
        case Codec::BcdVocabularyValue:
            memory[field.byteAt(0)] = BinToBcd(static_cast<unsigned>(value));
            break;
        case Codec::TelimSlot:
            memory[field.byteAt(0)] = SwapNibbles(static_cast<uint8_t>(value));
            break;
        case Codec::Out56Transmission:
            // Off clears the field bit and the format bits; MX-OUT sets the field bit with no
            // format bit; UA or LV&BY set the field bit and their own format bit.
            writeMasked(field, memory, value == kOut56Off ? 0 : 1);
            writeCompanionBits(field, memory,
                               value == kOut56Ua     ? kOut56UaBit
                               : value == kOut56LvBy ? kOut56LvByBit
                                                     : 0);
            break;
        default:
            writeMasked(field, memory, value);
            break;
    }
    return stored();
}

// Position 11 is bit 3 of the field's byte 1.
std::optional<bool> readMember(const ResolvedField& field, std::span<const uint8_t> memory, int number) {
    if (valueKind(field) != ValueKind::BitSet || !fits(field, memory.size()))
        return std::nullopt;
    const auto position = memberPosition(field, number);
    if (!position)
        return std::nullopt;
    return ((byteOf(field, memory, *position / 8) >> (*position % 8)) & 1) != 0;
}

StoreResult storeMember(const ResolvedField& field, std::span<uint8_t> memory, int number, bool set) {
    if (valueKind(field) != ValueKind::BitSet)
        return refuse("the field is not a set");
    if (!fits(field, memory.size()))
        return refuse("the field lies outside the memory");
    if (field.descriptor->access == Access::ReadOnly)
        return refuse("the field is not edited");
    const auto position = memberPosition(field, number);
    if (!position)
        return refuse("the set has no member %1", {std::to_string(number)});
    uint8_t& byte = memory[field.byteAt(*position / 8)];
    const auto mask = static_cast<uint8_t>(1u << (*position % 8));
    byte = set ? static_cast<uint8_t>(byte | mask) : static_cast<uint8_t>(byte & ~mask);
    return stored();
}

// A member that cannot be read in either memory counts as not differing.
bool memberDiffers(const ResolvedField& field, std::span<const uint8_t> a, std::span<const uint8_t> b,
                   int number) {
    const auto inA = readMember(field, a, number);
    const auto inB = readMember(field, b, number);
    return inA && inB && *inA != *inB;
}

// A field outside the memory reads as the empty value of its kind; an unreadable number or flag
// reads as 0 or false.
FieldValue readValue(const ResolvedField& field, std::span<const uint8_t> memory,
                     const FieldContext& context) {
    const ValueKind kind = valueKind(field);
    if (!fits(field, memory.size()))
        return emptyValue(kind, field);
    switch (kind) {
        case ValueKind::Number:
            return NumberValue{readNumber(field, memory).value_or(0)};
        case ValueKind::Flag:
            return FlagValue{readFlag(field, memory).value_or(false)};
        case ValueKind::Choice:
            return ChoiceValue{readChoice(field, memory, context)};
        case ValueKind::BitSet:
            return bitSetOf(field, memory);
        case ValueKind::Text: {
            // Texts are read with secrets revealed, so the value carries the real password rather
            // than the mask fieldText shows.
            FieldContext reveal = context;
            reveal.revealSecrets = true;
            return TextValue{fieldText(field, memory, reveal)};
        }
    }
    return TextValue{};
}

StoreResult writeValue(const ResolvedField& field, std::span<uint8_t> memory, const FieldValue& value,
                       const FieldContext& context) {
    const ValueKind kind = valueKind(field);
    // The variant's alternative index is compared to the ValueKind number, so both must list the
    // kinds in one order.
    if (value.index() != static_cast<std::size_t>(kind))
        return refuse("the value is of another kind than the field");
    switch (kind) {
        case ValueKind::Number:
            return storeNumber(field, memory, std::get<NumberValue>(value).value);
        case ValueKind::Flag:
            return storeFlag(field, memory, std::get<FlagValue>(value).set);
        case ValueKind::Choice: {
            const auto& choice = std::get<ChoiceValue>(value);
            if (!choice.value)
                return refuse("no item is chosen");
            const FieldDescriptor& d = *field.descriptor;
            const bool vocabulary = d.codec == Codec::VocabularyValue || d.codec == Codec::BcdVocabularyValue;
            // A vocabulary code typed by number inside the descriptor's min..max is stored even
            // when the list for this context does not offer it; this path does its own fit and
            // access checks, because storeChoice would refuse a code it does not offer.
            if (choice.typedCode && vocabulary && *choice.value >= d.min && *choice.value <= d.max &&
                !contains(offeredValues(field, context), *choice.value)) {
                if (!fits(field, memory.size()))
                    return refuse("the field lies outside the memory");
                if (d.access == Access::ReadOnly)
                    return refuse("the field is not edited");
                if (d.codec == Codec::BcdVocabularyValue)
                    memory[field.byteAt(0)] = BinToBcd(static_cast<unsigned>(*choice.value));
                else
                    writeMasked(field, memory, *choice.value);
                return stored();
            }
            return storeChoice(field, memory, *choice.value, context);
        }
        case ValueKind::BitSet: {
            const auto& set = std::get<BitSetValue>(value);
            const auto positions = bitSetPositions(*field.descriptor);
            // The set must have the field's numbering and member count, so a set read from a field
            // with other members cannot be written here.
            if (set.firstNumber != field.descriptor->firstNumber || set.members.size() != positions.size())
                return refuse("the set has other members than the field");
            if (!fits(field, memory.size()))
                return refuse("the field lies outside the memory");
            if (field.descriptor->access == Access::ReadOnly)
                return refuse("the field is not edited");
            // The field's bytes are copied, the member bits set in the copy, and every byte
            // written back, so bits at no member position keep what was read.
            std::vector<uint8_t> bytes = bytesOf(field, memory);
            for (std::size_t k = 0; k < positions.size(); ++k)
                setBitAt(bytes, positions[k], set.members[k]);
            for (std::size_t i = 0; i < bytes.size(); ++i)
                memory[field.byteAt(i)] = bytes[i];
            return stored();
        }
        case ValueKind::Text:
            return storeFieldText(field, memory, std::get<TextValue>(value).text, context);
    }
    // Reached only for a kind outside the enum.
    return refuse("the field is not edited");
}

}  // namespace panlink
