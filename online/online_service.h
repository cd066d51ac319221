#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "core/host.h"
#include "core/workspace.h"
#include "link/serial_port.h"
#include "modem/modem_session.h"
#include "online/online_state.h"
#include "transfer/vela_transfer.h"

namespace panlink {

// Which keypad the current kind gets: the Vela keypad for a Vela, the Mira keypad for a Mira, the Tarn
// keypad otherwise.
enum class KeypadFamily { Tarn, Mira, Vela };
KeypadFamily keypadFamilyOf(DeviceKind kind);

// How a key reached the keypad: a click on its face (the Vela keypad interprets it at once, with the key
// click) or the computer's keyboard (interpreted by the next poll, silently).
enum class KeyInput { Mouse, Keyboard };

// The three buttons of the end-of-on-line dialog (`TFormOnLnOff`).
enum class OnlineEnding {
    EndCommunication,   // "Zakończ komunikację": 0x01 "EX.DWNL" 0x0D
    StayOnline,         // "Pozostaw tryb On-Line": 0x01 "EX.ONLN" 0x0D, and the keypad shows again
    KeepCommunication,  // "Nie przerywaj komunikacji": nothing is sent
};

// What changed, for the windows and the command line.
enum class OnlineEvent {
    Status,     // a status reply was stored (Tarn, Mira) or a Vela block (Vela)
    Troubles,   // the troubles (and for the Vela the troubles memory) were refreshed
    Clock,      // the panel confirmed the clock setting
    VelaReply,  // a Vela "ol" reply changed the mode, the PROGRAM LED or the beep
    Beep,       // the Vela keypad has a beep pattern to play
    Notice,     // a pending message was posted ("Błędy transmisji")
    Stopped,    // the port went away or the session ended under the cycle: no poll follows
};

// The on-line service: while a keypad window is open the computer is a remote keypad of the panel. It polls
// the panel without pause for what a keypad shows and forwards the keys pressed, in three forms:
//  - a Tarn on the direct cable, `TransferState` 5: "ON.LN" requests answered by "OK.PCF" status replies;
//  - a Tarn or Mira in a session, `TransferState` 13: the command frames 'Y', 'i' and 0x96;
//  - a Vela in a session, `TransferState` 13: the on-line blocks 0x41, 0x43, 0x45, 0x47 through the Vela
//  block
//    read, and "OL" command frames for keys and the clock.
// Every reply sends the next request before it is processed, so the panel is never left waiting. The cycle
// never gives up on its own (a timeout repeats the poll); it ends when the keypad closes, when the port
// goes away or when the session ends.
class OnlineService {
public:
    // The keypad window's details tick: freshness, the troubles countdown and the idle pass's restart.
    static constexpr Millis kDetailsTick{500};
    // The pause after a direct-cable troubles reply before the next poll.
    static constexpr Millis kTroublesPause{100};
    // "Pozostaw tryb On-Line": the pause before the keypad shows again.
    static constexpr Millis kStayOnlinePause{100};
    static constexpr Millis kDirectResponse{2000};
    // Direct-cable "NG" replies tolerated in a row; the next one posts "Błędy transmisji".
    static constexpr int kNgLimit = 10;

    OnlineService(Workspace& workspace, TSerialPort& port, Scheduler& scheduler, ModemSession& session,
                  VelaBlockTransfer& vela);
    ~OnlineService();
    OnlineService(const OnlineService&) = delete;
    OnlineService& operator=(const OnlineService&) = delete;

    // --- The keypad window.

    // The keypad of the current family shows: its queues are emptied and the cycle starts, on the direct
    // cable in state 0 (Tarn only), in the session in state 9.
    void open();
    // The keypad closes: state 5 becomes 0 and 13 becomes 9, the troubles window closes, no poll follows.
    void close();
    bool isOpen() const { return open_; }
    KeypadFamily family() const { return family_; }
    // The port went away or the session ended while the keypad was open.
    bool stopped() const { return stopped_; }

    // A key of the keypad (0..9, key::Hash, key::Star): queued for the keypad on screen while fewer than ten
    // wait. False when it was dropped.
    bool pressKey(uint8_t code, KeyInput input);
    // Tarn: the keypad (partition A to D, 0 to 3) on screen.
    void selectKeypad(int keypad);
    // The queue of the keypad on screen.
    const KeyQueue& shownQueue() const;

    // --- The troubles and clock windows.

    // The troubles window shows: the next poll asks for the troubles, and again every few seconds.
    void showTroubles();
    void closeTroubles();
    // "Tak" in the clock window: the panel's clock is set to this time by the next polls, until it confirms.
    void setClock(const ClockTime& time);

    // --- The main window.

    // The idle pass: while the keypad shows, a stopped cycle starts again (state 0 on the cable, state 9 in
    // the session) and a stopped response timer is restarted in states 5 and 13; without a keypad, 5 falls
    // back to 0 and 13 to 9.
    void idlePass();
    // The end-of-on-line dialog's choice (`TFormOnLnOff`), after the Tarn keypad closed on the cable.
    void endOnline(OnlineEnding ending);
    // The program's exit sequence ends the direct-cable on-line mode: 0x01 "EX.DWNL" 0x0D.
    void sendExitDownload();

    // --- The polls (`RsOnlinePoll`, `SessionOnlinePoll`, `VelaOnlinePoll`).
    void rsOnlinePoll(int keypad);
    void sessionOnlinePoll(int index);
    void velaOnlinePoll();

    // --- State the windows show.
    OnlineStatus status;
    VelaOnlineState vela;
    TroublesRequest troubles;
    ClockRequest clock;
    std::array<KeyQueue, 4> tarnQueues;
    KeyQueue miraQueue;
    KeyQueue velaQueue;

    // Listeners of the changes; the id removes one.
    using Listener = std::function<void(OnlineEvent)>;
    int addListener(Listener listener);
    void removeListener(int id);
    // "Pozostaw tryb On-Line" shows the Tarn keypad again; without a window the service reopens itself.
    std::function<void()> showTarnKeypad;

private:
    enum class Line { None, Direct, Session };

    void attach();
    void detach();
    void notify(OnlineEvent event);
    void startCycle();
    void stopCycle();
    void scheduleDetailsTick();
    void detailsTick();
    void checkSessionEnded();
    void linkLost();
    void stop();
    int sessionIndex() const;
    uint8_t nextKey();

    void onDirectReply(RingBuffer& ring);
    void refused(RingBuffer& ring, std::size_t at);
    bool takeDirectTroubles(RingBuffer& ring);
    void takeDirectStatus(RingBuffer& ring);
    void onSessionStatus(RingBuffer& ring);
    void onSessionTroubles(RingBuffer& ring);
    void onSessionClock(RingBuffer& ring);
    void onVelaReply(RingBuffer& ring);
    void onVelaBlock(uint8_t block, std::span<const uint8_t, 32> data);
    void velaBlock41(std::span<const uint8_t, 32> d);
    void velaBlock47(std::span<const uint8_t, 32> d);
    void onRetry();

    Workspace& ws_;
    TSerialPort& port_;
    Scheduler& scheduler_;
    ModemSession& session_;
    VelaBlockTransfer& velaTransfer_;

    bool open_ = false;
    bool stopped_ = false;
    KeypadFamily family_ = KeypadFamily::Tarn;
    Line line_ = Line::None;
    TimerId detailsTimer_ = 0;
    TimerId troublesPause_ = 0;
    TimerId restartStep_ = 0;
    TimerId reopenStep_ = 0;
    std::vector<std::pair<int, Listener>> listeners_;
    int nextListener_ = 1;
    // The port's lost-link handlers cannot be removed; they check this before they touch the service.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace panlink
