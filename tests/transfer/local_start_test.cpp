// The Mira and Vela starts over the direct cable against a panel whose service function was started.

#include <gtest/gtest.h>

#include "tests/transfer/local_session_fixture.h"

namespace panlink::testing {
namespace {

using Family = LocalStart::Family;

// Each panel runs at 4800 while the local start opens the cable at 2400, so the session can open
// only after the program has moved the line to the panel's speed; localSpeedIndex records the
// speed it settled on.
TEST(LocalStartTest, FindsAPanelAt4800AfterOneBurstAndOpensTheSessionOverTheCable) {
    for (const char* name : {"vela108", "mira6"}) {
        SCOPED_TRACE(name);
        LocalSessionFixture f(name, 4800);
        f.knowThePanel();
        // The family follows the kind knowThePanel copied from the panel: Vela for the vela108 and
        // Mira for the mira6.
        ASSERT_TRUE(f.local.start(isVela(f.t.ws.deviceKind) ? Family::Vela : Family::Mira));
        EXPECT_EQ(f.t.ws.transferState(), TransferState::AwaitPanelSession);
        EXPECT_EQ(f.t.engine.port().currentLine().baudRate, 2400u);
        f.panel->startServiceFunction(f.host.clock.now());
        ASSERT_TRUE(f.pumpUntil([&] { return f.t.ws.transferState() == TransferState::ModemReady; }));

        EXPECT_EQ(f.t.ws.localSpeedIndex, kBaud4800);
        EXPECT_EQ(f.t.engine.port().currentLine().baudRate, 4800u);
        EXPECT_TRUE(f.t.ws.modemOverRs);
        EXPECT_FALSE(f.t.ws.isWindowOpen(Window::ServicePrompt));
        EXPECT_TRUE(f.session.sessionOpen());
    }
}

// The cable already runs at the speed the start begins with, so the session opens with the speed
// index left at 2400 and the pending info set.
TEST(LocalStartTest, APanelAt2400IsHeardWithoutAFlip) {
    LocalSessionFixture f("vela108", 2400);
    f.knowThePanel();
    f.openSession();
    EXPECT_EQ(f.t.ws.localSpeedIndex, kBaud2400);
    EXPECT_EQ(f.t.ws.pendingInfo(), "Odebrano zgłoszenie centrali");
}

// With a Tarn kind open and no panel data known, the Vela start picks the Vela kind and version
// index 1 itself and shows the FS78 prompt through showPrompt.
TEST(LocalStartTest, VelaStartWithATarnOpenSelectsVela101AndPromptsForFS78) {
    LocalSessionFixture f("vela108", 2400);
    f.t.ws.deviceKind = kind::TarnV4;
    std::string prompt;
    f.local.showPrompt = [&](const std::string& text) { prompt = text; };
    ASSERT_TRUE(f.local.start(Family::Vela));
    EXPECT_EQ(f.t.ws.deviceKind, kind::Vela);
    EXPECT_EQ(f.t.ws.velaVersionIndex, 1);
    EXPECT_EQ(prompt, "Uruchom funkcję serwisową FS78");
    EXPECT_TRUE(f.t.ws.isWindowOpen(Window::ServicePrompt));
}

// The Mira start first sets MiraPlus; once the session is open the kind is the MiraV6 that the
// panel reports.
TEST(LocalStartTest, MiraStartWithAMiraPlusGoesOnAsTheMira6ThePanelReports) {
    LocalSessionFixture f("mira6", 2400);
    f.t.ws.deviceKind = kind::TarnV4;
    std::string prompt;
    f.local.showPrompt = [&](const std::string& text) { prompt = text; };
    ASSERT_TRUE(f.local.start(Family::Mira));
    EXPECT_EQ(f.t.ws.deviceKind, kind::MiraPlus);
    EXPECT_EQ(prompt, "Uruchom funkcję serwisową FS112");
    // The data of this panel: its passwords in the working image (the test's program folder has no
    // definition files, so the built-in table stands in).
    f.t.ws.definitions.buildMira();
    // Only bytes 120 to 125 of the working image are taken from the panel.
    const auto& image = f.panel->panel().image();
    for (std::size_t i = 120; i < 126; ++i)
        f.t.ws.workImage.at(i) = image.at(i);
    f.panel->startServiceFunction(f.host.clock.now());
    ASSERT_TRUE(f.pumpUntil([&] { return f.t.ws.transferState() == TransferState::ModemReady; }))
        << f.t.ws.pendingError();
    EXPECT_EQ(f.t.ws.deviceKind, kind::MiraV6);
}

// Aborting returns to Idle and closes the prompt, but leaves the line at the 4800 already reached
// rather than at 2400.
TEST(LocalStartTest, AbortAfterAFlipLeavesTheCableAtTheLastSpeedTried) {
    LocalSessionFixture f("vela108", 4800);
    f.knowThePanel();
    ASSERT_TRUE(f.local.start(Family::Vela));
    f.panel->startServiceFunction(f.host.clock.now());
    ASSERT_TRUE(f.pumpUntil([&] { return f.t.ws.localSpeedIndex == kBaud4800; }));
    f.local.abort();
    EXPECT_EQ(f.t.ws.transferState(), TransferState::Idle);
    EXPECT_FALSE(f.t.ws.isWindowOpen(Window::ServicePrompt));
    EXPECT_EQ(f.t.engine.port().currentLine().baudRate, 4800u);
}

// With the direct port failing to open, start returns false and neither the state nor the prompt
// window changes.
TEST(LocalStartTest, ADirectPortThatCannotOpenStartsNothing) {
    LocalSessionFixture f("vela108", 2400);
    f.wire.failOpen = true;
    f.knowThePanel();
    EXPECT_FALSE(f.local.start(Family::Vela));
    EXPECT_EQ(f.t.ws.transferState(), TransferState::Idle);
    EXPECT_FALSE(f.t.ws.isWindowOpen(Window::ServicePrompt));
}

// endCommunication makes the state Idle at once; the five seconds of pumping show that the panel's
// session is closed and that nothing the panel sends afterwards reopens the program's.
TEST(LocalStartTest, EndingTheCommunicationStopsTheSessionAndFreesTheCable) {
    LocalSessionFixture f("vela108", 2400);
    f.knowThePanel();
    f.openSession();
    f.session.endCommunication();
    EXPECT_EQ(f.t.ws.transferState(), TransferState::Idle);
    f.pump(Millis(5000));
    EXPECT_FALSE(f.panel->panel().sessionOpen());
    EXPECT_EQ(f.t.ws.transferState(), TransferState::Idle);
}

}  // namespace
}  // namespace panlink::testing
