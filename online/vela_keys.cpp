/*
 * Turns the keys queued on the Vela keypad into one pending panel command at a time, a command
 * code followed by hex parameters. The return value is a beep to play, or 0. Mode 1 sends each key
 * at once, mode 2 toggles a five-bit mask, and otherwise keys collect until "#" or "*".
 */
#include "online/vela_keys.h"

#include "core/hex.h"

namespace panlink {

namespace {

std::string twoDigits(uint8_t value) {
    return {hexDigit(value >> 4), hexDigit(value)};
}

void endMode(VelaOnlineState& state) {
    state.mode = 0;
    state.programLed = 0;
    state.modeActive = false;
}

}  // namespace

uint32_t interpretVelaKeys(KeyQueue& queue, VelaOnlineState& state, KeyClicks clicks) {
    const bool audible = clicks == KeyClicks::Audible;
    // No key is taken while an earlier command is still pending.
    if (!state.pendingCommand.empty() || queue.empty())
        return 0;

    if (state.mode == 1) {
        // The panel takes "*" and "#" alike here: both go out as 0B.
        uint8_t code = queue.pop();
        if (code == key::Star || code == key::Hash)
            code = 0x0B;
        state.pendingCommand = "DF" + twoDigits(code);
        return 0;
    }

    // Keys 1 to 5 toggle bits 0 to 4; "#" sends the mask and ends the mode, and "*" sends EF and
    // drops the rest of the queue. Any other key is simply dropped.
    if (state.mode == 2) {
        const uint8_t code = queue.front();
        if (code >= 1 && code <= 5) {
            state.bitMask ^= static_cast<uint8_t>(1u << (code - 1));
        } else if (code == key::Hash) {
            state.pendingCommand = "BF" + twoDigits(state.bitMask);
            endMode(state);
        } else if (code == key::Star) {
            state.pendingCommand = "EF";
            endMode(state);
            queue.clear();
            return 0;
        }
        queue.pop();
        return 0;
    }

    const uint8_t last = queue.back();
    const std::size_t n = queue.size() - 1;
    // A lone "#" or "*" cancels: it sends EF and ends the mode.
    if (n == 0 && (last == key::Hash || last == key::Star)) {
        state.pendingCommand = "EF";
        endMode(state);
        queue.clear();
        return 0;
    }
    std::string digits;
    for (std::size_t i = 0; i < n; ++i)
        digits += hexDigit(queue.at(i));
    // Four to eight digits before "#" go out as F7 with the digits. Example of the other branch:
    // "12#" gives n = 2, so the command is "FD" + "00" + "01" + "02".
    if (last == key::Hash) {
        if (n >= 4 && n <= 8) {
            state.pendingCommand = "F7" + digits;
        } else {
            // Three keys, right-aligned behind zeros when fewer were typed; of a longer code the first three.
            std::string command = "FD";
            for (std::size_t i = n; i < 3; ++i)
                command += "00";
            for (std::size_t i = 0; i < n && i < 3; ++i)
                command += twoDigits(queue.at(i));
            state.pendingCommand = command;
        }
        queue.clear();
        return 0;
    }
    // The same code length before "*" gives FB; any other length only beeps an error, and only
    // when key clicks are audible.
    if (last == key::Star) {
        uint32_t beep = 0;
        if (n >= 4 && n <= 8)
            state.pendingCommand = "FB" + digits;
        else if (audible)
            beep = kBeepError;
        queue.clear();
        return beep;
    }
    // A ninth key with no "#" or "*" discards the whole queue.
    if (queue.size() > 8) {
        queue.clear();
        return audible ? kBeepError : 0;
    }
    return audible ? kBeepKeyClick : 0;
}

}  // namespace panlink
