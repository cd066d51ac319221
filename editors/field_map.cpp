#include "editors/field_map.h"

#include <cctype>

#include "core/image.h"

namespace panlink {

FieldDescriptor field(std::string_view name, Codec codec, std::string_view label) {
    FieldDescriptor descriptor;
    descriptor.name = name;
    descriptor.entry = name;
    descriptor.codec = codec;
    descriptor.label = label;
    return descriptor;
}

FieldDescriptor& FieldDescriptor::at(std::string_view definitionEntry, int delta) {
    source = OffsetSource::Definition;
    entry = definitionEntry;
    offset = static_cast<uint16_t>(delta);
    return *this;
}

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

OffsetLookup lookupIn(const DefinitionTable& table) {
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
    const std::size_t last = first + static_cast<std::size_t>(d.width - 1) * d.stride;
    return first < size && last < size;
}

std::string elementTag(const FieldDescriptor& d, int element) {
    if (static_cast<std::size_t>(element) < d.tags.size())
        return d.tags[static_cast<std::size_t>(element)];
    return std::to_string(d.firstIndex + element);
}

bool equalNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

}  // namespace

std::vector<ResolvedField> resolveDescriptor(const FieldDescriptor& d, DeviceKind kind,
                                             const OffsetLookup& lookup, int keypad) {
    std::vector<ResolvedField> fields;
    if (!d.kinds.contains(kind))
        return fields;
    std::size_t base = d.offset;
    if (d.source == OffsetSource::Definition) {
        const uint16_t entryOffset = lookup(d.entry);
        if (entryOffset == kAbsentOffset)
            return fields;
        base += entryOffset;
    }
    const bool isArray = d.count > 1 || !d.tags.empty();
    for (int element = 0; element < d.count; ++element) {
        const std::size_t first = base + static_cast<std::size_t>(element) * d.step;
        if (!fitsMemory(d, first))
            continue;
        ResolvedField resolved;
        resolved.descriptor = &d;
        resolved.keypad = keypad;
        resolved.element = element;
        resolved.offset = static_cast<uint16_t>(first);
        resolved.name = d.name;
        resolved.label = d.label;
        if (isArray) {
            const std::string tag = elementTag(d, element);
            resolved.name += '[' + tag + ']';
            resolved.label += ' ' + tag;
        }
        if (keypad > 0)
            resolved.name = "lcd" + std::to_string(keypad) + '.' + resolved.name;
        fields.push_back(std::move(resolved));
    }
    return fields;
}

const ResolvedField* findField(const std::vector<ResolvedField>& fields, std::string_view name) {
    for (const auto& resolved : fields) {
        if (equalNoCase(resolved.name, name))
            return &resolved;
    }
    return nullptr;
}

}  // namespace panlink
