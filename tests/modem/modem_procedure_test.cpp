// The modem connection procedure: initialisation, rings, calls and CONNECT.

#include <fstream>

#include "modem/modem_list.h"
#include "tests/modem/modem_fixture.h"

namespace panlink {
namespace {

using testing::ModemFixture;

// The start hangs up first and then sends four initialisation commands, each one after the
// previous OK and about a second apart. The settings show up in the second command: speakerMode 1
// gives M1 and speakerVolume 2 gives L2.
TEST(ModemInitialisation, sendsTheProfileAndBecomesReady) {
    ModemFixture f;
    f.port.modemSettings.speakerMode = 1;
    f.port.modemSettings.speakerVolume = 2;
    f.port.modemSettings.dialToneCheck = 1;
    // The caption and the Initialising mode are set as soon as start is called, before any byte
    // reaches the port.
    f.modem.start(f.port.modemSettings);
    EXPECT_EQ(f.modem.caption(), "Inicjowanie modemu");
    EXPECT_EQ(f.ws.sessionMode, SessionMode::Initialising);
    std::vector<std::string> commands;
    // The hang-up goes first and the modem answers it; that OK must not pass for the reset's.
    f.run(Millis(400));
    // written() drains what has been sent so far, so each later call returns only the newer
    // commands.
    EXPECT_EQ(f.written(), "ATH\r");
    f.feed("\r\nOK\r\n");
    // Each round waits a second for the next command, collects it and confirms it with OK. The
    // four rounds yield the reset and the three init strings.
    for (int step = 0; step < 4; ++step) {
        f.run(Millis(1000));
        commands.push_back(f.written());
        f.feed("\r\nOK\r\n");
    }
    EXPECT_EQ(commands, (std::vector<std::string>{"ATZ\r", "ATX4M1L2\r", "ATE0V1Q0&D2\\N0\\V2\r",
                                                  "ATS0=0S9=1S7=120S10=255\r"}));
    // The memo records each command without its carriage return, and each OK except the last one,
    // which the ready line takes the place of. The hang-up and its OK are not logged.
    EXPECT_EQ(f.memoLog, (std::vector<std::string>{"ATZ", "OK", "ATX4M1L2", "OK", "ATE0V1Q0&D2\\N0\\V2", "OK",
                                                   "ATS0=0S9=1S7=120S10=255", "*** MODEM ZAINICJOWANY ***"}));
    EXPECT_EQ(f.modem.phase(), ModemPhase::Idle);
    EXPECT_EQ(f.modem.caption(), "Modem gotowy");
    EXPECT_EQ(f.ws.sessionMode, SessionMode::Ready);
    EXPECT_EQ(f.ws.transferState(), TransferState::Modem);
    // Once the modem is ready, Call and Minimise are offered and OK is not. The details-dialog
    // test below expects the opposite.
    EXPECT_TRUE(f.modem.buttons().call);
    EXPECT_TRUE(f.modem.buttons().minimise);
    EXPECT_FALSE(f.modem.buttons().ok);
}

TEST(ModemInitialisation, aTestFromTheDetailsDialogOffersOnlyOk) {
    ModemFixture f;
    // The second argument marks a test started from the details dialog. When it finishes, only OK
    // is left, so the window cannot be used to call.
    f.modem.start(f.port.modemSettings, true);
    for (int step = 0; step < 4; ++step) {
        f.run(Millis(1000));
        f.feed("\r\nOK\r\n");
    }
    EXPECT_EQ(f.modem.phase(), ModemPhase::Idle);
    EXPECT_TRUE(f.modem.buttons().ok);
    EXPECT_FALSE(f.modem.buttons().close);
    EXPECT_FALSE(f.modem.buttons().minimise);
    EXPECT_FALSE(f.modem.buttons().call);
}

TEST(ModemInitialisation, anErrorOrSilenceEndsIt) {
    struct Case {
        int okBefore;        // OKs before the failure
        const char* answer;  // nullptr: the modem stays silent
    };
    // Three cases: ERROR at the first command, ERROR after two OKs, and silence after one OK.
    // Every case must end without the ready line and with the close caption.
    for (const Case c : {Case{0, "\r\nERROR\r\n"}, Case{2, "\r\nERROR\r\n"}, Case{1, nullptr}}) {
        SCOPED_TRACE(c.okBefore);
        ModemFixture f;
        f.modem.start(f.port.modemSettings);
        f.run(Millis(1000));
        for (int i = 0; i < c.okBefore; ++i) {
            f.feed("\r\nOK\r\n");
            f.run(Millis(1000));
        }
        if (c.answer) {
            f.feed(c.answer);
            // An ERROR returns the transfer state to Idle but leaves the port open.
            EXPECT_EQ(f.ws.transferState(), TransferState::Idle);
            EXPECT_TRUE(f.memoHas("*** BŁĘDNE POLECENIE ***"));
            EXPECT_TRUE(f.port.isOpen());
        } else {
            // 10.5 s of silence is enough for the response wait to expire. The port is closed and
            // the workspace's modemPortOpen flag is cleared.
            f.run(Millis(10'500));
            EXPECT_TRUE(f.memoHas("*** MODEM NIE ODPOWIADA ***"));
            EXPECT_FALSE(f.port.isOpen());
            EXPECT_TRUE(f.ws.modemPortOpen == false);
        }
        EXPECT_FALSE(f.memoHas("*** MODEM ZAINICJOWANY ***"));
        EXPECT_EQ(f.modem.buttons().closeCaption, "&Zamknij");
    }
}

TEST(ModemRings, automaticAnswerAfterTheRingCount) {
    struct Case {
        int ringCount;
        int ringsToAnswer;
    };
    // A count of 0 answers at once; above 31 the 255-character pattern makes it 32 rings.
    for (const Case c : {Case{0, 1}, Case{1, 1}, Case{3, 3}, Case{40, 32}}) {
        SCOPED_TRACE(c.ringCount);
        ModemFixture f;
        f.initialise();
        f.port.modemSettings.autoAnswer = 1;
        // The ring count is stored as uint16_t, so 40 is cast. The 255-character S0 pattern then
        // limits it to 32 rings, as the cases show.
        f.port.modemSettings.ringCount = static_cast<uint16_t>(c.ringCount);
        int rings = 0;
        // Rings come 3 s apart until the modem enters CallSetup. The cap of 40 stops the loop if
        // auto-answer never happens, and then the rings check fails instead of the test hanging.
        while (f.modem.phase() != ModemPhase::CallSetup && rings < 40) {
            f.feed("\r\nRING\r\n");
            ++rings;
            // Each ring plays the Ring sound before any answer.
            EXPECT_TRUE(f.ui.sounds.back() == Sound::Ring);
            f.run(Millis(3000));
        }
        EXPECT_EQ(rings, c.ringsToAnswer);
        EXPECT_EQ(f.written(), "ATA\r");
        EXPECT_TRUE(f.modem.answeredCall());
        EXPECT_TRUE(f.memoHas("Odebranie telefonu..."));
    }
}

TEST(ModemRings, byHandTheAnswerButtonShowsAndTheRingingEndsAfterSevenSeconds) {
    ModemFixture f;
    f.initialise();
    f.port.modemSettings.autoAnswer = 0;
    f.feed("\r\nRING\r\n");
    // With autoAnswer off, a ring only enters Ringing: Answer replaces Call, and the close button
    // aborts.
    EXPECT_EQ(f.modem.phase(), ModemPhase::Ringing);
    EXPECT_TRUE(f.modem.buttons().answer);
    EXPECT_FALSE(f.modem.buttons().call);
    EXPECT_EQ(f.modem.buttons().closeCaption, "&Przerwij");
    // The bounds 6.9 s and 7.1 s pin the end of ringing between them. After that the window is
    // hidden to the tray icon.
    f.run(Millis(6900));
    EXPECT_EQ(f.modem.phase(), ModemPhase::Ringing);
    f.run(Millis(200));
    EXPECT_EQ(f.modem.phase(), ModemPhase::Idle);
    EXPECT_FALSE(f.modem.buttons().answer);
    EXPECT_TRUE(f.modem.buttons().call);
    EXPECT_FALSE(f.modem.windowVisible());
    EXPECT_TRUE(f.modem.trayIconVisible());
    // Every way back to idle hangs up.
    EXPECT_EQ(f.written(), "ATH\r");

    f.feed("\r\nRING\r\n");
    // A hand answer writes ATA within half a second and enters CallSetup. The close button now
    // disconnects.
    f.modem.pressAnswer();
    f.run(Millis(500));
    EXPECT_EQ(f.written(), "ATA\r");
    EXPECT_EQ(f.modem.phase(), ModemPhase::CallSetup);
    EXPECT_EQ(f.modem.buttons().closeCaption, "Ro&złącz");
    // Nobody on the line: 30 s after a hand answer.
    f.run(Millis(30'100));
    EXPECT_TRUE(f.memoHas("BRAK SYGNAŁÓW CENTRALI"));
    EXPECT_EQ(f.modem.phase(), ModemPhase::Idle);
    f.run(Millis(500));
    // The 30 s timeout is followed by a hang-up within half a second.
    EXPECT_NE(f.written().find("ATH\r"), std::string::npos);
}

TEST(ModemCalls, aSingleCallDialsAnswersAndReachesTheHeaderOnASplitConnect) {
    ModemFixture f;
    f.initialise();
    f.port.modemSettings.toneDialling = 1;
    f.port.modemSettings.speakerMode = 1;
    f.ws.dialNumber = "12D3E4F5";
    f.modem.pressCall();
    EXPECT_EQ(f.modem.phase(), ModemPhase::Dialling);
    EXPECT_TRUE(f.memoHas("ŁĄCZENIE Z NUMEREM: 12D3E4F5"));
    f.run(Millis(400));
    // A worked number: "12D3E4F5" becomes "12W3,4,,,5". D becomes W, E one comma and F three
    // commas. toneDialling adds T, speakerMode 1 adds M1, and the trailing ';' keeps the modem in
    // command mode after dialling.
    EXPECT_EQ(f.written(), "ATM1DT12W3,4,,,5;\r");

    f.feed("\r\nOK\r\n");
    // The OK that ends the dial command moves the call into CallSetup, where ATA follows.
    EXPECT_EQ(f.modem.phase(), ModemPhase::CallSetup);
    // Rings while the computer itself calls are dropped.
    f.feed("\r\nRING\r\n");
    EXPECT_EQ(f.modem.phase(), ModemPhase::CallSetup);
    f.run(Millis(400));
    EXPECT_EQ(f.written(), "ATA\r");
    // A modem that refuses ATA on a dialled line originates in answer mode.
    f.feed("\r\nERROR\r\n");
    f.run(Millis(400));
    EXPECT_EQ(f.written(), "ATDR\r");

    // CONNECT arrives in three pieces. Only the closing CRLF completes the line, and then the rate
    // is logged in parentheses and the header is awaited.
    f.feed("\r\nCONNE");
    f.feed("CT 2400/ARQ");
    EXPECT_EQ(f.modem.phase(), ModemPhase::CallSetup);
    f.feed("\r\n");
    EXPECT_EQ(f.modem.phase(), ModemPhase::AwaitHeader);
    EXPECT_TRUE(f.memoHas("(CONNECT 2400/ARQ)"));
    // Nothing from the panel for 40 s.
    f.run(Millis(40'100));
    EXPECT_TRUE(f.memoHas("BRAK ZGŁOSZENIA CENTRALI"));
    EXPECT_EQ(f.modem.phase(), ModemPhase::Idle);
}

TEST(ModemCalls, aDoubleCallRedialsAboutNineTicksAfterTheKey) {
    ModemFixture f;
    f.initialise();
    f.port.modemSettings.toneDialling = 0;
    const uint8_t doubleCall = 0x01;
    // The double-call switch and the ring count are written as raw single bytes into the fields.
    f.setField("ee_swtch2", std::span<const uint8_t>(&doubleCall, 1));
    const uint8_t rings = 3;
    f.setField("ee_ilrng", std::span<const uint8_t>(&rings, 1));
    f.ws.dialNumber = "555";
    f.modem.pressCall();
    EXPECT_EQ(f.modem.phase(), ModemPhase::DoubleCall);
    // The ring count field, 3 here, appears in the instruction shown to the user.
    EXPECT_TRUE(f.memoHas("Po 3 dzwonkach naciśnij \"Rozłącz\" lub spację"));
    f.run(Millis(400));
    // With pulse dialling the first dial is ATM2DP555 with no ';'. The redial after the pause uses
    // M1 and ends with ';'.
    EXPECT_EQ(f.written(), "ATM2DP555\r");

    // The key ends the first call and starts an 8-second pause. The countdown text is written at
    // once.
    f.modem.pressKey();
    EXPECT_EQ(f.modem.phase(), ModemPhase::RedialPause);
    EXPECT_EQ(f.modem.memo().back(), "Pauza: 8 sek.");
    int ticks = 0;
    while (f.modem.phase() != ModemPhase::Dialling && ticks < 20) {
        f.run(Millis(1000));
        ++ticks;
    }
    // A range of 9 to 10 ticks leaves one tick of slack in when the countdown ends.
    EXPECT_GE(ticks, 9);
    EXPECT_LE(ticks, 10);
    f.run(Millis(400));
    const std::string sent = f.written();
    EXPECT_NE(sent.find("ATM1DP555;\r"), std::string::npos) << sent;
    // The countdown showed 8 twice: at the key and at the first tick.
    EXPECT_EQ(std::count(f.memoLog.begin(), f.memoLog.end(), "Pauza: 8 sek."), 2);
}

TEST(ModemCalls, callingNeedsANumberAndAnIdleModem) {
    ModemFixture f;
    f.initialise();
    int asked = 0;
    // The callback gets an answer function. Calling it with text offers a number, and calling it
    // with nullopt cancels.
    f.modem.askDialNumber = [&](const ModemSession::DialNumberAnswer& answer) {
        ++asked;
        if (asked == 1)
            answer(std::string("abc"));  // nothing usable: asked again
        else
            answer(std::nullopt);  // cancelled
    };
    f.modem.pressCall();
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(f.modem.phase(), ModemPhase::Idle);

    f.ws.dialNumber = "1";
    f.feed("\r\nRING\r\n");
    // Calling while the modem is ringing only shows a notice and keeps the Ringing phase.
    f.modem.pressCall();
    ASSERT_FALSE(f.ui.shown.empty());
    EXPECT_EQ(f.ui.shown.back().text, "Modem odbiera sygn. dzwonka");
    EXPECT_EQ(f.modem.phase(), ModemPhase::Ringing);

    // A phase without a text of its own shows its number after the translated fixed text.
    const auto english = [](std::string_view text) {
        return text == "Błąd - kod: " ? std::string("Error - code: ") : std::string(text);
    };
    EXPECT_EQ(phaseStatusText(ModemPhase::Dialling, english), "Error - code: 11");
    // Without a translator the fixed Polish prefix is used as it stands.
    EXPECT_EQ(phaseStatusText(ModemPhase::Dialling), "Błąd - kod: 11");
}

TEST(ModemCalls, localOptionsAnswerInsteadOfDialling) {
    ModemFixture f(kind::MiraV6);
    f.initialise();
    // The Local option prints step-by-step instructions in the memo. The call then answers with
    // ATA instead of dialling.
    f.modem.setOption(ConnectOption::Local);
    EXPECT_TRUE(f.memoHas("3) Naciśnij klawisz \"Połącz\"."));
    f.modem.pressCall();
    f.run(Millis(400));
    EXPECT_EQ(f.written(), "ATA\r");
    EXPECT_TRUE(f.memoHas("Po usłyszeniu sygnału modemu wybierz w centrali funkcję serwisową 112"));
}

// Nothing waits for ever on the line, and the modem hears nothing twice.

TEST(ModemHangs, aSilentModemIsLeftAloneAndTheHangUpsOwnOkIsNotTheMissingOne) {
    ModemFixture f;
    f.ws.dialNumber = "555";
    // No initialise() here: the modem gets the hang-up and the reset but never answers either.
    f.modem.start(f.port.modemSettings);
    f.run(Millis(1500));
    ASSERT_EQ(f.written(), "ATH\rATZ\r");
    // runUntil advances the clock until the silence message appears, and fails after 20 s.
    ASSERT_TRUE(f.clock.runUntil([&] { return f.memoHas("*** MODEM NIE ODPOWIADA ***"); }, Millis(20'000)));
    // The hang-up goes out at once, not after the sender's delay.
    EXPECT_EQ(f.written(), "ATH\r");
    // The initialisation step goes back to 0, so OKs that arrive late cannot advance it.
    EXPECT_EQ(f.modem.initStep(), 0);
    // The modem's answers to the hang-up arrive before the port closes: none of them counts for a step.
    for (int i = 0; i < 4; ++i)
        f.feed("\r\nOK\r\n");
    f.run(Millis(1000));
    EXPECT_FALSE(f.memoHas("*** MODEM ZAINICJOWANY ***"));
    EXPECT_FALSE(f.port.isOpen());
    // With the port closed, Call does not start dialling or the response timer.
    f.modem.pressCall();
    EXPECT_NE(f.modem.phase(), ModemPhase::Dialling);
    EXPECT_FALSE(f.port.responseTimer().running());
}

TEST(ModemHangs, aModemRefusingAtaAndAtdrGetsTwoTriesAndTheCallEnds) {
    ModemFixture f;
    f.initialise();
    f.ws.dialNumber = "555";
    f.modem.pressCall();
    f.run(Millis(400));
    f.feed("\r\nOK\r\n");
    f.run(Millis(400));
    // The dial's OK has moved the call to CallSetup, where the first ERROR answers the ATA.
    ASSERT_EQ(f.modem.phase(), ModemPhase::CallSetup);
    std::string sent;
    for (int i = 0; i < 6; ++i) {
        f.feed("\r\nERROR\r\n");
        f.run(Millis(400));
        sent += f.written();
    }
    std::size_t originates = 0;
    // Searching again from at+1 counts every ATDR in the collected output. The expected two means
    // ATDR is retried only once before the call is abandoned.
    for (std::size_t at = sent.find("ATDR\r"); at != std::string::npos; at = sent.find("ATDR\r", at + 1))
        ++originates;
    EXPECT_EQ(originates, 2u);
    EXPECT_TRUE(f.memoHas("*** BŁĘDNE POLECENIE ***"));
    EXPECT_EQ(f.modem.phase(), ModemPhase::Idle);
    EXPECT_NE(sent.find("ATH\r"), std::string::npos);
}

TEST(ModemHangs, ringsWhileDiallingAreDroppedAndADialHasItsTimeLimit) {
    ModemFixture f;
    f.initialise();
    f.ws.dialNumber = "555";
    f.modem.pressCall();
    f.run(Millis(400));
    // This drains the dial command, so the final check sees only the hang-up.
    f.written();
    f.feed("\r\nRING\r\n");
    EXPECT_EQ(f.modem.phase(), ModemPhase::Dialling);
    EXPECT_FALSE(f.memoHas("Odebrano sygnał dzwonka..."));
    // A dial the modem never completes.
    f.run(Millis(250'500));
    EXPECT_EQ(f.modem.phase(), ModemPhase::Idle);
    EXPECT_TRUE(f.memoHas("BRAK SYGNAŁÓW CENTRALI"));
    EXPECT_EQ(f.written(), "ATH\r");
}

TEST(ModemHangs, aNoCarrierWhileTheCallIsSetUpEndsIt) {
    ModemFixture f;
    f.initialise();
    f.port.modemSettings.autoAnswer = 0;
    f.feed("\r\nRING\r\n");
    f.modem.pressAnswer();
    f.run(Millis(400));
    // The ATA is drained so the rest of the test writes nothing new.
    f.written();
    // The carrier-detect line is down while the call is set up: that says nothing yet.
    f.port.carrierChanged(false);
    EXPECT_EQ(f.modem.phase(), ModemPhase::CallSetup);
    f.feed("\r\nNO CARRIER\r\n");
    // Only the NO CARRIER result ends the call setup. The carrier line falling before it did not.
    EXPECT_EQ(f.modem.phase(), ModemPhase::Idle);
    EXPECT_TRUE(f.memoHas("Rozłączono."));
    // Ending the call also stops the response timer, so nothing is retried afterwards.
    EXPECT_FALSE(f.port.responseTimer().running());
}

TEST(ModemRings, eachRingIsTakenOnceWhileTheRingsWaitInTheRing) {
    ModemFixture f;
    f.initialise();
    f.port.modemSettings.autoAnswer = 0;
    f.feed("\r\nRING\r\n");
    // Five lone carriage returns between the rings must not make the first RING count again. Each
    // ring is logged once and sounded once.
    for (int i = 0; i < 5; ++i)
        f.feed("\r");
    f.feed("\r\nRING\r\n");
    EXPECT_EQ(std::count(f.memoLog.begin(), f.memoLog.end(), "Odebrano sygnał dzwonka..."), 2);
    EXPECT_EQ(std::count(f.ui.sounds.begin(), f.ui.sounds.end(), Sound::Ring), 2);
    EXPECT_EQ(f.modem.phase(), ModemPhase::Ringing);
}

TEST(ModemList, builtInTypesAreEnsuredAndUserSectionsKept) {
    testing::TempDir dir;
    const auto file = dir.path() / "modem.ini";
    {
        ModemList list(file);
        list.load();
        // A fresh file is filled with the six built-in types, and Orvex V56 comes first.
        ASSERT_EQ(list.types().size(), 6u);
        EXPECT_EQ(list.types()[0].name, "Orvex V56");
        // No "Com" key for the Orvex: port 5.
        EXPECT_EQ(list.type("Orvex V56").com, 5);
        EXPECT_EQ(list.type("US-Robotics").init2, "S0=0S9=1S7=120S10=250");
    }
    {
        std::ofstream out(file, std::ios::app);
        // A user section "Mine" and a second "Orvex V56" section are appended as raw INI text.
        out << "[Mine]\nReset=AT&F\nBaudRate=12\n[Orvex V56]\nIni1=changed\n";
    }
    ModemList list(file);
    list.load();
    ASSERT_EQ(list.types().size(), 7u);
    // The built-in Orvex init string stays in place despite the appended "Ini1=changed".
    EXPECT_EQ(list.type("Orvex V56").init1, "E0V1Q0&D2\\N0\\V2");
    const ModemType mine = list.type("Mine");
    EXPECT_EQ(mine.reset, "AT&F");
    EXPECT_EQ(mine.baudRate, 8);  // 9 and above select 115200
    // Mine has no Ini1 key, so it gets this default init string.
    EXPECT_EQ(mine.init1, "B0E0V1Q0");

    ModemType renamed = list.type("US-Robotics");
    renamed.name = "US-Robotics with a name longer than thirty characters";
    // Storing a copy under a new name adds an eighth section. The US-Robotics entry keeps its own
    // init string.
    list.store(renamed);
    ModemList again(file);
    again.load();
    EXPECT_EQ(again.types().size(), 8u);
    EXPECT_EQ(again.type("US-Robotics").init1, "B0E0V1Q0&N1");
}

}  // namespace
}  // namespace panlink
