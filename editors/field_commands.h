#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/workspace.h"
#include "editors/family_map.h"

namespace panlink {

// The map operations behind panlink-cli's dump, diff and set: the same tables, codecs and clamping rules
// as the editors, over the containers of a workspace.

// The configuration map of a kind's family; nullptr for a family without one.
const FieldMap* mapForKind(DeviceKind kind);

// One field as a dump shows it.
struct FieldDump {
    std::string name;
    std::string label;
    int keypad = 0;        // 1..4 for keypad fields
    int offset = 0;        // within the image or the keypad memory
    std::string bytes;     // hex, masked for a password
    std::string value;     // shown value, masked for a password; empty where the editor hides it
    bool changed = false;  // the image field differs from `PanelImage` (the editors' highlight)
    FieldAvailability availability = FieldAvailability::Enabled;
    PanelTransfer transfer = PanelTransfer::ReadAndWritten;
};

// Every field of the workspace's current kind, image fields first, then the keypad memories.
std::vector<FieldDump> dumpFields(const Workspace& ws);

// A field whose value differs between two workspaces, or exists in only one of them.
struct FieldDifference {
    std::string name;
    std::string label;
    std::string first;  // shown value in the first workspace; empty when the field is missing there
    std::string second;
    bool missingInFirst = false;
    bool missingInSecond = false;
};

// The fields that differ between the working images and keypad memories of two workspaces of one family.
// Passwords are compared by their bytes and shown masked.
std::vector<FieldDifference> diffFields(const Workspace& first, const Workspace& second);

struct Assignment {
    std::string name;
    std::string value;
};
// "NAME=VALUE" split at the first "="; empty when there is no "=" or no name.
std::optional<Assignment> parseAssignment(std::string_view text);

struct AssignmentOutcome {
    bool stored = false;
    std::vector<std::string> errors;  // one line per refused assignment: the name and why
    // One line per stored field that a write will not send to the panel (a Vela block that is never
    // written): the name and why.
    std::vector<std::string> notes;
};

// Stores the assignments in order into `WorkImage` and the keypad memories, each through its field's codec
// and the family's rules, the display flags following what earlier assignments changed. A field that is
// not available in the image the assignments leave behind is refused, whatever the order. When any name is
// unknown or any value cannot be stored, nothing at all changes.
AssignmentOutcome applyAssignments(Workspace& ws, std::span<const Assignment> assignments);

}  // namespace panlink
