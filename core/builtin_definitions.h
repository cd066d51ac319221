#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "core/definitions.h"

namespace panlink {

// One entry of a built-in definition set: the field name, its offset in the newest layout of the family and
// the bytes the program may address around it (see `Dl_Dt`).
struct BuiltInDefinition {
    std::string_view name;
    uint16_t offset;
    uint16_t size;
    uint16_t before = 0;
};

// The built-in entries of a family, in listing order; empty for DefinitionSet::None.
std::span<const BuiltInDefinition> builtInDefinitions(DefinitionSet set);

std::span<const BuiltInDefinition> builtInTarnDefinitions();
std::span<const BuiltInDefinition> builtInMiraDefinitions();
std::span<const BuiltInDefinition> builtInVelaDefinitions();

}  // namespace panlink
