#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "core/image.h"
#include "editors/family_map.h"

namespace panlink {

// The Vela configuration map: kind 0x50, 512 bytes with names of its own. The firmware revision
// (`VelaVersionIndex`, the minor version) decides several fields and where some option bits lie; a field
// that moves keeps its name, so a setting reads the same in every revision. Telephone numbers, codes and
// passwords keep the high nibble first; names pass without character conversion.

const std::vector<FieldDescriptor>& velaMainFields();        // options, times, inputs, outputs, names
const std::vector<FieldDescriptor>& velaMonitoringFields();  // station, identifier, codes, test transmissions

const FieldMap& velaMap();

// The display flags of a revision: the escape telephone reader above revision 9, the larger telephone
// character set from revision 10, identifiers with all four digits.
FieldContext velaFieldContext(const FieldContext& base, std::span<const uint8_t> image,
                              const OffsetLookup& lookup);

// The Vela block transfer moves 32-byte blocks 0..13 and 15: block 15 is read but never written, block 14
// never travels. How the bytes from `offset` on, `length` of them, travel.
PanelTransfer velaBlockTransfer(std::size_t offset, std::size_t length = 1);

}  // namespace panlink
