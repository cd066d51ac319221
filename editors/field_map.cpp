/*
 * Builds field descriptors with chained setters and places them in memory. Each setter fills a
 * FieldDescriptor member and returns the descriptor, so a table entry can be written as one
 * expression. resolveDescriptor turns one descriptor into zero or more ResolvedFields for a kind
 * and keypad, resolving definition entries through an OffsetLookup and dropping elements that do
 * not fit their memory. findField then looks up a placed field by name.
 */
#include "editors/field_map.h"

#include <cctype>

#include "core/ascii_case.h"
#include "core/image.h"

namespace panlink {

// The definition entry is set to the field's own name; every other member keeps its default.
FieldDescriptor field(std::string_view name, Codec codec, std::string_view label) {
    FieldDescriptor descriptor;
    descriptor.name = name;
    descriptor.entry = name;
    descriptor.codec = codec;
    descriptor.label = label;
    return descriptor;
}

// The offset becomes a signed delta, added to the entry's offset when the field is resolved. A
// delta that makes the start negative drops the field.
FieldDescriptor& FieldDescriptor::at(std::string_view definitionEntry, int delta) {
    source = OffsetSource::Definition;
    entry = definitionEntry;
    offset = delta;
    return *this;
}

// Clears the entry so no lookup applies; the offset is then absolute.
FieldDescriptor& FieldDescriptor::fixed(uint16_t fixedOffset) {
    source = OffsetSource::Fixed;
    entry.clear();
    offset = fixedOffset;
    return *this;
}

FieldDescriptor& FieldDescriptor::bytes(uint16_t byteCount, uint16_t byteStride) {
    width = byteCount;
    stride = byteStride;
    return *this;
}

FieldDescriptor& FieldDescriptor::bits(uint8_t bitMask) {
    mask = bitMask;
    return *this;
}

FieldDescriptor& FieldDescriptor::range(int minimum, int maximum, Overflow above) {
    min = minimum;
    max = maximum;
    overflow = above;
    return *this;
}

FieldDescriptor& FieldDescriptor::fromKind(DeviceKind first, DeviceKind last) {
    kinds = {first, last};
    return *this;
}

FieldDescriptor& FieldDescriptor::fromMinor(int first, int last) {
    minors = {first, last};
    return *this;
}

FieldDescriptor& FieldDescriptor::straight() {
    nibbles = NibbleOrder::Straight;
    return *this;
}

FieldDescriptor& FieldDescriptor::unconverted() {
    convertsCharacters = false;
    return *this;
}

FieldDescriptor& FieldDescriptor::array(uint16_t elements, uint16_t distance, int first) {
    count = elements;
    step = distance;
    firstIndex = first;
    return *this;
}

FieldDescriptor& FieldDescriptor::named(std::vector<std::string> elementTags) {
    tags = std::move(elementTags);
    return *this;
}

FieldDescriptor& FieldDescriptor::choose(std::vector<ChoiceItem> items) {
    choices = std::move(items);
    return *this;
}

FieldDescriptor& FieldDescriptor::codes(Vocabulary table) {
    vocabulary = table;
    return *this;
}

FieldDescriptor& FieldDescriptor::readOnly() {
    access = Access::ReadOnly;
    return *this;
}

FieldDescriptor& FieldDescriptor::secret() {
    access = Access::Secret;
    return *this;
}

// Each of in, cell and measuredIn recomposes the label from all four parts. They may be chained in
// any order, and any of them replaces the label given to field().
FieldDescriptor& FieldDescriptor::in(std::string_view groupCaption) {
    group = groupCaption;
    label = composedLabel(group, row, column, unit);
    return *this;
}

FieldDescriptor& FieldDescriptor::cell(std::string_view rowCaption, std::string_view columnCaption) {
    row = rowCaption;
    column = columnCaption;
    label = composedLabel(group, row, column, unit);
    return *this;
}

FieldDescriptor& FieldDescriptor::measuredIn(std::string_view unitWord) {
    unit = unitWord;
    label = composedLabel(group, row, column, unit);
    return *this;
}

FieldDescriptor& FieldDescriptor::across() {
    axis = ElementAxis::Columns;
    return *this;
}

FieldDescriptor& FieldDescriptor::companion(std::string_view definitionEntry, uint8_t bitMask,
                                            uint16_t delta) {
    companionEntry = definitionEntry;
    companionMask = bitMask;
    companionDelta = delta;
    return *this;
}

FieldDescriptor& FieldDescriptor::needsCapability(uint8_t capabilityBit) {
    enable = EnableRule::OutputCapability;
    capability = capabilityBit;
    return *this;
}

FieldDescriptor& FieldDescriptor::needsBothStations() {
    enable = EnableRule::BothStations;
    return *this;
}

std::string composedLabel(std::string_view group, std::string_view row, std::string_view column,
                          std::string_view unit) {
    std::string label;
    // Parts are joined by ": ", or by a single blank when the text so far ends in a colon, and the
    // unit goes in brackets. Group "Outputs", an empty row, column "Time" and unit "s" give
    // "Outputs: Time (s)".
    for (std::string_view part : {group, row, column}) {
        if (part.empty())
            continue;
        if (!label.empty())
            label += label.back() == ':' ? " " : ": ";
        label += part;
    }
    if (!unit.empty())
        label += " (" + std::string(unit) + ")";
    return label;
}

OffsetLookup lookupIn(const DefinitionTable& table) {
    // The lambda holds a reference to the table, so the table must outlive the returned lookup.
    return [&table](std::string_view entry) { return table.offset(entry); };
}

std::size_t memorySize(MemoryArea area) {
    return area == MemoryArea::Image ? kImageSize : kKeypadMemorySize;
}

namespace {

bool fitsMemory(const FieldDescriptor& d, std::size_t first) {
    const std::size_t size = memorySize(d.area);
    if (d.width == 0)
        return false;
    // The last byte lies (width - 1) strides after the first: width 4 and stride 2 starting at 10
    // end at 16.
    const std::size_t last = first + static_cast<std::size_t>(d.width - 1) * d.stride;
    return first < size && last < size;
}

std::string elementTag(const FieldDescriptor& d, int element) {
    // Named tags come first; elements beyond them are numbered from firstIndex, so with firstIndex
    // 1 element 0 is named "1".
    if (static_cast<std::size_t>(element) < d.tags.size())
        return d.tags[static_cast<std::size_t>(element)];
    return std::to_string(d.firstIndex + element);
}

}  // namespace

std::vector<ResolvedField> resolveDescriptor(const FieldDescriptor& d, DeviceKind kind,
                                             const OffsetLookup& lookup, int keypad, int velaMinor) {
    std::vector<ResolvedField> fields;
    // A descriptor outside its kind range or its Vela minor range yields no fields at all.
    if (!d.kinds.contains(kind) || !d.minors.contains(velaMinor))
        return fields;
    long start = d.offset;
    if (d.source == OffsetSource::Definition) {
        const uint16_t entryOffset = lookup(d.entry);
        // An entry that the definition table marks absent removes every element of the field.
        if (entryOffset == kAbsentOffset)
            return fields;
        start += entryOffset;
    }
    if (start < 0)
        return fields;
    const auto base = static_cast<std::size_t>(start);
    const bool isArray = d.count > 1 || !d.tags.empty();
    for (int element = 0; element < d.count; ++element) {
        const std::size_t first = base + static_cast<std::size_t>(element) * d.step;
        // Elements that run past the memory are skipped one by one, so only part of an array may
        // be placed.
        if (!fitsMemory(d, first))
            continue;
        ResolvedField resolved;
        resolved.descriptor = &d;
        resolved.keypad = keypad;
        resolved.element = element;
        resolved.offset = static_cast<uint16_t>(first);
        resolved.name = d.name;
        resolved.label = d.label;
        resolved.row = d.row;
        resolved.column = d.column;
        if (isArray) {
            const std::string tag = elementTag(d, element);
            // With no tags and firstIndex 1, element 2 of "wy" becomes "wy[3]" and its label gains
            // " 3". The tag also replaces the row or the column caption, depending on the axis.
            resolved.name += '[' + tag + ']';
            resolved.label += ' ' + tag;
            (d.axis == ElementAxis::Rows ? resolved.row : resolved.column) = tag;
        }
        if (!d.companionEntry.empty()) {
            const uint16_t companion = lookup(d.companionEntry);
            // A companion that is absent, or that would land past the memory, leaves
            // companionOffset unset.
            if (companion != kAbsentOffset && companion + d.companionDelta < memorySize(d.area))
                resolved.companionOffset = static_cast<uint16_t>(companion + d.companionDelta);
        }
        // The keypad prefix goes on after the array suffix, giving names like "lcd1.wy[3]".
        if (keypad > 0)
            resolved.name = "lcd" + std::to_string(keypad) + '.' + resolved.name;
        fields.push_back(std::move(resolved));
    }
    return fields;
}

const ResolvedField* findField(const std::vector<ResolvedField>& fields, std::string_view name) {
    for (const auto& resolved : fields) {
        // Names compare ignoring case, and the first match wins.
        if (equalsIgnoringCase(resolved.name, name))
            return &resolved;
    }
    return nullptr;
}

}  // namespace panlink
