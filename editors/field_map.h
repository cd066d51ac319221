#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/definitions.h"
#include "core/device_kind.h"
#include "editors/vocabularies.h"

namespace panlink {

// A configuration map is data: tables of field descriptors, one table per concern. The editors build their
// controls from them and the printouts and the command line read the same tables, so every byte has one
// description. A descriptor says where a field lives, how wide it is, how its bytes become a value and text
// (the codec), the range a typed value is held to, its label and the kinds in which it exists.

// How a field's bytes become a value and its text.
enum class Codec : uint8_t {
    Text,                   // single-byte characters (version tags)
    Raw,                    // bytes shown in hex; the program does not interpret them
    Number,                 // unsigned value of the masked bits, decimal
    Bcd,                    // one packed BCD byte, two decimal digits
    Flag,                   // one bit, "Tak" / "Nie"
    Choice,                 // the masked bits select one of the descriptor's choices
    VocabularyValue,        // the masked bits are a code of a vocabulary
    BcdVocabularyValue,     // a BCD byte is a code of a vocabulary
    BitSet,                 // the masked bits of the bytes as a list of numbers
    Sensitivity,            // input sensitivity: stored (ms + 8) div 16
    ClockCorrection,        // BCD magnitude in bits 0..4, bit 7 negative
    Phone,                  // 8-byte telephone number, swapped nibbles
    Time,                   // hour and minute, BCD
    Duration,               // days, hours, minutes (3 bytes) or hours, minutes (2 bytes), BCD
    Code,                   // one monitoring code byte, swapped nibbles
    Identifier,             // 2-byte identifier, swapped nibbles; `param` is the station 1 or 2
    ServicePassword,        // six digits in three bytes, straight nibbles, A for an empty position
    ServicePasswordDigits,  // six bytes of one digit each, 10 or more for an empty position
    CommunicationPassword,  // six hex digits in three bytes, swapped nibbles
    Name,                   // 16-character name in the edition's code page
    Pager,                  // 40-byte numeric pager message
    TelimSlot,              // a Telim message code with its nibbles swapped
    SwappedHexByte,         // two hex digits stored with the nibbles swapped
    KeypadAssignment,       // which partitions the keypad on each clock line serves
    NotificationMessage,    // what a notification number sends: 0 voice, 1..4 pager message
    LcdBacklight,           // LCD backlight mode in bits 2..5
};

enum class MemoryArea : uint8_t { Image, Keypad };

// Where the first byte of a field is found: at the offset of a definition entry plus `offset`, or at the
// fixed `offset` of the family layout.
enum class OffsetSource : uint8_t { Definition, Fixed };

// Whether and how a field may be changed.
enum class Access : uint8_t {
    Edit,
    ReadOnly,  // shown, never stored (version tags, revision dates, keypad assignment)
    Secret,    // a password: shown masked unless revealing is asked for
};

// What a typed number above the range becomes: the maximum, 0 (as some editor columns do), or a refusal.
enum class Overflow : uint8_t { Clamp, Zero, Refuse };

// Family-specific consequences of storing a field (handled by the family map's hook).
enum class StoreRule : uint8_t { None, OutputFunction };

struct ChoiceItem {
    int value;
    std::string_view text;
};

struct KindRange {
    DeviceKind first = 0x00;
    DeviceKind last = 0xFF;
    constexpr bool contains(DeviceKind kind) const { return kind >= first && kind <= last; }
};

struct FieldDescriptor {
    std::string name;   // the definition name where there is one; arrays add "[n]"
    std::string label;  // the caption under which the engineer sees it
    MemoryArea area = MemoryArea::Image;
    OffsetSource source = OffsetSource::Definition;
    std::string entry;  // the definition entry (Definition source)
    uint16_t offset = 0;
    uint16_t width = 1;   // bytes of one element
    uint16_t stride = 1;  // distance between the bytes of one element
    uint8_t mask = 0xFF;  // bits of each byte that belong to the field
    Codec codec = Codec::Raw;
    int min = 0;
    int max = 255;
    Overflow overflow = Overflow::Clamp;
    KindRange kinds;
    Vocabulary vocabulary = Vocabulary::LineType;
    std::vector<ChoiceItem> choices;
    int firstNumber = 1;            // the number of the first bit of a BitSet
    uint16_t count = 1;             // elements of an array
    uint16_t step = 0;              // distance between elements
    int firstIndex = 1;             // number of the first element
    std::vector<std::string> tags;  // element names instead of numbers
    int param = 0;
    Access access = Access::Edit;
    bool storeWholeByte = false;  // the editor stores the value as the whole byte, not just the masked bits
    StoreRule rule = StoreRule::None;

    // Builders that keep the tables one line per field.
    FieldDescriptor& at(std::string_view definitionEntry, int delta = 0);
    FieldDescriptor& fixed(uint16_t fixedOffset);
    FieldDescriptor& bytes(uint16_t byteCount, uint16_t byteStride = 1);
    FieldDescriptor& bits(uint8_t bitMask);
    FieldDescriptor& range(int minimum, int maximum, Overflow above = Overflow::Clamp);
    FieldDescriptor& fromKind(DeviceKind first, DeviceKind last = 0x0F);
    FieldDescriptor& array(uint16_t elements, uint16_t distance, int first = 1);
    FieldDescriptor& named(std::vector<std::string> elementTags);
    FieldDescriptor& choose(std::vector<ChoiceItem> items);
    FieldDescriptor& codes(Vocabulary table);
    FieldDescriptor& readOnly();
    FieldDescriptor& secret();
};

// A field with a codec and a label, as the table rows start.
FieldDescriptor field(std::string_view name, Codec codec, std::string_view label);

// The offset a definition entry has in the loaded table (kAbsentOffset when absent or unknown).
using OffsetLookup = std::function<uint16_t(std::string_view entry)>;
OffsetLookup lookupIn(const DefinitionTable& table);

// One element of a descriptor placed in memory for a kind.
struct ResolvedField {
    const FieldDescriptor* descriptor = nullptr;
    std::string name;  // "czulosc_we[3]", "lcd2.nazwa_wejscia[5]"
    std::string label;
    int keypad = 0;       // 1..4 for keypad fields, 0 for image fields
    int element = 0;      // 0-based element of the descriptor
    uint16_t offset = 0;  // first byte within its memory

    std::size_t byteAt(std::size_t i) const { return offset + i * descriptor->stride; }
};

// Places one descriptor (all its elements; keypad descriptors for the keypad given). A field is left out
// when its kind range excludes the kind, its definition entry is absent (1023), or any of its bytes would
// fall outside its memory (1024 image bytes, 2048 keypad bytes): a hostile or old definition file can never
// make a codec read outside the image.
std::vector<ResolvedField> resolveDescriptor(const FieldDescriptor& descriptor, DeviceKind kind,
                                             const OffsetLookup& lookup, int keypad = 0);

// The resolved field of a name, compared without regard to case; nullptr when there is none.
const ResolvedField* findField(const std::vector<ResolvedField>& fields, std::string_view name);

// The size of a memory area.
std::size_t memorySize(MemoryArea area);

}  // namespace panlink
