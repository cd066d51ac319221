/*
 * MapImage sets up the Tarn fixture for any family map and kind. It builds the family's
 * definitions, tags the image with the kind unless it is Vela, and resolves the fields with the
 * Vela minor number. set stores typed text through storeMapField, and shown and bytes render a
 * field from the image or its keypad memory.
 */
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

#include "core/definitions.h"
#include "core/image.h"
#include "editors/family_map.h"

namespace panlink::testing {

// A working image of one kind with its keypad memories and the family's built-in definitions, and the
// map's operations by field name.
struct MapImage {
    MapImage(const FieldMap& map, DeviceKind kind, int velaMinor = kDefaultVelaMinor)
        : map(map), kind(kind), velaMinor(velaMinor) {
        if (isMira(kind))
            definitions.buildMira();
        else if (isVela(kind))
            definitions.buildVela();
        else
            definitions.buildTarn();
        // A Vela image gets no version tag; the other families are tagged with their kind.
        if (!isVela(kind))
            writeVersionTag(image.all(), kind);
        fields = resolveFields(map, kind, lookup, velaMinor);
    }

    const ResolvedField* find(std::string_view name) const { return findField(fields, name); }
    const ResolvedField& field(std::string_view name) const {
        const ResolvedField* found = find(name);
        if (found == nullptr)
            throw std::runtime_error("no field " + std::string(name));
        return *found;
    }
    std::span<uint8_t> memoryOf(const ResolvedField& f) {
        // The field's memory area decides the span; keypad numbers start at 1.
        return f.descriptor->area == MemoryArea::Keypad ? keypads.keypad(f.keypad - 1) : image.all();
    }
    FieldContext context(bool reveal = false) {
        FieldContext c = mapContext(map, kind, "PL", image.all(), lookup, velaMinor);
        c.revealSecrets = reveal;
        return c;
    }
    StoreResult set(std::string_view name, std::string_view text) {
        const ResolvedField& f = field(name);
        // A main-image field has keypad 0, so the first keypad's memory is passed as its field
        // memory.
        const std::size_t keypad = f.keypad > 0 ? static_cast<std::size_t>(f.keypad - 1) : 0;
        return storeMapField(map, f, image.all(), keypads.keypad(keypad), text, context(), lookup);
    }
    // Secrets are revealed by default here, while context() hides them unless it is asked
    // otherwise.
    std::string shown(std::string_view name, bool reveal = true) {
        const ResolvedField& f = field(name);
        return fieldText(f, memoryOf(f), context(reveal));
    }
    std::string bytes(std::string_view name) {
        const ResolvedField& f = field(name);
        return fieldBytesText(f, memoryOf(f), context(true));
    }

    const FieldMap& map;
    DeviceKind kind;
    int velaMinor;
    DefinitionTable definitions;
    OffsetLookup lookup = lookupIn(definitions);
    Image image;
    KeypadMemories keypads;
    std::vector<ResolvedField> fields;
};

}  // namespace panlink::testing
