// What the keypads show from the stored on-line state: LED patterns, outputs, trouble texts, the Vela clock.

#include "online/keypad_display.h"

#include <gtest/gtest.h>

#include "tests/support/test_workspace.h"

namespace panlink {
namespace {

TEST(KeypadDisplay, inputAndPartitionPatternsByTheFirstBitThatApplies) {
    struct Case {
        uint8_t state;
        uint8_t pattern;
    };
    // Bypass wins over violation; then violation, tamper, tamper memory, alarm memory.
    for (const Case c : {Case{0x88, 240}, Case{0x80, 255}, Case{0x60, 63}, Case{0x30, 48}, Case{0x20, 51},
                         Case{0x00, 0}}) {
        // A state byte with several bits set takes the pattern of the earliest bit in that order.
        // 0x60 gives 63, not the 51 that 0x20 gives alone, and 0x30 gives 48.
        SCOPED_TRACE(c.state);
        EXPECT_EQ(inputLedPattern(c.state), c.pattern);
    }
    // The flag changes which bit counts: 0x10 gives 255 with the flag set, as 0x40 does without
    // it.
    EXPECT_EQ(partitionLedPattern(0x40, false), 255);
    EXPECT_EQ(partitionLedPattern(0x10, true), 255);
    EXPECT_EQ(partitionLedPattern(0x80, false), 15);
    EXPECT_EQ(partitionLedPattern(0x20, true), 51);
}

TEST(KeypadDisplay, ledRowsByTheFormOfTheLastReply) {
    OnlineStatus status;
    status.inputs[0] = 0x80;
    status.inputs[13] = 0x20;
    status.partitions[2] = 0x40;
    // The cable: row 4 and 5 of the keypad on screen decide inputs 1 to 12, ALARM, its partition and AWARIA.
    status.ledRows[4][2] = 0x62;
    status.ledRows[5][2] = 0x01;
    KeypadLeds leds = tarnKeypadLeds(status, 2);
    // Input 1 reads 0 although its state byte is 0x80. Inputs within the rows follow the row bits
    // of the chosen keypad, column 2, not their state bytes.
    EXPECT_EQ(leds.inputs[0], 0);
    EXPECT_EQ(leds.inputs[1], 255);
    EXPECT_EQ(leds.inputs[4], 255);
    EXPECT_EQ(leds.inputs[13], 51);  // beyond the rows: its state byte
    EXPECT_EQ(leds.partitions[2], 255);
    EXPECT_EQ(leds.trouble, 255);
    EXPECT_EQ(leds.alarm, 0);

    // A session with row 0 bit 7: steady bits in rows 1 and 3, blinking ones in rows 0 and 2; SERVICE makes
    // ALARM and the partition LED blink.
    status.sessionForm = true;
    status.ledRows[0][1] = 0x81;
    status.ledRows[1][1] = 0x92;
    KeypadLeds session = tarnKeypadLeds(status, 1);
    EXPECT_EQ(session.inputs[0], 15);
    EXPECT_EQ(session.inputs[1], 255);
    EXPECT_TRUE(session.service);
    EXPECT_EQ(session.alarm, 51);
    EXPECT_EQ(session.partitions[1], 204);
}

TEST(KeypadDisplay, theOutputsOnBitIsInvertedWhereThePanelDrivesItTheOtherWay) {
    testing::TestWorkspace t;
    struct Case {
        DeviceKind kind;
        int output;
        uint8_t state;
        bool on;
    };
    // With a zero state byte, output 4 reads on for kind 0x02 but off for kind 0x04, while output
    // 5 of kind 0x04 reads on. The inversion is chosen by kind and output together.
    for (const Case c : {Case{0x02, 4, 0x00, true}, Case{0x04, 4, 0x00, false}, Case{0x04, 5, 0x00, true},
                         Case{0x04, 1, 0x10, true}}) {
        SCOPED_TRACE(::testing::Message() << int(c.kind) << "/" << c.output);
        t.ws.deviceKind = c.kind;
        EXPECT_EQ(outputShownOn(t.ws, KeypadFamily::Tarn, c.output, c.state), c.on);
    }
    // The keypad family is an argument separate from ws.deviceKind, which is still 0x04 from the
    // last case.
    EXPECT_TRUE(outputShownOn(t.ws, KeypadFamily::Mira, 1, 0x08));
}

TEST(KeypadDisplay, troubleTextsByKindAndBit) {
    testing::TestWorkspace t;
    struct Case {
        DeviceKind kind;
        uint16_t word;
        const char* text;
    };
    // The same bit gives a different text for each device kind: bit 13 and bit 15 each have two
    // readings here.
    for (const Case c : {Case{0x06, 1u << 13, "Tel. - sygnał przer./problem z monitoringiem(dla Tarnv4.8)"},
                         Case{0x04, 1u << 13, "Tel. - sygnał przerywany po podniesieniu słuchawki."},
                         Case{0x66, 1u << 15, "Błąd pamięci RAM"}, Case{0x04, 1u << 15, "Awaria wyjścia 4"},
                         Case{0x62, 1u << 3, "Problemy z monitorowaniem "}}) {
        SCOPED_TRACE(c.text);
        t.ws.deviceKind = c.kind;
        EXPECT_EQ(troubleTexts(t.ws, c.word), std::vector<std::string>{c.text});
    }
    // ws.deviceKind is still 0x62 from the last case, and bits 8 to 11 give it no text at all.
    EXPECT_TRUE(troubleTexts(t.ws, 0x0F00).empty());
    // One character per bit of the 16-bit word: x for a set bit, a dot otherwise.
    EXPECT_EQ(troubleBits(0x8001), "x..............x");
}

TEST(KeypadDisplay, velaTroublesCurrentOnceAndRememberedOnlyFromVersionEight) {
    testing::TestWorkspace t;
    t.ws.velaVersionIndex = 8;
    // From version index 8, the remembered word 0x0003 adds a memory text only for bit 1. Bit 0 is
    // already listed as a current trouble, so it appears once.
    EXPECT_EQ(velaTroubleTexts(t.ws, 0x0001, 0x0003),
              (std::vector<std::string>{"Awaria zasilania AC", "Pamięć awarii: Nienaładowany akumulator"}));
    t.ws.velaVersionIndex = 7;
    // Below index 8 the remembered word is ignored, so with no current trouble the list is empty.
    EXPECT_EQ(velaTroubleTexts(t.ws, 0x0000, 0x0003), std::vector<std::string>{});
}

TEST(KeypadDisplay, theVelaClockRunsWithTheComputersSeconds) {
    VelaOnlineState vela;
    vela.day = 0x24;
    vela.month = 0x12;
    vela.secondsCounter = 86399;
    // The argument is the computer's seconds reading. The first call leaves 86399 as it is, a
    // repeated reading changes nothing, and going from 100 to 101 moves the clock on one second,
    // wrapping to midnight.
    advanceVelaClock(vela, 100);
    // Day and month are BCD: 0x12 and 0x24 print as 12/24, month first.
    EXPECT_EQ(velaClockCaption(vela), "  12/24  23:59:59");
    advanceVelaClock(vela, 100);
    advanceVelaClock(vela, 101);
    // The date stays 12/24 across midnight.
    EXPECT_EQ(velaClockCaption(vela), "  12/24  00:00:00");
    // A month byte that is not a valid month turns every field into question marks. The ?\?
    // escapes keep them from forming trigraphs.
    vela.month = 0x13;
    EXPECT_EQ(velaClockCaption(vela), "  ?\?/?\?  ?\?:?\?:?\?");
}

}  // namespace
}  // namespace panlink
