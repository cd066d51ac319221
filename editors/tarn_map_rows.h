#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "editors/field_map.h"

// Row helpers shared by the panel map tables (internal to the map files).
namespace panlink::tarn_rows {

inline const std::vector<std::string> kPartitionLetters = {"A", "B", "C", "D"};

// One bit of a definition entry, named "entry.bit".
inline FieldDescriptor flag(std::string_view entry, int bit, std::string_view label) {
    return field(std::string(entry) + '.' + std::to_string(bit), Codec::Flag, label)
        .at(entry)
        .bits(static_cast<uint8_t>(1u << bit));
}

// Several bits of a definition entry, named "entry.high-low".
inline FieldDescriptor bitGroup(std::string_view entry, int high, int low, Codec codec,
                                std::string_view label) {
    uint8_t mask = 0;
    for (int bit = low; bit <= high; ++bit)
        mask = static_cast<uint8_t>(mask | (1u << bit));
    return field(std::string(entry) + '.' + std::to_string(high) + '-' + std::to_string(low), codec, label)
        .at(entry)
        .bits(mask);
}

inline std::string indexed(std::string_view name, int number) {
    return std::string(name) + std::to_string(number);
}

}  // namespace panlink::tarn_rows
