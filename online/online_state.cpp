/*
 * Converts between typed characters and keypad key codes, holds the pressed keys in a ten-slot
 * queue in press order, and converts clock values to and from BCD. ClockRequest::prepare builds
 * one clock setting in three forms: the twelve session bytes, the direct-cable text and the Vela
 * hex text.
 */
#include "online/online_state.h"

#include "core/hex.h"

namespace panlink {

uint8_t keyCodeOf(char c) {
    if (c >= '0' && c <= '9')
        return static_cast<uint8_t>(c - '0');
    if (c == '#')
        return key::Hash;
    if (c == '*')
        return key::Star;
    return key::None;
}

char keyCharOf(uint8_t code) {
    if (code <= 9)
        return static_cast<char>('0' + code);
    if (code == key::Hash)
        return '#';
    if (code == key::Star)
        return '*';
    return '?';
}

bool KeyQueue::push(uint8_t code) {
    if (size_ >= kCapacity)
        return false;
    keys_[size_++] = code;
    return true;
}

uint8_t KeyQueue::pop() {
    if (size_ == 0)
        return key::None;
    const uint8_t first = keys_[0];
    // Popping shifts the remaining keys down one slot so that keys_[0] is always the oldest; a
    // full queue costs nine moves.
    for (std::size_t i = 1; i < size_; ++i)
        keys_[i - 1] = keys_[i];
    --size_;
    return first;
}

std::string KeyQueue::text() const {
    std::string text;
    for (std::size_t i = 0; i < size_; ++i)
        text += keyCharOf(keys_[i]);
    return text;
}

uint8_t toBcd(int value) {
    // Adding 100 before the second modulo keeps negative values in range: -5 becomes 95, and 2024
    // becomes 24, which is then stored as 0x24.
    const int v = ((value % 100) + 100) % 100;
    return static_cast<uint8_t>(((v / 10) << 4) | (v % 10));
}

int fromBcd(uint8_t bcd) {
    const int high = bcd >> 4;
    const int low = bcd & 0x0F;
    if (high > 9 || low > 9)
        return -1;
    return high * 10 + low;
}

void ClockRequest::prepare(const ClockTime& time) {
    const std::array<uint8_t, 6> six{toBcd(time.hour),  toBcd(time.minute),     toBcd(time.day),
                                     toBcd(time.month), toBcd(time.year / 100), toBcd(time.year)};
    for (std::size_t i = 0; i < 6; ++i) {
        bytes[i] = six[i];
        bytes[i + 6] = six[i];
    }
    const char head[] = "\x01WR.RTCK\x0D";
    // The head has nine characters before its terminator (0x01, seven letters, 0x0D), so the 12
    // BCD bytes fill indexes 9 to 20, which is all 21 places.
    for (std::size_t i = 0; i < 9; ++i)
        directText[i] = static_cast<uint8_t>(head[i]);
    for (std::size_t i = 0; i < 12; ++i)
        directText[9 + i] = bytes[i];
    // The Vela takes minute, hour, day, month and year, each as the two characters the window shows.
    velaText = "FF";
    // For example, 14:05 on 3 July 2024 gives minute 0x05, hour 0x14, day 0x03, month 0x07 and
    // year 0x24, so the text is FF0514030724AAAAAA.
    for (const uint8_t b : {six[1], six[0], six[2], six[3], six[5]}) {
        velaText += hexDigit(b >> 4);
        velaText += hexDigit(b);
    }
    velaText += "AAAAAA";
    // Calling prepare again while a setting is still pending replaces the time that the next polls
    // carry.
    pending = true;
}

}  // namespace panlink
