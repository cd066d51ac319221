// The Vela block transfer against a simulated Vela on the cable, started with its service function.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <numeric>

#include "core/data_file_open.h"
#include "core/scramble.h"
#include "events/event_store.h"
#include "tests/transfer/local_session_fixture.h"

namespace panlink::testing {
namespace {

std::vector<int> range(int first, int last) {
    std::vector<int> blocks(static_cast<std::size_t>(last - first + 1));
    std::iota(blocks.begin(), blocks.end(), first);
    return blocks;
}

std::vector<int> configurationBlocks() {
    auto blocks = range(0, 13);
    blocks.push_back(15);
    return blocks;
}

class VelaTransferTest : public ::testing::Test, public LocalSessionFixture {
protected:
    void SetUp() override {
        knowThePanel();
        openSession();
        t.ws.takePendingMessage();
    }
    Image& panelImage() { return panel->panel().image(); }
};

TEST_F(VelaTransferTest, ConfigurationReadTakesBlocks0To13Then15AndLeavesBlock14Alone) {
    // The program's copy differs from the panel everywhere; block 14 must keep the program's bytes.
    for (std::size_t i = 0; i < kImageSize; ++i)
        t.ws.workImage.at(i) = static_cast<uint8_t>(i ^ 0x5A);
    const Image before = t.ws.workImage;
    t.ws.panelImage = before;

    t.ui.refreshes.clear();
    ASSERT_EQ(vela.startRead(), VelaBlockTransfer::Refusal::None);
    EXPECT_EQ(t.ws.transferState(), TransferState::ModemRead);
    ASSERT_TRUE(runTransfer());
    // Each block redraws its own 32 bytes; the whole editor is redrawn once, at the end.
    std::vector<ImageRange> blocks;
    for (int block : configurationBlocks())
        blocks.push_back({static_cast<std::size_t>(block) * 32, 32});
    EXPECT_EQ(t.ui.imageRefreshes, blocks);
    EXPECT_LE(std::count(t.ui.refreshes.begin(), t.ui.refreshes.end(), View::Editor), 1);

    EXPECT_EQ(velaMemory().blocksRead, configurationBlocks());
    for (std::size_t i = 0; i < 512; ++i) {
        const bool block14 = i >= 448 && i < 480;
        const uint8_t expected = block14 ? before.at(i) : panelImage().at(i);
        ASSERT_EQ(t.ws.workImage.at(i), expected) << i;
        ASSERT_EQ(t.ws.panelImage.at(i), expected) << i;
    }
    EXPECT_TRUE(t.ws.readFromPanel);
    EXPECT_EQ(t.ws.pendingInfo(), "Odczytano dane centrali.");
    EXPECT_EQ(session.memo().back(), "Odczytano dane centrali.");
    EXPECT_EQ(t.engine.port().indicators().progress.position, VelaBlockTransfer::kReadProgressMaximum);
}

TEST_F(VelaTransferTest, RefusedAndLostFramesAreRepeatedUntilTheReadCompletes) {
    velaMemory().refuseEvery = 4;
    // One reply lost on the line and one damaged: the timer and the XOR sum repeat them.
    wire.editNextReply([](std::vector<uint8_t>& reply) { reply.clear(); });
    wire.editNextReply([](std::vector<uint8_t>& reply) { reply[20] ^= 0x10; });

    ASSERT_EQ(vela.startRead(), VelaBlockTransfer::Refusal::None);
    ASSERT_TRUE(runTransfer());

    // Refused requests are not counted by the panel: every block arrived exactly once in the end.
    auto read = velaMemory().blocksRead;
    read.erase(std::unique(read.begin(), read.end()), read.end());
    EXPECT_EQ(read, configurationBlocks());
    for (std::size_t i = 0; i < 448; ++i)
        ASSERT_EQ(t.ws.workImage.at(i), panelImage().at(i)) << i;
    EXPECT_TRUE(memoHas("Powtarza..."));
    EXPECT_TRUE(memoHas("Brak odpowiedzi."));
    EXPECT_EQ(t.ws.pendingInfo(), "Odczytano dane centrali.");
}

TEST_F(VelaTransferTest, WriteAfterAReadSendsOnlyTheChangedBlocks) {
    ASSERT_EQ(vela.startRead(), VelaBlockTransfer::Refusal::None);
    ASSERT_TRUE(runTransfer());
    t.ws.workImage.at(3 * 32 + 5) ^= 0xFF;
    t.ws.workImage.at(10 * 32 + 31) ^= 0x01;
    // Bytes of block 14 and past the configuration never travel.
    t.ws.workImage.at(14 * 32) ^= 0xFF;

    ASSERT_EQ(vela.startWrite(), VelaBlockTransfer::Refusal::None);
    EXPECT_EQ(t.ws.transferState(), TransferState::ModemWrite);
    ASSERT_TRUE(runTransfer());

    EXPECT_EQ(velaMemory().blocksWritten, (std::vector<int>{3, 10}));
    EXPECT_EQ(panelImage().at(3 * 32 + 5), t.ws.workImage.at(3 * 32 + 5));
    EXPECT_EQ(panelImage().at(10 * 32 + 31), t.ws.workImage.at(10 * 32 + 31));
    EXPECT_NE(panelImage().at(14 * 32), t.ws.workImage.at(14 * 32));
    for (std::size_t i = 0; i < 448; ++i)
        ASSERT_EQ(t.ws.panelImage.at(i), t.ws.workImage.at(i)) << i;
    EXPECT_EQ(t.ws.pendingInfo(), "Zapisano dane do centrali.");
    EXPECT_TRUE(host.ui.questions.empty());
}

TEST_F(VelaTransferTest, WriteQuestionsDecideWhatGoesOut) {
    struct Case {
        bool afterRead;
        Answer answer;
        std::string question;
        std::vector<int> written;
    };
    const std::string identical =
        "Dane w komputerze i w centrali są identyczne.\nWykonać zapis wszystkich danych?";
    const std::string all = "Wykonać zapis wszystkich danych?";
    for (const Case& c :
         {Case{false, Answer::Yes, all, range(0, 13)}, Case{false, Answer::No, all, {}},
          Case{true, Answer::No, identical, {}}, Case{true, Answer::Yes, identical, range(0, 13)}}) {
        SCOPED_TRACE(c.question + (c.afterRead ? " after a read" : " without a read"));
        velaMemory().blocksWritten.clear();
        host.ui.questions.clear();
        if (c.afterRead) {
            ASSERT_EQ(vela.startRead(), VelaBlockTransfer::Refusal::None);
            ASSERT_TRUE(runTransfer());
        } else {
            t.ws.readFromPanel = false;
        }
        host.ui.answers = {c.answer};
        ASSERT_EQ(vela.startWrite(), VelaBlockTransfer::Refusal::None);
        ASSERT_TRUE(runTransfer());
        ASSERT_EQ(host.ui.questions.size(), 1u);
        EXPECT_EQ(host.ui.questions[0].text, c.question);
        EXPECT_EQ(velaMemory().blocksWritten, c.written);
    }
}

TEST_F(VelaTransferTest, AnAcknowledgementNamingBlockFFSendsTheSameBlockAgain) {
    velaMemory().busyEvery = 3;
    velaMemory().refuseEvery = 5;
    t.ws.readFromPanel = false;
    t.ws.workImage.at(40) ^= 0x42;
    ASSERT_EQ(vela.startWrite(), VelaBlockTransfer::Refusal::None);
    ASSERT_TRUE(runTransfer());
    EXPECT_EQ(velaMemory().blocksWritten, range(0, 13));
    EXPECT_EQ(panelImage().at(40), t.ws.workImage.at(40));
    EXPECT_TRUE(memoHas("Powtarzam."));
}

TEST_F(VelaTransferTest, AbortLeavesTheSessionIdleWhereTheReadStood) {
    ASSERT_EQ(vela.startRead(), VelaBlockTransfer::Refusal::None);
    ASSERT_TRUE(pumpUntil([&] { return velaMemory().blocksRead.size() >= 3; }));
    vela.cancel();
    EXPECT_EQ(t.ws.transferState(), TransferState::ModemReady);
    EXPECT_TRUE(memoHas("Przerwano transmisję."));
    const auto read = velaMemory().blocksRead.size();
    pump(Millis(20'000));
    // A late reply may still come in, but nothing more is asked and the session stays open.
    EXPECT_LE(velaMemory().blocksRead.size(), read + 1);
    EXPECT_EQ(t.ws.transferState(), TransferState::ModemReady);
    EXPECT_FALSE(t.ws.readFromPanel);
    EXPECT_TRUE(t.ws.pendingInfo().empty());
}

// The cable goes away under a read or a written configuration that is settling: the port's message stands,
// nothing is reported as done and a read leaves the images as they were.
TEST_F(VelaTransferTest, ALostPortEndsTheTransferWithoutTakingHalfOfIt) {
    for (const bool writing : {false, true}) {
        SCOPED_TRACE(writing ? "write settling" : "read under way");
        if (t.ws.transferState() != TransferState::ModemReady)
            openSession();
        t.ws.takePendingMessage();
        t.ws.readFromPanel = true;
        for (const std::size_t at : {std::size_t{0x25}, std::size_t{0x45}})
            t.ws.workImage.at(at) ^= 0x5A;
        const Image work = t.ws.workImage;
        const Image panelCopy = t.ws.panelImage;
        if (writing) {
            ASSERT_EQ(vela.startWrite(), VelaBlockTransfer::Refusal::None);
            ASSERT_TRUE(pumpUntil([&] { return vela.finishing(); }));
        } else {
            ASSERT_EQ(vela.startRead(), VelaBlockTransfer::Refusal::None);
            ASSERT_TRUE(pumpUntil([&] { return velaMemory().blocksRead.size() >= 4; }));
        }
        t.engine.port().deviceLost();

        EXPECT_EQ(t.ws.transferState(), TransferState::Idle);
        const auto message = t.ws.takePendingMessage();
        ASSERT_TRUE(message);
        EXPECT_EQ(message->kind, MessageKind::Error);
        EXPECT_TRUE(memoHas("Przerwano transmisję."));
        pump(Millis(10'000));
        EXPECT_FALSE(t.ws.takePendingMessage());
        EXPECT_FALSE(vela.finishing());
        EXPECT_EQ(t.ws.workImage, work);
        if (!writing) {
            EXPECT_EQ(t.ws.panelImage, panelCopy);
        }
    }
}

TEST_F(VelaTransferTest, TheEventErasureWritesTheWholeRingWithFFAndLeavesTheConfigurationAlone) {
    const auto& ring = panel->panel().events();
    ASSERT_TRUE(std::any_of(ring.begin(), ring.end(), [](uint8_t b) { return b != 0xFF; }));
    t.ws.readFromPanel = false;
    const Image configuration = panelImage();

    ASSERT_EQ(vela.startEventErasure(), VelaBlockTransfer::Refusal::None);
    EXPECT_EQ(t.ws.transferState(), TransferState::ModemWrite);
    EXPECT_TRUE(memoHas("Kasuje pamięć zdarzeń! "));
    EXPECT_EQ(vela.startRead(), VelaBlockTransfer::Refusal::Busy);
    ASSERT_TRUE(runTransfer());

    EXPECT_EQ(velaMemory().blocksWritten, range(32, 63));
    EXPECT_TRUE(std::all_of(ring.begin(), ring.end(), [](uint8_t b) { return b == 0xFF; }));
    EXPECT_EQ(panelImage(), configuration);
    EXPECT_EQ(t.ws.pendingInfo(), "Zapisano dane do centrali.");
    // No configuration travelled: a later write still asks whether to write everything.
    EXPECT_FALSE(t.ws.readFromPanel);

    // A configuration write afterwards is an ordinary one.
    velaMemory().blocksWritten.clear();
    host.ui.answers = {Answer::Yes};
    ASSERT_EQ(vela.startWrite(), VelaBlockTransfer::Refusal::None);
    ASSERT_TRUE(runTransfer());
    EXPECT_EQ(velaMemory().blocksWritten, range(0, 13));
}

TEST_F(VelaTransferTest, CommandsAreRefusedOutsideAnIdleVelaSession) {
    ASSERT_EQ(vela.startRead(), VelaBlockTransfer::Refusal::None);
    EXPECT_EQ(vela.startWrite(), VelaBlockTransfer::Refusal::Busy);
    EXPECT_EQ(vela.startEventRead(), VelaBlockTransfer::Refusal::Busy);
    ASSERT_TRUE(runTransfer());
    t.ws.deviceKind = kind::MiraV6;
    EXPECT_EQ(vela.startRead(), VelaBlockTransfer::Refusal::NotVela);
}

// A status block (the keypad's live data) arriving during a read stops the timer like any "rd" frame; the
// block the read waits for is still due, so a lost answer is asked for again.
TEST_F(VelaTransferTest, AStatusBlockDuringAReadKeepsTheAwaitedBlockTimed) {
    const std::size_t row = panel->panel().keyRow();
    wire.editNextReply([this, row](std::vector<uint8_t>& reply) {
        reply = velaMemory().answer(vela_frame::readRequest(0x41, 0x10, row), row);
    });
    ASSERT_EQ(vela.startRead(), VelaBlockTransfer::Refusal::None);
    ASSERT_TRUE(runTransfer(Millis(120'000))) << "the read waits for ever";
    EXPECT_TRUE(memoHas("Brak odpowiedzi."));
    EXPECT_EQ(t.ws.pendingInfo(), "Odczytano dane centrali.");
}

// The snapshot a configuration read takes belongs to that read: a later transfer that loses its port never
// puts it back over what the user has edited since.
TEST_F(VelaTransferTest, ALostPortUnderALaterTransferKeepsTheEditsMadeAfterAnEndedRead) {
    ASSERT_EQ(vela.startRead(), VelaBlockTransfer::Refusal::None);
    ASSERT_TRUE(pumpUntil([&] { return velaMemory().blocksRead.size() >= 3; }));
    // The panel falls silent: the read gives up without completing, and the session with it.
    wire.toHost.silent = true;
    ASSERT_TRUE(pumpUntil([&] { return t.ws.transferState() == TransferState::Idle; }, Millis(120'000)));
    EXPECT_EQ(t.ws.pendingError(), "Centrala alarmowa nie odpowiada.");
    wire.toHost.silent = false;
    openSession();
    t.ws.workImage.at(0x45) ^= 0x5A;
    const Image edited = t.ws.workImage;
    ASSERT_EQ(vela.startEventRead(), VelaBlockTransfer::Refusal::None);
    ASSERT_TRUE(pumpUntil([&] { return velaMemory().blocksRead.size() >= 8; }));
    t.engine.port().deviceLost();
    EXPECT_EQ(t.ws.workImage, edited);
}

// Over the cable there is no modem: ending or suspending the session sends no modem command to the panel's
// service port.
TEST_F(VelaTransferTest, NoModemCommandGoesDownTheCable) {
    session.pressSuspend();
    ASSERT_TRUE(pumpUntil([&] { return memoHas("Zawieszono połączenie."); }));
    pump(Millis(2000));
    const auto& sent = wire.sentByHost();
    const std::string text(sent.begin(), sent.end());
    EXPECT_EQ(text.find("ATH"), std::string::npos);
}

// While the "identical data" question is open the session is idle, so that its keepalives hold the line.
TEST_F(VelaTransferTest, TheIdenticalDataQuestionHoldsTheSessionIdle) {
    ASSERT_EQ(vela.startRead(), VelaBlockTransfer::Refusal::None);
    ASSERT_TRUE(runTransfer());
    host.ui.holdQuestions = true;
    ASSERT_EQ(vela.startWrite(), VelaBlockTransfer::Refusal::None);
    ASSERT_TRUE(host.ui.hasOpenQuestion());
    EXPECT_EQ(t.ws.transferState(), TransferState::ModemReady);
    // A minute with the question open: the keepalives hold the session.
    pump(Millis(60'000));
    EXPECT_EQ(t.ws.transferState(), TransferState::ModemReady);
    EXPECT_TRUE(session.sessionOpen());
    host.ui.answerOpenQuestion(Answer::Yes);
    EXPECT_EQ(t.ws.transferState(), TransferState::ModemWrite);
    ASSERT_TRUE(runTransfer());
    EXPECT_EQ(velaMemory().blocksWritten, range(0, 13));
}

// The event ring of the panel: records written in order, an empty record after the newest.
class VelaEventReadTest : public VelaTransferTest {
protected:
    std::vector<int> eventRead() {
        velaMemory().blocksRead.clear();
        EXPECT_EQ(vela.startEventRead(), VelaBlockTransfer::Refusal::None);
        EXPECT_TRUE(runTransfer());
        EXPECT_EQ(t.ws.pendingInfo(), "Odczytano listę zdarzeń centrali.");
        t.ws.takePendingMessage();
        return velaMemory().blocksRead;
    }
    int newestStored() { return newestEventPosition(t.ws, eventFilePath(t.ws)); }
    std::size_t storedEvents() {
        const auto events = loadEvents(t.ws, eventFilePath(t.ws));
        return static_cast<std::size_t>(
            std::count_if(events.begin(), events.end(), [](const StoredEvent& e) { return !e.isMark(); }));
    }
};

TEST_F(VelaEventReadTest, WithoutStoredEventsTheWholeRingIsReadOnce) {
    EXPECT_EQ(eventRead(), range(32, 63));
    // 40 events: the newest is record 39.
    EXPECT_EQ(newestStored(), 39 * 4);
    EXPECT_EQ(storedEvents(), 40u);
}

TEST_F(VelaEventReadTest, ANewerRingIsReadFromTheStoredNewestAroundTheWrap) {
    ASSERT_EQ(eventRead(), range(32, 63));
    // 230 more events: the ring wraps and the newest is now record 13; record 39 still holds the stored one.
    for (int n = 0; n < 230; ++n)
        panel->panel().addEvent({0x22, static_cast<uint8_t>(n), 0x33, static_cast<uint8_t>(n + 1)});

    auto expected = range(36, 63);
    expected.push_back(32);
    expected.push_back(33);
    EXPECT_EQ(eventRead(), expected);
    EXPECT_EQ(newestStored(), 13 * 4);
    // Joined to the stored history: every event once.
    EXPECT_EQ(storedEvents(), 270u);
}

TEST_F(VelaEventReadTest, AStoredNewestNoLongerInThePanelMakesTheWholeRingNew) {
    ASSERT_EQ(eventRead(), range(32, 63));
    // The panel's ring was erased and has new events: record 39 now reads differently.
    panel->panel().events().fill(0);
    for (int n = 0; n < 50; ++n)
        panel->panel().addEvent({0x44, static_cast<uint8_t>(n), 0x55, static_cast<uint8_t>(n + 7)});

    auto expected = range(36, 63);
    for (int block : range(32, 35))
        expected.push_back(block);
    EXPECT_EQ(eventRead(), expected);
    EXPECT_EQ(newestStored(), 49 * 4);
}

// A busy panel whose ring refilled almost once round: the end met in the first block lies before the stored
// newest event in ring order, so the read goes round to it and keeps every new event.
TEST_F(VelaEventReadTest, ARingRefilledAlmostOnceRoundKeepsEveryNewEvent) {
    for (const int added : {248, 254}) {
        SCOPED_TRACE(added);
        std::filesystem::remove(eventFilePath(t.ws));
        panel->panel().events().fill(0);
        for (int n = 0; n < 40; ++n)
            panel->panel().addEvent({0x10, static_cast<uint8_t>(n), 0x0C, 0x21});
        ASSERT_EQ(eventRead(), range(32, 63));
        ASSERT_EQ(storedEvents(), 40u);
        for (int n = 0; n < added; ++n)
            panel->panel().addEvent({0x22, static_cast<uint8_t>(n), 0x33, static_cast<uint8_t>(n >> 8)});
        eventRead();
        EXPECT_EQ(storedEvents(), 40u + static_cast<std::size_t>(added));
    }
}

}  // namespace
}  // namespace panlink::testing
