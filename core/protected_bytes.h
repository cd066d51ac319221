#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "core/image.h"

namespace panlink {

class Workspace;

// A direct-cable read of Tarn block 0 leaves the two communication password fields of the working image
// alone, so that at the end of the read they still hold the open file's passwords and can be compared with
// the panel's.
bool isReadProtected(const Workspace& workspace, std::size_t imageOffset);

// Stores a block read from a panel: every byte into `PanelImage`, the unprotected ones into `WorkImage`.
// Returns the offsets whose value changed in either image (empty when the block held what was there).
ImageRange storeReadBlock(Workspace& workspace, std::size_t imageOffset, std::span<const uint8_t> data);

// At the end of a completed read both password fields of the working image take the panel's values.
void takePasswordsFromPanel(Workspace& workspace);

// Whether the panel's passwords equal those kept in the working image (the panel belongs to the open file).
bool passwordsMatchPanel(const Workspace& workspace);

// Before a Tarn write the keypad-address bytes (`adr_man`, two bytes) of the panel's block 0 are copied into
// both images.
void refreshKeypadAddress(Workspace& workspace, std::span<const uint8_t> panelBlock0);

// A Tarn 6 or later image that did not come from a read gets 0x33 in bytes 826 and 827 before it is written.
void markVersion6Write(Workspace& workspace);

}  // namespace panlink
