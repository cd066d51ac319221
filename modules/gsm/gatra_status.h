#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace panlink::gsm {

// The live indicators of the Gatra window's top bar, as the status polls leave them.
enum class InputState : uint8_t { Normal, Violated, Blocked };
enum class Indicator : uint8_t { Normal, Trouble };

struct GatraIndicators {
    std::array<InputState, 4> inputs{};
    std::array<bool, 3> outputs{};  // on
    bool outputsShown = false;      // only a Gatra (version "4...") has output labels
    int signalLevel = 0;            // 0..7, from the short status
    Indicator lineIcon = Indicator::Normal;
    Indicator gsmIcon = Indicator::Normal;
    std::string lineText;  // "OK", "??" or empty while no status said
    std::string gsmText;
    std::string diagnostic;  // the hidden field: the third short-status byte bit by bit, or the long status
                             // dump with the time of day
};

// Letters of an input and an output as the labels show them: "I" red, "i" green, "b" grey; "O", "o".
char inputLetter(InputState state);
char outputLetter(bool on);

// The short status (0x85), payload bytes 1..3 after the code. False, and nothing changes, for fewer bytes.
bool applyShortStatus(GatraIndicators& indicators, std::span<const uint8_t> payload,
                      std::string_view version);
// The long status (0x8D), payload bytes up to 28 after the code, shown with the time of day ("12:03:04").
bool applyLongStatus(GatraIndicators& indicators, std::span<const uint8_t> payload, std::string_view version,
                     std::string_view timeOfDay);

// The payload sizes (code included) the status handlers need.
inline constexpr std::size_t kShortStatusPayload = 4;
inline constexpr std::size_t kLongStatusPayload = 29;

}  // namespace panlink::gsm
