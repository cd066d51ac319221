#pragma once

// The modem procedure on a fake modem port and a virtual clock. The tests play the modem and the panel by
// hand: they feed the modem's answers and build the panel's frames from the frame layouts with the shared
// scrambling primitives only.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/scramble.h"
#include "core/virtual_clock.h"
#include "core/workspace.h"
#include "link/serial_port.h"
#include "modem/modem_session.h"
#include "sim/fake_serial_device.h"
#include "tests/support/recording_host.h"
#include "tests/support/test_workspace.h"

namespace panlink::testing {

// A user interface whose list choices wait until the test answers them, as a window-modal dialog does.
class DeferringUi : public RecordingUi {
public:
    void chooseThen(const std::string& caption, const std::vector<std::string>& items, std::optional<Sound>,
                    std::function<void(std::optional<std::size_t>)> onChoice) override {
        choiceCaptions.push_back(caption);
        choiceItems.push_back(items);
        pendingChoice = std::move(onChoice);
    }
    void answerChoice(std::optional<std::size_t> choice) {
        auto continuation = std::move(pendingChoice);
        pendingChoice = nullptr;
        continuation(choice);
    }
    std::function<void(std::optional<std::size_t>)> pendingChoice;
};

// A Tarn or Mira reply frame as the panel sends it: 0x01, the tag, the key byte at 4, the answered command at
// 8 and its parameter at 9, offsets 5..15 scrambled.
inline std::vector<uint8_t> tarnMiraReply(const char* tag, uint8_t answered, uint8_t key = 0x21,
                                          uint8_t param = '*') {
    std::vector<uint8_t> frame(16, 0x30);
    frame[0] = 0x01;
    frame[1] = static_cast<uint8_t>(tag[0]);
    frame[2] = static_cast<uint8_t>(tag[1]);
    frame[4] = key;
    frame[8] = answered;
    frame[9] = param;
    DescrambleReply(frame, 15, 4);
    return frame;
}

// A Tarn/Mira header: kind in clear, key, panel password and key copy scrambled.
inline std::vector<uint8_t> tarnMiraHeader(uint8_t kind, std::array<uint8_t, 3> password, uint8_t key = 0x35,
                                           bool goodKeyCopy = true) {
    std::vector<uint8_t> frame(13, 0);
    frame[0] = 0x01;
    frame[1] = 'H';
    frame[2] = 'I';
    frame[3] = kind;
    frame[4] = key;
    for (int i = 0; i < 3; ++i)
        frame[5 + i] = password[i];
    frame[11] = goodKeyCopy ? key : static_cast<uint8_t>(key + 1);
    DescrambleReply(frame, 12, 4);
    return frame;
}

// A Vela frame of 13 bytes (header or reply): tag, key at 3, payload 4..11, check byte at 12, scrambled with
// a key row.
inline std::vector<uint8_t> velaFrame13(const char* tag, std::array<uint8_t, 8> payload, std::size_t row,
                                        uint8_t key = 0x44) {
    std::vector<uint8_t> frame(13, 0);
    frame[0] = 0x01;
    frame[1] = static_cast<uint8_t>(tag[0]);
    frame[2] = static_cast<uint8_t>(tag[1]);
    frame[3] = key;
    for (int i = 0; i < 8; ++i)
        frame[4 + i] = payload[i];
    uint8_t check = 0;
    for (int i = 1; i <= 11; ++i)
        check ^= frame[i];
    frame[12] = check;
    ScrambleVelaFrame(frame, 11, 3, row);
    return frame;
}

class ModemFixture {
public:
    explicit ModemFixture(DeviceKind kind = kind::TarnV6)
        : ws(HostServices{&ui, &trace, &clock, &random}),
          device(&clock),
          port(ws, device, clock),
          modem(ws, port, clock) {
        ws.programFolder = dir.path() / "program";
        ws.dataFolder = dir.path() / "data";
        std::filesystem::create_directories(ws.programFolder);
        std::filesystem::create_directories(ws.dataFolder);
        ws.programPassword = "1234";
        select(kind);
        port.modemSettings = loadLinkSettings(StoredValue::unreadable(), PortRole::Modem).settings;
        LinkSettings& profile = port.modemSettings;
        profile.modemName.assign("Orvex V56");
        profile.resetCommand.assign("ATZ");
        profile.init1.assign("E0V1Q0&D2\\N0\\V2");
        profile.init2.assign("S0=0S9=1S7=120S10=255");
        modem.onMemoLine = [this](const std::string& line) { memoLog.push_back(line); };
        EXPECT_TRUE(port.open(port.modemSettings, PortRole::Modem));
    }

    void select(DeviceKind kind) {
        ws.deviceKind = kind;
        if (isVela(kind)) {
            ws.definitions.buildVela();
        } else if (isMira(kind)) {
            ws.definitions.buildMira();
        } else {
            ws.definitions.buildTarn();
        }
    }

    void setField(std::string_view name, std::span<const uint8_t> bytes) {
        const uint16_t offset = ws.definitions.offset(name);
        ASSERT_NE(offset, kAbsentOffset) << name;
        for (std::size_t i = 0; i < bytes.size(); ++i)
            ws.workImage.at(offset + i) = bytes[i];
    }

    // What went to the modem since the last call, as text.
    std::string written() {
        const auto bytes = device.takeWritten();
        return std::string(bytes.begin(), bytes.end());
    }
    std::vector<uint8_t> writtenBytes() { return device.takeWritten(); }

    void feed(std::string_view text) { device.feed(text); }
    void feed(const std::vector<uint8_t>& bytes) { device.feed(bytes); }
    void run(Millis duration) { clock.advance(duration); }

    bool memoHas(std::string_view line) const {
        return std::find(memoLog.begin(), memoLog.end(), line) != memoLog.end();
    }

    // Runs the initialisation against a modem that answers OK to everything.
    void initialise() {
        modem.start(port.modemSettings);
        for (int step = 0; step < 4; ++step) {
            run(Millis(1000));
            written();
            feed("\r\nOK\r\n");
        }
        run(Millis(1000));
        written();
        ASSERT_EQ(modem.phase(), ModemPhase::Idle);
    }

    // From idle to the panel's header awaited: an automatic answer of a panel's call, or a dialled call.
    void answerIncoming() {
        port.modemSettings.autoAnswer = 1;
        port.modemSettings.ringCount = 1;
        feed("\r\nRING\r\n");
        run(Millis(500));
        written();
        feed("\r\nCONNECT 2400\r\n");
        ASSERT_EQ(modem.phase(), ModemPhase::AwaitHeader);
    }
    void dialOut(const std::string& number = "123") {
        ws.dialNumber = number;
        modem.pressCall();
        run(Millis(500));
        written();
        feed("\r\nOK\r\n");
        run(Millis(500));
        written();
        feed("\r\nCONNECT 2400\r\n");
        ASSERT_EQ(modem.phase(), ModemPhase::AwaitHeader);
    }

    // The start frames and other Tarn/Mira commands sent, descrambled: command bytes in order.
    std::vector<uint8_t> commandsSent(std::vector<uint8_t> bytes) const {
        std::vector<uint8_t> commands;
        for (std::size_t i = 0; i + 21 <= bytes.size(); ++i) {
            if (bytes[i] == 1 && bytes[i + 1] == 1 && bytes[i + 2] == 1 && bytes[i + 3] != 1) {
                commands.push_back(bytes[i + 3]);
                i += 20;
            }
        }
        return commands;
    }

    TempDir dir;
    DeferringUi ui;
    RecordingTrace trace;
    VirtualScheduler clock;
    SeededRandom random{99};
    Workspace ws;
    sim::FakeSerialDevice device;
    TSerialPort port;
    ModemSession modem;
    std::vector<std::string> memoLog;
};

}  // namespace panlink::testing
