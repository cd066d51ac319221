// The on-line frames, the key queue, the clock request and the Vela key sequences, without a line.

#include "online/online_frames.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/checksum.h"
#include "core/scramble.h"
#include "online/online_state.h"
#include "online/vela_keys.h"

namespace panlink {
namespace {

using namespace online_frame;

// Copies a string's characters as bytes, so expected frames can be written as string literals with
// escapes.
std::vector<uint8_t> bytesOf(const std::string& text) {
    return std::vector<uint8_t>(text.begin(), text.end());
}

// A full queue of ten refuses the eleventh key and keeps its contents. pop takes from the front,
// freeing one slot for the next push.
TEST(KeyQueue, theEleventhKeyIsDropped) {
    KeyQueue queue;
    for (int i = 0; i < 10; ++i)
        EXPECT_TRUE(queue.push(static_cast<uint8_t>(i)));
    EXPECT_FALSE(queue.push(key::Hash));
    EXPECT_EQ(queue.text(), "0123456789");
    EXPECT_EQ(queue.pop(), 0);
    EXPECT_TRUE(queue.push(key::Star));
    EXPECT_EQ(queue.text(), "123456789*");
}

TEST(ClockRequest, bytesAndTextsOfOneMoment) {
    ClockRequest clock;
    // The fields are hour 21, minute 7, then 9, 3 and year 2004, the same order as the on-line
    // tests' setClock call. Each field becomes one BCD byte, except the year, which becomes two:
    // 0x20 0x04.
    clock.prepare({21, 7, 9, 3, 2004});
    const std::vector<uint8_t> six{0x21, 0x07, 0x09, 0x03, 0x20, 0x04};
    EXPECT_EQ(std::vector<uint8_t>(clock.bytes.begin(), clock.bytes.begin() + 6), six);
    // The six bytes are stored twice, making 12.
    EXPECT_EQ(std::vector<uint8_t>(clock.bytes.begin() + 6, clock.bytes.end()), six);
    EXPECT_EQ(std::string(clock.directText.begin(), clock.directText.begin() + 9), "\x01WR.RTCK\x0D");
    // The direct text is the 9-byte header followed by the 12 bytes, at offsets 9 to 20.
    EXPECT_EQ(clock.directText[9], 0x21);
    EXPECT_EQ(clock.directText[20], 0x04);
    // The Vela text holds FF, then minute before hour, then 09, 03 and the year's last two digits,
    // and is filled out to nine bytes with AA.
    EXPECT_EQ(clock.velaText, "FF0721090304AAAAAA");
    EXPECT_TRUE(clock.pending);
}

TEST(OnlineFrames, directRequestsAndReplies) {
    // The keypad goes out as the ASCII digit '2' and the key as the raw byte 5, with 0x0D at the
    // end.
    const auto request = rsOnlineRequest(2, 5);
    EXPECT_EQ(bytesOf("\x01ON.LN2\x05\x0D"), std::vector<uint8_t>(request.begin(), request.end()));
    auto status = bytesOf("\x01OK.PCF");
    // A 42-byte status reply: hour at byte 9, the first input at 12, the partition at 34 and LED
    // row 4 at 39.
    status.resize(42, 0);
    status[9] = 0x13;
    status[10] = 0x45;
    status[12] = 0x80;
    status[34] = 0x40;
    status[39] = 0x20;
    const auto decoded = decodeRsStatus(status);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->hour, 0x13);
    EXPECT_EQ(decoded->inputs[0], 0x80);
    EXPECT_EQ(decoded->partition, 0x40);
    EXPECT_EQ(decoded->ledRows[4], 0x20);

    // Anything that is not the whole frame, or not the frame it claims to be, decodes to nothing.
    const std::vector<uint8_t> shorter(status.begin(), status.end() - 1);
    auto wrongHead = status;
    // Byte 3 is the '.' of OK.PCF.
    wrongHead[3] = 'X';
    for (const auto& frame : {shorter, wrongHead})
        EXPECT_FALSE(decodeRsStatus(frame));
    auto troubles = bytesOf("\x01OK.PCF");
    troubles.resize(14, 0);
    troubles[12] = 0x81;
    troubles[13] = 0x10;
    // Two trouble bytes, low at 12 and high at 13: 0x81 and 0x10 give 0x1081.
    EXPECT_EQ(decodeRsTroubles(troubles), 0x1081);
}

// A session reply as a panel sends it: scrambled from offset 5 by its key byte.
std::vector<uint8_t> sessionReply(std::size_t size, uint8_t command, uint8_t key, uint8_t index,
                                  uint8_t keyCopy) {
    std::vector<uint8_t> reply(size, 0);
    reply[0] = 0x01;
    reply[1] = 'O';
    reply[2] = 'K';
    reply[4] = key;
    reply[8] = command;
    reply[9] = index;
    reply[11] = keyCopy;
    reply[12] = 0x21;
    if (size == 44)
        reply[38] = 0x40;
    if (size == 18) {
        reply[16] = 0x02;
        reply[17] = 0x80;
    }
    DescrambleReply(reply, size - 1, 4);
    return reply;
}

TEST(OnlineFrames, sessionRepliesAreCheckedBeforeAnythingIsTaken) {
    struct Case {
        const char* what;
        std::vector<uint8_t> frame;
        bool taken;
    };
    // The good frame uses command 'Y'. Each other case spoils one thing: the key copy, the index,
    // the command or the length.
    const std::vector<Case> cases = {
        {"a good status", sessionReply(44, 'Y', 0x33, 2, 0x33), true},
        {"a key copy that differs", sessionReply(44, 'Y', 0x33, 2, 0x34), false},
        {"an index above 3", sessionReply(44, 'Y', 0x33, 4, 0x33), false},
        {"another command's echo", sessionReply(44, 'i', 0x33, 2, 0x33), false},
        {"a frame cut short", std::vector<uint8_t>(43, 1), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto status = decodeSessionStatus(c.frame);
        EXPECT_EQ(status.has_value(), c.taken);
        if (status) {
            EXPECT_EQ(status->index, 2);
            EXPECT_EQ(status->hour, 0x21);
            EXPECT_EQ(status->partition, 0x40);
        }
    }
    // Troubles come from an 18-byte reply with command 'i', where 0x02 at 16 and 0x80 at 17 give
    // 0x8002. The same frame with 'Y' is refused.
    EXPECT_EQ(decodeSessionTroubles(sessionReply(18, 'i', 0x10, 0, 0)), 0x8002);
    EXPECT_FALSE(decodeSessionTroubles(sessionReply(18, 'Y', 0x10, 0, 0)));
    // A 16-byte reply with command 0x96 decodes as a clock, with the hour taken from byte 12.
    EXPECT_EQ(decodeSessionClock(sessionReply(16, 0x96, 0x55, 0, 0))->hour, 0x21);
}

TEST(OnlineFrames, sessionRequestScramblesThroughTheMarker) {
    const std::array<uint8_t, 3> password{0x65, 0x43, 0x21};
    const std::array<uint8_t, 12> clock{0x21, 0x07, 0x09, 0x03, 0x20, 0x04,
                                        0x21, 0x07, 0x09, 0x03, 0x20, 0x04};
    auto status = sessionOnlineRequest(kStatusCommand, 2, 7, 0x41, password);
    auto setClock = sessionOnlineRequest(kClockCommand, 0, 0xFF, 0x12, password, clock);
    // The status request is 21 bytes; the clock request carries 12 more, the two copies of the BCD
    // time.
    ASSERT_EQ(status.size(), 21u);
    ASSERT_EQ(setClock.size(), 33u);
    DescrambleReply(status, 17, 6);
    DescrambleReply(setClock, 29, 6);
    // Once descrambled, the seven bytes from offset 3 repeat at offset 10, and the second and
    // third arguments, 2 and 7, sit at offsets 4 and 5.
    EXPECT_EQ(std::vector<uint8_t>(status.begin() + 3, status.begin() + 10),
              std::vector<uint8_t>(status.begin() + 10, status.begin() + 17));
    EXPECT_EQ(status[4], 2);
    EXPECT_EQ(status[5], 7);
    // The marker after the repeated block tells the requests apart: '!' for status, '=' for the
    // clock. The clock's 12 time bytes follow at offsets 18 to 29.
    EXPECT_EQ(status[17], '!');
    EXPECT_EQ(setClock[17], '=');
    EXPECT_EQ(std::vector<uint8_t>(setClock.begin() + 18, setClock.begin() + 30),
              std::vector<uint8_t>(clock.begin(), clock.end()));
    EXPECT_EQ(setClock[30], 0xFF);
}

TEST(OnlineFrames, velaCommandBytesAndReplies) {
    struct Case {
        const char* text;
        std::vector<uint8_t> bytes;
    };
    // Hex text is packed two digits per byte and padded with 0xAA to nine bytes. An odd length, as
    // in F756789, ends with a half byte filled with A, giving 0x9A.
    const std::vector<Case> cases = {
        {"DF0B", {0xDF, 0x0B, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA}},
        {"F71234", {0xF7, 0x12, 0x34, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA}},
        {"F756789", {0xF7, 0x56, 0x78, 0x9A, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA}},
        {"FD000007", {0xFD, 0x00, 0x00, 0x07, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto bytes = velaCommandBytes(c.text);
        EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.end()), c.bytes);
    }
    auto frame = velaOnlineCommand("DF0B", 0x21, 8);
    // With the same 8 that velaOnlineCommand got, the checks find 'O' at 3, the command bytes at 6
    // and 7, and at 15 the XorSum over 3 to 14.
    ScrambleVelaFrame(frame, 14, 5, 8);
    EXPECT_EQ(frame[3], 'O');
    EXPECT_EQ(frame[6], 0xDF);
    EXPECT_EQ(frame[7], 0x0B);
    EXPECT_EQ(XorSum(frame, 3, 14), frame[15]);

    std::vector<uint8_t> reply{0x01, 'o', 'l', 0x2A, 16, 0x04, 0xCC, 0xC0, 0x00, 1, 2, 3, 4, 0};
    // The checksum over bytes 1 to 12 goes in byte 13 before the frame is scrambled. The decoder,
    // given the same 8, reads status 16 from byte 4 and p[0] from byte 5.
    reply[13] = XorSum(reply, 1, 12);
    ScrambleVelaFrame(reply, 12, 3, 8);
    const auto decoded = decodeVelaOnlineReply(reply, 8);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->status, 16);
    EXPECT_EQ(decoded->p[0], 0x04);
    // One flipped checksum bit makes the reply decode to nothing.
    reply[13] ^= 1;
    EXPECT_FALSE(decodeVelaOnlineReply(reply, 8));
}

// Keys as the keypad's characters; "m" before a key means the mouse, the others come from the keyboard.
struct KeyCase {
    const char* what;
    // The entry mode before the keys; modeAfter is the mode expected after them.
    int mode;
    const char* keys;
    // Audible interprets the queue after each key, Silent once after all of them.
    KeyClicks clicks;
    const char* command;  // the pending command afterwards
    const char* left;     // the keys still queued
    uint32_t beep;        // of the last interpretation
    int modeAfter;
};

TEST(VelaKeys, sequencesBecomeCommands) {
    // 7# is right-aligned to FD000007, and five digits with * give FB plus the digits. A lone
    // digit stays queued with a key click. A ninth digit without a terminator empties the queue
    // with kBeepError. Nine digits and # keep only the first three, one byte each, as FD010203. In
    // mode 1 every key goes out as DF plus its code, with both * and # as 0B.
    const std::vector<KeyCase> cases = {
        {"four digits and #", 0, "1234#", KeyClicks::Silent, "F71234", "", 0, 0},
        {"one digit and #, right-aligned", 0, "7#", KeyClicks::Silent, "FD000007", "", 0, 0},
        {"three digits and *", 0, "123*", KeyClicks::Audible, "", "", kBeepError, 0},
        {"five digits and *", 0, "56789*", KeyClicks::Silent, "FB56789", "", 0, 0},
        {"# alone", 0, "#", KeyClicks::Silent, "EF", "", 0, 0},
        {"a ninth digit", 0, "123456789", KeyClicks::Audible, "", "", kBeepError, 0},
        {"a digit", 0, "5", KeyClicks::Audible, "", "5", kBeepKeyClick, 0},
        {"nine digits and #, the first three", 0, "123456789#", KeyClicks::Silent, "FD010203", "", 0, 0},
        {"key forwarding of *", 1, "*", KeyClicks::Silent, "DF0B", "", 0, 1},
        {"key forwarding of #", 1, "#", KeyClicks::Silent, "DF0B", "", 0, 1},
        {"key forwarding of 4", 1, "4", KeyClicks::Silent, "DF04", "", 0, 1},
        {"bit mask * ends the mode", 2, "*", KeyClicks::Silent, "EF", "", 0, 0},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.what);
        VelaOnlineState state;
        state.mode = c.mode;
        KeyQueue queue;
        uint32_t beep = 0;
        // Keys pressed with the mouse are interpreted one by one, keyboard keys all at once afterwards.
        for (const char* k = c.keys; *k; ++k) {
            queue.push(keyCodeOf(*k));
            if (c.clicks == KeyClicks::Audible)
                beep = interpretVelaKeys(queue, state, c.clicks);
        }
        if (c.clicks == KeyClicks::Silent)
            beep = interpretVelaKeys(queue, state, c.clicks);
        EXPECT_EQ(state.pendingCommand, c.command);
        EXPECT_EQ(queue.text(), c.left);
        EXPECT_EQ(beep, c.beep);
        EXPECT_EQ(state.mode, c.modeAfter);
    }
}

TEST(VelaKeys, bitMaskEntryTogglesAndSendsTheMask) {
    VelaOnlineState state;
    state.mode = 2;
    state.modeActive = true;
    state.programLed = 204;
    KeyQueue queue;
    // In mode 2 each digit toggles one mask bit. Pressing 1, 3, then 1 again leaves only the bit
    // for 3, sent as BF04, and # ends the mode and clears programLed.
    for (const char k : std::string("131#")) {
        queue.push(keyCodeOf(k));
        interpretVelaKeys(queue, state, KeyClicks::Audible);
    }
    EXPECT_EQ(state.pendingCommand, "BF04");
    EXPECT_EQ(state.mode, 0);
    EXPECT_EQ(state.programLed, 0);
    EXPECT_FALSE(state.modeActive);
}

TEST(VelaKeys, aKeyTypedWhileACommandIsPendingWaits) {
    VelaOnlineState state;
    state.pendingCommand = "EF";
    KeyQueue queue;
    queue.push(5);
    queue.push(key::Hash);
    // A pending command blocks interpretation: 0 is returned and both keys stay queued.
    EXPECT_EQ(interpretVelaKeys(queue, state, KeyClicks::Silent), 0u);
    EXPECT_EQ(queue.text(), "5#");
    state.pendingCommand.clear();
    interpretVelaKeys(queue, state, KeyClicks::Silent);
    // Once the command is cleared, 5# goes out right-aligned as FD000005.
    EXPECT_EQ(state.pendingCommand, "FD000005");
}

}  // namespace
}  // namespace panlink
