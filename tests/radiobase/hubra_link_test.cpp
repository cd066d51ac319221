// The Hubra link against the simulated radio base on the virtual wire and clock: connecting, the whole
// memory read and written, the identity check, the polling cycle, a base that falls silent and bytes nobody
// asked for.

#include "modules/radiobase/hubra_link.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/data_file_open.h"
#include "core/device_kind.h"
#include "core/user_rights.h"
#include "link/serial_port.h"
#include "sim/hubra_model.h"
#include "sim/virtual_wire.h"
#include "tests/support/test_engine.h"

namespace panlink::radiobase {
namespace {

using panlink::testing::TestEngine;
using panlink::testing::TestHost;

// Options for the simulated base with the given number of devices, four unless a test asks for
// another count; every other option keeps the default of the model's Options type.
sim::HubraModel::Options baseOptions(int devices = 4) {
    sim::HubraModel::Options options;
    options.devices = devices;
    return options;
}

// Ties one simulated base to a HubraLink: the base sits behind a virtual wire driven by the test
// host's clock, the engine opens its direct port on that wire, and every event the link raises is
// appended to events. Tests then drive everything through the virtual clock, so the seconds waited
// below are virtual time and pass without real waiting.
class HubraFixture {
public:
    explicit HubraFixture(sim::HubraModel::Options options = baseOptions(), HubraLink::Settings settings = {},
                          bool openLink = true)
        : base(options), wire(host.clock, base, 5) {
        // Both port roles get whatever loadLinkSettings makes of an unreadable stored value, so
        // the port settings do not come from any stored configuration.
        t.engine.setLinkSettings(loadLinkSettings(StoredValue::unreadable(), PortRole::Direct).settings,
                                 loadLinkSettings(StoredValue::unreadable(), PortRole::Modem).settings);
        selectRadioBase(t.ws);
        // The port has to be open before the link is built, since the link is handed
        // t.engine.port() when it is constructed.
        EXPECT_TRUE(t.engine.openDirectPort());
        link = std::make_unique<HubraLink>(t.ws, t.engine.port(), t.clock, settings);
        link->onEvent = [this](HubraEvent event) { events.push_back(event); };
        // With openLink false a test can prepare the workspace, save a data file, queue dialog
        // answers or feed bytes before open() starts talking to the base.
        if (openLink)
            link->open();
    }

    // True if the event was raised at any time since events was last cleared; tests clear events
    // before waiting for a second WriteCompleted or ReadCompleted, otherwise the first one would
    // end the wait at once.
    bool saw(HubraEvent event) const { return std::count(events.begin(), events.end(), event) > 0; }
    bool runUntil(HubraEvent event, Millis limit = Millis(60'000)) {
        const bool reached = t.clock.runUntil([&] { return saw(event); }, limit);
        if (!reached) {
            std::string tail;
            for (std::size_t i = host.trace.lines.size() > 20 ? host.trace.lines.size() - 20 : 0;
                 i < host.trace.lines.size(); ++i)
                tail += host.trace.lines[i] + "\n";
            ADD_FAILURE() << tail;
        }
        return reached;
    }
    // The requests the program sent, as their payloads.
    std::vector<std::vector<uint8_t>> requests() const {
        // Decodes everything the host wrote with the same codec the link uses. takeHubraFrame
        // consumes the copy from the front; broken heads and bad sums are dropped, and the loop
        // ends when only an incomplete tail is left.
        std::vector<uint8_t> sent = wire.sentByHost();
        std::vector<std::vector<uint8_t>> out;
        for (TakenFrame taken = takeHubraFrame(sent); taken.cut != FrameCut::NeedMore;
             taken = takeHubraFrame(sent)) {
            if (taken.cut == FrameCut::Frame)
                out.push_back(taken.payload);
        }
        return out;
    }
    // The base's memory is 177 records of 8 bytes. Its first 648 bytes, records 0-80, must match
    // both the working and the as-read image, and everything from byte 648 on, records 81-176,
    // must match both name regions; checking both copies also shows they agree with each other.
    bool workingDataHoldsTheBase() const {
        const auto& memory = base.memory();
        return std::equal(memory.begin(), memory.begin() + 648, t.ws.workImage.all().begin()) &&
               std::equal(memory.begin(), memory.begin() + 648, t.ws.panelImage.all().begin()) &&
               std::equal(memory.begin() + 648, memory.end(), names(t.ws).begin()) &&
               std::equal(memory.begin() + 648, memory.end(), namesAsRead(t.ws).begin());
    }

    // Declaration order is construction order: wire needs host's clock and base, and t needs host
    // and the wire's host end, so these members must stay in this order.
    TestHost host;
    sim::HubraModel base;
    sim::VirtualWire wire;
    TestEngine t{host, wire.hostPort()};
    std::unique_ptr<HubraLink> link;
    std::vector<HubraEvent> events;
};

// A fresh fixture with default settings connects and reads on its own; the default model answers
// version 1.06.
TEST(HubraLink, aBaseThatAnswersIsReadWholeWithProgress) {
    HubraFixture f;
    EXPECT_EQ(f.link->statusLine().text, "Nie połączono  ");
    ASSERT_TRUE(f.runUntil(HubraEvent::ReadCompleted));
    EXPECT_TRUE(f.saw(HubraEvent::Connected));
    EXPECT_EQ(f.link->version(), "1.06");
    EXPECT_TRUE(f.workingDataHoldsTheBase());
    // Records 81-125 are kept in the images too.
    EXPECT_TRUE(std::equal(f.base.memory().begin() + 648, f.base.memory().begin() + 1008,
                           f.t.ws.workImage.all().begin() + 648));
    EXPECT_EQ(f.t.ws.transferState(), TransferState::Idle);
    EXPECT_EQ(f.t.engine.port().indicators().progress.position,
              f.t.engine.port().indicators().progress.maximum);
    EXPECT_EQ(f.t.engine.port().indicators().progress.maximum, 176 * 14);
    EXPECT_TRUE(f.t.ws.readFromPanel);
    EXPECT_EQ(f.link->statusLine().text, "Połączenie z Kontrolerem Systemu Bezprzewodowego, wersja:1.06 ");
    EXPECT_EQ(f.link->statusLine().colour, HubraStatusLine::Colour::Green);
    // Every record was asked for in order, none past 176.
    int expected = 0;
    for (const auto& request : f.requests()) {
        if (request[0] == 0 && expected <= 176 && request[1] == expected)
            ++expected;
        EXPECT_FALSE(request[0] == 0 && request[1] > 176);
    }
    EXPECT_EQ(expected, 177);
    // With four devices in the model, rows 0-3 are in use and row 4 is the first free one.
    const auto rows = deviceTable(f.t.ws);
    EXPECT_EQ(rows[0].name, "Czujka 1");
    EXPECT_TRUE(rows[3].inUse);
    EXPECT_FALSE(rows[4].inUse);
}

TEST(HubraLink, aWriteSendsTheChangedRecordsAndReadsBackEqual) {
    HubraFixture f;
    ASSERT_TRUE(f.runUntil(HubraEvent::ReadCompleted));
    // A name (record 81 + 2) and the filter of slot 2 (record 2).
    const std::string name = "Brama wjazdowa  ";
    // Bytes 16-31 of the name region hold row 1's name; the string fills all 16 bytes, trailing
    // spaces included.
    std::copy(name.begin(), name.end(), names(f.t.ws).begin() + 16);
    f.t.ws.workImage.at(kFilters + 1) = 33;
    const int writesBefore = f.base.writes();
    // write(true) sends only changed records; it returns at once and the transfer runs on the
    // clock, so the state reads WriteConfig until WriteCompleted.
    ASSERT_TRUE(f.link->write(true));
    EXPECT_EQ(f.t.ws.transferState(), TransferState::WriteConfig);
    ASSERT_TRUE(f.runUntil(HubraEvent::WriteCompleted));
    EXPECT_EQ(f.t.ws.transferState(), TransferState::Idle);
    // Record 0 opens every write and record 29 is always written: with the two changed, four.
    EXPECT_EQ(f.base.writes() - writesBefore, 4);
    EXPECT_EQ(f.base.memory()[kFilters + 1], 33);
    EXPECT_EQ(std::string(f.base.memory().begin() + 648 + 16, f.base.memory().begin() + 648 + 32), name);
    EXPECT_FALSE(recordChanged(f.t.ws, 2));
    EXPECT_FALSE(recordChanged(f.t.ws, 83));

    // Nothing more changed: a write of the changes has nothing to do; a whole write sends all 177.
    EXPECT_FALSE(f.link->write(true));
    EXPECT_TRUE(f.saw(HubraEvent::NothingToWrite));
    const int beforeWhole = f.base.writes();
    ASSERT_TRUE(f.link->write(false));
    // Cleared after the whole write starts so the WriteCompleted left over from the first write
    // does not end the wait immediately.
    f.events.clear();
    ASSERT_TRUE(f.runUntil(HubraEvent::WriteCompleted));
    EXPECT_EQ(f.base.writes() - beforeWhole, 177);

    f.events.clear();
    ASSERT_TRUE(f.link->read());
    ASSERT_TRUE(f.runUntil(HubraEvent::ReadCompleted));
    EXPECT_TRUE(f.workingDataHoldsTheBase());
    // deviceTable drops the two trailing spaces of the 16-byte name field.
    EXPECT_EQ(deviceTable(f.t.ws)[1].name, "Brama wjazdowa");
}

// With readOnConnect off the link connects but never reads, so even a whole write is refused with
// the pending error and no record reaches the base.
TEST(HubraLink, aWriteWithoutAReadOfTheBaseIsRefused) {
    HubraFixture f(baseOptions(), HubraLink::Settings{.readOnConnect = false});
    ASSERT_TRUE(f.runUntil(HubraEvent::Connected));
    EXPECT_FALSE(f.link->write(false));
    EXPECT_EQ(f.t.ws.pendingError(), "Nie odczytano danych\r\rZapis niemożliwy.");
    EXPECT_EQ(f.base.writes(), 0);
}

// A base that falls silent in the middle of a read: two seconds later the link forgets it and the read ends.
TEST(HubraLink, aSilentBaseEndsTheTransferAfterTwoSeconds) {
    HubraFixture f;
    // Waits until more than 50 records have been requested, so the silence falls in the middle of
    // the read.
    ASSERT_TRUE(f.t.clock.runUntil([&] { return f.link->readCursor() > 50; }, Millis(30'000)));
    f.base.setSilent(true);
    const Millis fell = f.t.clock.now();
    ASSERT_TRUE(f.runUntil(HubraEvent::Disconnected));
    // The bound allows up to 400 ms of virtual time beyond the two seconds.
    EXPECT_LE(f.t.clock.now() - fell, Millis(2'400));
    EXPECT_FALSE(f.saw(HubraEvent::ReadCompleted));
    EXPECT_FALSE(f.link->transferRunning());
    EXPECT_EQ(f.t.ws.transferState(), TransferState::Idle);
    EXPECT_EQ(f.link->statusLine().text, "Nie połączono  ");
    // Requests left unanswered during the silence are counted as repeats before the link gives up.
    EXPECT_GT(f.link->counters().repeats, 0u);
    // It asks for the version again and is back when the base answers.
    f.base.setSilent(false);
    f.events.clear();
    // A full read after the base answers again shows the link went back to connecting with no call
    // from the test.
    ASSERT_TRUE(f.runUntil(HubraEvent::ReadCompleted));
}

// The model reports an identifier the workspace has no data file for; the link must refuse it,
// leave both images as they were and stop.
TEST(HubraLink, anotherIdentifierWithoutItsDataFileStopsTheLink) {
    sim::HubraModel::Options options = baseOptions();
    options.identifier = {0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC, 0xDE, 0xF0};
    HubraFixture f(options);
    f.t.ws.workImage.at(5) = 0x77;  // the data the window held before the read
    const Image before = f.t.ws.workImage;
    ASSERT_TRUE(f.runUntil(HubraEvent::IdentifierRefused));
    // identifierRead gives the eight identifier bytes as upper-case hex, two digits per byte.
    EXPECT_EQ(f.link->identifierRead(), "123456789ABCDEF0");
    EXPECT_EQ(f.t.ws.pendingError(),
              "Zły identyfikator dostępu do urządzenia !\r\r Dalsza komunikacja jest niemożliwa.");
    EXPECT_TRUE(f.t.ws.workImage == before);
    EXPECT_TRUE(f.t.ws.panelImage == before);
    EXPECT_EQ(f.t.ws.transferState(), TransferState::Idle);
    EXPECT_TRUE(f.link->stopped());
    // Polling stopped: nothing more goes out.
    const std::size_t sent = f.wire.sentByHost().size();
    f.t.clock.advance(Millis(3'000));
    EXPECT_EQ(f.wire.sentByHost().size(), sent);
}

// This time a data file carrying the base's identifier exists, so the link offers it in a choice
// dialog, the queued answer picks it, and the read then completes.
TEST(HubraLink, anotherIdentifierOpensTheChosenDataFileOfThatBase) {
    sim::HubraModel::Options options = baseOptions();
    options.identifier = {0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC, 0xDE, 0xF0};
    HubraFixture f(options, {}, false);
    // A data file of that base, with a note of its own.
    selectRadioBase(f.t.ws);
    f.t.ws.userRights |= users::right::kSave;
    f.t.ws.workImage.write(kAccessIdentifier, options.identifier);
    f.t.ws.dialNumber = "600700800";
    ASSERT_EQ(saveDataFileAs(f.t.ws, f.t.ws.dataFolder / "magazyn").status, WriteStatus::Ok);
    selectRadioBase(f.t.ws);
    // Queued answer for the choice dialog: index 0, the first and only file offered.
    f.host.ui.choices.push_back(0);
    f.link->open();
    ASSERT_TRUE(f.runUntil(HubraEvent::ReadCompleted));
    ASSERT_EQ(f.host.ui.choiceItems.size(), 1u);
    EXPECT_EQ(f.host.ui.choiceItems[0], std::vector<std::string>{"magazyn.CE1"});
    EXPECT_EQ(f.t.ws.currentFileName, "magazyn.CE1");
    EXPECT_EQ(f.t.ws.dialNumber, "600700800");
    EXPECT_TRUE(f.workingDataHoldsTheBase());
}

TEST(HubraLink, thePollingAsksOnlyForTheGroupsInUse) {
    HubraFixture f(baseOptions(3));
    ASSERT_TRUE(f.runUntil(HubraEvent::ReadCompleted));
    const std::size_t before = f.requests().size();
    // Written into the base's own memory, not the workspace, so the tamper text checked below can
    // only arrive through a status poll.
    f.base.memory()[256 + 8 * 1 + 5] = 0x40 | 0x10;  // slot 2: tamper now
    // Six virtual seconds, in which at least 24 requests must go out.
    f.t.clock.advance(Millis(200 * 30));
    const auto all = f.requests();
    // Only the requests sent after the read belong to the polling cycle.
    std::vector<std::vector<uint8_t>> polls(all.begin() + static_cast<std::ptrdiff_t>(before), all.end());
    ASSERT_GE(polls.size(), 24u);
    for (const auto& poll : polls) {
        // With three devices only group 0 may be named by status (0x02), levels (0x05) and 0x0B
        // polls; 0x05 with argument 6 is the noise request and is exempt.
        if (poll[0] == 0x02 || poll[0] == 0x0B || (poll[0] == 0x05 && poll[1] != 6)) {
            EXPECT_EQ(poll[1], 0) << hubraDump(poll);
        }
    }
    // The first step of the cycle after the read is the status of group 0, then its levels.
    EXPECT_EQ(polls[0], (std::vector<uint8_t>{0x02, 0}));
    EXPECT_EQ(polls[1], (std::vector<uint8_t>{0x05, 0}));
    EXPECT_EQ(polls[2], (std::vector<uint8_t>{0x0B, 0}));
    EXPECT_EQ(polls[3], (std::vector<uint8_t>{0x09}));
    const auto rows = deviceTable(f.t.ws);
    EXPECT_EQ(rows[1].tamper, "Sabotaż");
    ASSERT_TRUE(f.link->live().levels[0].has_value());
    EXPECT_FALSE(levelText(rows[0], f.link->live().levels[0]).empty());
    EXPECT_TRUE(f.link->live().noiseKnown);
}

// Minor version 7 makes the version 1.07, which the link names in red and refuses to read even
// when read() is called directly.
TEST(HubraLink, anUnsupportedVersionIsNamedAndNotRead) {
    sim::HubraModel::Options options = baseOptions();
    options.minor = 7;
    HubraFixture f(options);
    ASSERT_TRUE(f.runUntil(HubraEvent::UnsupportedVersion));
    f.t.clock.advance(Millis(1'000));
    EXPECT_FALSE(f.saw(HubraEvent::ReadCompleted));
    EXPECT_EQ(f.link->statusLine().text,
              "Połączenie z Kontrolerem Systemu Bezprzewodowego, wersja:1.07 "
              "program nie obsługuje tej wersji.  ");
    EXPECT_EQ(f.link->statusLine().colour, HubraStatusLine::Colour::Red);
    EXPECT_FALSE(f.link->read());
}

// Bytes nobody asked for: each broken or unknown frame changes nothing but its counter.
TEST(HubraLink, untrustedBytesAreCountedAndChangeNothing) {
    // Opened without a read on connect, so no request is pending and every frame fed below arrives
    // unasked.
    HubraFixture f(baseOptions(), HubraLink::Settings{.readOnConnect = false}, false);
    f.link->open();
    const Image work = f.t.ws.workImage;
    auto frame = [](std::vector<uint8_t> payload) { return encodeHubraFrame(payload); };
    std::vector<uint8_t> bytes;
    auto add = [&](const std::vector<uint8_t>& more) { bytes.insert(bytes.end(), more.begin(), more.end()); };
    add({0xFF, 0xFF, 0x0C, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});  // LEN 12
    add({0xFF, 0xFF, 0x02, 0x0C, 0x0D});                                // bad sum
    add(frame({0x0E}));                                                 // an unknown code
    add(frame({0x00, 0x05, 1, 2}));                                     // a record cut short
    add(frame({0x00, 177, 1, 2, 3, 4, 5, 6, 7, 8}));                    // record 177
    add(frame({0x02, 9, 1, 2, 3, 4, 5, 6, 7, 8}));                      // group 9
    add(frame({0x01, 3}));                                              // a write nobody made
    // The frames arrive in one block, as from a single port read. A broken head may be skipped one
    // byte at a time, so badHeader and badChecksum are only bounded from below, while unknownCode,
    // badRecord and wrongLength must match exactly; record 177 lies past the last record, 176.
    f.link->receiveBytes(bytes);
    const HubraCounters& c = f.link->counters();
    EXPECT_GE(c.badHeader, 1u);
    EXPECT_GE(c.badChecksum, 1u);
    EXPECT_EQ(c.unknownCode, 1u);
    EXPECT_EQ(c.badRecord, 1u);
    EXPECT_EQ(c.wrongLength, 2u);
    EXPECT_TRUE(f.t.ws.workImage == work);
    // None of these frames counts as an answer from the base.
    EXPECT_FALSE(f.link->connected());
}

// A noisy line costs repeats, never data.
TEST(HubraLink, aNoisyLineStillReadsAndWritesEveryRecord) {
    HubraFixture f;
    ASSERT_TRUE(f.runUntil(HubraEvent::ReadCompleted));
    int burst = 0;
    // Forty edits wait for the next forty replies: a counter shared by all of them flips bits 0
    // and 5 of byte 4 in every third reply longer than four bytes, so replies 3, 6, 9 and on to 39
    // arrive with a sum that no longer matches.
    for (int i = 0; i < 40; ++i)
        f.wire.editNextReply([&burst](std::vector<uint8_t>& bytes) {
            if (++burst % 3 == 0 && bytes.size() > 4)
                bytes[4] ^= 0x21;
        });
    f.t.ws.workImage.at(kConfigurations + 2) = 2;
    f.events.clear();
    // A whole write, so every record crosses the noisy line and has to be repeated until its reply
    // arrives intact.
    ASSERT_TRUE(f.link->write(false));
    ASSERT_TRUE(f.runUntil(HubraEvent::WriteCompleted));
    EXPECT_EQ(f.base.memory()[kConfigurations + 2], 2);
    EXPECT_GT(f.link->counters().badChecksum, 0u);
}

// The buttons' requests go out on the next ticks, each until the base acknowledges it, then polling goes on.
TEST(HubraLink, serviceRequestsAreRepeatedUntilAcknowledged) {
    HubraFixture f;
    ASSERT_TRUE(f.runUntil(HubraEvent::ReadCompleted));
    // Silencing the base first keeps all three service requests unanswered, so the link has to
    // repeat them.
    f.base.setSilent(true);
    f.link->synchronise();
    f.link->setTestMode(true);
    f.link->clearTamperMemory();
    f.t.clock.advance(Millis(1'000));
    // requests() decodes from the first byte ever sent, so the counts below include what went out
    // while the base was silent.
    const std::size_t before = f.requests().size();
    f.base.setSilent(false);
    // requestPending turns false once every queued service request has been acknowledged.
    ASSERT_TRUE(f.t.clock.runUntil([&] { return !f.link->requestPending(); }, Millis(5'000)));
    auto count = [&](std::vector<uint8_t> payload) {
        const auto all = f.requests();
        return std::count(all.begin(), all.end(), payload);
    };
    // Asked again while unanswered, in the order test mode, synchronise, service.
    EXPECT_GT(count({0x04, 1}), 1);
    EXPECT_GE(count({0x0C}), 1);
    EXPECT_GE(count({0x0A, 2}), 1);
    EXPECT_GT(f.requests().size(), before);
    EXPECT_TRUE(f.link->testMode());
    // From here on only polling may go out: none of the three service codes may appear again.
    const std::size_t done = f.requests().size();
    f.t.clock.advance(Millis(1'000));
    const auto later = f.requests();
    for (std::size_t i = done; i < later.size(); ++i)
        EXPECT_TRUE(later[i][0] != 0x04 && later[i][0] != 0x0C && later[i][0] != 0x0A) << hubraDump(later[i]);
}

// The new-device dialog's exchange: while it is shown the link polls nothing, the base is asked for a heard
// device, and a device registered into the working data reaches the base with the next write.
TEST(HubraLink, aHeardDeviceIsRegisteredAndWrittenToTheBase) {
    sim::HubraModel::Options options = baseOptions(3);
    options.offerType = 3;  // a WM-32: two slots
    options.offerSerial = 654321;
    // The model starts transmitting the offered device at 20000 ms on the virtual clock.
    options.offerAt = Millis(20'000);
    HubraFixture f(options);
    ASSERT_TRUE(f.runUntil(HubraEvent::ReadCompleted));
    // While the new-device dialog is shown the link sends no polls and does not count down towards
    // a disconnect.
    f.link->setRegistering(true);
    const std::size_t before = f.requests().size();
    f.t.clock.advance(Millis(3'000));
    EXPECT_EQ(f.requests().size(), before) << "no polling while the dialog is shown";
    EXPECT_TRUE(f.link->connected()) << "and the countdown rests";

    f.link->askNewDevice();
    f.t.clock.advance(Millis(1'000));
    EXPECT_FALSE(f.link->heardDevice()) << "nothing heard before the device transmits";
    // Now past offerAt, so the second ask is answered with the device.
    f.t.clock.advance(Millis(20'000));
    f.link->askNewDevice();
    ASSERT_TRUE(f.runUntil(HubraEvent::DeviceHeard));
    const HeardDevice heard = *f.link->heardDevice();
    // The heard serial is 20 bits wide; 654321 fits in 20 bits, so the mask leaves it unchanged.
    EXPECT_EQ(heard.serial, 654321u & 0xFFFFFu);
    EXPECT_EQ(heard.type, 3);
    EXPECT_EQ(judgeHeardDevice(f.t.ws, f.link->version(), 654321u & 0xFFFFF, heard), HeardVerdict::Accepted);

    NewDevice device{.serial = heard.serial, .type = heard.type, .name = "Okno kuchnia", .output = 4};
    // The model's three devices take slots 0-2, so the two-slot WM-32 lands at slot 3 with its
    // continuation in row 4.
    ASSERT_EQ(registerDevice(f.t.ws, device), 3);
    f.link->setRegistering(false);
    f.events.clear();
    // A write of changes alone brings the registered device to the base, as the comparison after
    // it shows.
    ASSERT_TRUE(f.link->write(true));
    ASSERT_TRUE(f.runUntil(HubraEvent::WriteCompleted));
    EXPECT_TRUE(f.workingDataHoldsTheBase());
    EXPECT_EQ(deviceTable(f.t.ws)[3].name, "Okno kuchnia");
    EXPECT_EQ(deviceTable(f.t.ws)[4].typeName, "WM-32(wejście NC)");
    // The same device heard again is now refused as already registered.
    EXPECT_EQ(judgeHeardDevice(f.t.ws, f.link->version(), 654321u & 0xFFFFF, heard),
              HeardVerdict::AlreadyRegistered);
}

}  // namespace
}  // namespace panlink::radiobase
