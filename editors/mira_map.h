#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "editors/family_map.h"

namespace panlink {

// The Mira configuration map: kinds 0x62 (Mira 2), 0x64 (Mira+) and 0x66 (Mira 6). The image has two groups,
// 0..153 and the panel's second memory area from 256; every field is found through the Mira definition
// entries, which share their names with the Tarn's where the meaning is the same. The names the keypad shows
// live in keypad memory 1, at the Tarn keypad's offsets.

const std::vector<FieldDescriptor>& miraMainFields();    // general settings, inputs, outputs, dialler
const std::vector<FieldDescriptor>& miraOptionFields();  // option bytes 1..4, partition and keypad options
const std::vector<FieldDescriptor>& miraMonitoringFields();  // stations, codes and their reporting sets
const std::vector<FieldDescriptor>& miraKeypadFields();      // the names in keypad memory 1

const FieldMap& miraMap();

// The display flags: the escape telephone reader and the larger telephone character set of Mira 6, and the
// "+" of one-digit user codes while user numbers are added to them.
FieldContext miraFieldContext(const FieldContext& base, std::span<const uint8_t> image,
                              const OffsetLookup& lookup);

// Re-applies the capability of output k's function (1..5): a function that allows partitions but not inputs
// cannot keep an input trigger, so the output's input set (one byte on the Mira) is cleared.
void applyMiraOutputFunction(std::span<uint8_t> image, const OffsetLookup& lookup, int output);

}  // namespace panlink
