#include "editors/family_map.h"

#include <iterator>

namespace panlink {

std::vector<ResolvedField> resolveFields(const FieldMap& map, DeviceKind kind, const OffsetLookup& lookup) {
    std::vector<ResolvedField> fields;
    for (const auto* table : map.imageTables) {
        for (const auto& descriptor : *table) {
            auto placed = resolveDescriptor(descriptor, kind, lookup);
            fields.insert(fields.end(), std::make_move_iterator(placed.begin()),
                          std::make_move_iterator(placed.end()));
        }
    }
    if (map.keypadTable != nullptr) {
        for (int keypad = 1; keypad <= map.keypadCount; ++keypad) {
            for (const auto& descriptor : *map.keypadTable) {
                auto placed = resolveDescriptor(descriptor, kind, lookup, keypad);
                fields.insert(fields.end(), std::make_move_iterator(placed.begin()),
                              std::make_move_iterator(placed.end()));
            }
        }
    }
    return fields;
}

FieldContext mapContext(const FieldMap& map, DeviceKind kind, std::string_view editionCode,
                        std::span<const uint8_t> image, const OffsetLookup& lookup) {
    if (map.context)
        return map.context(kind, editionCode, image, lookup);
    FieldContext context;
    context.kind = kind;
    context.editionCode = editionCode;
    return context;
}

StoreResult storeMapField(const FieldMap& map, const ResolvedField& field, std::span<uint8_t> image,
                          std::span<uint8_t> keypadMemory, std::string_view text, const FieldContext& context,
                          const OffsetLookup& lookup) {
    const bool onKeypad = field.descriptor->area == MemoryArea::Keypad;
    StoreResult result = storeFieldText(field, onKeypad ? keypadMemory : image, text, context);
    if (result && !onKeypad && map.afterStore)
        map.afterStore(field, image, lookup);
    return result;
}

}  // namespace panlink
