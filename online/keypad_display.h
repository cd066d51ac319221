#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/device_kind.h"
#include "core/workspace.h"
#include "online/online_service.h"
#include "online/online_state.h"

namespace panlink {

// What the keypads show, derived from the stored on-line state: the LED blink patterns, the outputs' on
// state, the captions and the trouble texts. The windows draw these and the command line prints them.

// An LED's 8-bit blink pattern is lit at the step s (128, 64, ..., 1; one step every 128 ms) when it holds s.
constexpr bool ledLit(uint8_t pattern, uint8_t step) {
    return (pattern & step) != 0;
}
// The step after s: 128, 64, ..., 1, then 128 again.
constexpr uint8_t nextLedStep(uint8_t step) {
    return step <= 1 ? 128 : static_cast<uint8_t>(step >> 1);
}

// Patterns in use.
namespace led {
inline constexpr uint8_t Off = 0;
inline constexpr uint8_t On = 255;
inline constexpr uint8_t SlowBlink = 240;
inline constexpr uint8_t SlowBlinkOpposite = 15;
inline constexpr uint8_t FastBlink = 51;
inline constexpr uint8_t FastBlinkOpposite = 204;
inline constexpr uint8_t Fastest = 170;
inline constexpr uint8_t MostlyOn = 63;
inline constexpr uint8_t ShortFlash = 48;
}  // namespace led

// The LED of an input by its state byte: bypassed, violated, tamper, tamper memory, alarm memory.
uint8_t inputLedPattern(uint8_t state);
// A partition's LED: armed steady; exit or entry time blinking (slow on the cable, fast in a session).
uint8_t partitionLedPattern(uint8_t state, bool session);

// The LEDs of the Tarn and Mira keypads.
struct KeypadLeds {
    std::array<uint8_t, 16> inputs{};
    std::array<uint8_t, 4> partitions{};  // Tarn: A to D
    uint8_t alarm = 0;                    // Tarn ALARM; Mira ZASILANIE
    uint8_t telephone = 0;                // Mira TELEFON
    uint8_t trouble = 0;                  // AWARIA
    bool service = false;                 // the "SERVICE" label
};
// The Tarn keypad showing keypad `shown` (0 to 3), and the Mira keypad, from the last status reply.
KeypadLeds tarnKeypadLeds(const OnlineStatus& status, int shown);
KeypadLeds miraKeypadLeds(const OnlineStatus& status);

// The LEDs of the Vela keypad.
struct VelaLeds {
    std::array<uint8_t, 5> inputs{};
    uint8_t alarm = 0;
    uint8_t trouble = 0;  // AWARIA
    uint8_t power = 0;    // ZASILANIE
    uint8_t program = 0;
    uint8_t armed = 0;  // DOZÓR
    bool service = false;
};
VelaLeds velaKeypadLeds(const VelaOnlineState& vela, uint8_t velaVersionIndex);

// Whether an output shows as on ("włączone"): the on bit of its state byte (0x10 Tarn, 0x08 Mira), for a
// Tarn inverted on the outputs the panel drives the other way and on those whose options byte says so.
bool outputShownOn(const Workspace& ws, KeypadFamily family, int output, uint8_t state);

// The troubles a Tarn or Mira reports, one text per set bit that has one, in bit order.
std::vector<std::string> troubleTexts(const Workspace& ws, uint16_t word);
// The Vela's troubles, then the remembered ones that are not current any more, prefixed "Pamięć awarii: ".
std::vector<std::string> velaTroubleTexts(const Workspace& ws, uint16_t troubles, uint16_t memory);
// The troubles word as the service line shows it: 16 characters, "x" for a set bit, bit 0 first.
std::string troubleBits(uint16_t word);

// A BCD byte as its two hexadecimal digits ("07"), as the keypads write the panel's clock.
std::string bcdText(uint8_t bcd);
// The Vela keypad's running clock: "  MM/DD  hh:mm:ss", or "  ?\?/?\?  ?\?:?\?:?\?" while the date is not
// valid.
std::string velaClockCaption(const VelaOnlineState& vela);
// Advances the Vela's seconds counter when the computer's clock has moved to another second.
void advanceVelaClock(VelaOnlineState& vela, int64_t computerSecond);

}  // namespace panlink
