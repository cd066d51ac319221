// Teaching the receiver a new remote: the agreement of two codes, and the dialog's exchange against the
// simulated receiver with a remote pressed twice.

#include "modules/receiver/remote_teaching.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include "link/serial_port.h"
#include "sim/radex_model.h"
#include "sim/virtual_wire.h"
#include "tests/support/test_engine.h"

namespace panlink::receiver {
namespace {

using panlink::testing::TestEngine;
using panlink::testing::TestHost;

// Codes come from the simulated receiver's own encoder with a fixed second argument of 1. Only the
// serial and the counter vary.
std::array<uint8_t, kEntryBytes> code(uint32_t serial, uint16_t counter) {
    return sim::RadexModel::remoteCode(serial, 1, counter);
}

// In these cases a code agrees with the earlier one when the serial is the same and the counter
// moved forward by 1 to 16, including across the 16-bit wrap. An unchanged or backward counter, or
// a different serial, does not agree.
TEST(RemoteTeaching, twoCodesAgreeWhenTheCounterMovedOneToSixteenSteps) {
    struct Case {
        uint32_t secondSerial;
        uint16_t first, second;
        bool agree;
    };
    const Case cases[] = {
        {500, 100, 101, true},   {500, 100, 116, true},  {500, 100, 117, false}, {500, 100, 100, false},
        {500, 100, 99, false},   {501, 100, 101, false}, {500, 65530, 2, true},  {500, 65535, 16, true},
        {500, 65535, 17, false}, {500, 65520, 0, true},  {500, 65518, 0, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(codesAgree(code(500, c.first), code(c.secondSerial, c.second)), c.agree)
            << c.first << " -> " << c.second;
}

// Builds a four-channel receiver, optionally with one remote pressed at a set time, reads its
// whole table, and only then creates RemoteTeaching. The member order matters: device and wire
// must be built before t, which takes wire.hostPort().
class TeachingFixture {
public:
    explicit TeachingFixture(std::optional<uint32_t> pressed, int remotes = 3)
        : device(options(pressed, remotes)), wire(host.clock, device, 7) {
        t.engine.setLinkSettings(loadLinkSettings(StoredValue::unreadable(), PortRole::Direct).settings,
                                 loadLinkSettings(StoredValue::unreadable(), PortRole::Modem).settings);
        EXPECT_TRUE(t.engine.openDirectPort());
        link = std::make_unique<RadexLink>(t.ws, t.engine.port(), t.clock, table);
        // done latches on the first ReadCompleted, and the constructor waits on it before teaching
        // can start.
        link->onEvent = [this](RadexEvent event) { done = done || event == RadexEvent::ReadCompleted; };
        link->open();
        EXPECT_TRUE(link->read());
        // Five virtual minutes are enough for a full 340-entry read.
        EXPECT_TRUE(t.clock.runUntil([&] { return done; }, Millis(300'000)));
        teaching = std::make_unique<RemoteTeaching>(t.ws, *link, t.clock, names);
    }
    static sim::RadexModel::Options options(std::optional<uint32_t> pressed, int remotes) {
        sim::RadexModel::Options o{4, remotes, std::nullopt};
        if (pressed)
            // Pressed once the table was read (about 150 ms an entry).
            o.teach = sim::RadexModel::Options::Press{*pressed, Millis(3000 + 200 * remotes)};
        return o;
    }
    // Runs teaching for up to 30 virtual seconds. It returns nullopt if no outcome was reached in
    // that time.
    std::optional<TeachingOutcome> teach() {
        teaching->start();
        t.clock.runUntil([&] { return teaching->outcome().has_value(); }, Millis(30'000));
        return teaching->outcome();
    }

    TestHost host;
    sim::RadexModel device;
    sim::VirtualWire wire;
    TestEngine t{host, wire.hostPort()};
    RemoteTable table;
    NameList names;
    std::unique_ptr<RadexLink> link;
    std::unique_ptr<RemoteTeaching> teaching;
    bool done = false;
};

TEST(RemoteTeaching, aRemotePressedTwiceGoesIntoTheFirstFreeEntryAndIsWritten) {
    TeachingFixture f(777);
    f.names.set(777, "Furtka");
    ASSERT_EQ(f.teach(), TeachingOutcome::Taught);
    EXPECT_EQ(f.teaching->message(), "Pilot wczytany.");
    // The fixture has three remotes, so the first free entry is 4.
    ASSERT_EQ(f.teaching->entry(), 4);
    const RemoteEntry& taught = f.table[4];
    EXPECT_EQ(taught.serial(), 777u);
    EXPECT_EQ(taught.channelOption(), 0);  // the channel bits are cleared
    EXPECT_EQ(taught.rollingCounter(), 102);
    EXPECT_EQ(taught.name(), "Furtka");
    EXPECT_TRUE(taught.isNew());
    EXPECT_EQ(remarkText(taught), "Nowy, do zapisania");
    EXPECT_FALSE(f.host.ui.sounds.empty());

    // store() writes the name into the name list and sets option 2 on the entry. The write that
    // follows sends that one entry, which carries the option in bits 4–5 of byte 0.
    f.teaching->store("Brama garażowa", 2);
    EXPECT_EQ(f.names.nameFor(777), "Brama garażowa");
    bool written = false;
    f.link->onEvent = [&](RadexEvent event) { written = written || event == RadexEvent::WriteCompleted; };
    ASSERT_TRUE(f.link->write());
    ASSERT_TRUE(f.t.clock.runUntil([&] { return written; }, Millis(30'000)));
    EXPECT_EQ(f.device.writes(), 1);
    EXPECT_EQ(sim::RadexModel::serialOf(f.device.entry(4)), 777u);
    EXPECT_EQ(f.device.entry(4)[0] >> 4 & 3, 2);
}

TEST(RemoteTeaching, aRemoteAlreadyInTheTableTakesItsNewCode) {
    // The first fixture only learns the serial of the receiver's entry 2. The second fixture,
    // built with the same options, then presses that remote.
    TeachingFixture probe(std::nullopt);
    const uint32_t second = sim::RadexModel::serialOf(probe.device.entry(2));
    TeachingFixture f(second);
    ASSERT_EQ(f.teach(), TeachingOutcome::AlreadyPresent);
    EXPECT_EQ(f.teaching->message(), "Pilot już obecny liście.");
    EXPECT_EQ(f.teaching->entry(), 2);
    // The known remote is not added again. Its entry is marked pending for the new code, and the
    // count stays at three.
    EXPECT_TRUE(f.table[2].pending());
    EXPECT_EQ(f.table.remoteCount(), 3);
}

TEST(RemoteTeaching, nothingHeardAndAFullMemoryEndWithTheirMessages) {
    TeachingFixture silent(std::nullopt);
    ASSERT_EQ(silent.teach(), TeachingOutcome::NoCode);
    EXPECT_EQ(silent.teaching->message(), "Brak kodu pilota, spróbuj jeszcze raz.");

    // 340 remotes fill the memory, so a new remote cannot be placed.
    TeachingFixture full(4242, 340);
    ASSERT_EQ(full.teach(), TeachingOutcome::MemoryFull);
    EXPECT_EQ(full.teaching->message(), "Pamięć pilotów pełna. Nie można wpisać nowego.");
}

TEST(RemoteTeaching, theSamePressHeardTwiceWaitsForAnother) {
    TeachingFixture f(std::nullopt);
    // The wire is silenced so that only the frames fed by hand below reach the link.
    f.wire.toHost.silent = true;
    f.teaching->start();
    auto response = [](std::vector<uint8_t> nine) {
        nine.push_back(radexChecksum(nine));
        return nine;
    };
    const auto press = code(900, 5);
    // The learning frame with 0xFF says a remote was heard. The last-remote frame carries the
    // pressed code.
    const auto heard = response({0xB4, 0xFF, 0, 0, 0, 0, 0, 0, 0});
    const auto last = response({0xA4, 0, press[0], press[1], press[2], press[3], press[4], press[5], 0});
    f.link->receiveBytes(heard);
    f.link->receiveBytes(last);
    EXPECT_EQ(f.teaching->state(), 2);
    // One tick moves teaching from state 2 to state 3, which asks for a second press.
    f.t.clock.advance(RemoteTeaching::kTick);
    EXPECT_EQ(f.teaching->state(), 3);
    EXPECT_EQ(f.teaching->message(), "Nacisnij jeszcze raz");
    // Feeding the same code again brings an unchanged counter, which does not agree. Teaching
    // stays in state 3 with no outcome.
    f.link->receiveBytes(heard);
    f.link->receiveBytes(last);
    EXPECT_EQ(f.teaching->state(), 3);
    EXPECT_FALSE(f.teaching->outcome());
}

}  // namespace
}  // namespace panlink::receiver
