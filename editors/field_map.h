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
#include "editors/hex_codecs.h"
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
    Identifier,             // 2-byte identifier, swapped nibbles, of the descriptor's station
    ServicePassword,        // six digits in three bytes, straight nibbles, A for an empty position
    ServicePasswordDigits,  // six bytes of one digit each, 10 or more for an empty position
    CommunicationPassword,  // six hex digits in three bytes, swapped nibbles
    Name,                   // 16-character name in the edition's code page
    Pager,                  // 40-byte numeric pager message
    TelimSlot,              // a Telim message code with its nibbles swapped
    SwappedHexByte,         // two hex digits stored with the nibbles swapped
    KeypadAssignment,       // which partitions the keypad on each clock line serves
    NotificationMessage,    // what a notification number sends: 0 voice, 1..4 pager message
    Out56Transmission,      // bit 2.1 with the format bits 3.1..0 (the companion): one of four items
    OutputTriggerSummary,   // the output's input set with its partition nibble (the companion), read-only
    OutputTime,             // BCD operating time, in minutes when the companion bit is set
    FourSecondUnits,        // a time in seconds kept in units of 4 seconds (the Vela outputs)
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

// What else decides whether a field can be edited, besides the kinds in which it exists (handled by the
// family map's hook): the capability of its output's function, or both stations being in use.
enum class EnableRule : uint8_t { Always, OutputCapability, BothStations };

// One item of a choice. An item that is not listed only names a stored value that the list does not offer
// (bit 1 of the printer parity clear shows "Brak" whatever bit 0 holds): it is shown, never chosen.
struct ChoiceItem {
    int value;
    std::string_view text;
    bool listed = true;
};
inline ChoiceItem alias(int value, std::string_view text) {
    return {value, text, false};
}

// How the elements of an array descriptor lie on a page: one row each (inputs 1..16 down a grid) or one
// column each (partitions A..D across a row).
enum class ElementAxis : uint8_t { Rows, Columns };

struct KindRange {
    DeviceKind first = 0x00;
    DeviceKind last = 0xFF;
    constexpr bool contains(DeviceKind kind) const { return kind >= first && kind <= last; }
};

// The Vela firmware revisions (`VelaVersionIndex`, the minor version 0..11) in which a field exists; the
// other families ignore it. The workspace starts at 8, and so do maps asked without a revision.
inline constexpr int kDefaultVelaMinor = 8;
struct MinorRange {
    int first = 0;
    int last = 255;
    constexpr bool contains(int minor) const { return minor >= first && minor <= last; }
};

struct FieldDescriptor {
    std::string name;   // the definition name where there is one; arrays add "[n]"
    std::string label;  // the caption under which the engineer sees it, composed from the parts below
    // Where a page puts the field: the group or block it belongs to ("Wyjście 2", "Strefa A", "Stacja 1"),
    // its row and column captions, and the unit shown after its value ("sek."). Arrays take the element's
    // tag as the row or column their axis names.
    std::string group;
    std::string row;
    std::string column;
    std::string unit;
    ElementAxis axis = ElementAxis::Rows;
    MemoryArea area = MemoryArea::Image;
    OffsetSource source = OffsetSource::Definition;
    std::string entry;  // the definition entry (Definition source)
    // The fixed offset, or for a Definition source the distance from the entry's offset (a field may start
    // before its entry: Vela's option group 8 is the byte before `iOpcje4`).
    int offset = 0;
    uint16_t width = 1;   // bytes of one element
    uint16_t stride = 1;  // distance between the bytes of one element
    uint8_t mask = 0xFF;  // bits of each byte that belong to the field
    Codec codec = Codec::Raw;
    int min = 0;
    int max = 255;
    Overflow overflow = Overflow::Clamp;
    KindRange kinds;
    MinorRange minors;
    // The order of the two digits of each byte for telephone numbers, codes, identifiers and communication
    // passwords (Tarn and Mira keep the low nibble first, Vela the high one), and whether names go through
    // the edition's character conversion (keypad names) or pass unchanged (Vela).
    NibbleOrder nibbles = NibbleOrder::Swapped;
    bool convertsCharacters = true;
    Vocabulary vocabulary = Vocabulary::LineType;
    std::vector<ChoiceItem> choices;
    int firstNumber = 1;            // the number of the first bit of a BitSet
    uint16_t count = 1;             // elements of an array
    uint16_t step = 0;              // distance between elements
    int firstIndex = 1;             // number of the first element
    std::vector<std::string> tags;  // element names instead of numbers
    int station = 0;                // the monitoring station (1, 2) an identifier belongs to
    int output = 0;                 // the output (1..6) a field belongs to
    int timer = 0;                  // the timer (1..4) a field belongs to
    int partition = 0;              // the partition (1..4 for A..D) a field belongs to
    // A second place that belongs to the field (a definition entry and the bits there): the format bits
    // of the OUT5/6 transmission, the partition nibble beside an output's input set, the minutes bit of an
    // output's time. It is part of the field for the change highlight.
    std::string companionEntry;
    uint16_t companionDelta = 0;
    uint8_t companionMask = 0;
    Access access = Access::Edit;
    bool storeWholeByte = false;  // the editor stores the value as the whole byte, not just the masked bits
    bool appendsUserNumber = false;  // a one-digit code shows "+" while user numbers are added to codes
    StoreRule rule = StoreRule::None;
    EnableRule enable = EnableRule::Always;
    uint8_t capability = 0;  // the capability bit an OutputCapability field needs

    // Builders that keep the tables one line per field.
    FieldDescriptor& at(std::string_view definitionEntry, int delta = 0);
    FieldDescriptor& fixed(uint16_t fixedOffset);
    FieldDescriptor& bytes(uint16_t byteCount, uint16_t byteStride = 1);
    FieldDescriptor& bits(uint8_t bitMask);
    FieldDescriptor& range(int minimum, int maximum, Overflow above = Overflow::Clamp);
    FieldDescriptor& fromKind(DeviceKind first, DeviceKind last = 0x0F);
    FieldDescriptor& fromMinor(int first, int last = 255);
    FieldDescriptor& straight();     // digits in the straight nibble order
    FieldDescriptor& unconverted();  // a name's bytes pass without character conversion
    FieldDescriptor& array(uint16_t elements, uint16_t distance, int first = 1);
    FieldDescriptor& named(std::vector<std::string> elementTags);
    FieldDescriptor& choose(std::vector<ChoiceItem> items);
    FieldDescriptor& codes(Vocabulary table);
    FieldDescriptor& readOnly();
    FieldDescriptor& secret();
    FieldDescriptor& in(std::string_view groupCaption);
    FieldDescriptor& cell(std::string_view rowCaption, std::string_view columnCaption);
    FieldDescriptor& measuredIn(std::string_view unitWord);
    FieldDescriptor& across();  // array elements are columns
    FieldDescriptor& companion(std::string_view definitionEntry, uint8_t bitMask, uint16_t delta = 0);
    FieldDescriptor& needsCapability(uint8_t capabilityBit);
    FieldDescriptor& needsBothStations();
};

// A field's caption made of its group, row and column, with the unit in parentheses: "Wyjście 2: Czas",
// "Czas na wejście (sek.)".
std::string composedLabel(std::string_view group, std::string_view row, std::string_view column,
                          std::string_view unit);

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
    std::string row;      // the descriptor's row, or the element's tag for an array down a grid
    std::string column;   // the descriptor's column, or the element's tag for an array across
    int keypad = 0;       // 1..4 for keypad fields, 0 for image fields
    int element = 0;      // 0-based element of the descriptor
    uint16_t offset = 0;  // first byte within its memory
    uint16_t companionOffset =
        kAbsentOffset;  // the companion byte, when the descriptor has one and it exists

    std::size_t byteAt(std::size_t i) const { return offset + i * descriptor->stride; }
};

// Places one descriptor (all its elements; keypad descriptors for the keypad given). A field is left out
// when its kind range excludes the kind (or its revision range the Vela minor version), its definition
// entry is absent (1023), or any of its bytes would fall outside its memory (1024 image bytes, 2048 keypad
// bytes): a hostile or old definition file can never make a codec read outside the image.
std::vector<ResolvedField> resolveDescriptor(const FieldDescriptor& descriptor, DeviceKind kind,
                                             const OffsetLookup& lookup, int keypad = 0,
                                             int velaMinor = kDefaultVelaMinor);

// The resolved field of a name, compared without regard to case; nullptr when there is none.
const ResolvedField* findField(const std::vector<ResolvedField>& fields, std::string_view name);

// The size of a memory area.
std::size_t memorySize(MemoryArea area);

}  // namespace panlink
