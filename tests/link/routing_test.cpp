/*
 * Pins down routeFor, which picks the Receiver for incoming bytes from four inputs (transfer
 * state, session mode, device kind and claimant), and isFrameStart, the set of bytes a frame may
 * begin with.
 */
#include <gtest/gtest.h>

#include "link/receive_routing.h"

namespace panlink {
namespace {

using S = TransferState;
using M = SessionMode;
using R = Receiver;
using C = Claimant;

TEST(Routing, firstConditionThatAppliesChoosesTheReceiver) {
    struct Case {
        S state;
        M mode;
        DeviceKind kind;
        Claimant claimant;
        R expected;
    };
    // Read top to bottom, the cases fix the precedence. A LocalTarnConnection or RadioReceiver
    // claimant wins over any state, while LocalSpeedSearch and Online claimants leave routing to
    // the state. Modem and ModemReady route by session mode: Initialising to ModemInit, Ready to
    // ModemWaiting, Open to a session receiver by kind, None to no receiver. ModemRead, ModemWrite
    // and ModemOnline route by kind whatever the mode, Vela to SessionVela and the other kinds
    // shown to SessionTarnMira.
    const Case cases[] = {
        {S::ReadConfig, M::None, kind::TarnV4, C::None, R::RsBlockRead},
        {S::ReadEvents, M::None, kind::TarnV4, C::None, R::RsBlockRead},
        {S::WriteConfig, M::None, kind::TarnV4, C::None, R::RsBlockWrite},
        {S::Online, M::None, kind::TarnV4, C::None, R::DirectOnline},
        {S::LcdRead, M::None, kind::TarnV4, C::None, R::LcdKeypad},
        {S::LcdWrite, M::None, kind::TarnV4, C::None, R::LcdKeypad},
        // The claimant comes before the state.
        {S::ReadConfig, M::None, kind::TarnV4, C::LocalTarnConnection, R::DirectOnline},
        {S::Idle, M::None, kind::TarnV4, C::LocalTarnConnection, R::DirectOnline},
        {S::LcdRead, M::None, kind::TarnV4, C::RadioReceiver, R::RadioReceiver},
        {S::Idle, M::None, kind::TarnV4, C::RadioReceiver, R::RadioReceiver},
        // The modem states by session mode.
        {S::Modem, M::Initialising, kind::TarnV4, C::None, R::ModemInit},
        {S::ModemReady, M::Initialising, kind::MiraPlus, C::None, R::ModemInit},
        {S::Modem, M::Ready, kind::TarnV4, C::None, R::ModemWaiting},
        {S::ModemReady, M::Ready, kind::Vela, C::None, R::ModemWaiting},
        {S::Modem, M::Open, kind::Vela, C::None, R::SessionVela},
        {S::ModemReady, M::Open, kind::MiraPlus, C::None, R::SessionTarnMira},
        {S::Modem, M::None, kind::TarnV4, C::None, R::None},
        // Session work routes whatever the mode says.
        {S::ModemRead, M::None, kind::Vela, C::None, R::SessionVela},
        {S::ModemWrite, M::Ready, kind::MiraV6, C::None, R::SessionTarnMira},
        {S::ModemOnline, M::Open, kind::TarnV4, C::None, R::SessionTarnMira},
        {S::ModemReadEvents, M::Open, kind::TarnV4, C::None, R::None},
        {S::AwaitPanelSession, M::None, kind::MiraPlus, C::None, R::PanelHeader},
        // The speed search of a local start only filters what arrives; the state routes it.
        {S::AwaitPanelSession, M::None, kind::Vela, C::LocalSpeedSearch, R::PanelHeader},
        // The on-line cycle holds the port, and its state routes what arrives.
        {S::Online, M::None, kind::TarnV4, C::Online, R::DirectOnline},
        {S::ModemOnline, M::Open, kind::MiraPlus, C::Online, R::SessionTarnMira},
        {S::ModemRead, M::Open, kind::Vela, C::Online, R::SessionVela},
        {S::Idle, M::None, kind::TarnV4, C::None, R::None},
        {S::EraseEvents, M::None, kind::TarnV4, C::None, R::None},
        {S::Unused, M::Open, kind::TarnV4, C::None, R::None},
    };
    // Each case builds RouteInputs and calls routeFor again in the failure message, so a mismatch
    // prints the state byte, the mode number and both receiver names.
    for (const Case& c : cases) {
        const RouteInputs in{c.state, c.mode, c.kind, c.claimant};
        EXPECT_EQ(routeFor(in), c.expected)
            << "state " << int(toByte(c.state)) << " mode " << int(c.mode) << " expected "
            << receiverName(c.expected) << ", got " << receiverName(routeFor(in));
    }
}

// All 256 byte values are counted so that an extra byte taken as a frame start fails the test, not
// only a missing one.
TEST(Routing, frameStartBytes) {
    int count = 0;
    for (int b = 0; b < 256; ++b)
        count += isFrameStart(static_cast<uint8_t>(b)) ? 1 : 0;
    EXPECT_EQ(count, 9);
    // The nine values listed here make up the whole count checked above.
    for (uint8_t b : {0x01, 0x0D, 0xA2, 0xA4, 0xB2, 0xB4, 0xC2, 0xC4, 0xFF})
        EXPECT_TRUE(isFrameStart(b));
}

}  // namespace
}  // namespace panlink
