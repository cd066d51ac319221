/*
 * Builds the table of field offsets that the editors use to address a device image, and chooses a
 * device kind. Entries live in two lasting stores, one shared by Tarn and Mira and one for Vela.
 * `list_` and `listIndex_` point into them for the set built last. LoadDefinitions builds the Tarn
 * set first and then the family set, which replaces the list. It then reads the kind's definition
 * file, which first marks every listed entry absent and then sets the offsets that the file
 * declares. Any offset whose field would not lie wholly in the image is kept as `kAbsentOffset`.
 */
#include "core/definitions.h"

#include <cstdio>

#include "core/ascii_case.h"
#include "core/builtin_definitions.h"
#include "core/workspace.h"

namespace panlink {

std::size_t DefinitionTable::CaseInsensitiveHash::operator()(std::string_view text) const {
    // FNV-1a over the lower-cased name: the editors look names up on every refresh, so no copy is made.
    uint64_t hash = 14695981039346656037ull;
    // Each character is lower-cased as it is hashed, so names that differ only in case hash alike;
    // this keeps the hash consistent with CaseInsensitiveEqual, which the index needs.
    for (char c : text) {
        hash ^= static_cast<unsigned char>(lowerAscii(c));
        hash *= 1099511628211ull;
    }
    return static_cast<std::size_t>(hash);
}

bool DefinitionTable::CaseInsensitiveEqual::operator()(std::string_view left, std::string_view right) const {
    return equalsIgnoringCase(left, right);
}

// None, or any value outside the switch, gives an empty span, so building it leaves the table
// empty.
std::span<const BuiltInDefinition> builtInDefinitions(DefinitionSet set) {
    switch (set) {
        case DefinitionSet::Tarn:
            return builtInTarnDefinitions();
        case DefinitionSet::Mira:
            return builtInMiraDefinitions();
        case DefinitionSet::Vela:
            return builtInVelaDefinitions();
        case DefinitionSet::None:
            break;
    }
    return {};
}

DefinitionTable::DefinitionTable() = default;

Dl_Dt* DefinitionTable::find(std::string_view name) {
    const auto found = listIndex_.find(name);
    return found == listIndex_.end() ? nullptr : found->second;
}

const Dl_Dt* DefinitionTable::find(std::string_view name) const {
    const auto found = listIndex_.find(name);
    return found == listIndex_.end() ? nullptr : found->second;
}

uint16_t DefinitionTable::offset(std::string_view name) const {
    const Dl_Dt* entry = find(name);
    return entry ? entry->a : kAbsentOffset;
}

// True whenever the name is known, even when the offset is refused and stored as absent; false
// only for an unknown name.
bool DefinitionTable::setOffset(std::string_view name, uint16_t offset) {
    Dl_Dt* entry = find(name);
    if (!entry)
        return false;
    entry->a = fitsInImage(offset, entry->size, entry->before) ? offset : kAbsentOffset;
    return true;
}

void DefinitionTable::buildTarn() {
    build(DefinitionSet::Tarn);
}
void DefinitionTable::buildMira() {
    build(DefinitionSet::Mira);
}
void DefinitionTable::buildVela() {
    build(DefinitionSet::Vela);
}

void DefinitionTable::build(DefinitionSet set) {
    // The list and index are cleared, so after buildTarn and then buildMira the list holds only
    // the entries the Mira set names, while the Tarn values remain in the shared store.
    list_.clear();
    listIndex_.clear();
    set_ = set;
    for (const BuiltInDefinition& definition : builtInDefinitions(set)) {
        Dl_Dt& entry = set == DefinitionSet::Vela ? velaEntry(definition.name) : sharedEntry(definition.name);
        // A shared entry takes the spelling and extent of the family being loaded (Mira's `Kor_RTC` is
        // Tarn's `kor_RTC`).
        entry.name = definition.name;
        entry.a = definition.offset;
        entry.size = definition.size;
        entry.before = definition.before;
        // emplace keeps the first pointer for a name that is already indexed, so each indexed name
        // enters `list_` once, although the entry's fields were already overwritten above.
        if (listIndex_.emplace(entry.name, &entry).second)
            list_.push_back(&entry);
    }
}

// An entry is created once with only its name and then reused by later builds, so the store
// outlives every rebuild of the list and index that point into it.
Dl_Dt& DefinitionTable::sharedEntry(std::string_view name) {
    const auto found = tarnMiraIndex_.find(name);
    if (found != tarnMiraIndex_.end())
        return *found->second;
    Dl_Dt& entry = tarnMira_.emplace_back(Dl_Dt{std::string(name)});
    tarnMiraIndex_.emplace(entry.name, &entry);
    return entry;
}

Dl_Dt& DefinitionTable::velaEntry(std::string_view name) {
    const auto found = velaIndex_.find(name);
    if (found != velaIndex_.end())
        return *found->second;
    Dl_Dt& entry = vela_.emplace_back(Dl_Dt{std::string(name)});
    velaIndex_.emplace(entry.name, &entry);
    return entry;
}

// Only entries of the set built last are touched; entries of the other store keep their offsets.
void DefinitionTable::markAllAbsent() {
    for (Dl_Dt* entry : list_)
        entry->a = kAbsentOffset;
}

// Example: name "ab" with offset 0x1A3 is padded to 12 characters, its hex "1A3" gets a leading
// zero for even length, giving "ab          : $01A3"; an absent entry also gets "  ******".
std::vector<std::string> DefinitionTable::listing() const {
    std::vector<std::string> lines;
    lines.reserve(list_.size());
    for (const Dl_Dt* entry : list_) {
        std::string line = entry->name;
        if (line.size() < 12)
            line.resize(12, ' ');
        char hex[8];
        std::snprintf(hex, sizeof hex, "%X", static_cast<unsigned>(entry->a));
        std::string digits = hex;
        if (digits.size() % 2 != 0)
            digits.insert(0, 1, '0');
        line += " : $" + digits;
        if (entry->a == kAbsentOffset)
            line += "  ******";
        lines.push_back(std::move(line));
    }
    return lines;
}

// Known kinds without a file here (Tarn 4 to 6, RadioBase, Gsm) get an empty name, and
// LoadDefinitions then relies on the built-in offsets alone.
std::string definitionFileName(DeviceKind kind) {
    switch (kind) {
        case kind::TarnV1:
            return "tarn1.dfc";
        case kind::TarnV2:
            return "tarn2.dfc";
        case kind::TarnV3:
            return "tarn3.dfc";
        case kind::Vela:
            return "vela0.dfc";
        case kind::MiraV2:
        case kind::MiraPlus:
        case kind::MiraV6:
            return "mira2.dfc";
        default:
            break;
    }
    return {};
}

namespace {

// What selecting a kind asks of the definitions.
struct DefinitionPlan {
    bool known = false;                             // the kind has definitions at all
    DefinitionSet familySet = DefinitionSet::None;  // built after the Tarn set, when the family needs it
    std::string_view newerFileField;                // a field an up-to-date file must define
};

DefinitionPlan planFor(DeviceKind kind) {
    switch (kind) {
        case kind::TarnV1:
        case kind::TarnV2:
        case kind::TarnV3:
        case kind::TarnV4:
        case kind::TarnV5:
        case kind::TarnV6:
        case kind::RadioBase:
        case kind::Gsm:
            return {true, DefinitionSet::None, {}};
        case kind::Vela:
            return {true, DefinitionSet::Vela, "OkresTMO1"};
        case kind::MiraV2:
        case kind::MiraPlus:
        case kind::MiraV6:
            return {true, DefinitionSet::Mira, "_TrTestPoArmed"};
        default:
            break;
    }
    return {};
}

}  // namespace

bool LoadDefinitions(Workspace& workspace, DeviceKind kind) {
    DefinitionTable& table = workspace.definitions;
    const DefinitionPlan plan = planFor(kind);

    table.buildTarn();
    if (plan.familySet == DefinitionSet::Vela)
        table.buildVela();
    if (plan.familySet == DefinitionSet::Mira)
        table.buildMira();

    // Starts as plan.known, so a kind without a file counts as loaded and an unknown kind fails; a
    // file that cannot be opened turns it false.
    bool loaded = plan.known;
    const std::string fileName = definitionFileName(kind);
    if (plan.known && !fileName.empty()) {
        loaded = readDefinitionFile(workspace.programFolder / fileName, table);
        if (loaded) {
            for (const std::string& line : table.listing())
                workspace.trace(line);
        }
    }

    // An old file still counts as loaded; its missing fields stay absent and the user is told to update.
    if (!plan.newerFileField.empty() && !table.has(plan.newerFileField)) {
        // This check runs whether or not the file was read, so a missing file can bring this
        // message as well as the pending error below.
        workspace.ui().showMessage(
            MessageKind::Error,
            workspace.tr("Ta wersja programu wymaga nowszej wersji pliku ") + "\"" + fileName + "\".");
    }

    if (loaded) {
        workspace.deviceKind = kind;
    } else {
        // On failure `deviceKind` keeps its earlier value, but the table has already been rebuilt
        // for the requested kind.
        workspace.setTransferState(TransferState::Idle);
        workspace.setPendingError(workspace.tr("Nie znaleziono pliku definicji centrali wersji ") +
                                  kindHex(kind));
    }

    // The modem view is refreshed on success and failure alike, since the table changed in both
    // cases.
    if (workspace.isWindowOpen(Window::Modem))
        workspace.ui().refresh(View::Modem);
    return loaded;
}

}  // namespace panlink
