#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "editors/field_map.h"
#include "editors/field_text.h"

namespace panlink {

// Typed field values: the layer between a field's bytes and its text.
//
// A field's codec decodes its bytes to a value and encodes a value back; the text the command line and the
// printouts use is a separate layer on top (field_text.h), and so are the editor's controls. A control binds
// to the kind of value its field has:
//
//   - a spin box (or a numeric grid cell) to a Number: `readNumber` fills it, `numberRange` gives its
//     limits, `heldToRange` applies the editor's typing rule (clamp, or 0 above the range) to what was
//     typed, and `storeNumber` stores it;
//   - a check box to a Flag: `readFlag` / `storeFlag`;
//   - a radio group, pick list or choice cell to a Choice: `choiceOptions` lists the items to offer (value
//     and numbered text, in list order), `readChoice` gives the stored item's value (none when the stored
//     value has no item), `storeChoice` stores an offered value;
//   - a row of toggle cells to a BitSet: `readMember` / `storeMember` for member n (numbered as the field
//     numbers its bits, input 1..16, event 9..16);
//   - a text field (name, telephone number, time, code, identifier, password, pager message) to its codec's
//     Text: `fieldText` / `storeFieldText` of field_text.h, which check what the codec accepts.
//
// Every store changes nothing when it refuses, and returns why. Stores through `storeMapValue` also apply
// the family's rules (an output function clearing the input set it cannot keep); a window calls that one.
// Whether a control is enabled for the current kind and image comes from `fieldAvailability` of
// family_map.h; the highlight from `fieldDiffers` of field_text.h.

enum class ValueKind { Number, Flag, Choice, BitSet, Text };

// The kind of value a codec gives.
ValueKind valueKind(Codec codec);
inline ValueKind valueKind(const ResolvedField& field) {
    return valueKind(field.descriptor->codec);
}

struct NumberValue {
    long value = 0;
    bool operator==(const NumberValue&) const = default;
};
struct FlagValue {
    bool set = false;
    bool operator==(const FlagValue&) const = default;
};
struct ChoiceValue {
    std::optional<int> value;  // none when the stored value has no item
    // A vocabulary code typed as its number into a cell: held to the field's range, it is stored even where
    // the kind's list does not offer it (a reaction type 20 below kind 6 shows "???"), as the keypad does.
    bool typedCode = false;
    bool operator==(const ChoiceValue&) const = default;
};
struct BitSetValue {
    std::vector<bool> members;  // members[k] is member firstNumber + k
    int firstNumber = 1;
    bool operator==(const BitSetValue&) const = default;
};
struct TextValue {
    std::string text;
    bool operator==(const TextValue&) const = default;
};
using FieldValue = std::variant<NumberValue, FlagValue, ChoiceValue, BitSetValue, TextValue>;
// A value's alternative is its kind.
static_assert(std::variant_size_v<FieldValue> == static_cast<std::size_t>(ValueKind::Text) + 1);
static_assert(
    std::is_same_v<std::variant_alternative_t<static_cast<std::size_t>(ValueKind::Choice), FieldValue>,
                   ChoiceValue>);

// Decodes a field (secrets in the clear: masking is the text layer's business). A field that does not fit
// the memory decodes to the empty value of its kind.
FieldValue readValue(const ResolvedField& field, std::span<const uint8_t> memory,
                     const FieldContext& context);

// Encodes a value of the field's kind. Numbers must lie in the field's range, choices must be offered
// items, bit sets must have the field's members; text goes through the codec's own checks.
StoreResult writeValue(const ResolvedField& field, std::span<uint8_t> memory, const FieldValue& value,
                       const FieldContext& context);

// Numbers.
struct NumberRange {
    long min = 0;
    long max = 0;
};
NumberRange numberRange(const ResolvedField& field);
std::optional<long> readNumber(const ResolvedField& field, std::span<const uint8_t> memory);
// What a typed number becomes under the editor's rule for the field: the maximum above the range (or 0
// where the field says so, as the function columns do), the minimum below it; none where the field refuses.
std::optional<long> heldToRange(const FieldDescriptor& descriptor, long typed);
StoreResult storeNumber(const ResolvedField& field, std::span<uint8_t> memory, long value);

// Flags.
std::optional<bool> readFlag(const ResolvedField& field, std::span<const uint8_t> memory);
StoreResult storeFlag(const ResolvedField& field, std::span<uint8_t> memory, bool set);

// Choices.
struct ChoiceOption {
    int value;
    std::string text;  // as a pick list shows it (numbered for vocabularies: "3: EOL")
};
std::vector<ChoiceOption> choiceOptions(const ResolvedField& field, const FieldContext& context);
std::optional<int> readChoice(const ResolvedField& field, std::span<const uint8_t> memory,
                              const FieldContext& context);
StoreResult storeChoice(const ResolvedField& field, std::span<uint8_t> memory, int value,
                        const FieldContext& context);
// The text of a choice value as the field shows it (empty for a value without an item).
std::string choiceText(const ResolvedField& field, int value, const FieldContext& context);

// Bit sets.
std::optional<bool> readMember(const ResolvedField& field, std::span<const uint8_t> memory, int number);
StoreResult storeMember(const ResolvedField& field, std::span<uint8_t> memory, int number, bool set);
// Whether member n differs between two memories (the highlight of one toggle cell).
bool memberDiffers(const ResolvedField& field, std::span<const uint8_t> a, std::span<const uint8_t> b,
                   int number);

}  // namespace panlink
