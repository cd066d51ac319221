#include "core/key_tables.h"

namespace panlink {

namespace {

// The key tables are part of what a panel and the program must agree on: both ends of a link and every build
// use these exact bytes. They come from a fixed generator so the source stays short; the generator, its seeds
// and the version digits must never change (a test pins the tables).
constexpr uint32_t nextState(uint32_t state) {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state;
}

constexpr std::array<VelaKeyRow, kVelaKeyRows> makeVelaKeyTable() {
    // The version of each row: 1.00 .. 1.09 for rows 0..9, 2.10 for row 10, 1.10 for row 11.
    constexpr char kVersions[kVelaKeyRows][4] = {"100", "101", "102", "103", "104", "105",
                                                 "106", "107", "108", "109", "210", "110"};
    std::array<VelaKeyRow, kVelaKeyRows> table{};
    uint32_t state = 0x56454C41u;  // "VELA"
    for (std::size_t row = 0; row < kVelaKeyRows; ++row) {
        for (std::size_t column = 0; column < kVelaKeyColumns; ++column) {
            state = nextState(state);
            table[row][column] = static_cast<uint8_t>(state >> 11);
        }
        for (std::size_t digit = 0; digit < 3; ++digit) {
            table[row][24 + digit] = static_cast<uint8_t>(kVersions[row][digit]);
        }
    }
    return table;
}

constexpr std::array<uint8_t, kReplyKeyColumns> makeReplyKeyTable() {
    std::array<uint8_t, kReplyKeyColumns> table{};
    uint32_t state = 0x54415241u;  // "TARA"
    for (auto& byte : table) {
        state = nextState(state);
        byte = static_cast<uint8_t>(state >> 7);
    }
    return table;
}

constexpr auto kVelaKeyTable = makeVelaKeyTable();
constexpr auto kReplyKeyTable = makeReplyKeyTable();

}  // namespace

const std::array<VelaKeyRow, kVelaKeyRows>& VelaKeyTable() {
    return kVelaKeyTable;
}

const std::array<uint8_t, kReplyKeyColumns>& ReplyKeyTable() {
    return kReplyKeyTable;
}

std::string velaVersionTextOfRow(std::size_t row) {
    if (row >= kVelaKeyRows)
        return {};
    const auto& digits = kVelaKeyTable[row];
    return std::string{static_cast<char>(digits[24]), '.', static_cast<char>(digits[25]),
                       static_cast<char>(digits[26])};
}

}  // namespace panlink
