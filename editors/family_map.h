#pragma once

#include <functional>
#include <span>
#include <string_view>
#include <vector>

#include "editors/field_map.h"
#include "editors/field_text.h"

namespace panlink {

// The tables of one family with the two things that depend on the family: the display flags a kind and
// image give, and what else changes when a field is stored.
struct FieldMap {
    std::string_view family;
    std::vector<const std::vector<FieldDescriptor>*> imageTables;
    const std::vector<FieldDescriptor>* keypadTable = nullptr;
    int keypadCount = 0;
    std::function<FieldContext(DeviceKind, std::string_view editionCode, std::span<const uint8_t> image,
                               const OffsetLookup&)>
        context;
    std::function<void(const ResolvedField&, std::span<uint8_t> image, const OffsetLookup&)> afterStore;
};

// Every field that exists for a kind: the image tables in order, then the keypad table once per keypad.
std::vector<ResolvedField> resolveFields(const FieldMap& map, DeviceKind kind, const OffsetLookup& lookup);

// The display context of a kind and image (a plain context when the family has no flags).
FieldContext mapContext(const FieldMap& map, DeviceKind kind, std::string_view editionCode,
                        std::span<const uint8_t> image, const OffsetLookup& lookup);

// Stores a typed text into an image field (keypad fields go to `keypadMemory`) and applies the family's
// consequences. A refusal changes nothing.
StoreResult storeMapField(const FieldMap& map, const ResolvedField& field, std::span<uint8_t> image,
                          std::span<uint8_t> keypadMemory, std::string_view text, const FieldContext& context,
                          const OffsetLookup& lookup);

}  // namespace panlink
