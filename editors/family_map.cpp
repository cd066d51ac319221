/*
 * Turns a family's FieldMap into placed fields and sends stores through the family's rules.
 * resolveFields places every descriptor of the image tables, then repeats the keypad table once
 * per keypad. mapContext, panelTransfer and fieldAvailability fall back to plain defaults when the
 * map leaves a hook empty. Stores go through storeThroughMap, which checks availability against
 * the image before writing and runs the afterStore hook only after a successful image store;
 * keypad fields skip both.
 */
#include "editors/family_map.h"

#include <iterator>

#include "core/ascii_case.h"

namespace panlink {

std::vector<ResolvedField> resolveFields(const FieldMap& map, DeviceKind kind, const OffsetLookup& lookup,
                                         int velaMinor) {
    std::vector<ResolvedField> fields;
    for (const auto* table : map.imageTables) {
        for (const auto& descriptor : *table) {
            // Keypad 0 marks image fields. One descriptor may place several fields (array
            // elements), or none when it does not exist for the kind.
            auto placed = resolveDescriptor(descriptor, kind, lookup, 0, velaMinor);
            fields.insert(fields.end(), std::make_move_iterator(placed.begin()),
                          std::make_move_iterator(placed.end()));
        }
    }
    if (map.keypadTable != nullptr) {
        // Keypads are numbered from 1, so a keypadCount of 4 places the table four times, named
        // lcd1. to lcd4.
        for (int keypad = 1; keypad <= map.keypadCount; ++keypad) {
            for (const auto& descriptor : *map.keypadTable) {
                auto placed = resolveDescriptor(descriptor, kind, lookup, keypad, velaMinor);
                fields.insert(fields.end(), std::make_move_iterator(placed.begin()),
                              std::make_move_iterator(placed.end()));
            }
        }
    }
    return fields;
}

FieldContext mapContext(const FieldMap& map, DeviceKind kind, std::string_view editionCode,
                        std::span<const uint8_t> image, const OffsetLookup& lookup, int velaMinor) {
    FieldContext context;
    context.kind = kind;
    context.editionCode = editionCode;
    context.velaMinor = velaMinor;
    if (map.context)
        return map.context(context, image, lookup);
    return context;
}

PanelTransfer panelTransfer(const FieldMap& map, const ResolvedField& field) {
    // Keypad fields, and families without a transfer hook, always travel both ways.
    if (field.descriptor->area != MemoryArea::Image || !map.transfer)
        return PanelTransfer::ReadAndWritten;
    return map.transfer(field);
}

FieldAvailability fieldAvailability(const FieldMap& map, const ResolvedField& field,
                                    std::span<const uint8_t> image, const OffsetLookup& lookup) {
    // Read-only wins over any family rule, and a field with the Always rule never reaches the
    // family hook.
    if (field.descriptor->access == Access::ReadOnly)
        return FieldAvailability::Disabled;
    if (!map.availability || field.descriptor->enable == EnableRule::Always)
        return FieldAvailability::Enabled;
    return map.availability(field, image, lookup);
}

NamedAvailability fieldAvailability(const FieldMap& map, std::string_view name, DeviceKind kind,
                                    std::span<const uint8_t> image, const OffsetLookup& lookup,
                                    int velaMinor) {
    // Only the descriptors whose name starts the asked one are placed, not the whole map.
    NamedAvailability result;
    int keypad = 0;
    std::string_view local = name;
    // A name like "lcd2.zegar" needs a digit 1 to 4 at index 3, a dot at index 4 and at least one
    // character after it. It then searches only the keypad table, with the prefix stripped; any
    // other name searches the image tables with keypad 0.
    if (startsWithIgnoringCase(name, "lcd") && name.size() > 5 && name[4] == '.' && name[3] >= '1' &&
        name[3] <= '4') {
        keypad = name[3] - '0';
        local = name.substr(5);
    }
    std::vector<const std::vector<FieldDescriptor>*> tables = map.imageTables;
    if (keypad > 0) {
        if (map.keypadTable == nullptr || keypad > map.keypadCount)
            return result;
        tables = {map.keypadTable};
    }
    for (const auto* table : tables) {
        for (const auto& descriptor : *table) {
            // The prefix test skips descriptors that cannot match before placing them. findField
            // then does the exact match on the full name, including any "lcdN." prefix or "[3]"
            // suffix.
            if (!startsWithIgnoringCase(local, descriptor.name))
                continue;
            const auto placed = resolveDescriptor(descriptor, kind, lookup, keypad, velaMinor);
            const ResolvedField* field = findField(placed, name);
            if (field == nullptr)
                continue;
            result.presence = FieldPresence::Present;
            result.availability = fieldAvailability(map, *field, image, lookup);
            return result;
        }
    }
    // When no placed field matches, the result stays Absent and Disabled.
    return result;
}

namespace {

StoreResult notAvailable(const ResolvedField& field) {
    const bool bothStations = field.descriptor->enable == EnableRule::BothStations;
    return {false,
            bothStations ? "only while both stations are used (Stacje: Stacja1 i Stacja2)"
                         : "the output's function does not use it",
            {}};
}

template <typename Store>
StoreResult storeThroughMap(const FieldMap& map, const ResolvedField& field, std::span<uint8_t> image,
                            std::span<uint8_t> keypadMemory, const OffsetLookup& lookup, Store store) {
    const bool onKeypad = field.descriptor->area == MemoryArea::Keypad;
    // A read-only field always reads as Disabled, so it is exempted here and goes on to the store
    // callback. Keypad fields skip the check entirely.
    if (!onKeypad && fieldAvailability(map, field, image, lookup) != FieldAvailability::Enabled &&
        field.descriptor->access != Access::ReadOnly) {
        return notAvailable(field);
    }
    StoreResult result = store(onKeypad ? keypadMemory : image);
    // afterStore runs only after a successful image store, so a refused store leaves the family's
    // consequences unapplied.
    if (result && !onKeypad && map.afterStore)
        map.afterStore(field, image, lookup);
    return result;
}

}  // namespace

StoreResult storeMapField(const FieldMap& map, const ResolvedField& field, std::span<uint8_t> image,
                          std::span<uint8_t> keypadMemory, std::string_view text, const FieldContext& context,
                          const OffsetLookup& lookup) {
    return storeThroughMap(map, field, image, keypadMemory, lookup, [&](std::span<uint8_t> memory) {
        return storeFieldText(field, memory, text, context);
    });
}

StoreResult storeMapValue(const FieldMap& map, const ResolvedField& field, std::span<uint8_t> image,
                          std::span<uint8_t> keypadMemory, const FieldValue& value,
                          const FieldContext& context, const OffsetLookup& lookup) {
    return storeThroughMap(map, field, image, keypadMemory, lookup, [&](std::span<uint8_t> memory) {
        return writeValue(field, memory, value, context);
    });
}

}  // namespace panlink
