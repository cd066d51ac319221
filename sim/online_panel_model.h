#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <random>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "core/device_kind.h"
#include "core/host.h"

namespace panlink::sim {

// How the simulated panels behave on-line, as panlink-sim's flags set it.
struct OnlineOptions {
    // Inputs (1-based) violated for a few seconds from the given second of the simulation on.
    std::vector<std::pair<int, int>> violations;
    // Trouble bits the panel reports.
    std::vector<int> troubleBits;
    // Every Nth on-line request is refused (0: never).
    int ngEvery = 0;
    // The user code that arms and disarms a partition (followed by "#"), and on a Vela enters the programming
    // mode (followed by "*"): the service code the templates carry.
    std::string userCode = "1234";
};

// A calendar moment of the panel's clock.
struct PanelDateTime {
    int year = 2026;
    int month = 3;
    int day = 14;
    int hour = 12;
    int minute = 0;
    int second = 0;
};

// The live side of a simulated panel while the computer is its remote keypad: a running clock the
// computer can set, inputs violated on a schedule, partitions armed and disarmed by the user code typed on
// the keypad, LEDs that follow, troubles, and for the Vela the beeps and the programming mode. It answers
// the on-line requests of the three forms (direct cable, Tarn/Mira session, Vela session) from the frame
// layouts alone, sharing only the scramblers and XorSum with the program.
class OnlinePanel {
public:
    enum class Family { Tarn, Mira, Vela };

    // Inputs the schedule violates by itself: input 2 for two seconds out of every ten.
    static constexpr int kScheduledInput = 2;
    static constexpr int kScheduleEvery = 10;
    static constexpr int kScheduleFor = 2;
    // How long a --violate input stays violated.
    static constexpr int kViolationFor = 5;

    OnlinePanel(DeviceKind kind, uint32_t seed = 3);

    OnlineOptions options;
    Family family() const { return family_; }

    // The simulation's time; the clock runs from the moment it was last set.
    void setTime(Millis now) { now_ = now; }
    void setClock(const PanelDateTime& time);
    PanelDateTime clock() const;

    // --- The direct cable (Tarn): a command text from 0x01 to its 0x0D, and for "WR.RTCK" the 12 clock
    // bytes after it. Empty when the text is not an on-line request; otherwise the reply (possibly empty).
    static bool isClockText(std::span<const uint8_t> frame);
    std::optional<std::vector<uint8_t>> directRequest(std::span<const uint8_t> frame);

    // --- The Tarn/Mira session: the length of an on-line command frame that starts the input (still
    // scrambled): 21, 33 for the clock, 0 when it is no on-line command.
    static std::size_t sessionFrameSize(std::span<const uint8_t> input);
    // Answers a whole on-line frame; the computer password must match.
    std::vector<uint8_t> sessionRequest(std::span<const uint8_t> frame, std::span<const uint8_t> password,
                                        DeviceKind kind);

    // --- The Vela session: an "OL" command of 19 bytes (still scrambled), and the on-line blocks.
    std::vector<uint8_t> velaCommand(std::span<const uint8_t> frame, std::size_t keyRow);
    std::array<uint8_t, 32> velaBlock(uint8_t block);

    // --- What the panel knows, for tests and the simulator's trace.
    std::array<bool, 4> armed{};
    std::array<bool, 4> alarm{};
    std::array<bool, 4> alarmMemory{};
    bool programMode = false;
    uint8_t bitMask = 0;
    uint16_t troubles() const;
    bool inputViolated(int input) const;
    // Every key the panel took, as the keypad's characters, by keypad (Tarn 0..3; Mira and Vela 0).
    std::array<std::string, 4> keysTaken;
    // The Vela commands taken, as their first byte.
    std::vector<uint8_t> velaCommands;
    int exitDownloads = 0;
    int exitOnlines = 0;
    int requests = 0;

private:
    bool refuseNow();
    void takeKey(int keypad, uint8_t code);
    void updateAlarms();
    uint8_t inputState(int input) const;
    uint8_t partitionState(int partition) const;
    uint8_t outputState(int output) const;
    std::array<uint8_t, 6> directLedRows(int keypad) const;
    std::array<uint8_t, 4> sessionLedRows(int keypad) const;
    std::vector<uint8_t> directStatus(int keypad);
    std::vector<uint8_t> sessionReply(const char* tag, uint8_t command, uint8_t param, DeviceKind kind,
                                      std::size_t size, uint8_t error = 0);
    std::vector<uint8_t> velaReply(uint8_t status, std::array<uint8_t, 4> p, std::size_t keyRow);
    bool codeMatches(std::span<const uint8_t> packedDigits) const;
    uint8_t key() { return static_cast<uint8_t>(random_() % 127); }

    Family family_;
    Millis now_{0};
    PanelDateTime clockSet_;
    Millis clockSetAt_{0};
    int lastPolled_ = 0;
    std::array<std::string, 4> typed_;
    std::mt19937 random_;
};

}  // namespace panlink::sim
