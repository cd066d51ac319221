// Configuration and event transfers of Tarn and Mira panels inside a modem session, against the simulated
// modem and panel in virtual time. The panel model answers from its own memory and event ring, written from
// the frame layouts; the two sides share only the scrambling primitives.

#include "transfer/session_transfers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>

#include "core/data_file_open.h"
#include "core/new_device.h"
#include "core/scramble.h"
#include "core/tarn_conversion.h"
#include "events/event_store.h"
#include "sim/hayes_modem_model.h"
#include "tests/modem/modem_fixture.h"
#include "tests/modem/simulated_modem_line.h"
#include "tests/support/test_workspace.h"

namespace panlink {
namespace {

constexpr const char* kNumber = "5551234";

// An open session with a panel of the given kind, and the transfers on it.
struct SessionLine {
    SessionLine(const std::string& kindName, DeviceKind kind) {
        sim::LinePanel line;
        line.number = kNumber;
        line.panel = sim::SessionPanel::make(kindName, 3);
        sim::HayesOptions options;
        options.panels.push_back(std::move(line));
        modem = std::make_unique<sim::HayesModem>(std::move(options));
        panel = modem->panel(kNumber);
        wire = std::make_unique<testing::SimulatedModemLine>(host.clock, *modem);
        port = std::make_unique<TSerialPort>(host.ws, *wire, host.clock);
        session = std::make_unique<ModemSession>(host.ws, *port, host.clock);
        transfers = std::make_unique<SessionTransfers>(host.ws, *port, host.clock, *session);
        session->onMemoLine = [this](const std::string& line) { memo.push_back(line); };

        Workspace& ws = host.ws;
        ws.deviceKind = kind;
        if (isMira(kind)) {
            ws.definitions.buildMira();
        } else {
            ws.definitions.buildTarn();
        }
        // The open data belongs to the panel: its passwords are the panel's.
        const auto panelPassword = panel->panelPassword();
        const auto computerPassword = panel->computerPassword();
        for (std::size_t i = 0; i < panelPassword.size(); ++i) {
            ws.workImage.at(ws.definitions.offset("has_cent") + i) = panelPassword[i];
            ws.workImage.at(ws.definitions.offset("has_komp") + i) = computerPassword[i];
        }
        ws.eventFileName = "panel.ev";
        port->modemSettings = loadLinkSettings(StoredValue::unreadable(), PortRole::Modem).settings;
        port->modemSettings.resetCommand.assign("ATZ");
        port->modemSettings.init1.assign("E0V1Q0&D2\\N0\\V2");
        port->modemSettings.init2.assign("S0=0S9=1S7=120S10=255");
        EXPECT_TRUE(port->open(port->modemSettings, PortRole::Modem));
        session->start(port->modemSettings);
        EXPECT_TRUE(
            host.clock.runUntil([&] { return session->phase() == ModemPhase::Idle; }, Millis(20'000)));
        ws.dialNumber = kNumber;
        session->pressCall();
        EXPECT_TRUE(host.clock.runUntil([&] { return ws.transferState() == TransferState::ModemReady; },
                                        Millis(60'000)));
    }

    // Runs until the transfer is over (its completion included); false when it is still running.
    bool finish(Millis limit = Millis(600'000)) {
        return host.clock.runUntil([&] { return !transfers->busy(); }, limit);
    }
    bool read() { return transfers->read() == SessionTransfers::Refusal::None && finish(); }
    bool write() { return transfers->write() == SessionTransfers::Refusal::None && finish(); }
    bool readEvents() { return transfers->readEvents() == SessionTransfers::Refusal::None && finish(); }

    bool memoHas(std::string_view line) const {
        return std::find(memo.begin(), memo.end(), line) != memo.end();
    }
    bool imageMatchesPanel(int units) const {
        const std::size_t bytes = static_cast<std::size_t>(units) * 16;
        const auto mine = host.ws.workImage.span(0, bytes);
        const auto theirs = panel->image().span(0, bytes);
        return std::equal(mine.begin(), mine.end(), theirs.begin()) &&
               std::equal(theirs.begin(), theirs.end(), host.ws.panelImage.span(0, bytes).begin());
    }
    // The events of the history, newest first, without the discontinuity marks.
    std::vector<StoredEvent> storedEvents() {
        auto events = loadEvents(host.ws, eventFilePath(host.ws));
        std::erase_if(events, [](const StoredEvent& e) { return e.isMark(); });
        return events;
    }

    testing::TestWorkspace host;
    std::unique_ptr<sim::HayesModem> modem;
    sim::SessionPanel* panel = nullptr;
    std::unique_ptr<testing::SimulatedModemLine> wire;
    std::unique_ptr<TSerialPort> port;
    std::unique_ptr<ModemSession> session;
    std::unique_ptr<SessionTransfers> transfers;
    std::vector<std::string> memo;
};

TEST(SessionUnits, lastUnitsAndFrameSizeLimits) {
    EXPECT_EQ(lastSessionUnit(kind::MiraV2), 31);
    EXPECT_EQ(lastSessionUnit(kind::MiraV6), 31);
    EXPECT_EQ(lastSessionUnit(kind::TarnV6), 51);
    EXPECT_EQ(lastSessionUnit(kind::TarnV5), 47);
    EXPECT_EQ(lastSessionUnit(kind::TarnV2), 47);

    struct Case {
        int nb;
        int most;
    };
    for (const Case c : {Case{0, 3}, Case{8, 3}, Case{9, 2}, Case{12, 2}, Case{13, 1}, Case{14, 1},
                         Case{15, 0}, Case{16, 3}, Case{31, 0}, Case{48, 2}, Case{49, 1}, Case{50, 1},
                         Case{51, 0}, Case{64, 3}, Case{77, 1}, Case{127, 0}}) {
        SCOPED_TRACE(c.nb);
        EXPECT_EQ(limitedWb(c.nb, 3), c.most);
        EXPECT_EQ(limitedWb(c.nb, 0), 0);
    }
}

TEST(SessionUnits, theWriteRangeIsTheFrameThatPaysBest) {
    struct Case {
        std::vector<int> changed;
        int maxWb;
        int nb;
        int wb;
        std::array<int, 4> scores;
    };
    const Case cases[] = {
        {{3, 4, 6}, 3, 3, 2, {33, 50, 50, 30}},
        {{3}, 3, 3, 0, {33, 25, 16, 10}},
        {{0, 1, 2, 3, 4, 5, 6, 7}, 3, 0, 3, {33, 50, 66, 80}},
        {{0, 1, 2, 3, 4, 5, 6, 7}, 1, 0, 1, {33, 50, 66, 80}},
        // A run near the end of a page is cut to the page.
        {{13, 14, 15, 16}, 3, 13, 1, {33, 50, 66, 40}},
        {{50, 51}, 3, 50, 1, {33, 50, 33, 20}},
        {{}, 3, 52, 0, {33, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        std::array<bool, kSessionUnits> flags{};
        for (int unit : c.changed)
            flags[static_cast<std::size_t>(unit)] = true;
        const WriteRange range = chooseWriteRange(flags, 51, c.maxWb);
        SCOPED_TRACE(c.changed.empty() ? -1 : c.changed.front());
        EXPECT_EQ(range.nb, c.nb);
        EXPECT_EQ(range.wb, c.wb);
        EXPECT_EQ(range.scores, c.scores);
    }
}

TEST(SessionRead, eachKindReadsItsUnitsToTheLastOne) {
    struct Case {
        const char* name;
        DeviceKind kind;
        int units;
        const char* lastRange;  // the trace of the last range taken
    };
    for (const Case c : {Case{"tarn6", kind::TarnV6, 52, "ODCZYT - odczytano: 30+4"},
                         Case{"tarn5", kind::TarnV5, 48, "ODCZYT - odczytano: 28+8"},
                         Case{"tarn2", kind::TarnV2, 48, "ODCZYT - odczytano: 28+8"},
                         Case{"mira6", kind::MiraV6, 32, "ODCZYT - odczytano: 18+8"},
                         Case{"mira2", kind::MiraV2, 32, "ODCZYT - odczytano: 18+8"}}) {
        SCOPED_TRACE(c.name);
        SessionLine line(c.name, c.kind);
        Workspace& ws = line.host.ws;
        const Image before = ws.workImage;
        line.host.ui.refreshes.clear();
        ASSERT_TRUE(line.read());
        EXPECT_TRUE(line.transfers->lastCompleted());
        EXPECT_TRUE(line.imageMatchesPanel(c.units));
        // The editor redraws the bytes of each range as it comes, and the whole of it once, at the end.
        const auto& ranges = line.host.ui.imageRefreshes;
        EXPECT_GE(ranges.size(), static_cast<std::size_t>((c.units + 7) / 8));
        for (const ImageRange& range : ranges)
            EXPECT_LE(range.end(), c.units * 16u);
        EXPECT_EQ(std::count(line.host.ui.refreshes.begin(), line.host.ui.refreshes.end(), View::Editor), 1);
        // Nothing beyond the last unit is asked for or changed.
        EXPECT_TRUE(std::equal(ws.workImage.span(c.units * 16u, 1024 - c.units * 16u).begin(),
                               ws.workImage.span(c.units * 16u, 1024 - c.units * 16u).end(),
                               before.span(c.units * 16u, 1024 - c.units * 16u).begin()));
        EXPECT_TRUE(line.host.trace.contains(c.lastRange));
        EXPECT_EQ(ws.transferState(), TransferState::ModemReady);
        EXPECT_TRUE(ws.readFromPanel);
        EXPECT_EQ(ws.pendingInfo(), "Odczytano dane centrali.");
        EXPECT_EQ(line.memo.back(), "Odczytano dane centrali.");
        // Every range is read twice.
        EXPECT_EQ(std::count(line.panel->commands.begin(), line.panel->commands.end(), 'u'),
                  2 * ((c.units + 7) / 8));
    }
}

TEST(SessionRead, refusalsAtTheEndOfATarn6MemoryCutTheLastRanges) {
    SessionLine line("tarn6", kind::TarnV6);
    ASSERT_EQ(line.transfers->read(), SessionTransfers::Refusal::None);
    ASSERT_TRUE(line.host.clock.runUntil([&] { return line.transfers->nb() == 48; }, Millis(600'000)));
    // Six refusals in a row: every third lowers the largest size, from 8 units to 2.
    line.panel->refuseNext = 6;
    ASSERT_TRUE(line.finish());
    EXPECT_TRUE(line.imageMatchesPanel(52));
    EXPECT_EQ(line.transfers->maxWb(), 1);
    EXPECT_TRUE(line.host.trace.contains("ODCZYT - odczytano: 30+2"));
    EXPECT_TRUE(line.host.trace.contains("ODCZYT - odczytano: 32+2"));
    EXPECT_FALSE(line.host.trace.contains("ODCZYT 1, NB=34"));
}

TEST(SessionRead, differingReadingsAreReadAgainAndOnlyAgreeingOnesKept) {
    SessionLine line("mira6", kind::MiraV6);
    line.panel->differEvery = 3;
    ASSERT_TRUE(line.read());
    EXPECT_TRUE(line.imageMatchesPanel(32));
    EXPECT_TRUE(line.host.trace.contains("RD2<>RD1 !!!"));
    EXPECT_TRUE(line.memoHas("Powtarzam."));
}

TEST(SessionRead, refusalsRepeatTheRangeAndEveryThirdLowersTheSize) {
    SessionLine line("tarn4", kind::TarnV4);
    line.panel->refuseNext = 3;
    ASSERT_EQ(line.transfers->read(), SessionTransfers::Refusal::None);
    ASSERT_TRUE(line.host.clock.runUntil([&] { return line.panel->refuseNext == 0; }, Millis(60'000)));
    line.host.clock.runUntil([&] { return line.panel->commands.size() > 12; }, Millis(60'000));
    EXPECT_EQ(line.transfers->maxWb(), 2);
    ASSERT_TRUE(line.finish());
    EXPECT_TRUE(line.imageMatchesPanel(48));
    // Once lowered, the size stays lowered for the rest of the transfer.
    EXPECT_FALSE(line.host.trace.contains("ODCZYT - odczytano: 8+8"));
    EXPECT_TRUE(line.host.trace.contains("ODCZYT - odczytano: 8+4"));
}

// Changes a byte in each of the units, as an edit would.
void changeUnits(Workspace& ws, std::initializer_list<int> units) {
    for (int unit : units)
        ws.workImage.at(static_cast<std::size_t>(unit) * 16 + 5) ^= 0xFF;
}

std::vector<uint8_t> commandsFrom(const sim::SessionPanel& panel, std::size_t first) {
    return std::vector<uint8_t>(panel.commands.begin() + static_cast<long>(first), panel.commands.end());
}

TEST(SessionWrite, afterAReadOnlyTheChangedUnitsTravelInTheFrameThatPaysBest) {
    SessionLine line("tarn6", kind::TarnV6);
    Workspace& ws = line.host.ws;
    ASSERT_TRUE(line.read());

    // Units 3, 4 and 6 changed: one frame of four units from unit 3, in the four steps; before it the Tarn's
    // unit 15 is read for the keypad address the panel holds now.
    changeUnits(ws, {3, 4, 6});
    const uint16_t keypadAddress = ws.definitions.offset("adr_man");
    line.panel->image().at(keypadAddress) = 0x5C;
    std::size_t sent = line.panel->commands.size();
    ASSERT_TRUE(line.write());
    EXPECT_EQ(commandsFrom(*line.panel, sent), (std::vector<uint8_t>{'u', 'u', 0xA5, 'Z', 'u', 'R'}));
    EXPECT_EQ(line.panel->writes, (std::vector<std::pair<int, int>>{{3, 4}}));
    EXPECT_EQ(ws.workImage.at(keypadAddress), 0x5C);
    EXPECT_TRUE(line.imageMatchesPanel(52));
    EXPECT_EQ(ws.pendingInfo(), "Zapisano dane do centrali.");
    EXPECT_EQ(line.memo.back(), "Zapisano dane do centrali.");
    EXPECT_TRUE(line.host.trace.contains("1: 33% 2: 50% 4: 50% 8: 30%"));
    EXPECT_TRUE(line.transfers->lastCompleted());

    // Only unit 3: a frame of one unit.
    line.panel->writes.clear();
    changeUnits(ws, {3});
    ASSERT_TRUE(line.write());
    EXPECT_EQ(line.panel->writes, (std::vector<std::pair<int, int>>{{3, 1}}));
    EXPECT_TRUE(line.imageMatchesPanel(52));
}

TEST(SessionWrite, fourRefusalsInARowHalveTheFrame) {
    SessionLine line("mira6", kind::MiraV6);
    line.panel->refuseNext = 4;
    // Data that did not come from the panel is written whole, after the question.
    ASSERT_TRUE(line.write());
    ASSERT_EQ(line.host.ui.questions.size(), 1u);
    EXPECT_EQ(line.host.ui.questions[0].text, "Wykonać zapis wszystkich danych?");
    ASSERT_FALSE(line.panel->writes.empty());
    EXPECT_EQ(line.panel->writes.front(), (std::pair<int, int>{0, 4}));
    EXPECT_EQ(line.transfers->maxWb(), 2);
    EXPECT_TRUE(line.imageMatchesPanel(32));
    EXPECT_EQ(std::count(line.memo.begin(), line.memo.end(), "Powtarzam."), 4);
}

TEST(SessionWrite, aReadBackThatDiffersWritesTheRangeAgain) {
    SessionLine line("mira4", kind::MiraPlus);
    ASSERT_TRUE(line.read());
    changeUnits(line.host.ws, {20});
    // The first read-back comes with a byte changed.
    line.panel->differEvery = 1;
    ASSERT_EQ(line.transfers->write(), SessionTransfers::Refusal::None);
    ASSERT_TRUE(
        line.host.clock.runUntil([&] { return line.host.trace.contains("RxRd: WR<>RD"); }, Millis(60'000)));
    line.panel->differEvery = 0;
    ASSERT_TRUE(line.finish());
    EXPECT_TRUE(line.host.trace.contains("RxRd: WR<>RD"));
    EXPECT_EQ(line.panel->writes, (std::vector<std::pair<int, int>>{{20, 1}, {20, 1}}));
    EXPECT_TRUE(line.imageMatchesPanel(32));
}

TEST(SessionWrite, nothingToWriteAsksWhetherToWriteEverything) {
    for (const Answer answer : {Answer::No, Answer::Yes}) {
        SessionLine line("mira2", kind::MiraV2);
        ASSERT_TRUE(line.read());
        line.host.ui.answers.push_back(answer);
        ASSERT_TRUE(line.write());
        ASSERT_EQ(line.host.ui.questions.size(), 1u);
        EXPECT_EQ(line.host.ui.questions[0].text,
                  "Dane w komputerze i w centrali są identyczne.\rWykonać zapis wszystkich danych?");
        EXPECT_EQ(line.host.ws.transferState(), TransferState::ModemReady);
        if (answer == Answer::No) {
            EXPECT_TRUE(line.panel->writes.empty());
            EXPECT_FALSE(line.transfers->lastCompleted());
        } else {
            EXPECT_EQ(line.panel->writes,
                      (std::vector<std::pair<int, int>>{{0, 8}, {8, 8}, {16, 8}, {24, 8}}));
            EXPECT_TRUE(line.transfers->lastCompleted());
        }
    }
}

TEST(SessionEvents, anEmptyListReadsTheWholeRingAndStoresIt) {
    SessionLine line("tarn6", kind::TarnV6);
    ASSERT_TRUE(line.readEvents());
    EXPECT_EQ(std::count(line.panel->commands.begin(), line.panel->commands.end(), 'u'), 16);
    EXPECT_EQ(line.host.ws.pendingInfo(), "Odczytano listę zdarzeń centrali.");
    const auto stored = line.storedEvents();
    ASSERT_EQ(stored.size(), 40u);
    EXPECT_EQ(stored.front().position, 39 * 4);
    EXPECT_EQ(stored.front().bytes, (std::array<uint8_t, 4>{0x10 + 39 % 32, 40, 0x0C, 0x21}));
    EXPECT_EQ(line.host.ws.eventList.data[0], 0x10 + 39 % 32);
}

TEST(SessionEvents, aListStillContinuedByThePanelReadsOnlyFromItsNewestUnit) {
    SessionLine line("mira6", kind::MiraV6);
    ASSERT_TRUE(line.readEvents());
    // The newest stored event lies in unit 64 + 156 / 16 = 73; the ring's end is met there.
    std::size_t sent = line.panel->commands.size();
    ASSERT_TRUE(line.readEvents());
    EXPECT_EQ(commandsFrom(*line.panel, sent), (std::vector<uint8_t>{'u', 'u'}));
    EXPECT_TRUE(line.host.trace.contains("ODCZYT 1, NB=49 WB=2"));
    EXPECT_TRUE(line.host.trace.contains("ZDARZENIA - jast znacznik, koniec odczytu"));
    EXPECT_EQ(line.storedEvents().size(), 40u);

    // Three new events: still one range, and the history grows by them.
    for (uint8_t i = 0; i < 3; ++i)
        line.panel->addEvent({0x33, i, 0x44, 0x55});
    sent = line.panel->commands.size();
    ASSERT_TRUE(line.readEvents());
    EXPECT_EQ(commandsFrom(*line.panel, sent), (std::vector<uint8_t>{'u', 'u'}));
    const auto stored = line.storedEvents();
    ASSERT_EQ(stored.size(), 43u);
    EXPECT_EQ(stored.front().position, 42 * 4);
    EXPECT_FALSE(line.host.trace.contains("ZDARZENIA - brak ciągłości"));
}

TEST(SessionEvents, aRingThatNoLongerContinuesTheListIsReadWhole) {
    SessionLine line("tarn6", kind::TarnV6);
    ASSERT_TRUE(line.readEvents());
    // The panel's memory was cleared and filled anew: another event stands where the newest stored one was.
    line.panel->events()[39 * 4 + 1] = 0x99;
    std::size_t sent = line.panel->commands.size();
    ASSERT_TRUE(line.readEvents());
    EXPECT_TRUE(line.host.trace.contains("ZDARZENIA - brak ciągłości"));
    // From unit 73 around the ring back to it: 73..76, 77, 78, 79, 80..87 ... 64..71, 72..75.
    const auto commands = commandsFrom(*line.panel, sent);
    EXPECT_GT(commands.size(), 16u);
    EXPECT_EQ(line.host.ws.eventList.data[1], 0x99);
}

TEST(SessionTransfersCancel, przerwijStopsATransferWhereItIs) {
    SessionLine line("tarn6", kind::TarnV6);
    Workspace& ws = line.host.ws;
    ASSERT_EQ(line.transfers->read(), SessionTransfers::Refusal::None);
    ASSERT_TRUE(line.host.clock.runUntil([&] { return line.transfers->nb() >= 16; }, Millis(600'000)));
    line.transfers->cancel();
    EXPECT_EQ(ws.transferState(), TransferState::ModemReady);
    EXPECT_EQ(line.memo.back(), "Przerwano transmisję.");
    const std::size_t sent = line.panel->commands.size();
    // A reply still on its way changes nothing, and nothing more is asked; the session stays open.
    const Image image = ws.workImage;
    line.host.clock.advance(Millis(20'000));
    EXPECT_EQ(ws.workImage, image);
    // (A request already handed to the sender still goes out.)
    EXPECT_LE(
        std::count(line.panel->commands.begin() + static_cast<long>(sent), line.panel->commands.end(), 'u'),
        1);
    EXPECT_EQ(ws.transferState(), TransferState::ModemReady);
    EXPECT_FALSE(line.transfers->lastCompleted());
    EXPECT_FALSE(ws.readFromPanel);
    EXPECT_TRUE(line.session->sessionOpen());
    // The next command starts afresh.
    ASSERT_TRUE(line.read());
    EXPECT_TRUE(line.imageMatchesPanel(52));
}

TEST(SessionRead, aRequestWithoutAnswerIsRepeatedUntilTheTimerGivesUp) {
    SessionLine line("tarn6", kind::TarnV6);
    // One lost answer: "Brak odpowiedzi." and the same request again after 8 s.
    line.panel->ignoreNext = 1;
    ASSERT_TRUE(line.read());
    EXPECT_TRUE(line.memoHas("Brak odpowiedzi."));
    EXPECT_TRUE(line.imageMatchesPanel(52));

    // A panel that no longer answers: after five repetitions the session is left to the modem procedure.
    line.panel->ignoreNext = 100;
    ASSERT_EQ(line.transfers->read(), SessionTransfers::Refusal::None);
    ASSERT_TRUE(line.finish(Millis(120'000)));
    EXPECT_FALSE(line.transfers->lastCompleted());
    EXPECT_EQ(line.host.ws.transferState(), TransferState::Modem);
    EXPECT_EQ(line.host.ws.pendingError(), "Centrala alarmowa nie odpowiada.");
    EXPECT_EQ(std::count(line.memo.begin(), line.memo.end(), "Brak odpowiedzi."), 1 + 5);
}

TEST(SessionWrite, aTarn6ImageThatWasNotReadIsWrittenWholeWithItsVersionMark) {
    SessionLine line("tarn6", kind::TarnV6);
    Workspace& ws = line.host.ws;
    ws.workImage.at(826) = 0;
    ws.workImage.at(827) = 0;
    ASSERT_TRUE(line.write());
    EXPECT_EQ(line.host.ui.questions.at(0).text, "Wykonać zapis wszystkich danych?");
    EXPECT_EQ(line.panel->image().at(826), 0x33);
    EXPECT_EQ(line.panel->image().at(827), 0x33);
    EXPECT_EQ(line.panel->writes, (std::vector<std::pair<int, int>>{
                                      {0, 8}, {8, 8}, {16, 8}, {24, 8}, {32, 8}, {40, 8}, {48, 4}}));
    EXPECT_TRUE(line.imageMatchesPanel(52));
    EXPECT_TRUE(ws.readFromPanel);
}

TEST(SessionRead, aFactoryPanelPasswordAsksForANewPanelPasswordAfterAReadAndAWrite) {
    SessionLine line("mira6", kind::MiraV6);
    auto& ui = line.host.ui;
    ASSERT_TRUE(line.read());
    EXPECT_EQ(ui.newPanelPasswordRequests, 0);
    // The panel still has the password it left the factory with. The dialog that follows keeps the computer
    // password, which the session has just been opened with.
    const std::vector<uint8_t> factory{0x4E, 0x2D, 0x19};
    line.panel->setPanelPassword(factory);
    ASSERT_TRUE(line.read());
    EXPECT_EQ(ui.newPanelPasswordRequests, 1);
    line.host.ws.workImage.at(0x150) ^= 0x11;
    ASSERT_TRUE(line.write());
    EXPECT_EQ(ui.newPanelPasswordRequests, 2);
    EXPECT_EQ(ui.newPasswordRequests, 0);
}

}  // namespace
}  // namespace panlink

namespace panlink {
namespace {

// The modem port goes away under a transfer at different moments: the transfer ends with the port's message,
// the program is idle, and nothing half done is kept or reported as done.
TEST(SessionTransfersLostPort, theTransferEndsWithThePortsMessageAndTheImagesAsTheyWere) {
    enum class Moment { MidRead, ReadSettling, MidWrite, PrefetchBeforeWrite };
    struct Case {
        const char* name;
        Moment moment;
    };
    for (const Case& c : {Case{"in the middle of a read", Moment::MidRead},
                          Case{"while a read settles after its last unit", Moment::ReadSettling},
                          Case{"in the middle of a write", Moment::MidWrite},
                          Case{"while unit 15 is read before a write", Moment::PrefetchBeforeWrite}}) {
        SCOPED_TRACE(c.name);
        SessionLine line("tarn6", kind::TarnV6);
        Workspace& ws = line.host.ws;
        const bool writing = c.moment == Moment::MidWrite || c.moment == Moment::PrefetchBeforeWrite;
        if (writing) {
            ASSERT_TRUE(line.read());
            for (const std::size_t at : {0x150u, 0x260u, 0x370u})
                ws.workImage.at(at) ^= 0x5A;
        }
        ws.takePendingMessage();
        const Image work = ws.workImage;
        const Image panel = ws.panelImage;
        const bool readBefore = ws.readFromPanel;

        ASSERT_EQ(writing ? line.transfers->write() : line.transfers->read(),
                  SessionTransfers::Refusal::None);
        const ProgressBar& progress = line.port->indicators().progress;
        const auto reached = [&] {
            switch (c.moment) {
                case Moment::MidRead:
                    return line.transfers->nb() >= 16;
                case Moment::ReadSettling:
                    return progress.maximum > 0 && progress.position == progress.maximum;
                case Moment::MidWrite:
                    return line.panel->writes.size() >= 1;
                case Moment::PrefetchBeforeWrite:
                    return line.transfers->prefetching() && line.panel->commands.size() > 0;
            }
            return false;
        };
        ASSERT_TRUE(line.host.clock.runUntil(reached, Millis(600'000)));
        line.port->deviceLost();

        EXPECT_EQ(ws.transferState(), TransferState::Idle);
        const auto message = ws.takePendingMessage();
        ASSERT_TRUE(message);
        EXPECT_EQ(message->kind, MessageKind::Error);
        EXPECT_NE(message->text.find("niedostępny"), std::string::npos) << message->text;
        EXPECT_FALSE(line.transfers->busy());
        EXPECT_EQ(line.memo.back(), "Przerwano transmisję.");

        // Whatever was still due for the transfer never comes.
        line.host.clock.advance(Millis(60'000));
        EXPECT_FALSE(ws.takePendingMessage());
        EXPECT_EQ(ws.transferState(), TransferState::Idle);
        EXPECT_FALSE(line.transfers->lastCompleted());
        EXPECT_EQ(ws.readFromPanel, readBefore);
        EXPECT_EQ(ws.workImage, work);
        if (!writing) {
            EXPECT_EQ(ws.panelImage, panel);
        }
    }
}

}  // namespace
}  // namespace panlink

namespace panlink {
namespace {

// A Tarn or Mira reply to 'u' as a forger or a damaged line could send it: any WB and NB, with data.
std::vector<uint8_t> unitReply(DeviceKind kind, uint8_t wb, uint8_t nb, std::size_t dataBytes) {
    std::vector<uint8_t> reply(16 + dataBytes, 0x5A);
    reply[0] = 0x01;
    reply[1] = 'O';
    reply[2] = 'K';
    reply[3] = kind;
    reply[4] = 0x33;
    reply[8] = 'u';
    reply[9] = wb;
    reply[10] = nb;
    DescrambleReply(reply, reply.size() - 1, 4);
    return reply;
}

void writeHistory(Workspace& ws, std::initializer_list<StoredEvent> oldestFirst) {
    const std::vector<StoredEvent> events(oldestFirst);
    const auto bytes = encodeEventFile(events);
    std::ofstream(eventFilePath(ws), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Nothing may wait for ever on the line: an event read whose start unit is 64 and whose ring no longer
// continues the list goes once round the ring and ends.
TEST(SessionEventsEnd, aReadFromUnit64ThatFindsNoContinuationGoesOnceRoundAndEnds) {
    SessionLine line("mira6", kind::MiraV6);
    auto& ring = line.panel->events();
    ring.fill(0);
    for (uint8_t i = 0; i < 3; ++i)
        line.panel->addEvent({0x31, i, 0x0C, 0x21});
    ASSERT_TRUE(line.readEvents());
    ASSERT_EQ(newestEventPosition(line.host.ws, eventFilePath(line.host.ws)), 8);
    // The stored newest event is no longer where it was, and the ring has no empty record at all.
    std::fill(ring.begin(), ring.end(), uint8_t{0x47});
    const std::size_t sent = line.panel->commands.size();
    ASSERT_TRUE(line.readEvents()) << "the read never ends";
    EXPECT_TRUE(line.host.trace.contains("ZDARZENIA - brak ciągłości"));
    // Eight ranges of eight units, each read twice.
    EXPECT_EQ(line.panel->commands.size() - sent, 16u);
}

// A busy panel whose ring refilled almost once round: the end met in the first unit lies before the stored
// newest event in ring order, so the read goes round to it and keeps every new event.
TEST(SessionEventsEnd, aRingRefilledAlmostOnceRoundKeepsEveryNewEvent) {
    SessionLine line("tarn6", kind::TarnV6);
    ASSERT_TRUE(line.readEvents());
    ASSERT_EQ(line.storedEvents().size(), 40u);
    for (int n = 0; n < 253; ++n)
        line.panel->addEvent({0x21, static_cast<uint8_t>(n), static_cast<uint8_t>(n >> 8), 0x0D});
    ASSERT_TRUE(line.readEvents());
    EXPECT_EQ(line.host.ws.pendingInfo(), "Odczytano listę zdarzeń centrali.");
    EXPECT_EQ(line.storedEvents().size(), 293u);
    EXPECT_FALSE(line.host.trace.contains("ZDARZENIA - brak ciągłości"));
}

// A forged reply naming a larger range than the one asked for (unit 127 with eight units) would store past
// the event memory: it is refused as an error and the range is asked for again.
TEST(SessionReplyChecks, aReplyWhoseWbOrNbDiffersFromTheRequestIsRefusedAndAskedAgain) {
    SessionLine line("tarn6", kind::TarnV6);
    Workspace& ws = line.host.ws;
    writeHistory(ws, {StoredEvent{{0x10, 1, 0x0C, 0x21}, 1020}});
    ASSERT_EQ(line.transfers->readEvents(), SessionTransfers::Refusal::None);
    ASSERT_EQ(line.transfers->nb(), 127);
    ASSERT_EQ(line.transfers->wb(), 0);
    line.port->bytesReceived(unitReply(ws.deviceKind, 3, 127, 128));
    EXPECT_TRUE(line.host.trace.contains("RxRD: bad WB or NB"));
    EXPECT_EQ(line.transfers->errorCount(), 1);
    ASSERT_TRUE(line.finish());
    EXPECT_EQ(ws.pendingInfo(), "Odczytano listę zdarzeń centrali.");

    // The same for a configuration read: a reply for the last range that claims eight units (past the last
    // one) is not taken.
    ASSERT_EQ(line.transfers->read(), SessionTransfers::Refusal::None);
    ASSERT_TRUE(line.host.clock.runUntil([&] { return line.transfers->nb() == 48; }, Millis(600'000)));
    ASSERT_EQ(line.transfers->wb(), 2);
    const Image before = ws.workImage;
    line.port->bytesReceived(unitReply(ws.deviceKind, 3, 48, 128));
    EXPECT_EQ(ws.workImage, before);
    ASSERT_TRUE(line.finish());
    EXPECT_TRUE(line.imageMatchesPanel(52));
    EXPECT_TRUE(std::equal(ws.workImage.span(52 * 16, 1024 - 52 * 16).begin(),
                           ws.workImage.span(52 * 16, 1024 - 52 * 16).end(),
                           before.span(52 * 16, 1024 - 52 * 16).begin()));
}

// A stored position outside the ring (a damaged event file) is not asked for as a unit: the whole ring is
// read as for a new file.
TEST(SessionReplyChecks, aStoredPositionOutsideTheRingReadsTheWholeRing) {
    for (const uint16_t position : {uint16_t{0xFFFF}, uint16_t{1024}, uint16_t{6}}) {
        SCOPED_TRACE(position);
        SessionLine line("mira6", kind::MiraV6);
        writeHistory(line.host.ws, {StoredEvent{{0x10, 1, 0x0C, 0x21}, position}});
        ASSERT_TRUE(line.readEvents());
        EXPECT_TRUE(line.host.trace.contains("ODCZYT 1, NB=40 WB=3"));
        EXPECT_EQ(std::count(line.panel->commands.begin(), line.panel->commands.end(), 'u'), 16);
        EXPECT_EQ(line.host.ws.pendingInfo(), "Odczytano listę zdarzeń centrali.");
    }
}

// An "NG" whose echoed command was damaged on the line stops the timer: the state's retry must follow, or a
// read whose request went unanswered waits for ever.
TEST(SessionReplyChecks, aRefusalWithADamagedEchoRunsTheRetry) {
    SessionLine line("mira6", kind::MiraV6);
    line.panel->ignoreNext = 1;
    const std::size_t sent = line.panel->commands.size();
    ASSERT_EQ(line.transfers->read(), SessionTransfers::Refusal::None);
    ASSERT_TRUE(
        line.host.clock.runUntil([&] { return line.panel->commands.size() == sent + 1; }, Millis(10'000)));
    std::vector<uint8_t> refusal = testing::tarnMiraReply("NG", 'x');
    line.port->bytesReceived(refusal);
    ASSERT_TRUE(line.finish(Millis(60'000)));
    EXPECT_TRUE(line.transfers->lastCompleted());
    EXPECT_TRUE(line.imageMatchesPanel(32));
}

// What an event read says when the panel had nothing to store.
TEST(SessionEventsEnd, aRingWithoutANewestEventSaysThatNothingWasStored) {
    SessionLine line("mira6", kind::MiraV6);
    line.panel->events().fill(0);
    ASSERT_TRUE(line.readEvents());
    EXPECT_EQ(line.host.ws.pendingInfo(),
              "Nie zapisano zdarzeń: w pamięci centrali nie znaleziono ostatniego zdarzenia.");
    EXPECT_FALSE(std::filesystem::exists(eventFilePath(line.host.ws)));
}

// The data file is pinned while a transfer runs: opening, creating or converting is refused, and the events
// join the history of the file the read started with.
TEST(SessionTransfersPinnedFile, anotherFileCannotReplaceTheOneATransferWorksFor) {
    SessionLine line("tarn6", kind::TarnV6);
    Workspace& ws = line.host.ws;
    const std::filesystem::path started = eventFilePath(ws);
    ASSERT_EQ(line.transfers->readEvents(), SessionTransfers::Refusal::None);
    EXPECT_EQ(openDataFileCommand(ws, ws.dataFolder / "inny.CT6"), OpenCommandResult::Failed);
    EXPECT_FALSE(ws.pendingError().empty());
    ws.takePendingMessage();
    EXPECT_FALSE(selectNewDevice(ws, 6));
    EXPECT_FALSE(convertTarnVersion(ws, 5));
    ws.takePendingMessage();
    // Whatever else changes the name meanwhile, the read merges where it started.
    ws.eventFileName = "inny.ET6";
    ASSERT_TRUE(line.finish());
    EXPECT_TRUE(std::filesystem::exists(started));
    EXPECT_FALSE(std::filesystem::exists(eventFilePath(ws)));
}

// The call under the session ends abruptly: the carrier is lost in the middle of a read, or the panel stops
// answering a transfer. The read is abandoned with the images as they were, the call is dropped and the
// procedure is back at rest, with a message; nothing waits for ever.
TEST(SessionLineLost, aLostCarrierOrASilentPanelEndsTheCallAndTheTransfer) {
    for (const bool carrier : {true, false}) {
        SCOPED_TRACE(carrier ? "NO CARRIER" : "silent panel");
        SessionLine line("tarn6", kind::TarnV6);
        Workspace& ws = line.host.ws;
        const Image before = ws.workImage;
        ASSERT_EQ(line.transfers->read(), SessionTransfers::Refusal::None);
        ASSERT_TRUE(line.host.clock.runUntil([&] { return line.transfers->nb() >= 16; }, Millis(600'000)));
        if (carrier) {
            // The modem's result, split over two receives.
            for (const std::string_view piece :
                 {std::string_view("\r\nNO CAR"), std::string_view("RIER\r\n")})
                line.port->bytesReceived(
                    std::span(reinterpret_cast<const uint8_t*>(piece.data()), piece.size()));
        } else {
            line.panel->ignoreNext = 100;
        }
        ASSERT_TRUE(line.host.clock.runUntil(
            [&] { return line.session->phase() == ModemPhase::Idle && !line.transfers->busy(); },
            Millis(120'000)));
        EXPECT_EQ(ws.transferState(), TransferState::Modem);
        EXPECT_EQ(ws.sessionMode, SessionMode::Ready);
        EXPECT_EQ(ws.workImage, before);
        EXPECT_FALSE(line.transfers->lastCompleted());
        EXPECT_TRUE(line.memoHas("Rozłączono."));
        EXPECT_EQ(ws.pendingError(),
                  carrier ? "Utracono połączenie z centralą." : "Centrala alarmowa nie odpowiada.");
        // The hang-up reached the modem.
        line.host.clock.advance(Millis(1000));
        EXPECT_FALSE(line.modem->inDataMode());
    }
}

}  // namespace
}  // namespace panlink
