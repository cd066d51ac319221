/*
 * Converts between packed bit fields in a memory and the two forms the editors use: a grid with
 * one cell per bit, where a set bit shows as kToggleSet, and a number-list text such as "1-3,5".
 * Both grid conversions first check that the whole field fits in the memory and give up otherwise;
 * bitAt and setBitAt map a bit number to its byte and shift in either bit order.
 */
#include "editors/bit_codecs.h"

#include <algorithm>
#include <charconv>

namespace panlink {

namespace {

std::size_t bytesForBits(std::size_t bitCount) {
    // Rounds up to whole bytes: 9 bits need 2 bytes.
    return (bitCount + 7) / 8;
}

bool fits(std::size_t memorySize, std::size_t offset, std::size_t length) {
    // Compares the length with the room left after the offset, so offset plus length is never
    // computed and cannot overflow.
    return offset <= memorySize && length <= memorySize - offset;
}

std::string_view trim(std::string_view text) {
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    return text;
}

}  // namespace

bool bitAt(std::span<const uint8_t> bytes, std::size_t bit, BitOrder order) {
    // In Normal order, bit k is bit k%8 counted from the least significant end of byte k/8; the
    // other order counts from the most significant end, so bit 0 is 0x01 in one order and 0x80 in
    // the other.
    const std::size_t shift = order == BitOrder::Normal ? bit % 8 : 7 - bit % 8;
    return ((bytes[bit / 8] >> shift) & 1) != 0;
}

void setBitAt(std::span<uint8_t> bytes, std::size_t bit, bool value, BitOrder order) {
    const std::size_t shift = order == BitOrder::Normal ? bit % 8 : 7 - bit % 8;
    const auto mask = static_cast<uint8_t>(1u << shift);
    uint8_t& byte = bytes[bit / 8];
    byte = value ? static_cast<uint8_t>(byte | mask) : static_cast<uint8_t>(byte & ~mask);
}

std::vector<std::string> BitsToGrid(std::span<const uint8_t> memory, std::size_t offset, BitOrder order,
                                    std::size_t bitCount) {
    const std::size_t length = bytesForBits(bitCount);
    // A field running past the memory gives an empty grid, which looks the same as a zero bit
    // count.
    if (!fits(memory.size(), offset, length))
        return {};
    const auto field = memory.subspan(offset, length);
    std::vector<std::string> cells;
    cells.reserve(bitCount);
    for (std::size_t k = 0; k < bitCount; ++k)
        cells.emplace_back(bitAt(field, k, order) ? kToggleSet : "");
    return cells;
}

bool GridToBits(std::span<uint8_t> memory, std::size_t offset, BitOrder order,
                std::span<const std::string> cells) {
    const std::size_t length = bytesForBits(cells.size());
    if (!fits(memory.size(), offset, length))
        return false;
    const auto field = memory.subspan(offset, length);
    // Only the bits the cells cover change: 10 cells span two bytes, and bits 10 to 15 keep their
    // values. Any cell text other than kToggleSet clears its bit.
    for (std::size_t k = 0; k < cells.size(); ++k)
        setBitAt(field, k, cells[k] == kToggleSet, order);
    return true;
}

std::string numberListText(const std::vector<int>& numbers) {
    if (numbers.empty())
        return "-";
    std::string text;
    for (std::size_t i = 0; i < numbers.size();) {
        std::size_t end = i;
        // Each run of consecutive numbers collapses into one item: {1,2,3,5} becomes "1-3,5" plus
        // a trailing space, because the last comma is overwritten.
        while (end + 1 < numbers.size() && numbers[end + 1] == numbers[end] + 1)
            ++end;
        text += std::to_string(numbers[i]);
        if (end > i)
            text += '-' + std::to_string(numbers[end]);
        text += ',';
        i = end + 1;
    }
    text.back() = ' ';
    return text;
}

std::string BitListText(std::span<const uint8_t> bytes, std::size_t byteCount, int firstNumber) {
    // The byte count is cut down to the bytes available; bit b becomes the number firstNumber + b,
    // read in bitAt's default order.
    byteCount = std::min(byteCount, bytes.size());
    std::vector<int> numbers;
    for (std::size_t bit = 0; bit < byteCount * 8; ++bit) {
        if (bitAt(bytes, bit))
            numbers.push_back(firstNumber + static_cast<int>(bit));
    }
    return numberListText(numbers);
}

std::optional<std::vector<int>> parseNumberList(std::string_view text, int firstNumber, int lastNumber) {
    text = trim(text);
    std::vector<int> numbers;
    // A blank text and "-" both give the empty list, matching what numberListText writes when
    // there are no numbers.
    if (text.empty() || text == "-")
        return numbers;
    auto readNumber = [&](std::string_view item) -> std::optional<int> {
        item = trim(item);
        int value = 0;
        const auto [end, error] = std::from_chars(item.data(), item.data() + item.size(), value);
        if (item.empty() || error != std::errc() || end != item.data() + item.size())
            return std::nullopt;
        // A single number outside firstNumber..lastNumber rejects the whole text.
        if (value < firstNumber || value > lastNumber)
            return std::nullopt;
        return value;
    };
    while (!text.empty()) {
        const std::size_t comma = text.find(',');
        const std::string_view item = text.substr(0, comma);
        text = comma == std::string_view::npos ? std::string_view() : text.substr(comma + 1);
        // A dash always splits a range, so a negative number cannot be written; "3-1" and "3-" are
        // rejected.
        const std::size_t dash = item.find('-');
        const auto from = readNumber(item.substr(0, dash));
        const auto to = dash == std::string_view::npos ? from : readNumber(item.substr(dash + 1));
        if (!from || !to || *to < *from)
            return std::nullopt;
        for (int n = *from; n <= *to; ++n)
            numbers.push_back(n);
    }
    // Overlapping items are merged into a sorted list without duplicates: "5,1-3,2" gives 1, 2, 3,
    // 5.
    std::sort(numbers.begin(), numbers.end());
    numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
    return numbers;
}

}  // namespace panlink
