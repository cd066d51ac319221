/*
 * Converts the 288-byte link settings record to and from bytes, little-endian, one field after
 * another in a fixed order. Writer and Reader walk a fixed array with a running position, so
 * encode and decode must list the fields in the same order. Loading keeps zeros, takes the decoded
 * bytes or takes the role's defaults, and on every path then forces the fixed line parameters.
 * PortSettings::line turns the record's indexes into line values, with a fallback for each field.
 */
#include "link/port_settings.h"

#include <algorithm>

namespace panlink {

namespace {

class Writer {
public:
    explicit Writer(std::array<uint8_t, LinkSettings::kSize>& out) : out_(out) {}
    // The fields must add up to exactly kSize: 12 port bytes, 31 and 31 for the two short names,
    // 101 and 101 for the init strings, then 12 bytes of modem options and padding.
    void byte(uint8_t value) { out_[at_++] = value; }
    // Low byte first: 0x0102 is written as 02 then 01.
    void word(uint16_t value) {
        byte(static_cast<uint8_t>(value & 0xFF));
        byte(static_cast<uint8_t>(value >> 8));
    }
    template <std::size_t N>
    void raw(const std::array<uint8_t, N>& bytes) {
        for (uint8_t b : bytes)
            byte(b);
    }
    std::size_t position() const { return at_; }

private:
    std::array<uint8_t, LinkSettings::kSize>& out_;
    std::size_t at_ = 0;
};

class Reader {
public:
    explicit Reader(const std::array<uint8_t, LinkSettings::kSize>& in) : in_(in) {}
    uint8_t byte() { return in_[at_++]; }
    uint16_t word() {
        const uint8_t low = byte();
        // The low byte is read into a local first because the two byte() calls in one expression
        // would have no fixed order.
        return static_cast<uint16_t>(low | (byte() << 8));
    }
    template <std::size_t N>
    void raw(std::array<uint8_t, N>& bytes) {
        for (uint8_t& b : bytes)
            b = byte();
    }

private:
    const std::array<uint8_t, LinkSettings::kSize>& in_;
    std::size_t at_ = 0;
};

}  // namespace

LineSettings PortSettings::line() const {
    LineSettings line;
    // Each field falls back on its own, so a record with baud index 20 and parity index 2 still
    // opens at 4800 baud with even parity.
    line.baudRate = baudFromIndex(baud).value_or(4800);
    line.parity = parityFromIndex(parity).value_or(Parity::None);
    line.stopBits = stopBitsFromIndex(stopBits).value_or(StopBits::One);
    line.dataBits = dataBitsFromIndex(dataBits).value_or(8);
    return line;
}

std::array<uint8_t, LinkSettings::kSize> LinkSettings::encode() const {
    std::array<uint8_t, kSize> out{};
    Writer w(out);
    w.byte(port.stopBits);
    w.byte(port.baud);
    w.byte(port.parity);
    w.byte(port.dataBits);
    w.raw(port.portName.bytes);
    w.byte(port.dtr);
    w.byte(port.rts);
    w.byte(port.open);
    w.raw(modemName.bytes);
    w.raw(resetCommand.bytes);
    w.raw(init1.bytes);
    w.raw(init2.bytes);
    w.byte(toneDialling);
    w.byte(dialToneCheck);
    w.byte(speakerMode);
    // The padding bytes go back out as they were read, so a decoded record encodes to the same 288
    // bytes.
    w.byte(padding279);
    w.word(speakerVolume);
    w.byte(autoAnswer);
    w.byte(padding283);
    w.word(ringCount);
    w.raw(padding286);
    return out;
}

std::optional<LinkSettings> LinkSettings::decode(std::span<const uint8_t> bytes) {
    // A shorter value is accepted: it fills the leading bytes of a zeroed array, so a 12-byte
    // value gives port settings and an all-zero modem profile.
    if (bytes.size() > kSize)
        return std::nullopt;
    std::array<uint8_t, kSize> in{};
    std::copy(bytes.begin(), bytes.end(), in.begin());
    Reader r(in);
    LinkSettings s;
    s.port.stopBits = r.byte();
    s.port.baud = r.byte();
    s.port.parity = r.byte();
    s.port.dataBits = r.byte();
    r.raw(s.port.portName.bytes);
    s.port.dtr = r.byte();
    s.port.rts = r.byte();
    s.port.open = r.byte();
    r.raw(s.modemName.bytes);
    r.raw(s.resetCommand.bytes);
    r.raw(s.init1.bytes);
    r.raw(s.init2.bytes);
    s.toneDialling = r.byte();
    s.dialToneCheck = r.byte();
    s.speakerMode = r.byte();
    s.padding279 = r.byte();
    s.speakerVolume = r.word();
    s.autoAnswer = r.byte();
    s.padding283 = r.byte();
    s.ringCount = r.word();
    r.raw(s.padding286);
    return s;
}

const char* settingsValueName(PortRole role) {
    return role == PortRole::Direct ? "PortRS" : "ModemRS";
}

LinkSettings defaultLinkSettings(PortRole role) {
    LinkSettings s;
    s.port.stopBits = 0;
    s.port.baud = kBaud4800;
    // Index 4 means eight data bits, and stop bits index 0 means one.
    s.port.dataBits = 4;
    s.port.dtr = 1;
    s.port.open = 0;
    if (role == PortRole::Direct) {
        s.port.portName.assign("Com2");
        s.port.parity = static_cast<uint8_t>(Parity::Even);
        s.port.rts = 0;
    } else {
        s.port.portName.assign("Com4");
        s.port.parity = static_cast<uint8_t>(Parity::None);
        s.port.rts = 1;
        s.toneDialling = 1;
        s.dialToneCheck = 1;
        s.speakerMode = 1;
        s.speakerVolume = 2;
        s.autoAnswer = 1;
        s.ringCount = 2;
    }
    return s;
}

void forceLineParameters(LinkSettings& settings, PortRole role) {
    PortSettings& port = settings.port;
    // The enum value One is 0, the same as its record index. The modem port keeps its stored baud
    // index.
    port.stopBits = static_cast<uint8_t>(StopBits::One);
    port.dataBits = 4;
    port.dtr = 1;
    port.rts = 1;
    if (role == PortRole::Direct) {
        port.baud = kBaud4800;
        port.parity = static_cast<uint8_t>(Parity::Even);
    } else {
        port.parity = static_cast<uint8_t>(Parity::None);
    }
}

LoadedLinkSettings loadLinkSettings(const StoredValue& value, PortRole role) {
    LoadedLinkSettings loaded;
    // An absent value keeps the zero-initialised record and leaves usedDefaults false. So an
    // absent modem record keeps baud index 0, the 110 baud entry.
    if (value.state == StoredValue::State::Present) {
        if (auto decoded = LinkSettings::decode(value.bytes)) {
            loaded.settings = *decoded;
        } else {
            loaded.usedDefaults = true;
        }
    } else if (value.state == StoredValue::State::Unreadable) {
        loaded.usedDefaults = true;
    }
    if (loaded.usedDefaults)
        loaded.settings = defaultLinkSettings(role);
    // This runs on every path, decoded records included, so stored parity, stop bits and data bits
    // never survive a load.
    forceLineParameters(loaded.settings, role);
    return loaded;
}

}  // namespace panlink
