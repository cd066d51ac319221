// The local Tarn connection window's steps, driven by the panel's answers on the direct cable.

#include "transfer/local_tarn_wizard.h"

#include <gtest/gtest.h>

#include <string>

#include "sim/fake_serial_device.h"
#include "tests/support/test_engine.h"

namespace panlink::testing {
namespace {

// A panel answer as the direct cable carries it: "OK.PCF", then the rest up to the troubles marker.
std::string statusReply() {
    return std::string("\x01OK.PCF") + std::string(35, '\x20');
}
std::string troublesReply() {
    std::string reply = std::string("\x01OK.PCF") + std::string(7, '\x00') + "=";
    reply[12] = 0x12;
    return reply;
}

class LocalTarnWizardTest : public ::testing::Test {
protected:
    LocalTarnWizardTest() {
        t.engine.setLinkSettings(loadLinkSettings(StoredValue::unreadable(), PortRole::Direct).settings,
                                 loadLinkSettings(StoredValue::unreadable(), PortRole::Modem).settings);
        t.ws.deviceKind = kind::TarnV4;
        EXPECT_TRUE(t.engine.openDirectPort());
    }
    std::string sent() {
        const auto bytes = device.takeWritten();
        return std::string(bytes.begin(), bytes.end());
    }

    TestHost host;
    sim::FakeSerialDevice device{&host.clock};
    TestEngine t{host, device};
    LocalTarnWizard wizard{t.ws, t.engine.port(), host.clock};
};

TEST_F(LocalTarnWizardTest, StepsFromPowerDownToConnected) {
    wizard.show();
    EXPECT_EQ(wizard.caption(), "Połącz z Tarn");
    EXPECT_EQ(wizard.portLine(), "Port: Com2");
    EXPECT_EQ(wizard.step(), 1);
    EXPECT_EQ(wizard.lines().front(), "1) Wyłącz zasilanie sieciowe centrali.");
    EXPECT_TRUE(wizard.okEnabled());
    host.clock.advance(Millis(500));
    EXPECT_EQ(sent(), "");

    wizard.pressOk();
    EXPECT_EQ(wizard.step(), 2);
    EXPECT_FALSE(wizard.okEnabled());
    EXPECT_EQ(wizard.lines().back(), "Oczekiwanie na sygnał central...");
    host.clock.advance(Millis(1000));
    // "?" every 20 ms, each written 50 ms after it was handed over: a steady stream of probes.
    const std::string probes = sent();
    EXPECT_GE(probes.size(), 10u);
    EXPECT_EQ(probes.find_first_not_of('?'), std::string::npos);

    device.feed(statusReply());
    EXPECT_EQ(wizard.step(), 3);
    EXPECT_EQ(wizard.lines().front(), "Jest sygnał.");
    EXPECT_EQ(host.ui.sounds.back(), Sound::Ding);
    // A probe already handed to the sender still goes out; then the troubles request every 500 ms.
    host.clock.advance(Millis(60));
    sent();
    host.clock.advance(Millis(1000));
    EXPECT_EQ(sent(), std::string("\x01RD.TRBL\x0D\x01RD.TRBL\x0D", 18));

    device.feed(troublesReply());
    EXPECT_EQ(wizard.step(), 4);
    EXPECT_EQ(wizard.lines().back(), "Połączono z Tarn.");
    EXPECT_TRUE(wizard.okEnabled());
    EXPECT_FALSE(wizard.cancelEnabled());
    EXPECT_EQ(host.ui.sounds.back(), Sound::Tududu);
    host.clock.advance(Millis(2000));
    EXPECT_EQ(sent(), "");
    EXPECT_EQ(t.ws.transferState(), TransferState::Idle);

    bool closed = false;
    wizard.closeWindow = [&] { closed = true; };
    wizard.pressOk();
    EXPECT_TRUE(closed);
    EXPECT_FALSE(t.ws.isWindowOpen(Window::LocalTarnConnection));
}

TEST_F(LocalTarnWizardTest, ATroublesReplyAsTheFirstAnswerPassesTwoStepsAtOnce) {
    wizard.show();
    wizard.pressOk();
    device.feed(troublesReply());
    EXPECT_EQ(wizard.step(), 4);
    EXPECT_EQ(host.ui.sounds, (std::vector<Sound>{Sound::Ding, Sound::Tududu}));
}

TEST_F(LocalTarnWizardTest, CancelStopsTheProbesAndRoutingGoesBack) {
    wizard.show();
    wizard.pressOk();
    host.clock.advance(Millis(200));
    wizard.close();
    // The probe already handed to the sender is the last one.
    host.clock.advance(Millis(60));
    sent();
    host.clock.advance(Millis(1000));
    EXPECT_EQ(sent(), "");
    EXPECT_EQ(wizard.step(), 0);
    EXPECT_FALSE(t.ws.isWindowOpen(Window::LocalTarnConnection));
    // A late answer finds nobody waiting.
    device.feed(statusReply());
    EXPECT_EQ(wizard.step(), 0);
}

TEST_F(LocalTarnWizardTest, WithAMiraOpenTheWindowOnlyTellsHowToStartIt) {
    t.ws.deviceKind = kind::MiraV6;
    wizard.show();
    EXPECT_EQ(wizard.caption(), "Mira - RS232");
    EXPECT_EQ(wizard.lines(), (std::vector<std::string>{"", "1)Połącz port komputera z centralą Mira",
                                                        "2)Uruchom funkcję serwisową FS112."}));
    bool closed = false;
    wizard.closeWindow = [&] { closed = true; };
    wizard.pressOk();
    EXPECT_TRUE(closed);
    host.clock.advance(Millis(500));
    EXPECT_EQ(sent(), "");
}

}  // namespace
}  // namespace panlink::testing
