#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/workspace.h"
#include "editors/family_map.h"

namespace panlink {

// The fields of the open data as the editor shows them, read only: the same map, codecs and display context
// the editor's controls use, so that a printout says what the editor says. Keypad fields named "lcd.x" are
// read from the reader's keypad.
class FieldReader {
public:
    FieldReader(const Workspace& ws, const FieldMap& map, int keypad = 1);

    const Workspace& ws() const { return ws_; }
    int keypad() const { return keypad_; }
    const FieldContext& context() const { return context_; }

    const ResolvedField* find(std::string_view name) const;
    bool exists(std::string_view name) const { return find(name) != nullptr; }
    // The text a field shows; empty for a field the kind lacks.
    std::string text(std::string_view name) const;
    // A number, choice code or flag (1/0) as a spin box or radio group holds it; -1 when absent.
    int value(std::string_view name) const;
    // A member of a bit set, or a flag field (member ignored).
    bool member(std::string_view name, int number = 0) const;
    FieldAvailability availability(std::string_view name) const;
    bool enabled(std::string_view name) const {
        return exists(name) && availability(name) == FieldAvailability::Enabled;
    }
    // The field's label through the translation hook; empty when absent.
    std::string label(std::string_view name) const;
    // The text of the item a radio group shows selected; empty when none is.
    std::string choiceText(std::string_view name) const;

    std::span<const uint8_t> memoryOf(const ResolvedField& field) const;
    // Every field of the kind, in the map's order.
    const std::vector<ResolvedField>& fields() const { return fields_; }

private:
    std::string qualified(std::string_view name) const;

    const Workspace& ws_;
    const FieldMap& map_;
    int keypad_;
    OffsetLookup lookup_;
    FieldContext context_;
    std::vector<ResolvedField> fields_;
};

// The label a descriptor of the family's tables carries under a name, whether or not the kind has the field
// (a control keeps its caption when it is greyed).
std::string tableLabel(const FieldMap& map, std::string_view name);

}  // namespace panlink
