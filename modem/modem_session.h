#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/host.h"
#include "core/workspace.h"
#include "link/port_settings.h"
#include "link/ring_buffer.h"
#include "link/serial_port.h"
#include "modem/modem_window_state.h"
#include "modem/session_frames.h"
#include "modem/session_handshake.h"

namespace panlink {

// Where a modem call stands.
enum class ModemPhase : uint8_t {
    Init = 0,
    Ringing = 1,
    AwaitHeader = 2,
    AwaitStart = 3,
    SendingStart = 4,
    SendingStop = 5,
    Idle = 6,
    CallSetup = 7,
    Connected = 8,
    DoubleCall = 9,
    RedialPause = 10,
    Dialling = 11,
    Redialling = 12,
};

// The text "&Połącz" shows in its warning box when it is pressed in a phase that cannot dial.
// Each fixed text goes through `translate` (when given) before a number joins it.
std::string phaseStatusText(ModemPhase phase,
                            const std::function<std::string(std::string_view)>& translate = {});

// The "   Połącz:" row: how the modem reaches the panel.
enum class ConnectOption { Remote, Local, MiraWithoutKeypad };  // "zdalnie", "lokalnie", "Mira bez manip."

// Handlers of the frames that belong to the session transfers and the on-line service. The session routes
// a complete frame to them with the frame at the ring's read index (not yet taken); an empty slot leaves the
// frame to the "Rx ???" fallback.
struct SessionHandlers {
    // Tarn and Mira "OK" frames by the command they answer.
    std::function<void(RingBuffer&)> readBlock;      // 'u' in modem_odczyt_
    std::function<void(RingBuffer&)> writeBlock;     // 'u' in modem_zapis_ (the prefetch before a write)
    std::function<void(RingBuffer&)> writeAck;       // 'R', 'Z', 0xA5 in modem_zapis_
    std::function<void(RingBuffer&)> onlineDisplay;  // 'Y' in modem_online_
    std::function<void(RingBuffer&)> onlineReply;    // 'i' in modem_online_
    std::function<void(RingBuffer&)> clockReply;     // 0x96 in modem_online_
    // Tarn and Mira refusals ("NG", already taken) of a read or write request.
    std::function<void()> readRefused;
    std::function<void()> writeRefused;
    // Vela replies.
    std::function<void(RingBuffer&)> velaOnline;    // "ol", 14 bytes
    std::function<void(RingBuffer&)> velaBlock;     // "rd", 38 bytes
    std::function<void(RingBuffer&)> velaWriteAck;  // "wr", 6 bytes
    std::function<void()> velaRefused;              // "ng" in modem_odczyt_ or modem_zapis_ (already taken)
};

// The modem connection procedure and the panel session on top of it: the AT initialisation, rings and
// answering, single and double calls, CONNECT, the panel's identification header, the start frame and its
// replies, keepalive, suspension and disconnect. It is driven by received bytes, the response timer and the
// user's buttons, and leaves its memo lines, caption and buttons as state that the modem window and the
// command line both show.
class ModemSession {
    friend class SessionHandshake;

public:
    ModemSession(Workspace& workspace, TSerialPort& port, Scheduler& scheduler);
    ~ModemSession();
    ModemSession(const ModemSession&) = delete;
    ModemSession& operator=(const ModemSession&) = delete;

    // --- Entry points of the procedure.

    // Starts the initialisation with a profile (normally the port's modem record; a temporary record during
    // the modem test, `test` then set). The modem port must be open.
    void start(LinkSettings& profile, bool test = false);
    // "&Odbierz".
    void pressAnswer();
    // "&Połącz": dials, or answers at once with the local options.
    void pressCall();
    // The close button, whatever its caption.
    void pressClose();
    // "Zawieś".
    void pressSuspend();
    // Any key pressed in the window (ends the first call of a double call).
    void pressKey();
    // "&Minimalizuj" hides the window to its icon; the icon shows it again.
    void minimise();
    void restore();
    // Closing the window: hangs up, closes the modem port, `TransferState` becomes `stop_`.
    void closeWindow();
    // Ends the modem test of the details dialog as closing its window does, and forgets the test's
    // temporary record, which its owner is about to free.
    void endTest();
    // The "   Połącz:" row; rewrites the memo with instructions while "&Połącz" is visible.
    void setOption(ConnectOption option);
    ConnectOption option() const { return option_; }
    // The main window's "Zakończ komunikację" over the direct cable: disconnect, then `stop_`.
    void endCommunication() { session_.endCommunication(); }

    // --- Session operations.
    void sendStartFrame() { session_.sendStartFrame(); }
    void sendKeepalive() { session_.sendKeepalive(); }
    void sendDisconnect() { session_.sendDisconnect(); }
    void sendSuspend() { session_.sendSuspend(); }

    // --- What the window and the command line show.
    const std::vector<std::string>& memo() const { return view_.memo; }
    const std::string& caption() const { return view_.caption; }
    std::string titleLine() const;
    const ModemButtons& buttons() const { return view_.buttons; }
    bool optionRowVisible() const { return !isTarn(ws_.deviceKind); }
    bool optionRowEnabled() const { return view_.buttons.call; }
    bool miraOptionEnabled() const { return isMira(ws_.deviceKind); }
    bool windowVisible() const { return view_.visible; }
    bool trayIconVisible() const { return view_.trayIcon; }
    bool isTest() const { return test_; }
    ModemPhase phase() const { return phase_; }
    int initStep() const { return initStep_; }
    bool answeredCall() const { return answeredCall_; }
    bool disconnectPending() const { return session_.disconnectPending_; }
    uint16_t helloRetries() const { return session_.helloRetries_; }
    int keepaliveCount() const { return session_.keepaliveCount_; }
    uint8_t lastErrorCode() const { return session_.lastErrorCode_; }
    std::optional<Millis> connectedSince() const { return connectedSince_; }
    std::optional<Millis> suspendedAt() const { return suspendedAt_; }
    int pauseCounter() const { return pauseCounter_; }
    const std::optional<std::string>& computerPasswordOverride() const {
        return session_.computerPasswordOverride_;
    }
    // Whether the session is open (from the start reply on) and idle or busy with a transfer.
    bool sessionOpen() const {
        return ws_.sessionMode == SessionMode::Open && isSessionState(ws_.transferState());
    }

    // --- Hooks of the host.
    // Each memo line as it is written (also a replaced last line).
    std::function<void(const std::string&)> onMemoLine;
    // Asks for the panel's number ("Numer telefonu", "Numer telefonu centrali:") and hands over what was typed
    // later, from the host's event loop (nothing when cancelled): the line goes on meanwhile.
    using DialNumberAnswer = std::function<void(std::optional<std::string>)>;
    std::function<void(DialNumberAnswer)> askDialNumber;
    // Closes the troubles, clock and keypad windows of the on-line service.
    std::function<void()> closeOnlineWindows;
    // The main window takes the kind of the session's panel (menus, editor).
    std::function<void()> takeKind;
    SessionHandlers handlers;
    // The maker's web address the notice about a newer Vela names (a setting of the installation).
    std::string makerWebAddress;

    // The response timer's interval over the session.
    Millis sessionInterval() const { return Millis(ws_.modemOverRs ? 1000 : 5000); }
    // Runs the response-timeout handling at once (a refusal outside a transfer).
    void timeoutNow();
    // Called when the session or the call under it ends abruptly (the carrier lost, the response timer gave
    // up) with the state the session was in: the transfers inside it drop what they had under way.
    void addSessionLostHandler(std::function<void(TransferState)> handler) {
        session_.lostHandlers_.push_back(std::move(handler));
    }

    // --- What the transfers inside the session use.
    // The memo: a new line, text added to the last line, or an empty memo.
    void memoLine(std::string line) { view_.addLine(std::move(line)); }
    void memoAppend(std::string_view text) { view_.appendToLast(text); }
    void memoClear() { view_.clear(); }
    // The computer password every command frame carries (an override while a data file is being chosen).
    std::vector<uint8_t> computerPassword(std::size_t count) const { return session_.computerPasswordBytes(count); }
    // A fresh key byte, 0 to 126.
    uint8_t nextKey() { return session_.freshKey(); }

private:
    // Takes the port's receivers, the modem-state retry and the timeout hooks.
    void attach();
    // The connection procedure: initialisation, rings, calls and the one-second tick.
    void showWindow();
    void initStep0();
    void initStep1();
    void initReceive(RingBuffer& ring);
    void initFailed();
    void callControl(RingBuffer& ring);
    bool handleRing(RingBuffer& ring);
    void answerRing();
    void timeoutStep();
    void backToIdle();
    void forceHangUp();
    void modemLost();
    void tick();
    void scheduleTick();
    void singleCall(const std::string& number);
    std::string convertedNumber() const;
    bool doubleCallAllowed() const;
    uint8_t ringsBeforeAnswer() const;
    void instructions();

    // The modem's hang-up, only where there is a modem: over the direct cable the panel's service port must
    // not hear modem commands.
    void hangUpLine(std::function<void()> done = {});

    // Helpers.
    void restartTimer(Millis interval);
    void stopTimer();
    void send(std::string_view text);
    void send(const std::vector<uint8_t>& frame);
    std::string tr(std::string_view text) const { return ws_.tr(text); }

    Workspace& ws_;
    TSerialPort& port_;
    Scheduler& clock_;
    LinkSettings* profile_ = nullptr;
    bool test_ = false;

    ModemPhase phase_ = ModemPhase::Init;
    int initStep_ = 0;
    // Step 0 waits for its hang-up to be over before it counts its settling time.
    bool initHangUpOver_ = false;
    // Lets a continuation handed to the port notice that the procedure is gone.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    // The rings counted in the pending bytes so far (each one is taken once).
    int ringsSeen_ = 0;
    // ATDR sent in this call after the modem refused ATA.
    int originateRepeats_ = 0;
    bool answeredCall_ = false;
    std::optional<Millis> connectedSince_;
    std::optional<Millis> suspendedAt_;
    int pauseCounter_ = 0;
    ConnectOption option_ = ConnectOption::Remote;

    ModemWindowState view_;
    SessionHandshake session_{*this, ws_, port_, clock_, view_};

    TimerId tickTimer_ = 0;
    TimerId answerStep_ = 0;
};

}  // namespace panlink
