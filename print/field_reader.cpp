/*
 * Reads the open data's fields the way the editor displays them, without changing anything. The
 * constructor resolves the map's fields for the device kind and Vela version index, then builds
 * the display context from the first kImageSize bytes of the working image. Each accessor turns a
 * name into its keypad-qualified form, looks it up among the resolved fields, picks the memory by
 * the field's keypad number and decodes with the editor's codecs. An absent field gives an empty
 * text, -1, false or Disabled.
 */
#include "print/field_reader.h"

#include <algorithm>

#include "editors/field_text.h"
#include "editors/field_value.h"

namespace panlink {

namespace {

// Only A to Z are folded, so any other byte, such as one of a multi-byte UTF-8 letter, must match
// exactly. Names of different length fail before any character is compared.
bool sameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               const auto lower = [](char c) {
                   return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
               };
               return lower(x) == lower(y);
           });
}

}  // namespace

// lookup_ is set in the initializer list because the body needs it for fields_ and context_. The
// reader holds references to the workspace and the map, so both must outlive it.
FieldReader::FieldReader(const Workspace& ws, const FieldMap& map, int keypad)
    : ws_(ws), map_(map), keypad_(keypad), lookup_(lookupIn(ws.definitions)) {
    const int minor = ws.velaVersionIndex;
    fields_ = resolveFields(map, ws.deviceKind, lookup_, minor);
    context_ =
        mapContext(map, ws.deviceKind, ws.edition.code, ws.workImage.span(0, kImageSize), lookup_, minor);
}

// With keypad_ 2, "lcd.nazwa" becomes "lcd2.nazwa", because substr(3) keeps the dot. A name that
// already carries a number, such as "lcd1.x", does not start with "lcd." and passes through
// unchanged.
std::string FieldReader::qualified(std::string_view name) const {
    if (name.starts_with("lcd."))
        return "lcd" + std::to_string(keypad_) + std::string(name.substr(3));
    return std::string(name);
}

const ResolvedField* FieldReader::find(std::string_view name) const {
    return findField(fields_, qualified(name));
}

std::span<const uint8_t> FieldReader::memoryOf(const ResolvedField& field) const {
    // Field keypad numbers are 1-based and the memories are 0-based. Zero or below means the field
    // lives in the working image.
    if (field.keypad > 0)
        return ws_.keypadMemories.keypad(static_cast<std::size_t>(field.keypad - 1));
    return ws_.workImage.span(0, kImageSize);
}

std::string FieldReader::text(std::string_view name) const {
    const ResolvedField* field = find(name);
    return field == nullptr ? std::string() : fieldText(*field, memoryOf(*field), context_);
}

// Numbers are narrowed to int. An unreadable number or choice gives -1, as an absent one does, and
// an unreadable flag gives 0.
int FieldReader::value(std::string_view name) const {
    const ResolvedField* field = find(name);
    if (field == nullptr)
        return -1;
    const auto memory = memoryOf(*field);
    switch (valueKind(*field)) {
        case ValueKind::Number:
            return static_cast<int>(readNumber(*field, memory).value_or(-1));
        case ValueKind::Choice:
            return readChoice(*field, memory, context_).value_or(-1);
        case ValueKind::Flag:
            return readFlag(*field, memory).value_or(false) ? 1 : 0;
        default:
            return -1;
    }
}

// A flag field is read as one bit and number is ignored. For a bit set, number is the member to
// test. Absent or unreadable fields read as false.
bool FieldReader::member(std::string_view name, int number) const {
    const ResolvedField* field = find(name);
    if (field == nullptr)
        return false;
    if (valueKind(*field) == ValueKind::Flag)
        return readFlag(*field, memoryOf(*field)).value_or(false);
    return readMember(*field, memoryOf(*field), number).value_or(false);
}

FieldAvailability FieldReader::availability(std::string_view name) const {
    const ResolvedField* field = find(name);
    if (field == nullptr)
        return FieldAvailability::Disabled;
    // Availability is judged from the working image even for a field kept in keypad memory.
    return fieldAvailability(map_, *field, ws_.workImage.span(0, kImageSize), lookup_);
}

std::string FieldReader::label(std::string_view name) const {
    const ResolvedField* field = find(name);
    return field == nullptr ? std::string() : ws_.tr(field->descriptor->label);
}

std::string FieldReader::choiceText(std::string_view name) const {
    const ResolvedField* field = find(name);
    if (field == nullptr || valueKind(*field) != ValueKind::Choice)
        return {};
    // value() resolves the name a second time. When no option carries the current code, the result
    // is empty.
    const int current = value(name);
    for (const ChoiceOption& option : choiceOptions(*field, context_)) {
        if (option.value == current)
            return option.text;
    }
    return {};
}

// Searches the family's raw tables rather than the resolved fields, so it finds a label even for a
// field the kind lacks. The first table and descriptor that match win. The label is returned
// untranslated, unlike label().
std::string tableLabel(const FieldMap& map, std::string_view name) {
    for (const auto* table : map.imageTables) {
        for (const FieldDescriptor& descriptor : *table) {
            if (sameName(descriptor.name, name))
                return descriptor.label;
        }
    }
    return {};
}

}  // namespace panlink
