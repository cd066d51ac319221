#pragma once

#include <cstdint>
#include <deque>
#include <filesystem>
#include <iosfwd>
#include <string>
#include <string_view>
#include <unordered_map>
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
    // How many bytes from `a` the program may address for this field in any version of the loaded family
    // (a per-input array counts all its inputs). Offsets read from a definition file are checked against it,
    // so a listed field always lies wholly inside the image.
    uint16_t size = 1;
    // Bytes before `a` that the program addresses as part of the field (Vela's option group 8 is the byte
    // before `iOpcje4`).
    uint16_t before = 0;
};

enum class DefinitionSet { None, Tarn, Mira, Vela };

// `LPDT`: the definition table of the current kind. Entries live as long as the table (so a cached pointer
// stays valid); the list names the entries of the loaded family in order. Tarn and Mira share one entry for
// every name both use, so code serving both families reads one offset.
class DefinitionTable {
public:
    DefinitionTable();
    DefinitionTable(const DefinitionTable&) = delete;
    DefinitionTable& operator=(const DefinitionTable&) = delete;

    // The current list, in order.
    const std::vector<Dl_Dt*>& entries() const { return list_; }
    DefinitionSet loadedSet() const { return set_; }

    // Case-insensitive lookup in the current list; nullptr when the name is not listed.
    Dl_Dt* find(std::string_view name);
    const Dl_Dt* find(std::string_view name) const;
    // The offset of a listed field, kAbsentOffset when it is absent or not listed.
    uint16_t offset(std::string_view name) const;
    bool has(std::string_view name) const { return offset(name) != kAbsentOffset; }
    // Sets the offset of a listed entry; false when the name is not listed. An offset that would not leave
    // the whole field inside the image makes the field absent.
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

    struct CaseInsensitiveHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const;
    };
    struct CaseInsensitiveEqual {
        using is_transparent = void;
        bool operator()(std::string_view left, std::string_view right) const;
    };

private:
    using Index = std::unordered_map<std::string, Dl_Dt*, CaseInsensitiveHash, CaseInsensitiveEqual>;

    void build(DefinitionSet set);
    Dl_Dt& sharedEntry(std::string_view name);
    Dl_Dt& velaEntry(std::string_view name);

    // The entries themselves; a deque never moves what it holds when it grows.
    std::deque<Dl_Dt> tarnMira_;
    std::deque<Dl_Dt> vela_;
    Index tarnMiraIndex_;
    Index velaIndex_;
    // The current list and its lookup index.
    std::vector<Dl_Dt*> list_;
    Index listIndex_;
    DefinitionSet set_ = DefinitionSet::None;
};

// Whether a field of `size` bytes at `offset`, with `before` bytes ahead of it, lies wholly inside the image
// and is not the absent marker.
constexpr bool fitsInImage(uint64_t offset, uint64_t size, uint64_t before = 0) {
    return offset < kAbsentOffset && offset >= before && size <= kImageSize && offset + size <= kImageSize;
}

// The definition file a kind needs ("tarn1.dfc", "vela0.dfc", "mira2.dfc"), empty when it needs none.
std::string definitionFileName(DeviceKind kind);

// Reads a definition file into the current list: every listed entry first becomes absent, then each
// declaration line names an entry and its offset. False when the file cannot be opened or read.
bool readDefinitionFile(const std::filesystem::path& path, DefinitionTable& table);
// The same over an open stream of the file's bytes (binary). False on a read error.
bool readDefinitionStream(std::istream& in, DefinitionTable& table);

// Loads the definitions of a kind into the workspace's table. On success `DeviceKind` becomes the kind; on
// failure it stays, `TransferState` becomes 0 and the pending error names the kind.
bool LoadDefinitions(Workspace& workspace, DeviceKind kind);

}  // namespace panlink
