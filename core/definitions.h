#pragma once

#include <cstdint>
#include <deque>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "core/device_kind.h"
#include "core/image.h"

namespace panlink {

class Workspace;

// One definition entry: a field name of the panel's own memory declarations and its image offset.
// `a` == kAbsentOffset (1023) means the field does not exist in the loaded version.
struct Dl_Dt {
    std::string name;
    uint16_t a = kAbsentOffset;
};

enum class DefinitionSet { None, Tarn, Mira, Vela };

// `LPDT`: the definition table of the current kind. Entries live for the whole program (so a cached pointer
// stays valid); the list names the entries of the loaded family in order. Tarn and Mira share one entry for
// every name both use, so code serving both families reads one offset.
class DefinitionTable {
public:
    DefinitionTable();

    // The current list, in order.
    const std::vector<Dl_Dt*>& entries() const { return list_; }
    DefinitionSet loadedSet() const { return set_; }

    // Case-insensitive lookup in the current list; nullptr when the name is not listed.
    Dl_Dt* find(std::string_view name);
    const Dl_Dt* find(std::string_view name) const;
    // The offset of a listed field, kAbsentOffset when it is absent or not listed.
    uint16_t offset(std::string_view name) const;
    bool has(std::string_view name) const { return offset(name) != kAbsentOffset; }
    // Sets the offset of a listed entry; false when the name is not listed.
    bool setOffset(std::string_view name, uint16_t offset);

    // Rebuild the list from a built-in set with its default offsets (the newest layouts).
    void buildTarn();
    void buildMira();
    void buildVela();
    // Every listed entry becomes absent (the first step of reading a definition file).
    void markAllAbsent();

    // The diagnostics listing: the name padded to 12 characters, " : $", the offset in hexadecimal (an even
    // number of digits), and "  ******" for an absent field.
    std::vector<std::string> listing() const;

private:
    Dl_Dt& sharedEntry(std::string_view name);
    Dl_Dt& velaEntry(std::string_view name);

    std::deque<Dl_Dt> tarnMira_;
    std::deque<Dl_Dt> vela_;
    std::vector<Dl_Dt*> list_;
    DefinitionSet set_ = DefinitionSet::None;
};

// The definition file a kind needs ("tarn1.dfc", "vela0.dfc", "mira2.dfc"), empty when it needs none.
std::string definitionFileName(DeviceKind kind);

// Reads a definition file into the current list: every listed entry first becomes absent, then each
// declaration line names an entry and its offset. False when the file cannot be opened or read.
bool readDefinitionFile(const std::filesystem::path& path, DefinitionTable& table);

// Loads the definitions of a kind into the workspace's table. On success `DeviceKind` becomes the kind; on
// failure it stays, `TransferState` becomes 0 and the pending error names the kind.
bool LoadDefinitions(Workspace& workspace, DeviceKind kind);

}  // namespace panlink
