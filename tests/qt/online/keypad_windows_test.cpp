// The keypad windows against simulated panels: "On-Line" opens the family's keypad, keys typed on its face
// and on the computer's keyboard reach the panel, and the LEDs and details lamps follow what it reports.

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "online/ui/keypad_beeper.h"
#include "online/ui/online_dialogs.h"
#include "online/ui/panel_keypads.h"
#include "online/ui/vela_keypad.h"
#include "tests/qt/online/keypad_fixture.h"

namespace panlink {
namespace {

using testing::KeypadFixture;

// A null button fails the test and skips the click; a fatal assertion inside a void helper returns
// from the helper only, so the calling test keeps running.
void click(QPushButton* button) {
    ASSERT_NE(button, nullptr);
    QTest::mouseClick(button, Qt::LeftButton);
}

// Whether the LED lights at some step of a full blink cycle (it may be in its dark phase right now).
bool lightsWithin(KeypadFixture& f, Led* led) {
    // Each f.run(128) steps the clock in 20 ms slices while fewer than 128 ms have passed, so it
    // covers seven slices, or 140 ms. With the final check, that makes eleven looks spread over
    // 1.4 s of virtual and wall time.
    for (int i = 0; i < 10; ++i) {
        if (led->lit())
            return true;
        f.run(128);
    }
    return led->lit();
}

// The Tarn's keypad on the direct cable. A code typed partly with the mouse and partly with the
// keyboard reaches partition A whole. The green "Czuwa" lamp and the LED then follow the armed
// state.
TEST(TarnKeypad, theUserCodeTypedOnTheFaceArmsThePartitionAndItsLedAndLampFollow) {
    KeypadFixture f(4);
    ASSERT_TRUE(f.ws().directPortOpen);
    auto* keypad = f.openKeypad<TFormKeypad>();
    ASSERT_NE(keypad, nullptr);
    EXPECT_TRUE(keypad->isVisible());
    // While the keypad is open, the on-line cycle holds the serial port, so no other window can
    // take it.
    EXPECT_EQ(f.services->port().claimant(), Claimant::Online);
    // This waits until the cycle has run for a while before the title is read, so that the panel's
    // answers have already reached the window. runUntil's default limit is 15 s, taken in 100 ms
    // steps.
    ASSERT_TRUE(
        f.runUntil([&] { return f.ws().transferState() == TransferState::Online && f.panel->requests > 4; }));
    EXPECT_TRUE(keypad->windowTitle().startsWith("Strefa: 1")) << keypad->windowTitle().toStdString();

    click(keypad->detailsButton());
    ASSERT_TRUE(keypad->detailsPanel()->isVisible());
    Lamp* armedA = keypad->partitionLamps()->lamp(0, 0);  // "Czuwa" of partition A
    EXPECT_FALSE(armedA->lit());
    // Run 300 ms first, so the dark LED below shows the partition's reported state and not the
    // window's initial one.
    f.run(300);
    EXPECT_FALSE(keypad->partitionLed(0)->lit());

    // "12" by mouse, "34" and Enter ("#") on the computer's keyboard.
    click(keypad->keyButton(1));
    click(keypad->keyButton(2));
    // The entry display shows one star for each digit and never the digits themselves.
    EXPECT_EQ(keypad->entryDisplay()->text(), "**");
    // Each click plays pattern 0xC00000, a single run of two slots, as the beeper test below
    // traces.
    EXPECT_EQ(keypad->beeper()->tones(), (std::vector<int>{2, 2})) << "one key click per key";
    QTest::keyClicks(keypad, "34");
    QTest::keyClick(keypad, Qt::Key_Return);
    ASSERT_TRUE(f.runUntil([&] { return f.panel->armed[0]; })) << f.panel->keysTaken[0];
    // The Return key reaches the panel as "#", after the mouse digits and the keyboard digits in
    // the order they were typed.
    EXPECT_EQ(f.panel->keysTaken[0], "1234#");

    EXPECT_TRUE(f.runUntil([&] { return armedA->lit(); }, 3000));
    EXPECT_EQ(armedA->fill(), QColor(0, 128, 0));
    EXPECT_TRUE(lightsWithin(f, keypad->partitionLed(0)));
    EXPECT_EQ(keypad->partitionLed(0)->pattern(), 255);
    // Once the code has been taken, the entry display is empty again.
    EXPECT_TRUE(keypad->entryDisplay()->text().isEmpty());
}

TEST(TarnKeypad, partitionLettersChooseTheKeypadAndKeysGoToIt) {
    KeypadFixture f(4);
    auto* keypad = f.openKeypad<TFormKeypad>();
    ASSERT_NE(keypad, nullptr);
    f.run(300);
    // The letter C picks the third partition (index 2) and switches both the checked button and
    // the title.
    QTest::keyClick(keypad, Qt::Key_C);
    EXPECT_TRUE(keypad->partitionButton(2)->isChecked());
    EXPECT_TRUE(keypad->windowTitle().startsWith("Strefa: 3")) << keypad->windowTitle().toStdString();
    click(keypad->keyButton(7));
    QTest::keyClick(keypad, '*');
    // Keys go only to the keypad of the chosen partition; partition A's buffer stays empty.
    ASSERT_TRUE(f.runUntil([&] { return f.panel->keysTaken[2].size() == 2; }));
    EXPECT_EQ(f.panel->keysTaken[2], "7*");
    EXPECT_TRUE(f.panel->keysTaken[0].empty());
}

// A panel that stops answering: within five seconds the inputs and outputs show as unknown, while the Tarn's
// partitions keep their last states.
TEST(TarnKeypad, aSilentPanelTurnsInputsAndOutputsUnknown) {
    KeypadFixture f(4);
    auto* keypad = f.openKeypad<TFormKeypad>();
    ASSERT_NE(keypad, nullptr);
    click(keypad->keyButton(1));
    for (char c : std::string("234#"))
        QTest::keyClick(keypad, c);
    ASSERT_TRUE(f.runUntil([&] { return f.panel->armed[0]; }));
    click(keypad->detailsButton());
    f.run(600);
    // This counts how many of the first 16 input column labels are painted aqua (0, 255, 255).
    // That colour stands for the numbers the panel reported.
    auto aquaNumbers = [&] {
        int count = 0;
        for (int i = 0; i < 16; ++i)
            count += keypad->inputLamps()->columnLabel(i)->palette().color(QPalette::Window) ==
                     QColor(0, 255, 255);
        return count;
    };
    ASSERT_GT(aquaNumbers(), 0);
    EXPECT_FALSE(keypad->outputLamp(0).label->text().isEmpty());
    EXPECT_TRUE(keypad->partitionLamps()->lamp(0, 0)->lit());

    // From here on, nothing the panel sends reaches the program; the host's requests still go out.
    f.wire().toHost.silent = true;
    // The run of 5.6 s is just past the five-second limit stated above this test.
    f.run(5600);
    EXPECT_EQ(aquaNumbers(), 0);
    EXPECT_TRUE(keypad->outputLamp(0).label->text().isEmpty());
    EXPECT_FALSE(keypad->outputLamp(0).lamp->lit());
    EXPECT_TRUE(keypad->partitionLamps()->lamp(0, 0)->lit()) << "the Tarn's partitions keep their last state";
    EXPECT_EQ(keypad->partitionLed(0)->pattern(), 255) << "the LEDs keep their last patterns";
}

// Closing the keypad on the cable asks how the on-line mode ends; each answer does what it says.
TEST(TarnKeypad, closingOffersTheThreeEndings) {
    // Each case gives the button pressed in the ending dialog, the exit downloads and exit
    // on-lines the panel is expected to count, and whether the keypad should show again.
    struct Case {
        OnlineEnding ending;
        int downloads;
        int onlines;
        bool keypadAgain;
    };
    const Case cases[] = {
        {OnlineEnding::EndCommunication, 1, 0, false},
        {OnlineEnding::StayOnline, 0, 1, true},
        {OnlineEnding::KeepCommunication, 0, 0, false},
    };
    // A new fixture for each case, because every ending changes the port and on-line state of the
    // one before it.
    for (const Case& c : cases) {
        KeypadFixture f(4);
        auto* keypad = f.openKeypad<TFormKeypad>();
        ASSERT_NE(keypad, nullptr);
        f.run(400);
        click(keypad->closeButton());
        QCoreApplication::processEvents();
        // The close button alone already ends the on-line state and releases the port, before any
        // ending is chosen.
        EXPECT_EQ(f.ws().transferState(), TransferState::Idle);
        EXPECT_EQ(f.services->port().claimant(), Claimant::None);
        auto* dialog = KeypadFixture::find<TFormOnLnOff>();
        ASSERT_NE(dialog, nullptr);
        click(dialog->button(c.ending));
        f.run(600);
        EXPECT_EQ(f.panel->exitDownloads, c.downloads);
        EXPECT_EQ(f.panel->exitOnlines, c.onlines);
        auto* again = KeypadFixture::find<TFormKeypad>();
        // Only StayOnline reopens the keypad, and in that case the transfer state returns to
        // Online.
        EXPECT_EQ(again != nullptr && again->isVisible(), c.keypadAgain);
        if (c.keypadAgain) {
            EXPECT_EQ(f.ws().transferState(), TransferState::Online);
        }
    }
}

TEST(TarnKeypad, leavingTheProgramEndsTheOnLineModeWithoutAskingHow) {
    KeypadFixture f(4);
    // Only the exit confirmation starting with "Czy na pewno" gets Yes; every other question gets
    // the fixture's No.
    f.answer = [](const std::string& text) {
        return text.starts_with("Czy na pewno") ? Answer::Yes : Answer::No;
    };
    auto* keypad = f.openKeypad<TFormKeypad>();
    ASSERT_NE(keypad, nullptr);
    f.run(400);
    f.window->close();
    ASSERT_TRUE(f.runUntil([&] { return !f.ws().directPortOpen; }, 3000));
    // Leaving the program sends one exit download, the same count as EndCommunication, but the
    // ending dialog never appears.
    EXPECT_EQ(f.panel->exitDownloads, 1);
    EXPECT_EQ(KeypadFixture::find<TFormOnLnOff>(), nullptr);
    EXPECT_EQ(f.ws().transferState(), TransferState::Idle);
}

TEST(TarnKeypad, troublesAndClockWindowsCarryTheirRequests) {
    KeypadFixture f(4);
    // Two trouble bits are set, so the list should end up with exactly two entries.
    f.panel->options.troubleBits = {7, 12};
    auto* keypad = f.openKeypad<TFormKeypad>();
    ASSERT_NE(keypad, nullptr);
    f.run(300);

    click(keypad->troublesButton());
    TFormAwarie* troubles = keypad->troublesWindow();
    ASSERT_NE(troubles, nullptr);
    // Before the panel answers, the list holds one waiting line.
    EXPECT_EQ(troubles->list()->item(0)->text(), "Czekam na dane z centrali...");
    ASSERT_TRUE(f.runUntil([&] { return troubles->list()->count() == 2; }, 5000));
    EXPECT_EQ(troubles->list()->item(0)->text(), "Awaria zasilania AC");
    EXPECT_EQ(troubles->list()->item(1)->text(), "Tel. - brak napięcia na linii.");
    EXPECT_EQ(troubles->list()->item(0)->foreground().color(), QColor(255, 0, 0));
    click(troubles->okButton());
    // OK clears the engine's flag for the shown window, so the cycle stops carrying that request.
    EXPECT_FALSE(f.services->engine().online().troubles.windowShowing);

    click(keypad->clockButton());
    auto* clock = keypad->findChild<TFormZegar*>();
    ASSERT_NE(clock, nullptr);
    // The time is captured while the dialog shows it. After the panel confirms, the panel's clock
    // must read exactly this time, and the keypad title must end with it.
    const QString shown = clock->timeField()->text();
    EXPECT_TRUE(clock->timeField()->isReadOnly());
    click(clock->yesButton());
    ASSERT_TRUE(f.runUntil([&] { return !f.services->engine().online().clock.pending; }));
    const sim::PanelDateTime set = f.panel->clock();
    // The hour and minute are padded to two digits (for example 9 and 5 become "09:05") to match
    // the field's format.
    EXPECT_EQ(QStringLiteral("%1:%2")
                  .arg(set.hour, 2, 10, QLatin1Char('0'))
                  .arg(set.minute, 2, 10, QLatin1Char('0')),
              shown);
    EXPECT_TRUE(keypad->windowTitle().endsWith(shown)) << keypad->windowTitle().toStdString();
}

TEST(MiraKeypad, theUserCodeArmsThePartitionInTheSession) {
    KeypadFixture f(std::string("mira6"));
    // The session opened by the fixture leaves the line ModemReady; opening the keypad moves it to
    // ModemOnline.
    ASSERT_EQ(f.ws().transferState(), TransferState::ModemReady);
    auto* keypad = f.openKeypad<TFormkeypadMira>();
    ASSERT_NE(keypad, nullptr);
    ASSERT_TRUE(f.runUntil([&] { return f.ws().transferState() == TransferState::ModemOnline; }));
    click(keypad->detailsButton());
    Lamp* armedA = keypad->partitionLamps()->lamp(0, 0);
    f.run(500);
    EXPECT_FALSE(armedA->lit());
    // The list holds ints, so Hash fits alongside the digits, and each value is narrowed to
    // uint8_t for keyButton.
    for (uint8_t code : {1, 2, 3, 4, int(key::Hash)})
        click(keypad->keyButton(code));
    // Over the modem the cycle is slower, so the limit is 30 s instead of the 15 s default.
    ASSERT_TRUE(f.runUntil([&] { return f.panel->armed[0]; }, 30'000)) << f.panel->keysTaken[0];
    EXPECT_TRUE(f.runUntil([&] { return armedA->lit(); }, 5000));
    // The armed partition's LED: "A" under "-DOZOR-".
    EXPECT_TRUE(lightsWithin(f, keypad->led(8)));

    click(keypad->closeButton());
    // Closing the keypad over the modem gives the line back in the ModemReady state.
    EXPECT_EQ(f.ws().transferState(), TransferState::ModemReady);
}

TEST(VelaKeypad, theUserCodeArmsThePanelAndOpensTheProgrammingMode) {
    KeypadFixture f(std::string("vela"));
    ASSERT_EQ(f.ws().transferState(), TransferState::ModemReady);
    auto* keypad = f.openKeypad<TFormKeypadVela>();
    ASSERT_NE(keypad, nullptr);
    // The title contains '?' until the panel's data has arrived.
    ASSERT_TRUE(f.runUntil([&] { return !keypad->windowTitle().contains('?'); }, 30'000))
        << keypad->windowTitle().toStdString();
    EXPECT_FALSE(keypad->armedLed()->lit());
    for (uint8_t code : {1, 2, 3, 4})
        click(keypad->keyButton(code));
    EXPECT_EQ(keypad->entryDisplay()->text(), "****");
    click(keypad->keyButton(key::Hash));
    ASSERT_TRUE(f.runUntil([&] { return f.panel->armed[0]; }, 30'000));
    ASSERT_FALSE(f.panel->velaCommands.empty());
    EXPECT_EQ(f.panel->velaCommands.front(), 0xF7);
    EXPECT_TRUE(f.runUntil([&] { return keypad->armedLed()->pattern() == 255; }, 20'000));
    EXPECT_TRUE(lightsWithin(f, keypad->armedLed()));
    click(keypad->detailsButton());
    f.run(600);
    EXPECT_TRUE(keypad->systemLamps()->lamp(0, 0)->lit()) << "\"Czuwa\" in the system panel";

    // "1234*": the panel's programming mode, PROGRAM blinking.
    for (uint8_t code : {1, 2, 3, 4, int(key::Star)})
        click(keypad->keyButton(code));
    ASSERT_TRUE(f.runUntil([&] { return f.panel->programMode; }, 30'000));
    // 170 has every other bit set (10101010), unlike the 255 of the armed LED.
    EXPECT_TRUE(f.runUntil([&] { return keypad->programLed()->pattern() == 170; }, 10'000));
    EXPECT_TRUE(lightsWithin(f, keypad->programLed()));
}

TEST(KeypadBeeper, patternsPlayAsTonesOfTheirRunLengths) {
    // The beepers play on Qt timers, so an application object must exist first.
    testing::keypadApplication();
    struct Case {
        uint32_t pattern;
        std::vector<int> tones;
    };
    // The tones are the runs of set bits in 24 slots, reading from the top bit. For example,
    // 0xFCFC00 is 111111 00 111111 followed by ten zeros, which gives two runs of six.
    const Case cases[] = {
        {0xC00000, {2}},        // the key click
        {0xFCFC00, {6, 6}},     // the error
        {0xCCC000, {2, 2, 2}},  // entering the bit mask
        {0x000001, {1}},       {0x000000, {}},
    };
    // All at once: each plays out within 24 slots.
    std::vector<std::unique_ptr<TLCDBip>> beepers;
    for (const Case& c : cases) {
        beepers.push_back(std::make_unique<TLCDBip>());
        beepers.back()->setMuted(true);
        beepers.back()->play(c.pattern);
    }
    // This waits all 24 slots plus a 300 ms margin, long enough for every beeper to finish.
    QTest::qWait(24 * TLCDBip::kSlotMs + 300);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(beepers[i]->tones(), cases[i].tones) << std::hex << cases[i].pattern;
        EXPECT_FALSE(beepers[i]->playing());
    }
    const std::vector<uint8_t> wave = TLCDBip::toneWave(2);
    // The wave is a 44-byte header plus 2 × 2 times the samples of one slot. It starts with the
    // RIFF mark of a WAV file.
    EXPECT_EQ(wave.size(), 44u + 2u * 2u * (TLCDBip::kSampleRate * TLCDBip::kSlotMs / 1000));
    EXPECT_EQ(std::string(wave.begin(), wave.begin() + 4), "RIFF");
}

}  // namespace
}  // namespace panlink
