/*
 * Converts telephone numbers between typed text and the 8-byte, 16-nibble form in panel memory, in
 * either nibble order. Typed text first passes through phoneDigits, which yields exactly 16 hex
 * digit characters, and PhoneToPanel then packs them. PhoneFromPanel reads the nibbles back
 * through nibbleAt and stops at the A that pads unused digits. Both memory functions check the
 * range with fits first.
 */
#include "editors/phone_codec.h"

namespace panlink {

namespace {

bool fits(std::size_t memorySize, std::size_t offset) {
    return offset <= memorySize && kPhoneBytes <= memorySize - offset;
}

// Nibble j of the number in the given order.
unsigned nibbleAt(std::span<const uint8_t> bytes, std::size_t j, NibbleOrder order) {
    const uint8_t byte = bytes[j / 2];
    const bool first = j % 2 == 0;
    const bool high = order == NibbleOrder::Straight ? first : !first;
    return high ? byte >> 4 : byte & 0x0F;
}

}  // namespace

std::string phoneDigits(std::string_view text) {
    std::string digits;
    for (char c : text) {
        if ((c >= '0' && c <= '9') || (c >= 'B' && c <= 'F')) {
            digits += c;
        } else if (c == '*') {
            digits += "A0";
        } else if (c == '#') {
            digits += "A1";
        } else if (c >= 'a' && c <= 'd') {
            digits += 'A';
            digits += static_cast<char>('2' + (c - 'a'));
        }
        // The length is checked after each append, so an escape pair added at 15 digits gives 17;
        // the resize then cuts the pair down to its leading A. Shorter results are padded with A.
        if (digits.size() >= kPhoneDigits)
            break;
    }
    digits.resize(kPhoneDigits, 'A');
    return digits;
}

bool PhoneToPanel(std::span<uint8_t> memory, std::size_t offset, NibbleOrder order, std::string_view text) {
    if (!fits(memory.size(), offset))
        return false;
    const std::string digits = phoneDigits(text);
    for (std::size_t i = 0; i < kPhoneBytes; ++i) {
        const auto first = static_cast<uint8_t>(hexDigitValue(digits[2 * i]));
        const auto second = static_cast<uint8_t>(hexDigitValue(digits[2 * i + 1]));
        memory[offset + i] = order == NibbleOrder::Straight ? static_cast<uint8_t>(first << 4 | second)
                                                            : static_cast<uint8_t>(second << 4 | first);
    }
    return true;
}

std::string PhoneFromPanel(std::span<const uint8_t> memory, std::size_t offset, NibbleOrder order,
                           PhoneReader reader) {
    if (!fits(memory.size(), offset))
        return {};
    const auto bytes = memory.subspan(offset, kPhoneBytes);
    std::string number;
    // Under Escapes, A followed by 0..5 becomes *, #, a, b, c or d. A followed by 6 or more, such
    // as the padding pair A A, ends the number, and so does an A in the last nibble. Example: the
    // nibbles 1, A, 1, A, A give "1#".
    for (std::size_t j = 0; j < kPhoneDigits; ++j) {
        const unsigned digit = nibbleAt(bytes, j, order);
        if (digit != 0x0A) {
            number += hexDigit(digit);
            continue;
        }
        if (reader == PhoneReader::Plain || j + 1 >= kPhoneDigits)
            break;
        static constexpr char kEscaped[] = {'*', '#', 'a', 'b', 'c', 'd'};
        const unsigned next = nibbleAt(bytes, ++j, order);
        if (next >= sizeof kEscaped)
            break;
        number += kEscaped[next];
    }
    return number;
}

bool isDialCharacter(char c, DialSet set) {
    if ((c >= '0' && c <= '9') || (c >= 'B' && c <= 'F'))
        return true;
    return set == DialSet::Extended && (c == '*' || c == '#' || (c >= 'a' && c <= 'd'));
}

}  // namespace panlink
