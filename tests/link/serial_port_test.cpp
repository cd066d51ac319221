/*
 * Tests TSerialPort against sim::FakeSerialDevice and a TestWorkspace whose virtual clock each
 * test advances by hand. The sender holds a frame for a hand-over delay, writes it, and starts the
 * response timer once the device reports the write complete. Each tick of that timer either
 * repeats the current state's request, gives up with an error after the sixth counted timeout, or
 * leaves the tick to a claimant. Incoming bytes go into the port's RingBuffer, noise before a
 * frame start is dropped, and the receiver routed for the workspace gets the ring. Opening,
 * closing, hang-up and the indicators are checked last.
 */
#include "link/serial_port.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "sim/fake_serial_device.h"
#include "tests/support/test_workspace.h"

namespace panlink {
namespace {

using testing::TestWorkspace;

std::vector<uint8_t> bytes(std::string_view text) {
    return {text.begin(), text.end()};
}

class SerialPortTest : public ::testing::Test {
protected:
    SerialPortTest() {
        // Both records load from an unreadable stored value; the port names expected later (Com2
        // direct, Com4 modem) come from what loadLinkSettings yields for it.
        port.directSettings = loadLinkSettings(StoredValue::unreadable(), PortRole::Direct).settings;
        port.modemSettings = loadLinkSettings(StoredValue::unreadable(), PortRole::Modem).settings;
        t.ws.deviceKind = kind::TarnV4;
    }

    // ASSERT_TRUE in a void helper returns only from the helper, so a failed open is recorded but
    // the calling test goes on.
    void openDirect() { ASSERT_TRUE(port.openPort(PortRole::Direct)); }

    // Registers a receiver that records what it saw at each call and consumes nothing.
    std::vector<std::string>& recordReceiver(Receiver receiver) {
        // Reads every unread byte through at(i) without consuming any, so the ring keeps growing
        // between calls and each entry holds the whole unread content at that call.
        port.setReceiver(receiver, [this](RingBuffer& ring) {
            std::string seen;
            for (std::size_t i = 0; i < ring.available(); ++i)
                seen += static_cast<char>(ring.at(i));
            seenByReceiver.push_back(seen);
        });
        return seenByReceiver;
    }

    TestWorkspace t;
    // device follows t and port follows device, so each is built from members already constructed.
    sim::FakeSerialDevice device{&t.clock};
    TSerialPort port{t.ws, device, t.clock};
    std::vector<std::string> seenByReceiver;
};

// --- Sender ---

TEST_F(SerialPortTest, frameIsWrittenFiftyMillisAfterHandOverThenTheResponseTimerStarts) {
    openDirect();
    // Handed over at 0 ms: nothing is written at 49 ms, the frame goes out at 50 ms, and only then
    // does the response timer run.
    port.send(bytes("\x01RD.PCF0\r"));
    t.clock.advance(Millis(49));
    EXPECT_TRUE(device.writes.empty());
    EXPECT_FALSE(port.responseTimer().running());
    t.clock.advance(Millis(1));
    ASSERT_EQ(device.writes.size(), 1u);
    EXPECT_EQ(device.writes[0].at, Millis(50));
    EXPECT_EQ(device.writes[0].bytes, bytes("\x01RD.PCF0\r"));
    EXPECT_TRUE(port.responseTimer().running());
}

TEST_F(SerialPortTest, modemStatesWaitThreeHundredMillisMoreUnlessTheSessionRunsOverTheCable) {
    struct Case {
        TransferState state;
        bool modemOverRs;
        Millis expected;
    };
    // ReadConfig and AwaitPanelSession wait 50 ms; Modem and ModemOnline wait 50 + 300 = 350 ms;
    // ModemRead with modemOverRs set is back at 50 ms.
    for (const Case& c :
         {Case{TransferState::ReadConfig, false, Millis(50)}, Case{TransferState::Modem, false, Millis(350)},
          Case{TransferState::ModemOnline, false, Millis(350)},
          Case{TransferState::ModemRead, true, Millis(50)},
          Case{TransferState::AwaitPanelSession, false, Millis(50)}}) {
        // Each case reopens the port and clears earlier writes, so writes[0] is always this case's
        // frame.
        openDirect();
        device.writes.clear();
        t.ws.setTransferState(c.state);
        t.ws.modemOverRs = c.modemOverRs;
        // The clock keeps running across cases, so the delay is measured from this case's own
        // hand-over.
        const Millis handedOver = t.clock.now();
        port.send("AT\r");
        // 400 ms covers the longest expected wait of 350 ms.
        t.clock.advance(Millis(400));
        ASSERT_EQ(device.writes.size(), 1u) << int(toByte(c.state));
        EXPECT_EQ(device.writes[0].at - handedOver, c.expected) << int(toByte(c.state));
    }
}

// An idle sender takes a frame at once and waits after the take: a frame handed over during that wait is a
// frame of its own (the single "!" of the speed search must not be lost to the answer that follows it).
// Only a frame handed over while another one still waits for the busy sender replaces that one.
TEST_F(SerialPortTest, idleSenderTakesAFrameAtOnceAndOnlyAnUntakenFrameIsReplaced) {
    openDirect();
    // Trace: "first" is taken at 0 ms and written at 50 ms. "second" at 30 ms waits for the busy
    // sender, "third" at 40 ms replaces it, and it is written 50 ms after the first write, at 100
    // ms.
    port.send("first");
    t.clock.advance(Millis(30));
    port.send("second");
    t.clock.advance(Millis(10));
    port.send("third");  // replaces "second", which the sender has not taken yet
    t.clock.advance(Millis(200));
    ASSERT_EQ(device.writes.size(), 2u);
    EXPECT_EQ(device.writes[0].bytes, bytes("first"));
    EXPECT_EQ(device.writes[0].at, Millis(50));
    EXPECT_EQ(device.writes[1].bytes, bytes("third"));
    EXPECT_EQ(device.writes[1].at, Millis(100));
}

// The answer window opens when the bytes have left, not when they were handed to the platform; a write that
// never completes counts as failed after the completion limit and the timer drives the retry.
TEST_F(SerialPortTest, responseTimerStartsWhenTheWriteHasLeftOrAtTheCompletionLimit) {
    openDirect();
    // With completions held, the write at 50 ms never completes, so at 600 ms the timer is still
    // off and "next" waits behind it.
    device.holdCompletion = true;
    port.send("request");
    t.clock.advance(Millis(600));
    ASSERT_EQ(device.writes.size(), 1u);
    EXPECT_FALSE(port.responseTimer().running());
    port.send("next");  // waits for the busy sender
    t.clock.advance(Millis(100));
    EXPECT_EQ(device.writes.size(), 1u);
    // At 700 ms the completion starts the timer and frees the sender, which writes "next" 50 ms
    // later, at 750 ms.
    device.completeWrites();
    EXPECT_TRUE(port.responseTimer().running());
    t.clock.advance(Millis(50));
    ASSERT_EQ(device.writes.size(), 2u);
    EXPECT_EQ(device.writes[1].at, Millis(750));

    // "next" is held as well; kWriteCompletionLimit after its 750 ms write the port traces Tx
    // failed and starts the timer anyway, so a retry still follows.
    t.clock.advance(TSerialPort::kWriteCompletionLimit - Millis(1));
    EXPECT_FALSE(t.trace.contains("Tx failed"));
    t.clock.advance(Millis(1));
    EXPECT_TRUE(t.trace.contains("Tx failed"));
    EXPECT_TRUE(port.responseTimer().running());
}

TEST_F(SerialPortTest, nothingGoesOutOnAClosedPort) {
    // A frame handed over before the port opens is never written and starts no timer.
    port.send("lost");
    t.clock.advance(Millis(100));
    EXPECT_TRUE(device.writes.empty());
    EXPECT_FALSE(port.responseTimer().running());

    openDirect();
    port.send("dropped on close");
    // Closing drops a frame still inside its 50 ms hand-over delay.
    port.close();
    t.clock.advance(Millis(100));
    EXPECT_TRUE(device.writes.empty());
    // A frame one byte over kTxCapacity is refused outright, and send returns false.
    EXPECT_FALSE(port.send(std::vector<uint8_t>(TSerialPort::kTxCapacity + 1, 0)));
}

TEST_F(SerialPortTest, stalledWriteFailsAndTheResponseTimerRepeatsTheRequestOnceItDrains) {
    openDirect();
    t.ws.setTransferState(TransferState::ReadConfig);
    int retries = 0;
    port.setRetry(TransferState::ReadConfig, [&] {
        ++retries;
        port.send("again");
    });
    port.responseTimer().setInterval(Millis(1000));
    // With the device stalled, the write due at 50 ms fails and is traced by 60 ms, yet the timer
    // starts, so the request is not simply lost.
    device.stalled = true;
    port.send("request");
    t.clock.advance(Millis(60));
    EXPECT_TRUE(device.writes.empty());
    EXPECT_TRUE(t.trace.contains("Tx failed"));
    EXPECT_TRUE(port.responseTimer().running());

    device.stalled = false;
    // The first tick, about 1000 ms after the failed write, runs the ReadConfig retry; its frame
    // is written 50 ms after that.
    t.clock.advance(Millis(1000));
    EXPECT_EQ(retries, 1);
    t.clock.advance(Millis(50));
    ASSERT_EQ(device.writes.size(), 1u);
    EXPECT_EQ(device.writes[0].bytes, bytes("again"));
}

// --- Response timer policy ---

struct SilentPanel {
    // cts is the line the fake reports, givesUp whether the sixth counted timeout ends the
    // retries, and finalState the state expected after sixty intervals.
    DeviceKind kind;
    TransferState state;
    bool cts;
    bool givesUp;
    TransferState finalState;
};

class SilentPanelTest : public SerialPortTest, public ::testing::WithParamInterface<SilentPanel> {};

TEST_P(SilentPanelTest, retriesUntilTheSixthCountedTimeoutOrForeverWithoutCts) {
    const SilentPanel& c = GetParam();
    openDirect();
    t.ws.deviceKind = c.kind;
    t.ws.setTransferState(c.state);
    // modemOverRs follows the state, so modem-state cases also hand over with the 50 ms delay.
    t.ws.modemOverRs = isModemState(c.state);
    device.ctsLine = c.cts;
    int retries = 0;
    port.setRetry(c.state, [&] {
        ++retries;
        port.send("request");
    });
    port.responseTimer().setInterval(Millis(2000));
    port.send("request");

    // Sixty 2000 ms intervals give room for six counted timeouts and many uncounted ones.
    t.clock.advance(Millis(2000) * 60);
    if (c.givesUp) {
        // Giving up: five timeouts repeat the request and the sixth stops the timer, clears its
        // count, sets the error and moves to finalState, so six writes go out in all.
        EXPECT_EQ(retries, 5);
        EXPECT_EQ(t.ws.pendingError(), "Centrala alarmowa nie odpowiada.");
        EXPECT_EQ(t.ws.transferState(), c.finalState);
        EXPECT_FALSE(port.responseTimer().running());
        EXPECT_EQ(port.responseTimer().count(), 0);
        EXPECT_EQ(device.writes.size(), 6u);  // the request and five repeats
    } else {
        // When timeouts are not counted, nearly every one of the sixty intervals ends in a retry,
        // hence at least 55.
        EXPECT_GE(retries, 55);
        EXPECT_EQ(t.ws.pendingError(), "");
        EXPECT_EQ(t.ws.transferState(), c.state);
        EXPECT_TRUE(port.responseTimer().running());
    }
    // The first timeout of every case is traced with count 0 and the state's trace name.
    EXPECT_TRUE(t.trace.contains(std::string("Rs Timeout, cnt=0 ") + std::string(traceName(c.state))));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SilentPanelTest,
    ::testing::Values(
        // A Tarn 4 gives up after the sixth timeout whatever CTS says.
        SilentPanel{kind::TarnV4, TransferState::ReadConfig, false, true, TransferState::Idle},
        SilentPanel{kind::TarnV6, TransferState::WriteConfig, true, true, TransferState::Idle},
        SilentPanel{kind::TarnV4, TransferState::LcdRead, false, true, TransferState::Idle},
        // Mira, Vela and old Tarn panels count only with CTS on; without it the retries never end.
        SilentPanel{kind::MiraPlus, TransferState::ModemRead, false, false, TransferState::ModemRead},
        SilentPanel{kind::Vela, TransferState::ModemWrite, false, false, TransferState::ModemWrite},
        SilentPanel{kind::TarnV3, TransferState::ReadConfig, false, false, TransferState::ReadConfig},
        SilentPanel{kind::MiraPlus, TransferState::ModemRead, true, true, TransferState::Modem},
        SilentPanel{kind::TarnV2, TransferState::ReadEvents, true, true, TransferState::Idle},
        // The on-line poll clears the count on every repeat.
        SilentPanel{kind::TarnV4, TransferState::Online, true, false, TransferState::Online}));

TEST_F(SerialPortTest, restingStatesStopTheTimerAndClearItsCount) {
    for (TransferState state :
         {TransferState::Idle, TransferState::ModemReady, TransferState::AwaitPanelSession}) {
        // Each resting state stops a started timer at its first tick and resets a count of 3 to 0.
        t.ws.setTransferState(state);
        port.responseTimer().setCount(3);
        port.responseTimer().setInterval(Millis(100));
        port.responseTimer().start();
        t.clock.advance(Millis(100));
        EXPECT_FALSE(port.responseTimer().running());
        EXPECT_EQ(port.responseTimer().count(), 0);
    }
}

TEST_F(SerialPortTest, claimantsAndModulesWithTimersOfTheirOwnTakeTheTick) {
    openDirect();
    t.ws.setTransferState(TransferState::ReadConfig);
    int retries = 0, radioTimeouts = 0, errorClears = 0;
    port.setRetry(TransferState::ReadConfig, [&] { ++retries; });
    port.hooks.clearSessionError = [&] { ++errorClears; };
    port.responseTimer().setInterval(Millis(100));
    port.responseTimer().start();

    // Gsm and RadioBase kinds take the tick themselves: no retry runs and the count stays 0.
    t.ws.deviceKind = kind::Gsm;
    t.clock.advance(Millis(100));
    t.ws.deviceKind = kind::RadioBase;
    t.clock.advance(Millis(100));
    t.ws.deviceKind = kind::TarnV4;
    // A NewRemoteControl claim also takes the tick, without calling clearSessionError.
    port.claim(Claimant::NewRemoteControl);
    t.clock.advance(Millis(100));
    EXPECT_EQ(errorClears, 0);
    // A RadioReceiver claim runs its own timeout and clears the session error once; the count
    // stays 0 and the timer keeps running.
    port.claim(Claimant::RadioReceiver, [&] { ++radioTimeouts; });
    t.clock.advance(Millis(100));
    EXPECT_EQ(radioTimeouts, 1);
    EXPECT_EQ(errorClears, 1);
    EXPECT_EQ(retries, 0);
    EXPECT_EQ(port.responseTimer().count(), 0);
    EXPECT_TRUE(port.responseTimer().running());

    port.release(Claimant::NewRemoteControl);  // not the claimant: the claim stays
    t.clock.advance(Millis(100));
    EXPECT_EQ(radioTimeouts, 2);
    // Once the claim is released, the tick falls to the ReadConfig retry and the count rises to 1.
    port.release(Claimant::RadioReceiver);
    t.clock.advance(Millis(100));
    EXPECT_EQ(retries, 1);
    EXPECT_EQ(port.responseTimer().count(), 1);
}

TEST_F(SerialPortTest, pendingDisconnectIsRepeatedInsteadOfTheModemStatesRetry) {
    openDirect();
    t.ws.setTransferState(TransferState::ModemOnline);
    int polls = 0, disconnects = 0;
    port.setRetry(TransferState::ModemOnline, [&] { ++polls; });
    // Returning true means a disconnect was pending and repeated, so the tick does not run the
    // ModemOnline poll.
    port.hooks.repeatPendingDisconnect = [&] {
        ++disconnects;
        return true;
    };
    port.responseTimer().setInterval(Millis(100));
    port.responseTimer().start();
    // Six ticks pass in 600 ms: five repeat the disconnect, and the sixth leaves the state at
    // Modem, as the sixth counted timeout does elsewhere.
    t.clock.advance(Millis(600));
    EXPECT_EQ(polls, 0);
    EXPECT_EQ(disconnects, 5);
    EXPECT_EQ(t.ws.transferState(), TransferState::Modem);  // the disconnect keeps the count running
}

TEST_F(SerialPortTest, sessionRetryTracesTheUnreadBytesFirst) {
    openDirect();
    t.ws.setTransferState(TransferState::ModemRead);
    t.ws.modemOverRs = true;
    // The receiver consumes nothing, so at the retry the ring still holds the partial frame, and
    // its printable form appears in the trace.
    port.setReceiver(Receiver::SessionTarnMira, [](RingBuffer&) {});  // keeps what it got
    device.feed("\x01rd-partial");
    port.responseTimer().setInterval(Millis(100));
    port.responseTimer().start();
    t.clock.advance(Millis(100));
    EXPECT_TRUE(t.trace.contains("<01>rd-partial"));
}

// --- Receive handler ---

TEST_F(SerialPortTest, noiseBeforeAFrameStartIsDroppedAndThreeBytesAreNeededToRoute) {
    openDirect();
    t.ws.setTransferState(TransferState::ReadConfig);
    auto& seen = recordReceiver(Receiver::RsBlockRead);
    // "noise" is dropped up to the 0x01 frame start; two bytes are not enough to route, so the
    // receiver is not called.
    device.feed("noise\x01O");
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(port.ring().available(), 2u);
    // With three or more bytes the ring is routed, here once for the whole second feed, holding
    // all eight bytes.
    device.feed("K.PCF0");
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0], "\x01OK.PCF0");
}

TEST_F(SerialPortTest, framedStatesStandOnTheLastOfARunOfStartBytes) {
    openDirect();
    t.ws.setTransferState(TransferState::ModemRead);
    t.ws.deviceKind = kind::MiraPlus;
    auto& seen = recordReceiver(Receiver::SessionTarnMira);
    // In the framed ModemRead state the ring is cut at the last 0x01 of the run, dropping FF 0D
    // and the two earlier 0x01 bytes.
    device.feed(bytes("\xFF\x0D\x01\x01\x01rd\x05"));
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0], "\x01rd\x05");
}

TEST_F(SerialPortTest, modemAnswersKeepTheirTextInTheModemState) {
    openDirect();
    t.ws.setTransferState(TransferState::Modem);
    t.ws.sessionMode = SessionMode::Initialising;
    auto& seen = recordReceiver(Receiver::ModemInit);
    // In the Modem state with the Initialising mode, text without a frame start is kept and handed
    // whole to ModemInit.
    device.feed("OK\r\n");
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0], "OK\r\n");
}

TEST_F(SerialPortTest, routeWithoutAHandlerDropsOneByte) {
    openDirect();
    for (TransferState state : {TransferState::ReadConfig, TransferState::Idle}) {
        t.ws.setTransferState(state);
        port.ring().discard();
        // No handler is registered, so each routing drops one byte: 4 → 3, then 3 + 1 → 3. Idle
        // behaves the same.
        device.feed("\x01\x01\x01\x01");
        EXPECT_EQ(port.ring().available(), 3u);
        device.feed("\x01");
        EXPECT_EQ(port.ring().available(), 3u);
    }
}

TEST_F(SerialPortTest, handlerMayReplaceItsOwnRegistrationWhileRunning) {
    openDirect();
    t.ws.setTransferState(TransferState::ReadConfig);
    int firstCalls = 0, secondCalls = 0;
    // The handler registers a replacement for its own receiver while it runs; the running call
    // finishes and the next feed reaches only the replacement.
    port.setReceiver(Receiver::RsBlockRead, [&](RingBuffer& ring) {
        ++firstCalls;
        ring.discard();
        port.setReceiver(Receiver::RsBlockRead, [&](RingBuffer& r) {
            ++secondCalls;
            r.discard();
        });
    });
    device.feed("\x01OK");
    device.feed("\x01OK");
    EXPECT_EQ(firstCalls, 1);
    EXPECT_EQ(secondCalls, 1);
}

TEST_F(SerialPortTest, gsmClaimTakesFramesFromTheFirstDollar) {
    openDirect();
    port.claim(Claimant::Gsm);
    auto& seen = recordReceiver(Receiver::Gsm);
    // Under a Gsm claim the bytes before '$' are dropped, and three bytes from the '$' do not yet
    // reach the receiver.
    device.feed("xx$AB");
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(port.ring().available(), 3u);
    // The fourth byte from the '$' calls the receiver.
    device.feed("C");
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0], "$ABC");
    port.ring().discard();
    // With no '$' in the input every byte is dropped.
    device.feed("no dollar");
    EXPECT_EQ(port.ring().available(), 0u);
}

TEST_F(SerialPortTest, radioBaseClaimTakesFramesFromTwoFFBytesAndTracesThem) {
    openDirect();
    port.claim(Claimant::RadioBase);
    auto& seen = recordReceiver(Receiver::RadioBase);
    // Under a RadioBase claim the bytes before FF FF are dropped and what arrives is traced in
    // hex; four bytes from FF FF do not yet reach the receiver, the fifth does.
    device.feed(bytes("\x01\x02\xFF\xFF\x10\x20"));
    EXPECT_TRUE(seen.empty());
    EXPECT_TRUE(t.trace.contains("Rx: FF FF 10 20"));
    device.feed(bytes("\x30"));
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].size(), 5u);
}

TEST_F(SerialPortTest, radioBaseLevelChartSeesEveryByteAndEmptiesTheRing) {
    t.ws.deviceKind = kind::RadioBase;
    openDirect();
    auto& seen = recordReceiver(Receiver::RadioBaseLevels);
    // With the RadioBase kind and no claim, RadioBaseLevels gets every byte, even with no frame
    // start, and the ring is empty afterwards although the receiver consumed nothing.
    device.feed(bytes("\x81\x05"));
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0], "\x81\x05");
    EXPECT_EQ(port.ring().available(), 0u);
}

TEST_F(SerialPortTest, aLocalStartsClaimSearchesThePanelsSpeed) {
    t.ws.deviceKind = kind::MiraPlus;
    openDirect();
    // A MiraPlus opens its direct port at 2400.
    EXPECT_EQ(device.line.baudRate, 2400u);
    t.ws.setTransferState(TransferState::AwaitPanelSession);
    port.claim(Claimant::LocalSpeedSearch);
    auto& seen = recordReceiver(Receiver::PanelHeader);

    device.feed("abcd");  // four bytes: wait
    EXPECT_EQ(port.ring().available(), 4u);
    // More than four bytes with no 0x01 switch the line to 4800, store that speed in the workspace
    // and the settings record, and empty the ring.
    device.feed("e");  // more than four, none of them 0x01: the other speed
    EXPECT_EQ(t.ws.localSpeedIndex, kBaud4800);
    EXPECT_EQ(port.directSettings.port.baud, kBaud4800);
    EXPECT_EQ(device.line.baudRate, 4800u);
    EXPECT_EQ(port.ring().available(), 0u);
    EXPECT_TRUE(seen.empty());

    // The header is routed from its last 0x01, and the port hands over a single "!", which is
    // written 50 ms later.
    device.feed(bytes("\x01\x01hdr1"));
    t.clock.advance(Millis(50));
    ASSERT_EQ(device.writes.size(), 1u);
    EXPECT_EQ(device.writes[0].bytes, bytes("!"));
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0], "\x01hdr1");
}

// --- Opening and closing ---

TEST_F(SerialPortTest, directPortGetsTheLineOfTheKind) {
    struct Case {
        DeviceKind kind;
        uint8_t localSpeed;
        uint32_t baud;
        Parity parity;
    };
    // Baud and parity follow kind and localSpeedIndex, for example MiraPlus at 2400 with 3 and
    // MiraV6 at 4800 with 4; the data bits are 8 in every case.
    for (const Case& c :
         {Case{kind::TarnV4, 3, 4800, Parity::Even}, Case{kind::Vela, 3, 4800, Parity::Even},
          Case{kind::MiraV2, 3, 4800, Parity::Even}, Case{kind::MiraPlus, 3, 2400, Parity::Even},
          Case{kind::MiraV6, 4, 4800, Parity::Even}, Case{kind::RadioBase, 3, 9600, Parity::None},
          Case{kind::Gsm, 3, 4800, Parity::None}}) {
        port.directSettings = loadLinkSettings(StoredValue::unreadable(), PortRole::Direct).settings;
        t.ws.deviceKind = c.kind;
        t.ws.localSpeedIndex = c.localSpeed;
        t.ws.setTransferState(TransferState::ReadConfig);
        port.close();
        ASSERT_TRUE(port.openPort(PortRole::Direct));
        EXPECT_EQ(device.line.baudRate, c.baud) << int(c.kind);
        EXPECT_EQ(device.line.parity, c.parity) << int(c.kind);
        EXPECT_EQ(device.line.dataBits, 8);
        EXPECT_EQ(device.openedName, "Com2");
        // Opening the direct port also moves the state from ReadConfig to Idle.
        EXPECT_EQ(t.ws.transferState(), TransferState::Idle);
    }
}

TEST_F(SerialPortTest, openingMarksTheRecordAndRaisesItsModemLines) {
    device.feed("ignored while closed");
    openDirect();
    // Opening sets open to 1 in the record and the workspace flag, raises DTR and RTS, and records
    // CTS.
    EXPECT_EQ(port.directSettings.port.open, 1);
    EXPECT_TRUE(t.ws.directPortOpen);
    EXPECT_TRUE(device.dtr);
    EXPECT_TRUE(device.rts);
    EXPECT_TRUE(port.lastCts());
    EXPECT_EQ(port.indicators().portText, "Com2");
    EXPECT_TRUE(port.indicators().portOpen);

    // The modem port takes over: the direct one closes first.
    ASSERT_TRUE(port.open(port.modemSettings, PortRole::Modem));
    // Opening the modem role first closes the direct port and clears its record and flag.
    EXPECT_EQ(port.directSettings.port.open, 0);
    EXPECT_FALSE(t.ws.directPortOpen);
    EXPECT_TRUE(t.ws.modemPortOpen);
    EXPECT_EQ(device.openedName, "Com4");
    EXPECT_EQ(device.line.parity, Parity::None);
    EXPECT_EQ(port.indicators().portText, "Modem na Com4");
}

TEST_F(SerialPortTest, portThatStaysClosedIsReportedWhenAsked) {
    device.failOpen = true;
    EXPECT_FALSE(port.openPort(PortRole::Direct));
    // Without OpenFailure::Report a failed open shows nothing; with it, one error message and one
    // sound follow.
    EXPECT_TRUE(t.ui.shown.empty());
    EXPECT_FALSE(port.openPort(PortRole::Direct, TSerialPort::OpenFailure::Report));
    ASSERT_EQ(t.ui.shown.size(), 1u);
    EXPECT_EQ(t.ui.shown[0].kind, MessageKind::Error);
    EXPECT_EQ(t.ui.shown[0].text, "Port:Com2 niedostępny lub już w użyciu!");
    ASSERT_EQ(t.ui.sounds.size(), 1u);
    EXPECT_EQ(t.ui.sounds[0], Sound::Ding);
    EXPECT_EQ(port.directSettings.port.open, 0);
    EXPECT_FALSE(t.ws.directPortOpen);

    // A record without a port name (a first run) never reaches the device.
    device.failOpen = false;
    port.directSettings = loadLinkSettings(StoredValue::absent(), PortRole::Direct).settings;
    EXPECT_FALSE(port.openPort(PortRole::Direct, TSerialPort::OpenFailure::Report));
    // The record has no port name, so it is refused before device.open is called, and the message
    // shows the blank name.
    EXPECT_EQ(device.opens, 0);
    EXPECT_EQ(t.ui.shown.back().text, "Port: niedostępny lub już w użyciu!");
}

TEST_F(SerialPortTest, hangUpSendsATHAndDropsDtrForHalfASecondThenCloses) {
    ASSERT_TRUE(port.open(port.modemSettings, PortRole::Modem));
    device.dtrChanges.clear();
    bool done = false;
    port.hangUpAndClose([&] { done = true; });
    // Timeline: ATH is written at 50 ms and DTR drops at 100 ms; 500 ms later, at 600 ms, DTR
    // rises again, input is purged once, the port closes and done runs.
    t.clock.advance(Millis(50));
    ASSERT_EQ(device.writes.size(), 1u);
    EXPECT_EQ(device.writes[0].bytes, bytes("ATH\r"));
    t.clock.advance(Millis(50));
    EXPECT_EQ(device.dtrChanges, std::vector<bool>{false});
    t.clock.advance(Millis(499));
    EXPECT_FALSE(done);
    t.clock.advance(Millis(1));
    EXPECT_EQ(device.dtrChanges, (std::vector<bool>{false, true}));
    EXPECT_EQ(device.purges, 1);
    EXPECT_TRUE(done);
    EXPECT_FALSE(device.isOpen());
    EXPECT_EQ(port.modemSettings.port.open, 0);
    EXPECT_FALSE(t.ws.modemPortOpen);
}

TEST_F(SerialPortTest, unpluggedDeviceLeavesThePortClosed) {
    openDirect();
    device.unplug();
    // Losing the device closes the port, clears its record and flag, and traces the loss; the port
    // opens again afterwards.
    EXPECT_FALSE(port.isOpen());
    EXPECT_EQ(port.directSettings.port.open, 0);
    EXPECT_FALSE(t.ws.directPortOpen);
    EXPECT_TRUE(t.trace.contains("Port Com2 lost"));
    ASSERT_TRUE(port.openPort(PortRole::Direct));
}

// --- Indicators ---

TEST_F(SerialPortTest, progressAdvancesByReceivedBytesWithinStepAndLimit) {
    openDirect();
    port.setReceiver(Receiver::RsBlockRead, [](RingBuffer&) {});
    t.ws.setTransferState(TransferState::ReadConfig);
    ProgressBar& bar = port.indicators().progress;
    bar.reset(1064);
    bar.step = 266;
    device.feed(std::vector<uint8_t>(100, 0x01));
    // The bar advances by received bytes but never past its limit.
    EXPECT_EQ(bar.position, 0);  // no limit yet: the bar runs one block behind
    bar.limit = 266;
    device.feed(std::vector<uint8_t>(100, 0x01));
    EXPECT_EQ(bar.position, 100);
    device.feed(std::vector<uint8_t>(300, 0x01));
    // 100 + 300 = 400 is capped at the limit of 266.
    EXPECT_EQ(bar.position, 266);
    EXPECT_EQ(port.indicators().progressCaption, "Odczyt: ");
    EXPECT_EQ(port.indicators().bufferFill, port.ring().available());

    t.ws.setTransferState(TransferState::WriteConfig);
    port.refreshIndicators();
    EXPECT_EQ(port.indicators().progressCaption, "Zapis: ");
    t.ws.setTransferState(TransferState::LcdRead);
    bar.limit = 1064;
    // In LcdRead the caption is empty and received bytes leave the bar at 266, even with the
    // higher limit.
    device.feed(std::vector<uint8_t>(10, 0xFF));
    EXPECT_EQ(port.indicators().progressCaption, "");
    EXPECT_EQ(bar.position, 266);
}

}  // namespace
}  // namespace panlink
