/*
 * XORs session frames with fixed key tables: Vela frames by a firmware-revision row, Tarn and Mira
 * frames by `ReplyKeyTable`. The key byte is read but never changed, so running a routine twice
 * with the same arguments restores the frame.
 */
#include "core/scramble.h"

#include <algorithm>

#include "core/host.h"
#include "core/key_tables.h"

namespace panlink {

void ScrambleVelaFrame(std::span<uint8_t> frame, std::size_t last, std::size_t keyPos,
                       std::size_t velaVersionIndex) {
    // An out-of-range key position or revision leaves the frame untouched.
    if (keyPos >= frame.size() || velaVersionIndex >= kVelaKeyRows)
        return;
    last = std::min(last, frame.size() - 1);
    const VelaKeyRow& row = VelaKeyTable()[velaVersionIndex];
    uint8_t column = frame[keyPos];
    for (std::size_t i = keyPos + 1; i <= last; ++i) {
        frame[i] ^= row[column];
        column = static_cast<uint8_t>(column + 1);
    }
}

DescrambleResult DescrambleReply(std::span<uint8_t> frame, std::size_t last, std::size_t keyPos,
                                 TraceSink* trace) {
    DescrambleResult result{last, 0};
    if (keyPos >= frame.size())
        return result;
    const uint8_t status = frame[keyPos];
    if (status & 0x80)
        result.errorCode = status & 0x7F;
    const auto& key = ReplyKeyTable();
    std::size_t column = status & 0x7F;
    const std::size_t end = std::min(last, frame.size() - 1);
    for (std::size_t i = keyPos + 1; i <= end; ++i) {
        // The column advances before each XOR: status 0x85 gives error code 5, and the first byte
        // uses column (5 + 1) % kReplyKeyColumns.
        column = (column + 1) % kReplyKeyColumns;
        frame[i] ^= key[column];
    }
    if (result.errorCode != 0 && trace)
        trace->traceLine(sessionErrorText(result.errorCode));
    return result;
}

std::string sessionErrorText(uint8_t errorCode) {
    if (errorCode == 4)
        return "Hasło komputera niepoprawne!!!";
    if (errorCode >= 9 && errorCode <= 14)
        return "Błąd danych zegara (" + std::to_string(errorCode) + ").";
    return "Błąd komunikacji (" + std::to_string(errorCode) + ").";
}

}  // namespace panlink
