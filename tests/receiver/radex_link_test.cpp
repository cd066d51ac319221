// The Radex link against the simulated receiver on the virtual wire and clock: reading stops at the first
// empty entry, writing sends only what is marked, the times, faults on the line and bytes nobody asked for.

#include "modules/receiver/radex_link.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "link/serial_port.h"
#include "sim/radex_model.h"
#include "sim/virtual_wire.h"
#include "tests/support/test_engine.h"

namespace panlink::receiver {
namespace {

using panlink::testing::TestEngine;
using panlink::testing::TestHost;

class RadexFixture {
public:
    // The third field of the model's options is its teach press (see TeachingFixture), so this
    // receiver hears no remote. The model holds the given number of remotes.
    explicit RadexFixture(int channels = 4, int remotes = 7, RadexLink::Settings settings = {})
        : device({channels, remotes, std::nullopt}), wire(host.clock, device, 5) {
        // Both link settings are loaded from an unreadable stored value, so the port starts from
        // whatever loadLinkSettings falls back to. Test 183 shows the line at 1200 baud once the
        // link is open, and test 335 shows it at 4800 baud even parity after close.
        t.engine.setLinkSettings(loadLinkSettings(StoredValue::unreadable(), PortRole::Direct).settings,
                                 loadLinkSettings(StoredValue::unreadable(), PortRole::Modem).settings);
        // This is EXPECT and not ASSERT because gtest's fatal assertions cannot be used in a
        // constructor. A failed open is still reported.
        EXPECT_TRUE(t.engine.openDirectPort());
        // The link fills table on a read and writes from it. Default Settings carry no silence
        // limit, so a silent receiver keeps the transfer going (see test 296).
        link = std::make_unique<RadexLink>(t.ws, t.engine.port(), t.clock, table, settings);
        // Events pile up for the whole life of the fixture. A test that starts a second transfer
        // clears them, or the earlier completion would satisfy runUntil at once.
        link->onEvent = [this](RadexEvent event) { events.push_back(event); };
        link->open();
    }

    bool saw(RadexEvent event) const { return std::count(events.begin(), events.end(), event) > 0; }
    // Advances the virtual clock until the event has been seen or the limit has passed. It returns
    // false on timeout, and the default limit is one virtual minute.
    bool runUntil(RadexEvent event, Millis limit = Millis(60'000)) {
        return t.clock.runUntil([&] { return saw(event); }, limit);
    }
    // Compares each of the kEntryCount table entries with the model's copy. It reports and stops
    // at the first entry that differs, so one failure names one entry.
    bool tableHoldsTheReceiver() const {
        for (int n = 0; n < kEntryCount; ++n) {
            const auto mine = table[n].receiverBytes();
            if (!std::equal(mine.begin(), mine.end(), device.entry(n).begin())) {
                ADD_FAILURE() << "entry " << n << " differs";
                return false;
            }
        }
        return true;
    }

    TestHost host;
    sim::RadexModel device;
    sim::VirtualWire wire;
    TestEngine t{host, wire.hostPort()};
    RemoteTable table;
    std::unique_ptr<RadexLink> link;
    std::vector<RadexEvent> events;
};

TEST(RadexLink, aReadStopsAtTheFirstEmptyEntryAndMarksTheRestRead) {
    for (int channels : {2, 4}) {
        RadexFixture f(channels, 7);
        ASSERT_EQ(f.t.engine.port().currentLine().baudRate, 1200u);
        ASSERT_TRUE(f.link->read());
        // While the read is running the workspace reports Unused, and it only returns to Idle on
        // completion.
        EXPECT_EQ(f.t.ws.transferState(), TransferState::Unused);
        ASSERT_TRUE(f.runUntil(RadexEvent::ReadCompleted));
        EXPECT_EQ(f.t.ws.transferState(), TransferState::Idle);
        // Entry 0 and the remotes 1-7, then the empty entry 8; nothing after it was asked for.
        EXPECT_EQ(f.device.reads(), 9);
        EXPECT_TRUE(f.tableHoldsTheReceiver());
        EXPECT_EQ(f.table.remoteCount(), 7);
        // The variant comes from the receiver's answers, not from the fixture's arguments.
        EXPECT_EQ(f.table.variant, channels == 2 ? RadexVariant::TwoChannel : RadexVariant::FourChannel);
        EXPECT_EQ(f.table[3].serial(), sim::RadexModel::serialOf(f.device.entry(3)));
        // Entries 8 and 340 were never requested, yet they still count as valid and written, just
        // like entries 0 and 1 that were read.
        for (int n : {0, 1, 8, 340})
            EXPECT_TRUE(f.table[n].valid() && f.table[n].written()) << n;
        // Entry 0 holds the channel times, and the model gives channel 1 five seconds.
        EXPECT_EQ(decodeChannels(f.table[0].receiverBytes())[0].seconds, 5);
        const auto message = f.t.ws.takePendingMessage();
        ASSERT_TRUE(message);
        EXPECT_EQ(message->text, "Koniec zapisu/odczytu");
    }
}

// With 340 remotes there is no empty entry to stop at, so all 341 entries are read. That is why
// the limit is ten virtual minutes.
TEST(RadexLink, aFullReceiverIsReadToEntry340) {
    RadexFixture f(4, 340);
    ASSERT_TRUE(f.link->read());
    ASSERT_TRUE(f.runUntil(RadexEvent::ReadCompleted, Millis(600'000)));
    EXPECT_EQ(f.table.remoteCount(), 340);
    EXPECT_TRUE(f.tableHoldsTheReceiver());
    // A full read ends with a different message from a read cut short by an empty entry.
    EXPECT_EQ(f.t.ws.takePendingMessage()->text, "Odczytano dane");
}

TEST(RadexLink, deletingEntryFiveOfSevenWritesOnlyTheMovedAndClearedEntries) {
    RadexFixture f(4, 7);
    // The seventh remote is saved before the read so it can be recognised after it moves into
    // entry 5.
    const auto seventh = f.device.entry(7);
    ASSERT_TRUE(f.link->read());
    ASSERT_TRUE(f.runUntil(RadexEvent::ReadCompleted));
    f.table.remove(5);
    ASSERT_TRUE(f.link->write());
    ASSERT_TRUE(f.runUntil(RadexEvent::WriteCompleted));
    // Only two entries go out: entry 5 gets the former seventh remote and entry 7 is cleared.
    // Entries 1 to 4 and 6 are not resent.
    EXPECT_EQ(f.device.writes(), 2);
    EXPECT_EQ(f.device.entry(5), seventh);
    EXPECT_EQ(f.device.entry(7), sim::RadexModel::Entry{});
    EXPECT_EQ(f.table.pendingCount(), 0);
    EXPECT_EQ(f.t.ws.transferState(), TransferState::Idle);

    // Read back: six remotes, the moved one in its new place.
    ASSERT_TRUE(f.link->read());
    // Clearing after read() is needed because the first read's ReadCompleted is still in the list.
    // The new completion can only arrive later as the clock runs.
    f.events.clear();
    ASSERT_TRUE(f.runUntil(RadexEvent::ReadCompleted));
    EXPECT_EQ(f.table.remoteCount(), 6);
    EXPECT_TRUE(f.tableHoldsTheReceiver());
}

TEST(RadexLink, writingWithNothingMarkedAsksFirst) {
    RadexFixture f(4, 3);
    ASSERT_TRUE(f.link->read());
    ASSERT_TRUE(f.runUntil(RadexEvent::ReadCompleted));
    // With nothing pending, write() asks one question first. On No it still returns true but
    // starts nothing.
    f.host.ui.answers = {Answer::No};
    EXPECT_TRUE(f.link->write());
    ASSERT_EQ(f.host.ui.questions.size(), 1u);
    EXPECT_EQ(f.host.ui.questions[0].text,
              "Nie ma zmian na liście pitotów.\rZapisać całą listę do sterownika?");
    EXPECT_FALSE(f.link->busy());
    EXPECT_EQ(f.device.writes(), 0);

    // Yes writes all 340 remotes.
    f.host.ui.answers = {Answer::Yes};
    EXPECT_TRUE(f.link->write());
    ASSERT_TRUE(f.runUntil(RadexEvent::WriteCompleted, Millis(600'000)));
    // The count of 340 covers the remote entries and leaves out entry 0.
    EXPECT_EQ(f.device.writes(), 340);
    EXPECT_TRUE(f.tableHoldsTheReceiver());
}

TEST(RadexLink, channelTimesAreReadAndWrittenInEntryZero) {
    RadexFixture f(4, 2);
    // Reading the times asks for entry 0 only, which the read count of one confirms.
    ASSERT_TRUE(f.link->readTimes());
    ASSERT_TRUE(f.runUntil(RadexEvent::TimesRead));
    EXPECT_EQ(f.device.reads(), 1);
    // The fourth time of 255 is the largest value a byte can hold. Only the time bytes of entry 0
    // are sent, in one write.
    ASSERT_TRUE(f.link->writeTimes({1, 2, 3, 255}));
    ASSERT_TRUE(f.runUntil(RadexEvent::TimesWritten));
    const auto channels = decodeChannels(f.device.entry(0));
    EXPECT_EQ(channels[0].seconds, 1);
    EXPECT_EQ(channels[3].seconds, 255);
    // The mode bits stay as the receiver had them.
    EXPECT_EQ(channels[0].mode, ChannelMode::Bi);
    EXPECT_EQ(channels[1].mode, ChannelMode::Mono);
    EXPECT_EQ(f.device.writes(), 1);
}

TEST(RadexLink, aNoisyLineStillReadsAndWritesTheWholeTable) {
    RadexFixture f(4, 40);
    // Inserted and lost characters; no flipped bits, since the receiver's plain sum cannot see two flips of
    // the same bit in opposite directions.
    f.wire.toHost.noise = 0.01;
    f.wire.toHost.drop = 0.01;
    f.wire.toDevice.drop = 0.01;
    ASSERT_TRUE(f.link->read());
    ASSERT_TRUE(f.runUntil(RadexEvent::ReadCompleted, Millis(600'000)));
    EXPECT_TRUE(f.tableHoldsTheReceiver());
    // At least one repeat or bad checksum proves the noise actually hit the exchange.
    EXPECT_GT(f.link->counters().repeats + f.link->counters().responses.badChecksum, 0u);

    // Three of the 40 remotes are removed, so the remaining 37 fill entries 1 to 37. Entry 38, the
    // first left over, must end empty on the receiver.
    for (int n : {3, 17, 29})
        f.table.remove(n);
    ASSERT_TRUE(f.link->write());
    ASSERT_TRUE(f.runUntil(RadexEvent::WriteCompleted, Millis(600'000)));
    EXPECT_EQ(f.device.entry(38), sim::RadexModel::Entry{});
    // The noise is turned off before the read back so that the count of 37 checks the write, not
    // the line.
    f.wire.toHost = {};
    f.wire.toDevice = {};
    f.events.clear();
    ASSERT_TRUE(f.link->read());
    ASSERT_TRUE(f.runUntil(RadexEvent::ReadCompleted, Millis(600'000)));
    EXPECT_EQ(f.table.remoteCount(), 37);
    EXPECT_TRUE(f.tableHoldsTheReceiver());
}

TEST(RadexLink, aSilentReceiverEndsTheTransferOnlyWithASilenceLimit) {
    RadexFixture patient(4, 3);
    patient.wire.toHost.silent = true;
    ASSERT_TRUE(patient.link->read());
    // Without a silence limit the link keeps repeating its request. After 30 virtual seconds more
    // than 100 repeats have gone out and the transfer is still busy.
    patient.t.clock.advance(Millis(30'000));
    EXPECT_TRUE(patient.link->busy());
    EXPECT_GT(patient.link->counters().repeats, 100u);

    // A three-second silence limit ends the read with DeviceSilent well inside ten seconds and
    // returns the workspace to Idle.
    RadexFixture limited(4, 3, RadexLink::Settings{Millis(3000)});
    limited.wire.toHost.silent = true;
    ASSERT_TRUE(limited.link->read());
    ASSERT_TRUE(limited.runUntil(RadexEvent::DeviceSilent, Millis(10'000)));
    EXPECT_FALSE(limited.link->busy());
    EXPECT_EQ(limited.t.ws.transferState(), TransferState::Idle);
}

TEST(RadexLink, bytesNobodyAskedForChangeNothing) {
    RadexFixture f(4, 3);
    auto response = [](std::vector<uint8_t> nine) {
        nine.push_back(radexChecksum(nine));
        return nine;
    };
    // Contents while idle, an address between entries, an unknown code, a learning state.
    std::vector<uint8_t> bytes = response({0xC4, 0x00, 0x08, 1, 2, 3, 4, 5, 6});
    for (const auto& more :
         {response({0xC4, 0x00, 0x09, 1, 2, 3, 4, 5, 6}), response({0xD4, 0, 0, 0, 0, 0, 0, 0, 0}),
          response({0xB2, 0xFF, 0, 0, 0, 0, 0, 0, 0})})
        bytes.insert(bytes.end(), more.begin(), more.end());
    // No request was made, so every frame here arrives unasked.
    f.link->receiveBytes(bytes);
    // Contents that arrive with no read running count as unexpected, and table[1] stays free. The
    // stray address and the unknown code each have their own counter.
    EXPECT_EQ(f.link->counters().unexpected, 1u);
    EXPECT_EQ(f.link->counters().strayAddress, 1u);
    EXPECT_EQ(f.link->counters().responses.unknownCode, 1u);
    EXPECT_TRUE(f.table[1].isFree());
    // Only the learning frame's code 0xB2 carries the two-channel variant, and the link remembers
    // it even though it acted on nothing.
    EXPECT_EQ(f.link->variantHeard(), RadexVariant::TwoChannel);
}

TEST(RadexLink, closingGivesTheCableBackToThePanels) {
    RadexFixture f(4, 3);
    f.link->close();
    // Closing puts the line back at 4800 baud with even parity and releases the port's claim.
    EXPECT_EQ(f.t.engine.port().currentLine().baudRate, 4800u);
    EXPECT_EQ(f.t.engine.port().currentLine().parity, Parity::Even);
    EXPECT_EQ(f.t.engine.port().claimant(), Claimant::None);
}

}  // namespace
}  // namespace panlink::receiver
