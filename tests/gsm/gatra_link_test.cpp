// The Gatra link against the simulated module on the virtual wire and clock: speed search, identification,
// login, block reads and writes, status polls, faults on the line and bytes nobody asked for.

#include "modules/gsm/gatra_link.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/device_kind.h"
#include "link/serial_port.h"
#include "modules/gsm/gatra_data.h"
#include "sim/gatra_model.h"
#include "sim/virtual_wire.h"
#include "tests/support/test_engine.h"

namespace panlink::gsm {
namespace {

using panlink::testing::TestEngine;
using panlink::testing::TestHost;
using Variant = sim::GatraModel::Variant;

sim::GatraModel::Options moduleOptions(Variant variant, std::string version, std::string login = "4321",
                                       uint32_t speed = 4800) {
    sim::GatraModel::Options options;
    options.variant = variant;
    options.version = std::move(version);
    options.loginCode = std::move(login);
    options.speed = speed;
    return options;
}

class GatraFixture {
public:
    explicit GatraFixture(sim::GatraModel::Options options, GatraLink::Settings settings = {},
                          uint32_t seed = 3)
        : module(std::move(options)), wire(host.clock, module, seed) {
        t.engine.setLinkSettings(loadLinkSettings(StoredValue::unreadable(), PortRole::Direct).settings,
                                 loadLinkSettings(StoredValue::unreadable(), PortRole::Modem).settings);
        t.ws.deviceKind = kind::Gsm;
        EXPECT_TRUE(t.engine.openDirectPort());
        // The module's memory: every byte its own offset's low byte mixed with the block number, but for a
        // Gatra's DWNL password (the login code).
        for (std::size_t i = 0; i < module.memory().size(); ++i) {
            if (i < 756 || i >= 762 || module.name() != "gatra")
                module.memory()[i] = static_cast<uint8_t>(i * 7 + i / 16);
        }
        if (!settings.loginCode && settings.liteLoginCode.empty())
            settings.loginCode = "4321";
        link = std::make_unique<GatraLink>(t.ws, t.engine.port(), t.clock, settings);
        link->onEvent = [this](GatraEvent event) { events.push_back(event); };
        link->open();
    }

    bool saw(GatraEvent event) const { return std::count(events.begin(), events.end(), event) > 0; }
    bool runUntil(GatraEvent event, Millis limit = Millis(120'000)) {
        const bool reached = t.clock.runUntil([&] { return saw(event); }, limit);
        if (!reached) {
            // The end of the trace says where the conversation stopped.
            std::string tail;
            for (std::size_t i = host.trace.lines.size() > 20 ? host.trace.lines.size() - 20 : 0;
                 i < host.trace.lines.size(); ++i)
                tail += host.trace.lines[i] + "\n";
            ADD_FAILURE() << tail;
        }
        return reached;
    }
    bool imagesHoldTheModule(std::size_t bytes) const {
        return std::equal(module.memory().begin(),
                          module.memory().begin() + static_cast<std::ptrdiff_t>(bytes),
                          t.ws.workImage.all().begin()) &&
               std::equal(module.memory().begin(),
                          module.memory().begin() + static_cast<std::ptrdiff_t>(bytes),
                          t.ws.panelImage.all().begin());
    }
    std::size_t framesSent(const std::string& frame) const {
        const std::string sent(wire.sentByHost().begin(), wire.sentByHost().end());
        std::size_t count = 0;
        for (auto at = sent.find(frame); at != std::string::npos; at = sent.find(frame, at + 1))
            ++count;
        return count;
    }

    TestHost host;
    sim::GatraModel module;
    sim::VirtualWire wire;
    TestEngine t{host, wire.hostPort()};
    std::unique_ptr<GatraLink> link;
    std::vector<GatraEvent> events;
};

TEST(GatraLink, eachVariantIsIdentifiedLoggedInAndReadToItsLastBlock) {
    struct Case {
        Variant variant;
        const char* version;
        int lastBlock;
    };
    for (const Case& c : {Case{Variant::Gatra, "4.09", 63}, Case{Variant::S1, "1.08", 6},
                          Case{Variant::S1, "1.05", 4}, Case{Variant::S2, "2.10", 32}}) {
        GatraFixture f(moduleOptions(c.variant, c.version));
        ASSERT_TRUE(f.runUntil(GatraEvent::ReadCompleted)) << c.version;
        EXPECT_EQ(f.link->state().moduleVersion, c.version);
        EXPECT_EQ(f.link->lastBlock(), c.lastBlock);
        const std::size_t bytes = static_cast<std::size_t>(c.lastBlock + 1) * 16;
        EXPECT_TRUE(f.imagesHoldTheModule(bytes)) << c.version;
        // Nothing past the last block was asked for.
        EXPECT_EQ(f.framesSent(readRequest(c.lastBlock + 1)), 0u) << c.version;
        EXPECT_EQ(f.t.ws.transferState(), TransferState::Idle);
        EXPECT_EQ(f.link->state().dataVersion, c.version);
        EXPECT_EQ(gatraDataVersion(f.t.ws), c.version);
        EXPECT_TRUE(f.t.ws.readFromPanel);
        EXPECT_EQ(f.link->statusLine().colour, GatraStatusLine::Colour::Green);
    }
}

TEST(GatraLink, theStatusLineNamesTheModuleAndItsEngine) {
    GatraFixture f(moduleOptions(Variant::Gatra, "4.09"));
    EXPECT_EQ(f.link->statusLine().text, "Moduł: GSM - brak połączenia ");
    ASSERT_TRUE(f.runUntil(GatraEvent::LoginAccepted));
    const GatraStatusLine line = f.link->statusLine();
    EXPECT_EQ(line.text, "Moduł: Gatra wersja: 4.09 GSM Gatra (SIM300C) -  połączony ");
    EXPECT_EQ(line.hint, "Orvex modul GSM - karta SIM OK");
}

TEST(GatraLink, statusPollsAlternateFromVersion404AndShowTheIndicators) {
    for (const char* version : {"4.03", "4.04"}) {
        GatraFixture f(moduleOptions(Variant::Gatra, version));
        ASSERT_TRUE(f.runUntil(GatraEvent::ReadCompleted));
        f.t.clock.advance(Millis(10'000));
        const std::size_t shortPolls = f.framesSent(statusRequest(GatraRequest::ShortStatus));
        const std::size_t longPolls = f.framesSent(statusRequest(GatraRequest::LongStatus));
        EXPECT_GT(shortPolls, 5u) << version;
        if (std::string(version) == "4.03") {
            EXPECT_EQ(longPolls, 0u);
        } else {
            EXPECT_NEAR(static_cast<double>(longPolls), static_cast<double>(shortPolls), 1.0);
        }
        EXPECT_TRUE(f.link->state().loggedIn);
        EXPECT_TRUE(f.saw(GatraEvent::StatusChanged));
        EXPECT_TRUE(f.link->indicators().outputsShown);
    }
}

TEST(GatraLink, aRefusedLoginLeavesTheModuleIdentifiedAndReadsNothing) {
    GatraLink::Settings settings;
    settings.loginCode = "0000";
    GatraFixture f(moduleOptions(Variant::Gatra, "4.09", "4321"), settings);
    ASSERT_TRUE(f.runUntil(GatraEvent::LoginRefused));
    EXPECT_FALSE(f.link->state().loggedIn);
    EXPECT_EQ(f.link->state().moduleVersion, "4.09");
    EXPECT_EQ(f.link->statusLine().text, "Moduł: Gatra wersja: 4.09 - sprawdzam hasło komunikacji...");
    f.t.clock.advance(Millis(5'000));
    EXPECT_EQ(f.framesSent(readRequest(0)), 0u);
    EXPECT_FALSE(f.link->read());
}

TEST(GatraLink, theSpeedSearchFindsAModuleThatSpeaksFaster) {
    // S1 and S2 take the fixed code of the settings.
    GatraLink::Settings settings;
    settings.liteLoginCode = "000000";
    settings.loginCode.reset();
    GatraFixture f(moduleOptions(Variant::S2, "2.09", "", 19200), settings);
    ASSERT_TRUE(f.runUntil(GatraEvent::ReadCompleted));
    EXPECT_EQ(f.link->lineSpeed(), 19200u);
    EXPECT_EQ(std::count(f.events.begin(), f.events.end(), GatraEvent::SpeedChanged), 2);
    EXPECT_TRUE(f.imagesHoldTheModule(33 * 16));
}

TEST(GatraLink, aWriteOfTheChangedBlocksSendsOnlyThose) {
    GatraFixture f(moduleOptions(Variant::Gatra, "4.09"));
    ASSERT_TRUE(f.runUntil(GatraEvent::ReadCompleted));
    f.t.ws.workImage.at(5 * 16 + 3) ^= 0xFF;
    f.t.ws.workImage.at(40 * 16) ^= 0x01;
    ASSERT_TRUE(f.link->write(GatraWriteScope::ChangedBlocks));
    ASSERT_TRUE(f.runUntil(GatraEvent::WriteCompleted));
    EXPECT_EQ(f.module.writes(), 2);
    EXPECT_TRUE(
        std::equal(f.t.ws.workImage.all().begin(), f.t.ws.workImage.all().end(), f.module.memory().begin()));
    EXPECT_EQ(f.t.ws.workImage, f.t.ws.panelImage);

    // The Write command writes every block.
    f.events.clear();
    ASSERT_TRUE(f.link->write());
    ASSERT_TRUE(f.runUntil(GatraEvent::WriteCompleted));
    EXPECT_EQ(f.module.writes(), 2 + 64);
}

// A module that answers later than the poll tick gets every block request twice and answers both; the
// answers carry no address, so taking the second for the next block would shift the whole image.
TEST(GatraLink, aSlowModuleAnsweringRepeatedRequestsTwiceLeavesNoShiftedBlock) {
    GatraFixture f(moduleOptions(Variant::S1, "1.10"));
    f.wire.turnaround = Millis(520);
    ASSERT_TRUE(f.runUntil(GatraEvent::ReadCompleted));
    EXPECT_TRUE(f.imagesHoldTheModule(160));
    EXPECT_GT(f.link->counters().repeats, 0u);
    EXPECT_GT(f.link->counters().duplicates, 0u);

    f.t.ws.workImage.at(3 * 16) ^= 0x55;
    f.t.ws.workImage.at(7 * 16) ^= 0x55;
    ASSERT_TRUE(f.link->write(GatraWriteScope::ChangedBlocks));
    ASSERT_TRUE(f.runUntil(GatraEvent::WriteCompleted));
    EXPECT_TRUE(std::equal(f.t.ws.workImage.all().begin(), f.t.ws.workImage.all().begin() + 160,
                           f.module.memory().begin()));
}

TEST(GatraLink, aNoisyLineStillReadsTheWholeMemory) {
    GatraFixture f(moduleOptions(Variant::Gatra, "4.09"), {}, 11);
    f.wire.toHost.flip = 0.002;
    f.wire.toHost.noise = 0.002;
    f.wire.toHost.drop = 0.001;
    ASSERT_TRUE(f.runUntil(GatraEvent::ReadCompleted, Millis(600'000)));
    EXPECT_TRUE(f.imagesHoldTheModule(1024));
    const GatraCounters& c = f.link->counters();
    EXPECT_GT(c.badChecksum + c.malformed + c.brokenFrames, 0u);
}

// Frames that are whole but do not fit what the link waits for change nothing; each is counted.
TEST(GatraLink, unexpectedWrongAndUnknownFramesChangeNothing) {
    GatraFixture f(moduleOptions(Variant::Gatra, "4.09"));
    ASSERT_TRUE(f.runUntil(GatraEvent::ReadCompleted));
    const Image work = f.t.ws.workImage;
    const Image panel = f.t.ws.panelImage;
    std::vector<uint8_t> block{0x83};
    block.resize(17, 0xAA);
    const GatraCounters before = f.link->counters();
    f.link->receiveCharacters(encodeGatraFrame(block));                       // no read runs
    f.link->receiveCharacters(encodeGatraFrame(std::vector<uint8_t>{0x84}));  // no write runs
    f.link->receiveCharacters(encodeGatraFrame(std::vector<uint8_t>{0x99, 1, 2}));
    f.link->receiveCharacters(encodeGatraFrame(std::vector<uint8_t>{0x85, 1}));  // too short a status
    f.link->receiveCharacters(encodeGatraFrame(std::vector<uint8_t>{0x80, '4'}));
    f.link->receiveCharacters("$8197\r\n$81066\r\n$8G80\r\n");
    EXPECT_EQ(f.t.ws.workImage, work);
    EXPECT_EQ(f.t.ws.panelImage, panel);
    const GatraCounters& c = f.link->counters();
    EXPECT_EQ(c.unexpected, before.unexpected + 2);
    EXPECT_EQ(c.unknownCode, before.unknownCode + 1);
    EXPECT_EQ(c.wrongLength, before.wrongLength + 2);
    EXPECT_EQ(c.badChecksum, before.badChecksum + 1);
    EXPECT_EQ(c.malformed, before.malformed + 2);
    EXPECT_EQ(f.link->state().moduleVersion, "4.09");

    // An identification of 49 or 51 bytes keeps the version but no identity record, so no engine is named.
    for (std::size_t size : {49u, 51u}) {
        std::vector<uint8_t> identity{0x80, '4', '.', '0', '8'};
        identity.resize(size, ' ');
        f.link->receiveCharacters(encodeGatraFrame(identity));
        EXPECT_EQ(f.link->state().moduleVersion, "4.08");
        EXPECT_TRUE(f.link->state().identity.empty());
        EXPECT_EQ(f.link->statusLine().text, "Moduł: Gatra wersja: 4.08 -  połączony ");
    }

    // During a read a block of the wrong length is not stored either.
    ASSERT_TRUE(f.link->read());
    block.resize(16);
    f.link->receiveCharacters(encodeGatraFrame(block));
    EXPECT_EQ(f.link->state().readCursor, 0);
    EXPECT_EQ(f.t.ws.workImage, work);
}

TEST(GatraLink, abortEndsARead) {
    GatraFixture f(moduleOptions(Variant::Gatra, "4.09"));
    ASSERT_TRUE(f.runUntil(GatraEvent::LoginAccepted));
    f.t.clock.advance(Millis(1'000));
    ASSERT_TRUE(f.link->transferRunning());
    const int cursor = f.link->state().readCursor;
    EXPECT_FALSE(f.link->read());
    EXPECT_EQ(f.link->state().readCursor, cursor);
    f.link->abort();
    EXPECT_FALSE(f.link->transferRunning());
    EXPECT_EQ(f.t.ws.transferState(), TransferState::Idle);
    f.t.clock.advance(Millis(3'000));
    EXPECT_FALSE(f.saw(GatraEvent::ReadCompleted));
    EXPECT_TRUE(f.link->state().loggedIn);
}

TEST(GatraLink, anUnpluggedLineEndsAWriteAndSaysSo) {
    GatraFixture f(moduleOptions(Variant::Gatra, "4.09"));
    ASSERT_TRUE(f.runUntil(GatraEvent::ReadCompleted));
    ASSERT_TRUE(f.link->write());
    f.t.clock.advance(Millis(1'500));
    ASSERT_TRUE(f.link->transferRunning());
    f.wire.unplug();
    f.t.clock.advance(Millis(2'000));
    EXPECT_TRUE(f.saw(GatraEvent::LineLost));
    EXPECT_FALSE(f.link->transferRunning());
    EXPECT_FALSE(f.saw(GatraEvent::WriteCompleted));
    EXPECT_EQ(f.t.ws.transferState(), TransferState::Idle);
}

TEST(GatraLink, aModuleOfAnotherSizeAnsweringMidTransferStopsIt) {
    // A 64-block Gatra is being written when an S1 of seven blocks identifies itself: the write must not go
    // on past that module's memory, nor be left running.
    GatraFixture f(moduleOptions(Variant::Gatra, "4.09"));
    ASSERT_TRUE(f.runUntil(GatraEvent::ReadCompleted));
    ASSERT_TRUE(f.link->write(GatraWriteScope::AllBlocks));
    f.t.clock.advance(Millis(600));
    ASSERT_TRUE(f.link->transferRunning());
    std::vector<uint8_t> identity{0x80, '1', '.', '0', '8'};
    f.link->receiveCharacters(encodeGatraFrame(identity));
    EXPECT_TRUE(f.saw(GatraEvent::TransferStopped));
    EXPECT_FALSE(f.link->transferRunning());
    EXPECT_EQ(f.link->lastBlock(), 6);
    EXPECT_EQ(f.t.ws.transferState(), TransferState::Idle);
    f.t.clock.advance(Millis(3'000));
    EXPECT_FALSE(f.saw(GatraEvent::WriteCompleted));

    // The same version again during a read changes nothing.
    GatraFixture g(moduleOptions(Variant::Gatra, "4.09"));
    ASSERT_TRUE(g.runUntil(GatraEvent::LoginAccepted));
    g.t.clock.advance(Millis(1'000));
    ASSERT_TRUE(g.link->transferRunning());
    g.link->receiveCharacters(encodeGatraFrame(std::vector<uint8_t>{0x80, '4', '.', '0', '8'}));
    EXPECT_TRUE(g.link->transferRunning());
    ASSERT_TRUE(g.runUntil(GatraEvent::ReadCompleted));
    EXPECT_FALSE(g.saw(GatraEvent::TransferStopped));
}

// The window's Write: only the changed blocks while the link knows what the module holds; every block once a
// data file replaced the images, or another module may have answered.
TEST(GatraLink, theWindowsWriteSendsTheChangedBlocksOnlyOfAModuleItKnows) {
    GatraFixture f(moduleOptions(Variant::Gatra, "4.09"));
    ASSERT_TRUE(f.runUntil(GatraEvent::ReadCompleted));
    EXPECT_TRUE(f.link->moduleMemoryKnown());
    f.t.ws.workImage.at(9 * 16 + 1) ^= 0x0F;
    ASSERT_TRUE(f.link->write(GatraWriteScope::ChangedBlocksWhenKnown));
    ASSERT_TRUE(f.runUntil(GatraEvent::WriteCompleted));
    EXPECT_EQ(f.module.writes(), 1);
    EXPECT_TRUE(f.link->moduleMemoryKnown());

    // A data file opened: both images are the file's, which the module does not hold.
    f.t.ws.workImage.at(30 * 16) ^= 0x33;
    f.t.ws.panelImage = f.t.ws.workImage;
    f.t.ws.currentFileName = "dom.CF4";
    EXPECT_FALSE(f.link->moduleMemoryKnown());
    f.events.clear();
    ASSERT_TRUE(f.link->write(GatraWriteScope::ChangedBlocksWhenKnown));
    ASSERT_TRUE(f.runUntil(GatraEvent::WriteCompleted));
    EXPECT_EQ(f.module.writes(), 1 + 64);
    EXPECT_EQ(f.module.memory()[30 * 16], f.t.ws.workImage.at(30 * 16));
    EXPECT_TRUE(f.link->moduleMemoryKnown());

    // A module that goes silent may come back as another one.
    f.link->forgetModule();
    EXPECT_FALSE(f.link->moduleMemoryKnown());
}

// An accepted login reads the module, as the window does on connecting, unless the image holds the
// installer's own data: edits not written yet, or a data file's data the module is not known to hold.
TEST(GatraLink, aLoginReadsOnlyOverDataTheModuleAlreadyHolds) {
    struct Case {
        const char* what;
        void (*prepare)(Workspace&);
        bool reads;
    };
    const Case cases[] = {
        {"the images as read", [](Workspace&) {}, true},
        {"an edit not written yet", [](Workspace& ws) { ws.workImage.at(700) ^= 0x01; }, false},
        {"a data file opened",
         [](Workspace& ws) {
             ws.workImage.at(20) ^= 0x01;
             ws.panelImage = ws.workImage;
             ws.currentFileName = "dom.CF4";
         },
         false},
    };
    for (const Case& c : cases) {
        GatraLink::Settings settings;
        settings.keepOwnData = true;
        GatraFixture f(moduleOptions(Variant::Gatra, "4.09"), settings);
        ASSERT_TRUE(f.runUntil(GatraEvent::ReadCompleted)) << c.what;
        c.prepare(f.t.ws);
        const Image work = f.t.ws.workImage;
        // The module is identified anew and logs in again.
        f.events.clear();
        f.link->forgetModule();
        ASSERT_TRUE(f.runUntil(GatraEvent::LoginAccepted)) << c.what;
        f.t.clock.advance(Millis(30'000));
        EXPECT_EQ(f.saw(GatraEvent::ReadCompleted), c.reads) << c.what;
        if (!c.reads) {
            EXPECT_EQ(f.t.ws.workImage, work) << c.what;
            EXPECT_TRUE(f.link->ready()) << c.what;
        }
    }
}

}  // namespace
}  // namespace panlink::gsm
