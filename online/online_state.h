#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace panlink {

// Key codes of every keypad: 0 to 9 the digits, 10 "#", 11 "*"; 0xFF "no key" goes out in requests only.
namespace key {
inline constexpr uint8_t Hash = 10;
inline constexpr uint8_t Star = 11;
inline constexpr uint8_t None = 0xFF;
}  // namespace key

// The key code of a typed character ("0".."9", "#", "*"), or key::None for any other.
uint8_t keyCodeOf(char c);
// The character a key code stands for on the keypad's face and in the entry display.
char keyCharOf(uint8_t code);

// `KeyQueue`: the keys pressed but not yet sent, at most ten. A key pressed while ten wait is dropped.
class KeyQueue {
public:
    static constexpr std::size_t kCapacity = 10;

    // False when the key was dropped (the queue was full).
    bool push(uint8_t code);
    bool empty() const { return size_ == 0; }
    std::size_t size() const { return size_; }
    uint8_t front() const { return keys_[0]; }
    uint8_t at(std::size_t i) const { return keys_[i]; }
    uint8_t back() const { return keys_[size_ - 1]; }
    uint8_t pop();
    void clear() { size_ = 0; }
    // The queued keys as the keypad's characters ("12#").
    std::string text() const;

private:
    std::array<uint8_t, kCapacity> keys_{};
    std::size_t size_ = 0;
};

// How fresh the shown state is: set on every status reply, lowered every 500 ms by the keypad window's
// details tick; 0 means stale.
inline constexpr int kFreshDirect = 10;
inline constexpr int kFreshSession = 30;

// `OnlineStatus`: what the Tarn and Mira panels last said, for the keypad and troubles windows.
struct OnlineStatus {
    uint8_t clockHour = 0;    // BCD
    uint8_t clockMinute = 0;  // BCD
    std::array<uint8_t, 16> inputs{};
    std::array<uint8_t, 6> outputs{};
    std::array<uint8_t, 4> partitions{};
    // LED rows 0 to 5 of each keypad (index 0 to 3).
    std::array<std::array<uint8_t, 4>, 6> ledRows{};
    uint16_t troubles = 0;
    uint8_t currentKeypad = 0;  // Tarn: the keypad (partition A to D) on screen
    uint8_t miraToggle = 0;     // Mira: flips with every status refresh
    uint8_t polledKeypad = 0;   // direct cable: the keypad of the last poll
    uint8_t lastRequestedIndex = 0;
    uint8_t followUps = 0;  // Tarn session: polls still owed to the keypad of the last key
    uint8_t ngCount = 0;    // direct cable: "NG" replies since the last status
    int freshCount = 0;
    char activityMark = ' ';
    // Which form the last status reply had: the LED rows mean different things on the cable and in a session.
    bool sessionForm = false;
    // The last status reply as it came (descrambled), for the diagnostic grid.
    std::vector<uint8_t> lastReply;

    uint8_t ledRow(int row, int keypad) const { return ledRows[static_cast<std::size_t>(row)][keypad & 3]; }
    void toggleActivity() { activityMark = activityMark == '.' ? ' ' : '.'; }
};

// `VelaOnlineState`: what the Vela keypad shows, filled from the on-line blocks and "ol" replies, and the
// keypad's own modes.
struct VelaOnlineState {
    uint8_t systemFlags = 0;  // bit 0 service, 3 armed, 4 alarm memory, 5 fire memory, 6 silent armed
    std::array<uint8_t, 5> inputs{};
    std::array<uint8_t, 5> entryTime{};
    uint8_t tamperMemory = 0;  // bit i - 1 for input i
    uint8_t alarmMemory = 0;
    uint8_t fire = 0;
    uint8_t alarm = 0;
    uint8_t exitTime = 0;
    uint8_t output1 = 0;
    uint8_t output2 = 0;
    bool output1Mode = false;
    uint16_t troubles = 0;
    uint16_t troublesMemory = 0;
    bool troublesMemoryAvailable = false;
    // The panel's clock: seconds of the day (below 86400), day and month in BCD, and the computer's second
    // at which the counter was last advanced.
    int secondsCounter = 0;
    uint8_t day = 0;
    uint8_t month = 0;
    uint8_t hour = 0;    // BCD
    uint8_t minute = 0;  // BCD
    int64_t countedAtSecond = -1;

    int mode = 0;  // 0 normal, 1 key forwarding, 2 bit-mask entry
    bool modeActive = false;
    uint8_t bitMask = 0;
    std::string pendingCommand;  // hexadecimal digits, empty when none
    int readCycle = 0;           // 0 to 16
    uint32_t beepPattern = 0;    // 24 bits, played by the keypad beeper
    uint8_t programLed = 0;      // PROGRAM LED pattern set by the status replies
    int freshCount = 0;
    char activityMark = ' ';
    // Blocks 0x41 and 0x45 as they came, for the diagnostic grid.
    std::array<uint8_t, 32> block41{};
    std::array<uint8_t, 32> block45{};

    void toggleActivity() { activityMark = activityMark == '.' ? ' ' : '.'; }
};

// `TroublesRequest`: asked by the troubles window while it shows; the poll carries it until its reply.
struct TroublesRequest {
    bool pending = false;
    bool windowShowing = false;
    int refreshCountdown = 0;
};

// A moment of the computer's clock as the clock window shows it.
struct ClockTime {
    int hour = 0;
    int minute = 0;
    int day = 1;
    int month = 1;
    int year = 2000;
};

// `ClockRequest`: the time to set, from "Tak" in the clock window until the panel confirms it.
struct ClockRequest {
    bool pending = false;
    // hour, minute, day, month, century, year, then the same six again; BCD.
    std::array<uint8_t, 12> bytes{};
    // 0x01 "WR.RTCK" 0x0D and the 12 bytes.
    std::array<uint8_t, 21> directText{};
    // "FF" + minute, hour, day, month, two-digit year + "AAAAAA".
    std::string velaText;

    void prepare(const ClockTime& time);
};

// Two decimal digits as BCD (21 becomes 0x21); values outside 0..99 are cut to their last two digits.
uint8_t toBcd(int value);
// A BCD byte as a number, -1 when a half is not a decimal digit.
int fromBcd(uint8_t bcd);

}  // namespace panlink
