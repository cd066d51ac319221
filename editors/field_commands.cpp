/*
 * Backs the dump, diff and set commands with the same family maps the editors use. mapForKind
 * picks the map, and the helpers resolve fields and build the display context from a workspace's
 * kind, definitions and Vela version. memoryOf sends keypad fields to their keypad memory and
 * every other field to the working image. applyAssignments stores into copies, re-checks
 * availability afterwards and copies back only when nothing failed.
 */
#include "editors/field_commands.h"

#include "editors/mira_map.h"
#include "editors/tarn_map.h"
#include "editors/vela_map.h"

namespace panlink {

namespace {

std::span<const uint8_t> memoryOf(const Workspace& ws, const ResolvedField& field) {
    if (field.descriptor->area == MemoryArea::Keypad) {
        // Keypad numbers start at 1 while the keypad memories are indexed from 0, so keypad 2
        // reads memory 1.
        return ws.keypadMemories.keypad(static_cast<std::size_t>(field.keypad - 1));
    }
    return ws.workImage.all();
}

std::vector<ResolvedField> fieldsOf(const Workspace& ws, const FieldMap& map) {
    return resolveFields(map, ws.deviceKind, lookupIn(ws.definitions), ws.velaVersionIndex);
}

FieldContext contextOf(const Workspace& ws, const FieldMap& map, std::span<const uint8_t> image) {
    return mapContext(map, ws.deviceKind, ws.edition.code, image, lookupIn(ws.definitions),
                      ws.velaVersionIndex);
}

// Whether two placed fields hold the same value. They may lie at different offsets in different kinds;
// where a kind gives a field other bits (a reporting set that grows a bit), the shown values decide.
bool sameValue(const ResolvedField& a, std::span<const uint8_t> memoryA, const FieldContext& contextA,
               const ResolvedField& b, std::span<const uint8_t> memoryB, const FieldContext& contextB) {
    // A differing width or mask means the two kinds lay the field out differently, so the shown
    // texts decide. Secrets are revealed so that passwords are compared by value rather than by
    // their mask.
    if (a.descriptor->width != b.descriptor->width || a.descriptor->mask != b.descriptor->mask) {
        FieldContext revealA = contextA;
        FieldContext revealB = contextB;
        revealA.revealSecrets = revealB.revealSecrets = true;
        return fieldText(a, memoryA, revealA) == fieldText(b, memoryB, revealB);
    }
    // With the same layout, each byte is compared under the shared mask, so bits outside the field
    // never count. Under mask 0x0F, bytes 0x35 and 0x45 are equal.
    for (std::size_t i = 0; i < a.descriptor->width; ++i) {
        if (((memoryA[a.byteAt(i)] ^ memoryB[b.byteAt(i)]) & a.descriptor->mask) != 0)
            return false;
    }
    return true;
}

}  // namespace

const FieldMap* mapForKind(DeviceKind kind) {
    // A kind that belongs to none of these families gets nullptr, which each command below treats
    // as nothing to do or as an error.
    if (isTarn(kind))
        return &tarnMap();
    if (isMira(kind))
        return &miraMap();
    if (isVela(kind))
        return &velaMap();
    return nullptr;
}

std::vector<FieldDump> dumpFields(const Workspace& ws) {
    std::vector<FieldDump> dump;
    const FieldMap* map = mapForKind(ws.deviceKind);
    if (map == nullptr)
        return dump;
    // One context, built from the image as it stands, serves every field of the dump.
    const FieldContext context = contextOf(ws, *map, ws.workImage.all());
    const OffsetLookup lookup = lookupIn(ws.definitions);
    for (const auto& field : fieldsOf(ws, *map)) {
        const auto memory = memoryOf(ws, field);
        FieldDump line;
        line.name = field.name;
        // Keypad fields take their label from tarnKeypadLabel on their keypad memory, whatever the
        // family.
        line.label = field.keypad > 0 ? tarnKeypadLabel(field, memory) : field.label;
        line.keypad = field.keypad;
        line.offset = field.offset;
        line.bytes = fieldBytesText(field, memory, context);
        // Keypad fields are always shown Enabled; only image fields go through the family's
        // availability rule.
        line.availability = field.keypad > 0 ? FieldAvailability::Enabled
                                             : fieldAvailability(*map, field, ws.workImage.all(), lookup);
        // The editor draws a column that the output's function does not use with invisible text.
        if (line.availability != FieldAvailability::Hidden)
            line.value = fieldText(field, memory, context);
        // Only image fields are compared with the panel image, so keypad fields never show as
        // changed.
        line.changed = field.keypad == 0 && fieldDiffers(field, ws.workImage.all(), ws.panelImage.all());
        line.transfer = panelTransfer(*map, field);
        dump.push_back(std::move(line));
    }
    return dump;
}

std::vector<FieldDifference> diffFields(const Workspace& first, const Workspace& second) {
    std::vector<FieldDifference> differences;
    const FieldMap* map = mapForKind(first.deviceKind);
    // Both workspaces must share one family map; otherwise the result is empty.
    if (map == nullptr || map != mapForKind(second.deviceKind))
        return differences;
    const auto firstFields = fieldsOf(first, *map);
    const auto secondFields = fieldsOf(second, *map);
    const FieldContext firstContext = contextOf(first, *map, first.workImage.all());
    const FieldContext secondContext = contextOf(second, *map, second.workImage.all());

    for (const auto& field : firstFields) {
        // Fields are matched by name, ignoring case, so the same field may sit at different
        // offsets in the two kinds.
        const ResolvedField* other = findField(secondFields, field.name);
        const auto memory = memoryOf(first, field);
        if (other != nullptr &&
            sameValue(field, memory, firstContext, *other, memoryOf(second, *other), secondContext))
            continue;
        FieldDifference difference{field.name, field.label, fieldText(field, memory, firstContext),
                                   {},         false,       false};
        if (other == nullptr) {
            difference.missingInSecond = true;
        } else {
            difference.second = fieldText(*other, memoryOf(second, *other), secondContext);
        }
        differences.push_back(std::move(difference));
    }
    // This second pass reports the fields that exist only in the second workspace, marked missing
    // in the first.
    for (const auto& field : secondFields) {
        if (findField(firstFields, field.name) != nullptr)
            continue;
        differences.push_back({field.name,
                               field.label,
                               {},
                               fieldText(field, memoryOf(second, field), secondContext),
                               true,
                               false});
    }
    return differences;
}

std::optional<Assignment> parseAssignment(std::string_view text) {
    const std::size_t equals = text.find('=');
    // A leading "=" counts as no name. Only the first "=" splits, so "a=b=c" gives name "a" and
    // value "b=c", and the value may be empty.
    if (equals == std::string_view::npos || equals == 0)
        return std::nullopt;
    return Assignment{std::string(text.substr(0, equals)), std::string(text.substr(equals + 1))};
}

AssignmentOutcome applyAssignments(Workspace& ws, std::span<const Assignment> assignments) {
    AssignmentOutcome outcome;
    const FieldMap* map = mapForKind(ws.deviceKind);
    if (map == nullptr) {
        outcome.errors.push_back(ws.tr("no configuration map for this kind of device"));
        return outcome;
    }
    const auto fields = fieldsOf(ws, *map);
    const OffsetLookup lookup = lookupIn(ws.definitions);
    // Work on copies so that one refusal leaves the containers untouched.
    Image image = ws.workImage;
    KeypadMemories keypads = ws.keypadMemories;
    // Holds the fields that stored, for the availability re-check and the transfer notes below.
    std::vector<const ResolvedField*> assigned;
    for (const auto& assignment : assignments) {
        const ResolvedField* field = findField(fields, assignment.name);
        if (field == nullptr) {
            outcome.errors.push_back(assignment.name + ": " + ws.tr("no such field in this configuration"));
            continue;
        }
        // The context is rebuilt from the copy each time, so the display flags follow what earlier
        // assignments stored.
        const FieldContext context = contextOf(ws, *map, image.all());
        // Image fields pass keypad 0; storeThroughMap writes them to the image and ignores the
        // keypad memory.
        const std::size_t keypad = field->keypad > 0 ? static_cast<std::size_t>(field->keypad - 1) : 0;
        const StoreResult result = storeMapField(*map, *field, image.all(), keypads.keypad(keypad),
                                                 assignment.value, context, lookup);
        if (!result)
            outcome.errors.push_back(field->name + ": " + refusalText(result, ws));
        else
            assigned.push_back(field);
    }
    // A field that a later assignment made unavailable (an input set, then a function that allows no
    // input trigger) is refused as if the order had been the other way round.
    for (const ResolvedField* field : assigned) {
        // Keypad fields have no availability rule and are never re-checked.
        if (field->keypad == 0 &&
            fieldAvailability(*map, *field, image.all(), lookup) != FieldAvailability::Enabled) {
            outcome.errors.push_back(
                field->name + ": " +
                ws.tr(field->descriptor->enable == EnableRule::BothStations
                          ? "only while both stations are used (Stacje: Stacja1 i Stacja2)"
                          : "the output's function does not use it"));
        }
    }
    // Any error discards the copies, so the workspace keeps its previous image and keypad
    // memories.
    if (!outcome.errors.empty())
        return outcome;
    for (const ResolvedField* field : assigned) {
        // Notes are informational only: a field that will not reach the panel is still stored.
        switch (panelTransfer(*map, *field)) {
            case PanelTransfer::ReadAndWritten:
                break;
            case PanelTransfer::ReadOnly:
                outcome.notes.push_back(field->name + ": " +
                                        ws.tr("kept in the data file; the panel sends it but a write never "
                                              "changes it there"));
                break;
            case PanelTransfer::Never:
                outcome.notes.push_back(
                    field->name + ": " +
                    ws.tr("kept in the data file only; it never travels to or from the panel"));
                break;
        }
    }
    ws.workImage = image;
    ws.keypadMemories = keypads;
    outcome.stored = true;
    return outcome;
}

}  // namespace panlink
