#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "link/line_settings.h"

namespace panlink {

// A length-prefixed text of at most N characters, kept byte for byte (the bytes after the length stay as they
// were read, so a record round-trips exactly).
template <std::size_t N>
struct ShortString {
    std::array<uint8_t, N + 1> bytes{};

    // The text; a length byte beyond the capacity (a record from outside) is read as the capacity.
    std::string text() const {
        const std::size_t length = bytes[0] < N ? bytes[0] : N;
        return std::string(bytes.begin() + 1, bytes.begin() + 1 + static_cast<std::ptrdiff_t>(length));
    }
    // Stores the text cut to the capacity; the unused bytes become zero.
    void assign(std::string_view text) {
        bytes.fill(0);
        const std::size_t length = text.size() < N ? text.size() : N;
        bytes[0] = static_cast<uint8_t>(length);
        for (std::size_t i = 0; i < length; ++i)
            bytes[1 + i] = static_cast<uint8_t>(text[i]);
    }
    bool operator==(const ShortString&) const = default;
};

// `PortSettings`: 12 bytes, the leading part of every `LinkSettings` record.
struct PortSettings {
    static constexpr std::size_t kSize = 12;

    uint8_t stopBits = 0;     // 0 one, 1 one and a half, 2 two
    uint8_t baud = 0;         // index into kBaudTable
    uint8_t parity = 0;       // 0 none, 1 odd, 2 even, 3 mark, 4 space
    uint8_t dataBits = 0;     // 0 four ... 4 eight
    ShortString<4> portName;  // "Com1".."Com6"
    uint8_t dtr = 0;          // 1 raises DTR after opening
    uint8_t rts = 0;          // 1 raises RTS after opening
    uint8_t open = 0;         // 1 while the port is open

    // The line settings the indexes name; indexes outside their tables fall back to 4800 baud 8N1, so that a
    // damaged record still opens a usable port instead of an undefined one.
    LineSettings line() const;

    bool operator==(const PortSettings&) const = default;
};

// `LinkSettings`: 288 bytes, little-endian, stored byte for byte in the settings values "PortRS" (direct
// cable; only the port settings mean something there) and "ModemRS" (modem port and modem profile).
struct LinkSettings {
    static constexpr std::size_t kSize = 288;

    PortSettings port;
    ShortString<30> modemName;
    ShortString<30> resetCommand;  // complete command without the final carriage return, e.g. "ATZ"
    ShortString<100> init1;        // without the leading "AT"
    ShortString<100> init2;
    uint8_t toneDialling = 0;   // 1 tone ("DT"), 0 pulse ("DP")
    uint8_t dialToneCheck = 0;  // 1 sends X4 during initialisation, 0 X0
    uint8_t speakerMode = 0;    // the number after "M"
    uint8_t padding279 = 0;
    uint16_t speakerVolume = 0;  // the number after "L", 1 to 3
    uint8_t autoAnswer = 0;      // 1 answers after the ring count
    uint8_t padding283 = 0;
    uint16_t ringCount = 0;
    std::array<uint8_t, 2> padding286{};

    std::array<uint8_t, kSize> encode() const;
    // Reads a record of at most 288 bytes; a shorter value fills the leading bytes and leaves the rest zero.
    // Nothing for a longer value.
    static std::optional<LinkSettings> decode(std::span<const uint8_t> bytes);

    bool operator==(const LinkSettings&) const = default;
};

// Which of the two records (and ports) is meant.
enum class PortRole { Direct, Modem };

// The settings name of a record: "PortRS" or "ModemRS".
const char* settingsValueName(PortRole role);

// A settings value as the store returned it.
struct StoredValue {
    enum class State { Absent, Unreadable, Present };
    State state = State::Absent;
    std::vector<uint8_t> bytes;  // when present

    static StoredValue absent() { return {}; }
    static StoredValue unreadable() { return {State::Unreadable, {}}; }
    static StoredValue present(std::span<const uint8_t> bytes) {
        return {State::Present, std::vector<uint8_t>(bytes.begin(), bytes.end())};
    }
};

struct LoadedLinkSettings {
    LinkSettings settings;
    // The stored value existed but could not be read; the defaults were used. The shell then drops the rest
    // of the settings it reads at start.
    bool usedDefaults = false;
};

// The record used when a stored value exists but cannot be read.
LinkSettings defaultLinkSettings(PortRole role);

// Forces the fixed line parameters after loading: the direct port 4800 baud 8E1, the modem port 8N1 at its
// own speed, both with DTR and RTS raised. Port names, the modem speed and the open flags stay.
void forceLineParameters(LinkSettings& settings, PortRole role);

// Loads a record from its stored value: absent leaves it zero-filled, a value of another type or longer than
// 288 bytes gives the defaults; then the fixed line parameters are forced.
LoadedLinkSettings loadLinkSettings(const StoredValue& value, PortRole role);

}  // namespace panlink
