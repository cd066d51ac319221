#pragma once

#include <functional>
#include <span>
#include <string_view>
#include <vector>

#include "editors/field_map.h"
#include "editors/field_text.h"
#include "editors/field_value.h"

namespace panlink {

// Whether a control may change a field in the current image: Enabled; Disabled (shown greyed, as the
// station cells of the event codes while only one station is used); Hidden (drawn with invisible text, as
// the output columns that the output's function does not use). A field that does not exist for the kind
// is not resolved at all.
enum class FieldAvailability { Enabled, Disabled, Hidden };

// How a field travels between the image and the panel: with every read and write; read from the panel but
// never written to it; or never (kept in the data file only). Only the Vela block transfer leaves bytes
// out: block 15 is read but never written, block 14 never travels.
enum class PanelTransfer { ReadAndWritten, ReadOnly, Never };

// The tables of one family with what depends on the family: the display flags a kind and image give, what
// else changes when a field is stored, whether a field can be edited in the current image, and how it
// travels to the panel.
struct FieldMap {
    std::string_view family;
    std::vector<const std::vector<FieldDescriptor>*> imageTables;
    const std::vector<FieldDescriptor>* keypadTable = nullptr;
    int keypadCount = 0;
    // Completes a context that already holds the kind, the edition code and the Vela minor version.
    std::function<FieldContext(const FieldContext& base, std::span<const uint8_t> image, const OffsetLookup&)>
        context;
    std::function<void(const ResolvedField&, std::span<uint8_t> image, const OffsetLookup&)> afterStore;
    std::function<FieldAvailability(const ResolvedField&, std::span<const uint8_t> image,
                                    const OffsetLookup&)>
        availability;
    std::function<PanelTransfer(const ResolvedField&)> transfer;
};

// Every field that exists for a kind (and, for Vela, the firmware's minor version): the image tables in
// order, then the keypad table once per keypad.
std::vector<ResolvedField> resolveFields(const FieldMap& map, DeviceKind kind, const OffsetLookup& lookup,
                                         int velaMinor = kDefaultVelaMinor);

// The display context of a kind and image (a plain context when the family has no flags).
FieldContext mapContext(const FieldMap& map, DeviceKind kind, std::string_view editionCode,
                        std::span<const uint8_t> image, const OffsetLookup& lookup,
                        int velaMinor = kDefaultVelaMinor);

// How a field travels to and from the panel (image fields of every family but Vela travel both ways).
PanelTransfer panelTransfer(const FieldMap& map, const ResolvedField& field);

// Whether the field can be edited with the image as it is. Read-only fields are Disabled; the rest follow
// the family's rules (always Enabled without any).
FieldAvailability fieldAvailability(const FieldMap& map, const ResolvedField& field,
                                    std::span<const uint8_t> image, const OffsetLookup& lookup);

// The same asked by a field's name, for any kind: Absent when the field does not exist for the kind (or
// its definition entry is 1023), which a window shows as a greyed or hidden control. Keypad fields are
// named with their keypad ("lcd1.zegar").
enum class FieldPresence { Present, Absent };
struct NamedAvailability {
    FieldPresence presence = FieldPresence::Absent;
    FieldAvailability availability = FieldAvailability::Disabled;
    bool enabled() const {
        return presence == FieldPresence::Present && availability == FieldAvailability::Enabled;
    }
};
NamedAvailability fieldAvailability(const FieldMap& map, std::string_view name, DeviceKind kind,
                                    std::span<const uint8_t> image, const OffsetLookup& lookup,
                                    int velaMinor = kDefaultVelaMinor);

// Stores a typed text into an image field (keypad fields go to `keypadMemory`) and applies the family's
// consequences. A field that is not Enabled in the image refuses; a refusal changes nothing.
StoreResult storeMapField(const FieldMap& map, const ResolvedField& field, std::span<uint8_t> image,
                          std::span<uint8_t> keypadMemory, std::string_view text, const FieldContext& context,
                          const OffsetLookup& lookup);

// The same for a typed value (field_value.h): what a window's control stores.
StoreResult storeMapValue(const FieldMap& map, const ResolvedField& field, std::span<uint8_t> image,
                          std::span<uint8_t> keypadMemory, const FieldValue& value,
                          const FieldContext& context, const OffsetLookup& lookup);

}  // namespace panlink
