/*
 * Tests the fixed-size byte record of the link settings. encode puts each field at a fixed offset,
 * with two-byte values low byte first and strings as a length byte followed by characters. decode
 * followed by encode gives back any stored bytes, padding and overlong lengths included.
 * loadLinkSettings builds settings for a port role from a stored value and then forces the role's
 * line parameters. LineSettings derives a character's time from its baud rate and framing.
 */
#include "link/port_settings.h"

#include <gtest/gtest.h>

namespace panlink {
namespace {

TEST(LinkSettings, layoutIsByteForByte) {
    // Each field gets a distinct value, so every checked offset belongs to one field.
    LinkSettings s;
    s.port.stopBits = 1;
    s.port.baud = 8;
    s.port.parity = 3;
    s.port.dataBits = 2;
    s.port.portName.assign("Com3");
    s.port.dtr = 1;
    s.port.rts = 0;
    s.port.open = 1;
    s.modemName.assign("Orvex V56");
    s.resetCommand.assign("ATZ");
    s.init1.assign("E0V1Q0");
    s.init2.assign("S0=0");
    s.toneDialling = 1;
    s.dialToneCheck = 1;
    s.speakerMode = 2;
    s.padding279 = 0xAA;
    s.speakerVolume = 0x0302;
    s.autoAnswer = 1;
    s.ringCount = 0x0504;
    s.padding286 = {0xBB, 0xCC};

    const auto b = s.encode();
    EXPECT_EQ(b[0], 1);
    EXPECT_EQ(b[1], 8);
    EXPECT_EQ(b[2], 3);
    EXPECT_EQ(b[3], 2);
    // The port name is a length byte at 4 and characters from 5; "Com3" ends at 8 and dtr follows
    // at 9, so the name holds at most four characters. The modem name starts at 12, the reset
    // command at 43 and the first init string at 74, which leaves 30 characters each for the first
    // two. The second init string starts at 175, 101 bytes after the first.
    EXPECT_EQ(b[4], 4);
    EXPECT_EQ(b[5], 'C');
    EXPECT_EQ(b[8], '3');
    EXPECT_EQ(b[9], 1);
    EXPECT_EQ(b[11], 1);
    EXPECT_EQ(b[12], 9);  // modem name length
    EXPECT_EQ(b[13], 'O');
    EXPECT_EQ(b[43], 3);  // reset command
    EXPECT_EQ(b[74], 6);  // first initialisation string
    EXPECT_EQ(b[175], 4);
    EXPECT_EQ(b[276], 1);
    EXPECT_EQ(b[278], 2);
    EXPECT_EQ(b[279], 0xAA);
    // speakerVolume 0x0302 is stored as 0x02 then 0x03. ringCount 0x0504 likewise fills bytes 284
    // and 285.
    EXPECT_EQ(b[280], 0x02);  // little-endian
    EXPECT_EQ(b[281], 0x03);
    EXPECT_EQ(b[282], 1);
    EXPECT_EQ(b[284], 0x04);
    EXPECT_EQ(b[285], 0x05);
    EXPECT_EQ(b[287], 0xCC);

    const auto back = LinkSettings::decode(b);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, s);
    EXPECT_EQ(back->encode(), b);
}

TEST(LinkSettings, foreignBytesSurviveARoundTrip) {
    // Every byte is set to i*7+3 truncated to 8 bits, so padding bytes hold non-zero values that
    // must survive too.
    std::array<uint8_t, LinkSettings::kSize> stored{};
    for (std::size_t i = 0; i < stored.size(); ++i)
        stored[i] = static_cast<uint8_t>(i * 7 + 3);
    // 200 exceeds the name's four-character capacity. text() clips the name to four characters,
    // while encode writes the stored 200 back unchanged.
    stored[4] = 200;  // a length byte beyond the capacity
    const auto s = LinkSettings::decode(stored);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->encode(), stored);
    EXPECT_EQ(s->port.portName.text().size(), 4u);
}

TEST(LinkSettings, loadingFromTheStore) {
    // Absent: zeros (no port name), then the forced line parameters.
    const auto absent = loadLinkSettings(StoredValue::absent(), PortRole::Direct);
    EXPECT_FALSE(absent.usedDefaults);
    EXPECT_EQ(absent.settings.port.portName.text(), "");
    EXPECT_EQ(absent.settings.port.baud, kBaud4800);
    EXPECT_EQ(absent.settings.port.parity, 2);
    EXPECT_EQ(absent.settings.port.dataBits, 4);
    EXPECT_EQ(absent.settings.port.dtr, 1);
    EXPECT_EQ(absent.settings.port.rts, 1);
    EXPECT_EQ(absent.settings.modemName.text(), "");

    // Unreadable or too long: the defaults.
    for (const StoredValue& bad : {StoredValue::unreadable(),
                                   StoredValue::present(std::vector<uint8_t>(LinkSettings::kSize + 1, 1))}) {
        const auto direct = loadLinkSettings(bad, PortRole::Direct);
        EXPECT_TRUE(direct.usedDefaults);
        EXPECT_EQ(direct.settings.port.portName.text(), "Com2");
        EXPECT_EQ(direct.settings.port.rts, 1);  // defaults say off, the forced parameters raise it
        const auto modem = loadLinkSettings(bad, PortRole::Modem);
        EXPECT_EQ(modem.settings.port.portName.text(), "Com4");
        EXPECT_EQ(modem.settings.port.parity, 0);
        EXPECT_EQ(modem.settings.ringCount, 2);
        EXPECT_EQ(modem.settings.speakerVolume, 2);
        EXPECT_EQ(modem.settings.autoAnswer, 1);
    }

    // Present: names, the modem speed and the open flags come from the store; the line is forced.
    LinkSettings stored = defaultLinkSettings(PortRole::Modem);
    stored.port.portName.assign("Com6");
    stored.port.baud = 9;
    stored.port.parity = 1;
    stored.port.stopBits = 2;
    stored.port.open = 1;
    const auto bytes = stored.encode();
    const auto modem = loadLinkSettings(StoredValue::present(bytes), PortRole::Modem);
    EXPECT_EQ(modem.settings.port.portName.text(), "Com6");
    EXPECT_EQ(modem.settings.port.baud, 9);
    EXPECT_EQ(modem.settings.port.open, 1);
    EXPECT_EQ(modem.settings.port.parity, 0);
    EXPECT_EQ(modem.settings.port.stopBits, 0);
    const auto direct = loadLinkSettings(StoredValue::present(bytes), PortRole::Direct);
    EXPECT_EQ(direct.settings.port.baud, kBaud4800);
    EXPECT_EQ(direct.settings.port.parity, 2);

    // A short value fills the leading bytes only.
    const auto shortValue =
        loadLinkSettings(StoredValue::present(std::span(bytes).first(9)), PortRole::Modem);
    EXPECT_EQ(shortValue.settings.port.portName.text(), "Com6");
    EXPECT_EQ(shortValue.settings.ringCount, 0);
}

TEST(LineSettings, charactersTakeTheirFramedLength) {
    // Counting half bits makes 1.5 stop bits whole. 1 start + 8 data + 1 parity + 1 stop is 11
    // bits, or 22 halves; 1 + 7 + 1 + 1.5 is 10.5 bits, or 21 halves. At 4800 baud, 11 bits take
    // 2291.7 µs, given as 2292. At 9600 baud, 10 bits give 1042.
    EXPECT_EQ((LineSettings{4800, 8, Parity::Even, StopBits::One}.halfBitsPerCharacter()), 22u);
    EXPECT_EQ((LineSettings{4800, 8, Parity::Even, StopBits::One}.characterMicros()), 2292u);
    EXPECT_EQ((LineSettings{9600, 8, Parity::None, StopBits::One}.characterMicros()), 1042u);
    EXPECT_EQ((LineSettings{1200, 7, Parity::Odd, StopBits::OneAndHalf}.halfBitsPerCharacter()), 21u);

    // Out-of-range codes: baud 77 falls back to 4800 and parity 9 to no parity.
    PortSettings damaged;
    damaged.baud = 77;
    damaged.parity = 9;
    EXPECT_EQ(damaged.line().baudRate, 4800u);
    EXPECT_EQ(damaged.line().parity, Parity::None);
}

}  // namespace
}  // namespace panlink
