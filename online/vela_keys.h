#pragma once

#include <cstdint>

#include "online/online_state.h"

namespace panlink {

// Beep patterns of the Vela keypad, 24 bits played from the highest one, 64 ms a bit.
inline constexpr uint32_t kBeepKeyClick = 0xC00000;
inline constexpr uint32_t kBeepError = 0xFCFC00;
inline constexpr uint32_t kBeepMaskMode = 0xCCC000;

// Whether the interpretation sounds the key click and the error beep (keys pressed with the mouse) or stays
// silent (the poll interpreting keys typed on the computer's keyboard).
enum class KeyClicks { Silent, Audible };

// The Vela keypad's key sequences: turns the queued keys into the pending command text by the keypad's
// mode (a code and "#" or "*" in the normal mode, single keys in key forwarding, bit toggles in bit-mask
// entry). Nothing happens while a command is pending. Returns the beep to play, 0 for none.
uint32_t interpretVelaKeys(KeyQueue& queue, VelaOnlineState& state, KeyClicks clicks);

}  // namespace panlink
