/*
 * Converts monitoring codes and 2-byte identifiers between panel memory bytes and the text cells
 * of grid widgets. The readers walk fixed-width records from an offset and stop at the first that
 * overruns the memory. The writers parse typed hex back into bytes. pairText is the one place
 * where the nibble order is applied, so readers and writers agree on it.
 */
#include "editors/monitoring_codec.h"

namespace panlink {

namespace {

// Written as a subtraction so that offset + length cannot overflow; an offset past the end fails
// before the subtraction could wrap.
bool fits(std::size_t memorySize, std::size_t offset, std::size_t length) {
    return offset <= memorySize && length <= memorySize - offset;
}

std::string pairText(uint8_t byte, NibbleOrder order) {
    return order == NibbleOrder::Swapped ? SwappedHex(byte) : HexText(byte);
}

}  // namespace

std::string codeByteText(uint8_t byte, NibbleOrder order, CodeDisplay display) {
    const std::string digits = pairText(byte, order);
    if (display == CodeDisplay::Extended) {
        if (byte == 0)
            return {};
        // Example: with HexText giving "12" for byte 0x12, the cell shows "1-2".
        return std::string{digits[0], '-', digits[1]};
    }
    std::string text = digits;
    // Plain display blanks every zero digit, not only leading ones: "10" shows as "1 " and "00" as
    // two blanks.
    for (char& c : text) {
        if (c == '0')
            c = ' ';
    }
    return text;
}

CodeCells KodToSG(std::span<const uint8_t> memory, std::size_t offset, NibbleOrder order, CodeDisplay display,
                  int byteCount, std::size_t count) {
    CodeCells result;
    if (byteCount != 1 && byteCount != 2) {
        result.error = CodecError{"Błąd", "KodToSG - błąd, zła wartość btcnt"};
        return result;
    }
    const auto width = static_cast<std::size_t>(byteCount);
    // Offsets only grow, so once one record overruns the memory every later one would too;
    // breaking early loses nothing.
    for (std::size_t n = 0; n < count; ++n) {
        const std::size_t at = offset + n * width;
        if (!fits(memory.size(), at, width))
            break;
        std::string text;
        for (std::size_t i = 0; i < width; ++i)
            text += codeByteText(memory[at + i], order, display);
        // For 2-byte codes the test covers both bytes together: 00 00 becomes an empty cell, while
        // 10 00 stays "1   ".
        if (display == CodeDisplay::Plain && text.find_first_not_of(' ') == std::string::npos)
            text.clear();
        result.cells.push_back(std::move(text));
    }
    return result;
}

uint16_t KodFromText(std::string_view text, NibbleOrder order) {
    std::string digits;
    for (char c : text) {
        if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'))
            digits += c;
    }
    // Example: "1A" is padded to "001A" and, when swapped, becomes "00A1". Lowercase letters are
    // dropped by the filter above, and longer input is not cut here.
    if (digits.size() < 4)
        digits.insert(0, 4 - digits.size(), '0');
    if (order == NibbleOrder::Swapped) {
        for (std::size_t i = 0; i + 1 < digits.size(); i += 2)
            std::swap(digits[i], digits[i + 1]);
    }
    return static_cast<uint16_t>(HexValue(digits));
}

std::vector<std::string> IdToGrid(std::span<const uint8_t> memory, std::size_t offset, NibbleOrder order,
                                  IdDigits digits, std::size_t count) {
    std::vector<std::string> cells;
    for (std::size_t n = 0; n < count; ++n) {
        const std::size_t at = offset + 2 * n;
        if (!fits(memory.size(), at, 2))
            break;
        // WithoutZeros erases every zero digit, wherever it stands, so "1020" becomes "12".
        std::string text = pairText(memory[at], order) + pairText(memory[at + 1], order);
        if (digits == IdDigits::WithoutZeros)
            std::erase(text, '0');
        cells.push_back(std::move(text));
    }
    return cells;
}

bool IdFromText(std::span<uint8_t> memory, std::size_t offset, NibbleOrder order, std::string_view text) {
    if (!fits(memory.size(), offset, 2) || text.size() < 3)
        return false;
    // Only the first four characters are used, and they are not checked for hex before reaching
    // HexValue.
    std::string chars(text.substr(0, 4));
    if (chars.size() == 3)
        chars.insert(chars.begin(), '0');
    for (std::size_t i = 0; i < 2; ++i) {
        std::string pair = chars.substr(2 * i, 2);
        if (order == NibbleOrder::Swapped)
            std::swap(pair[0], pair[1]);
        memory[offset + i] = static_cast<uint8_t>(HexValue(pair));
    }
    return true;
}

}  // namespace panlink
