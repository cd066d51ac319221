// The panel session: header check, matching, start frame and replies, keepalive, suspension and disconnect.

#include "core/data_file_list.h"
#include "core/key_tables.h"
#include "core/user_rights.h"
#include "tests/core/data_file_fixtures.h"
#include "tests/modem/modem_fixture.h"

namespace panlink {
namespace {

using testing::ModemFixture;
using testing::tarnMiraHeader;
using testing::tarnMiraReply;
using testing::velaFrame13;

constexpr std::array<uint8_t, 3> kPanel{0x12, 0x34, 0x56};
constexpr std::array<uint8_t, 3> kComputer{0xAB, 0xCD, 0xEF};

// Tarn and Mira command frames found among sent bytes, descrambled.
std::vector<std::vector<uint8_t>> tarnMiraCommands(const std::vector<uint8_t>& bytes) {
    std::vector<std::vector<uint8_t>> frames;
    for (std::size_t i = 0; i + 21 <= bytes.size(); ++i) {
        if (bytes[i] == 1 && bytes[i + 1] == 1 && bytes[i + 2] == 1 && bytes[i + 3] != 1) {
            std::vector<uint8_t> frame(bytes.begin() + static_cast<long>(i),
                                       bytes.begin() + static_cast<long>(i) + 21);
            DescrambleReply(frame, 16, 6);
            frames.push_back(frame);
            i += 20;
        }
    }
    return frames;
}

class SessionTest : public ::testing::Test {
protected:
    explicit SessionTest(DeviceKind kind = kind::TarnV6) : f(kind) {
        f.setField("has_cent", kPanel);
        f.setField("has_komp", kComputer);
        f.initialise();
    }

    // The panel called in and its header arrived; the start frame is on its way.
    void openByAnswering() {
        f.answerIncoming();
        f.feed(tarnMiraHeader(kind::TarnV6, kPanel));
        ASSERT_EQ(f.modem.phase(), ModemPhase::AwaitStart);
        f.run(Millis(400));
        f.writtenBytes();
        f.feed(tarnMiraReply("ST", '1'));
        ASSERT_EQ(f.ws.transferState(), TransferState::ModemReady);
    }

    ModemFixture f;
};

TEST_F(SessionTest, aHeaderAfterNoiseAndRunsOfStartBytesOpensTheSession) {
    f.answerIncoming();
    std::vector<uint8_t> bytes{'x', 0x7F, 0x01, 0x01, 0x01, 0x01};
    const auto header = tarnMiraHeader(kind::TarnV6, kPanel);
    // The tag arrives before the rest of the header: nothing happens until the 13 bytes are there.
    bytes.insert(bytes.end(), header.begin(), header.begin() + 6);
    f.feed(bytes);
    EXPECT_EQ(f.modem.phase(), ModemPhase::AwaitHeader);
    f.feed(std::vector<uint8_t>(header.begin() + 6, header.end()));
    EXPECT_EQ(f.modem.phase(), ModemPhase::AwaitStart);
    EXPECT_EQ(f.ws.sessionMode, SessionMode::Open);
    EXPECT_TRUE(f.memoHas("Start łączności..."));
    f.run(Millis(400));
    const auto frames = tarnMiraCommands(f.writtenBytes());
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0][3], '1');
    EXPECT_EQ(std::vector<uint8_t>(frames[0].begin() + 7, frames[0].begin() + 10),
              std::vector<uint8_t>(kComputer.begin(), kComputer.end()));
    // The copy of offsets 3..9 and the end marker.
    EXPECT_TRUE(std::equal(frames[0].begin() + 3, frames[0].begin() + 10, frames[0].begin() + 10));
    EXPECT_EQ(frames[0][17], '!');
    // The trace shows the start frame without its password bytes.
    ASSERT_TRUE(f.trace.contains("SENDING START"));
    EXPECT_TRUE(f.trace.contains("01 01 01 ") &&
                f.trace.contains(" ** ** ** ** ** ** ** ** ** ** 21 FF FF FF"));

    f.feed(tarnMiraReply("ST", '1'));
    EXPECT_EQ(f.modem.phase(), ModemPhase::Connected);
    EXPECT_EQ(f.ws.transferState(), TransferState::ModemReady);
    EXPECT_TRUE(f.ws.sessionFlag);
    EXPECT_EQ(f.modem.caption(), "Połączenie");
    EXPECT_EQ(f.modem.buttons().closeCaption, "&Zakończ");
    EXPECT_TRUE(f.modem.buttons().suspend);
    f.run(Millis(31'000));
    EXPECT_EQ(f.modem.caption().rfind("Połączenie: 00:00:3", 0), 0u) << f.modem.caption();
}

TEST_F(SessionTest, refusedHeadersEndTheCall) {
    struct Case {
        std::vector<uint8_t> header;
        const char* memo;    // nullptr: none expected
        const char* notice;  // part of the pending error; nullptr: none
        ModemPhase phase;
    };
    const Case cases[] = {
        // A bad key copy leaves the call to the header timeout.
        {tarnMiraHeader(kind::TarnV6, kPanel, 0x35, false), "Mira/Tarn - odebrano błędny nagłówek.", nullptr,
         ModemPhase::AwaitHeader},
        {{0x01, 'h', 'i', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
         nullptr,
         "Użyj programu Panlink64",
         ModemPhase::Idle},
        {tarnMiraHeader(0x01, kPanel), nullptr, "w wersji Tarnv1\rPROGRAM NIE OBSŁUGUJE TEJ WERSJI CENTRALI.",
         ModemPhase::Idle},
        // Right password, other kind: no file fits, the notice adds that only the version differs.
        {tarnMiraHeader(kind::TarnV5, kPanel), nullptr, "ale nie zgadza się wersja.", ModemPhase::Idle},
        {tarnMiraHeader(kind::TarnV6, {1, 2, 3}), nullptr, "W KATALOGU DANYCH NIE MA CENTRALI W TEJ WERSJI",
         ModemPhase::Idle},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.notice ? c.notice : c.memo);
        ModemFixture g;
        g.setField("has_cent", kPanel);
        g.initialise();
        g.answerIncoming();
        g.feed(c.header);
        EXPECT_EQ(g.modem.phase(), c.phase);
        if (c.memo) {
            EXPECT_TRUE(g.memoHas(c.memo));
        }
        if (c.notice) {
            EXPECT_NE(g.ws.pendingError().find(c.notice), std::string::npos) << g.ws.pendingError();
            EXPECT_EQ(g.ws.transferState(), TransferState::Modem);
            g.run(Millis(500));
            EXPECT_NE(g.written().find("ATH\r"), std::string::npos);
        } else {
            EXPECT_TRUE(g.ws.pendingError().empty());
        }
        EXPECT_TRUE(tarnMiraCommands(g.writtenBytes()).empty());
    }
}

TEST_F(SessionTest, startFramesAreRepeatedThreeTimesThenTheCallEnds) {
    f.answerIncoming();
    f.feed(tarnMiraHeader(kind::TarnV6, kPanel));
    f.run(Millis(400));
    int frames = static_cast<int>(tarnMiraCommands(f.writtenBytes()).size());
    // A refusal outside a transfer counts as a timeout at once.
    f.feed(tarnMiraReply("NG", '1', 0x84));
    EXPECT_EQ(f.modem.lastErrorCode(), 4);
    for (int i = 0; i < 4; ++i) {
        f.run(Millis(5400));
        frames += static_cast<int>(tarnMiraCommands(f.writtenBytes()).size());
    }
    EXPECT_EQ(frames, 4);
    EXPECT_TRUE(f.memoHas("BRAK ODPOWIEDZI CENTRALI"));
    EXPECT_TRUE(f.memoHas("Rozłączono."));
    EXPECT_EQ(f.modem.phase(), ModemPhase::Idle);
    EXPECT_EQ(f.ws.transferState(), TransferState::Modem);
}

TEST_F(SessionTest, anOkToTheStartFrameOfADialledCallAnnouncesACallback) {
    f.dialOut();
    f.feed(tarnMiraHeader(kind::TarnV6, kPanel));
    f.run(Millis(400));
    f.writtenBytes();
    f.feed(tarnMiraReply("OK", '1'));
    EXPECT_TRUE(f.memoHas("Centrala będzie oddzwaniać."));
    EXPECT_EQ(f.modem.phase(), ModemPhase::Idle);
    EXPECT_EQ(f.ws.sessionMode, SessionMode::Ready);
    f.run(Millis(500));
    EXPECT_NE(f.written().find("ATH\r"), std::string::npos);

    // The panel calls back; an OK is now its start reply.
    f.answerIncoming();
    f.feed(tarnMiraHeader(kind::TarnV6, kPanel));
    f.feed(tarnMiraReply("OK", '1'));
    EXPECT_EQ(f.ws.transferState(), TransferState::ModemReady);
}

TEST_F(SessionTest, keepalivesHoldTheLineAndASilentPanelIsDroppedAfterSixteenTicks) {
    openByAnswering();
    // Ten seconds at rest, then keepalives every 3 s; each answered one starts the count anew.
    f.run(Millis(10'500));
    auto frames = tarnMiraCommands(f.writtenBytes());
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0][3], 0xAA);
    f.feed(tarnMiraReply("OK", 0xAA));
    EXPECT_EQ(f.modem.keepaliveCount(), 0);

    f.run(Millis(44'000));
    EXPECT_EQ(f.ws.transferState(), TransferState::ModemReady);
    f.run(Millis(4000));
    EXPECT_EQ(f.ws.transferState(), TransferState::Modem);
    EXPECT_EQ(f.modem.phase(), ModemPhase::Idle);
    EXPECT_TRUE(f.memoHas("Centrala nie odpowiada!"));
    EXPECT_EQ(f.ws.pendingError(), "Centrala nie odpowiada!");
    frames = tarnMiraCommands(f.writtenBytes());
    EXPECT_EQ(frames.size(), 15u);
}

// A modem unplugged during the call or the session ends it at once: no keepalive or repeated command is
// left scheduled for a port that is gone, and the close button then only closes the window.
TEST_F(SessionTest, aModemLostDuringTheCallOrTheSessionEndsIt) {
    for (const bool sessionOpen : {false, true}) {
        SCOPED_TRACE(sessionOpen);
        ModemFixture g;
        g.setField("has_cent", kPanel);
        g.setField("has_komp", kComputer);
        g.initialise();
        if (sessionOpen) {
            g.answerIncoming();
            g.feed(tarnMiraHeader(kind::TarnV6, kPanel));
            g.run(Millis(400));
            g.feed(tarnMiraReply("ST", '1'));
            ASSERT_EQ(g.ws.transferState(), TransferState::ModemReady);
        } else {
            g.dialOut();
        }
        g.writtenBytes();
        g.device.unplug();
        EXPECT_EQ(g.ws.transferState(), TransferState::Idle);
        EXPECT_EQ(g.ws.pendingError(), "Port:Com4 niedostępny lub już w użyciu!");
        EXPECT_EQ(g.ws.sessionMode, SessionMode::None);
        EXPECT_EQ(g.modem.buttons().closeCaption, "&Zamknij");
        EXPECT_FALSE(g.modem.buttons().call);
        g.run(Millis(60'000));
        EXPECT_TRUE(g.writtenBytes().empty());
        EXPECT_FALSE(g.port.responseTimer().running());
        g.modem.pressClose();
        EXPECT_FALSE(g.modem.windowVisible());
    }
}

TEST_F(SessionTest, disconnectIsRepeatedUntilConfirmed) {
    openByAnswering();
    f.modem.pressClose();
    EXPECT_EQ(f.modem.caption(), "Zakończenie łączności");
    EXPECT_TRUE(f.modem.disconnectPending());
    f.run(Millis(400));
    f.run(Millis(3400 * 2));
    const auto frames = tarnMiraCommands(f.writtenBytes());
    ASSERT_GE(frames.size(), 3u);
    for (const auto& frame : frames)
        EXPECT_EQ(frame[3], 'A');
    f.feed(tarnMiraReply("OK", 'A'));
    EXPECT_TRUE(f.memoHas("Zakończono połączenie."));
    EXPECT_FALSE(f.modem.disconnectPending());
    EXPECT_EQ(f.modem.phase(), ModemPhase::Idle);
    EXPECT_EQ(f.modem.caption(), "Modem gotowy");
    // The session flag stays until the next header check: a conversion is refused until then.
    EXPECT_TRUE(f.ws.sessionFlag);
    f.run(Millis(10'000));
    EXPECT_TRUE(tarnMiraCommands(f.writtenBytes()).empty());
    f.answerIncoming();
    f.feed(tarnMiraHeader(kind::TarnV6, kPanel, 0x35, false));
    EXPECT_FALSE(f.ws.sessionFlag);
}

// A panel that never confirms the disconnect is not asked for ever: after five repeats the line is dropped.
TEST_F(SessionTest, anUnconfirmedDisconnectEndsInAHangUp) {
    openByAnswering();
    f.modem.pressClose();
    f.run(Millis(60'000));
    const std::string sent(reinterpret_cast<const char*>(f.device.writes.back().bytes.data()),
                           f.device.writes.back().bytes.size());
    std::size_t disconnects = 0;
    for (const auto& write : f.device.writes) {
        for (const auto& frame : tarnMiraCommands(write.bytes))
            disconnects += frame[3] == 'A' ? 1 : 0;
    }
    EXPECT_EQ(disconnects, 6u);
    EXPECT_EQ(sent, "ATH\r");
    EXPECT_EQ(f.modem.phase(), ModemPhase::Idle);
    EXPECT_FALSE(f.modem.disconnectPending());
    EXPECT_FALSE(f.port.responseTimer().running());
}

// The modem says the carrier is gone, by its result or by the carrier-detect line: the session ends with its
// message and the line is dropped.
TEST_F(SessionTest, aLostCarrierEndsTheSession) {
    for (const bool detectLine : {false, true}) {
        SCOPED_TRACE(detectLine ? "DCD" : "NO CARRIER");
        ModemFixture g;
        g.setField("has_cent", kPanel);
        g.setField("has_komp", kComputer);
        g.initialise();
        g.answerIncoming();
        g.feed(tarnMiraHeader(kind::TarnV6, kPanel));
        g.run(Millis(400));
        g.feed(tarnMiraReply("ST", '1'));
        ASSERT_EQ(g.ws.transferState(), TransferState::ModemReady);
        g.writtenBytes();
        if (detectLine) {
            g.port.carrierChanged(false);
        } else {
            g.feed("\r\nNO CARRIER\r\n");
        }
        EXPECT_EQ(g.modem.phase(), ModemPhase::Idle);
        EXPECT_EQ(g.ws.transferState(), TransferState::Modem);
        EXPECT_EQ(g.ws.pendingError(), "Utracono połączenie z centralą.");
        EXPECT_TRUE(g.memoHas("Utracono połączenie z centralą."));
        g.run(Millis(60'000));
        // Only the hang-up went out: no keepalive for a line that is gone.
        EXPECT_EQ(g.written(), "ATH\r");
    }
}

// "ST" is the panel's start reply after the computer answered its call: the answered call is over with it.
TEST_F(SessionTest, theStartReplyClearsTheAnsweredCall) {
    f.answerIncoming();
    EXPECT_TRUE(f.modem.answeredCall());
    f.feed(tarnMiraHeader(kind::TarnV6, kPanel));
    f.feed(tarnMiraReply("ST", '1'));
    EXPECT_EQ(f.ws.transferState(), TransferState::ModemReady);
    EXPECT_FALSE(f.modem.answeredCall());
}

// A data file replaced by another program after the list was built: the file chosen from the list is checked
// against the header before the session opens with it.
TEST_F(SessionTest, aChosenFileThatNoLongerBelongsToThePanelIsRefused) {
    f.setField("has_cent", std::array<uint8_t, 3>{9, 9, 9});
    auto record = testing::sampleRecord(kind::TarnV6);
    const auto file = f.ws.dataFolder / "panel.CT6";
    testing::writeRecordFile(file, *record, "1234");
    rebuildDataFileList(f.ws);
    ASSERT_EQ(f.ws.dataFileList.size(), 1u);
    const auto panel = f.ws.dataFileList[0].panelPassword;
    // Another installation's file now stands under the same name.
    record->at(record_layout::kWorkImage + f.ws.definitions.offset("has_cent")) ^= 0xFF;
    testing::writeRecordFile(file, *record, "1234");

    f.answerIncoming();
    f.feed(tarnMiraHeader(kind::TarnV6, {panel[0], panel[1], panel[2]}));
    ASSERT_TRUE(f.ui.pendingChoice);
    f.ui.answerChoice(0);
    EXPECT_EQ(f.modem.phase(), ModemPhase::Idle);
    EXPECT_NE(f.ws.pendingError().find("W KATALOGU DANYCH NIE MA CENTRALI"), std::string::npos);
    f.run(Millis(400));
    EXPECT_NE(f.written().find("ATH\r"), std::string::npos);
}

// The open data has unsaved changes when a calling panel's file is chosen: the save question waits for its
// answer as a window-modal box does, the line goes on meanwhile, and only then is the file opened or refused.
TEST_F(SessionTest, theSaveQuestionForAChosenFileIsAnsweredLaterAndCancelRefuses) {
    f.setField("has_cent", std::array<uint8_t, 3>{9, 9, 9});
    auto record = testing::sampleRecord(kind::TarnV6);
    testing::writeRecordFile(f.ws.dataFolder / "panel.CT6", *record, "1234");
    rebuildDataFileList(f.ws);
    ASSERT_EQ(f.ws.dataFileList.size(), 1u);
    const auto panel = f.ws.dataFileList[0].panelPassword;
    f.ui.holdQuestions = true;
    f.ws.userRights |= users::right::kSave;
    for (const Answer answer : {Answer::Cancel, Answer::No}) {
        SCOPED_TRACE(static_cast<int>(answer));
        // A current file that is gone from the disk counts as changed.
        f.ws.currentFileName = "open.CT6";
        if (f.modem.phase() != ModemPhase::Idle)
            f.modem.pressClose();
        f.run(Millis(1000));
        f.ui.questions.clear();
        f.answerIncoming();
        f.feed(tarnMiraHeader(kind::TarnV6, {panel[0], panel[1], panel[2]}));
        ASSERT_TRUE(f.ui.pendingChoice);
        f.ui.answerChoice(0);
        ASSERT_TRUE(f.ui.hasOpenQuestion());
        ASSERT_EQ(f.ui.questions.size(), 1u);
        EXPECT_EQ(f.ui.questions[0].text, "Zapisać zmiany do pliku \"open.CT6\"?");
        EXPECT_EQ(f.modem.phase(), ModemPhase::AwaitHeader);
        f.run(Millis(200));
        f.ui.answerOpenQuestion(answer);
        if (answer == Answer::Cancel) {
            EXPECT_EQ(f.ws.currentFileName, "open.CT6");
            EXPECT_EQ(f.modem.phase(), ModemPhase::Idle);
            EXPECT_NE(f.ws.pendingError().find("W KATALOGU DANYCH NIE MA CENTRALI"), std::string::npos);
        } else {
            EXPECT_EQ(f.ws.currentFileName, "panel.CT6");
            EXPECT_EQ(f.modem.phase(), ModemPhase::AwaitStart);
        }
    }
}

TEST_F(SessionTest, aConfirmedSuspensionCountsDownFourHours) {
    openByAnswering();
    f.modem.pressSuspend();
    f.run(Millis(400));
    const auto frames = tarnMiraCommands(f.writtenBytes());
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0][3], '&');
    f.feed(tarnMiraReply("OK", '&'));
    EXPECT_TRUE(f.modem.suspendedAt().has_value());
    EXPECT_EQ(f.modem.phase(), ModemPhase::Idle);
    f.run(Millis(2000));
    EXPECT_EQ(f.modem.memo().back().rfind("Zawieszono połączenie.  Czas: 03:59:5", 0), 0u)
        << f.modem.memo().back();
    const std::size_t lines = f.modem.memo().size();
    f.run(Millis(4LL * 3600 * 1000));
    EXPECT_FALSE(f.modem.suspendedAt().has_value());
    EXPECT_EQ(f.modem.memo().size(), lines);
}

TEST_F(SessionTest, oneMatchingFileGetsTheStartFrameBeforeTheChoiceTwoOnlyAfter) {
    // Two data files of the folder with the panel's password; the open data differs.
    f.setField("has_cent", std::array<uint8_t, 3>{9, 9, 9});
    for (int copies : {1, 2}) {
        SCOPED_TRACE(copies);
        for (auto& entry : std::filesystem::directory_iterator(f.ws.dataFolder))
            std::filesystem::remove(entry.path());
        auto record = testing::sampleRecord(kind::TarnV6);
        for (int i = 0; i < copies; ++i)
            testing::writeRecordFile(f.ws.dataFolder / ("panel" + std::to_string(i) + ".CT6"), *record,
                                     "1234");
        rebuildDataFileList(f.ws);
        ASSERT_EQ(f.ws.dataFileList.size(), static_cast<std::size_t>(copies));
        const auto& panel = f.ws.dataFileList[0].panelPassword;
        const std::vector<uint8_t> computer(f.ws.dataFileList[0].computerPassword.begin(),
                                            f.ws.dataFileList[0].computerPassword.begin() + 3);

        if (f.modem.phase() != ModemPhase::Idle)
            f.modem.pressClose();
        f.run(Millis(1000));
        f.answerIncoming();
        f.feed(tarnMiraHeader(kind::TarnV6, {panel[0], panel[1], panel[2]}));
        ASSERT_TRUE(f.ui.pendingChoice);
        EXPECT_EQ(f.ui.choiceItems.back().size(), static_cast<std::size_t>(copies));
        // The window lists the names without their extension under the panel's heading.
        EXPECT_EQ(f.ui.choiceItems.back().front(), "panel0");
        EXPECT_EQ(f.ui.choiceCaptions.back(), "Odebrano zgłoszenie centrali:");
        f.run(Millis(400));
        auto frames = tarnMiraCommands(f.writtenBytes());
        if (copies == 1) {
            ASSERT_EQ(frames.size(), 1u);
            EXPECT_EQ(std::vector<uint8_t>(frames[0].begin() + 7, frames[0].begin() + 10), computer);
        } else {
            EXPECT_TRUE(frames.empty());
        }
        f.ui.answerChoice(copies - 1);
        EXPECT_EQ(f.ws.currentFileName, "panel" + std::to_string(copies - 1) + ".CT6");
        EXPECT_EQ(f.modem.phase(), ModemPhase::AwaitStart);
        f.run(Millis(400));
        frames = tarnMiraCommands(f.writtenBytes());
        ASSERT_EQ(frames.size(), 1u);
        EXPECT_EQ(std::vector<uint8_t>(frames[0].begin() + 7, frames[0].begin() + 10), computer);
        f.feed(tarnMiraReply("ST", '1'));
        EXPECT_EQ(f.ws.transferState(), TransferState::ModemReady);
        f.modem.pressClose();
        f.feed(tarnMiraReply("OK", 'A'));
        f.setField("has_cent", std::array<uint8_t, 3>{9, 9, 9});
    }
}

class VelaSessionTest : public ::testing::Test {
protected:
    VelaSessionTest() : f(kind::Vela) {
        f.setField("HasCent", kPanel8);
        f.setField("HasKomp", kComputer8);
        f.initialise();
    }
    static constexpr std::array<uint8_t, 8> kPanel8{1, 2, 3, 4, 5, 6, 7, 8};
    static constexpr std::array<uint8_t, 8> kComputer8{0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88};
    ModemFixture f;
};

TEST_F(VelaSessionTest, aHeaderOfRowElevenSetsTheKeyRowAndTheSessionOpens) {
    const auto header = velaFrame13("c5", kPanel8, 11);
    for (std::size_t row = 0; row < 11; ++row)
        ASSERT_FALSE(decodeVelaHeader(std::span<const uint8_t, 13>(header.data(), 13)).has_value() &&
                     decodeVelaHeader(std::span<const uint8_t, 13>(header.data(), 13))->keyRow == row);
    f.answerIncoming();
    f.feed(header);
    EXPECT_EQ(f.ws.velaVersionIndex, 11);
    ASSERT_EQ(f.modem.phase(), ModemPhase::AwaitStart);
    f.run(Millis(400));
    // The "ST" frame with the computer password, scrambled with row 11.
    auto sent = f.writtenBytes();
    ASSERT_EQ(sent.size(), 18u);
    ScrambleVelaFrame(sent, 13, 5, 11);
    EXPECT_EQ(sent[3], 'S');
    EXPECT_EQ(sent[4], 'T');
    EXPECT_TRUE(std::equal(kComputer8.begin(), kComputer8.end(), sent.begin() + 6));
    uint8_t check = 0;
    for (int i = 3; i <= 14; ++i)
        check ^= sent[i];
    EXPECT_EQ(check, 0);

    // A reply with a wrong check byte is skipped, the good one opens the session.
    auto bad = velaFrame13("st", {}, 11);
    bad[12] ^= 0x40;
    f.feed(bad);
    EXPECT_EQ(f.modem.phase(), ModemPhase::AwaitStart);
    f.feed(velaFrame13("st", {}, 11));
    EXPECT_EQ(f.ws.transferState(), TransferState::ModemReady);
    f.modem.pressClose();
    f.feed(velaFrame13("sp", {}, 11));
    EXPECT_TRUE(f.memoHas("Zakończono połączenie."));
}

TEST_F(VelaSessionTest, refusalsAndNewerPanels) {
    struct Case {
        std::vector<uint8_t> header;
        const char* notice;
        TransferState state;
    };
    std::vector<uint8_t> newer = velaFrame13("c5", kPanel8, 3);
    newer[12] ^= 0x5A;  // no row makes the check come out right
    const Case cases[] = {
        {velaFrame13("a5", kPanel8, 2), "Centrala Vela czuwa i nie może nawiązać łączności.",
         TransferState::Modem},
        {velaFrame13("b5", kPanel8, 2), "trzykrotnie przesłano niepoprawne hasło komputera.",
         TransferState::Modem},
        {newer, "nowszej niż VelaV1.011.", TransferState::Idle},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.notice);
        ModemFixture g(kind::Vela);
        g.initialise();
        g.answerIncoming();
        g.feed(c.header);
        EXPECT_NE(g.ws.pendingError().find(c.notice), std::string::npos) << g.ws.pendingError();
        EXPECT_EQ(g.ws.transferState(), c.state);
        // Every refusal drops the line, the newer Vela's too.
        EXPECT_EQ(g.modem.phase(), ModemPhase::Idle);
        g.run(Millis(500));
        EXPECT_NE(g.written().find("ATH\r"), std::string::npos);
        EXPECT_FALSE(g.port.responseTimer().running());
    }
}

// A Vela that answers every keepalive is asked about every ten seconds, not every three.
TEST_F(VelaSessionTest, keepalivesToAnAnsweringVelaKeepTheRestingInterval) {
    f.answerIncoming();
    f.feed(velaFrame13("c5", kPanel8, 8));
    f.run(Millis(400));
    f.feed(velaFrame13("st", {}, 8));
    ASSERT_EQ(f.ws.transferState(), TransferState::ModemReady);
    f.writtenBytes();
    int keepalives = 0;
    for (int second = 0; second < 60; ++second) {
        f.run(Millis(1000));
        if (!f.writtenBytes().empty()) {
            ++keepalives;
            f.feed(velaFrame13("st", {}, 8));
        }
    }
    EXPECT_GE(keepalives, 5);
    EXPECT_LE(keepalives, 6);
    EXPECT_EQ(f.ws.transferState(), TransferState::ModemReady);
}

}  // namespace
}  // namespace panlink
