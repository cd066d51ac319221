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
#include "modem/session_frames.h"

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

// The buttons of the modem window as the procedure leaves them.
struct ModemButtons {
    bool answer = false;    // "&Odbierz"
    bool suspend = false;   // "Zawieś"
    bool call = false;      // "&Połącz"
    bool ok = false;        // only after a successful test from the modem details dialog
    bool minimise = false;  // "&Minimalizuj"
    bool close = true;
    std::string closeCaption = "&Zamknij";  // "&Zamknij", "&Przerwij", "Ro&złącz" or "&Zakończ"
};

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
    void endCommunication();

    // --- Session operations.
    void sendStartFrame();
    void sendKeepalive();
    void sendDisconnect();
    void sendSuspend();

    // --- What the window and the command line show.
    const std::vector<std::string>& memo() const { return memo_; }
    const std::string& caption() const { return caption_; }
    std::string titleLine() const;
    const ModemButtons& buttons() const { return buttons_; }
    bool optionRowVisible() const { return !isTarn(ws_.deviceKind); }
    bool optionRowEnabled() const { return buttons_.call; }
    bool miraOptionEnabled() const { return isMira(ws_.deviceKind); }
    bool windowVisible() const { return visible_; }
    bool trayIconVisible() const { return trayIcon_; }
    bool isTest() const { return test_; }
    ModemPhase phase() const { return phase_; }
    int initStep() const { return initStep_; }
    bool answeredCall() const { return answeredCall_; }
    bool disconnectPending() const { return disconnectPending_; }
    uint16_t helloRetries() const { return helloRetries_; }
    int keepaliveCount() const { return keepaliveCount_; }
    uint8_t lastErrorCode() const { return lastErrorCode_; }
    std::optional<Millis> connectedSince() const { return connectedSince_; }
    std::optional<Millis> suspendedAt() const { return suspendedAt_; }
    int pauseCounter() const { return pauseCounter_; }
    const std::optional<std::string>& computerPasswordOverride() const { return computerPasswordOverride_; }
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
        lostHandlers_.push_back(std::move(handler));
    }

    // --- What the transfers inside the session use.
    // The memo: a new line, text added to the last line, or an empty memo.
    void memoLine(std::string line) { addMemo(std::move(line)); }
    void memoAppend(std::string_view text) {
        replaceLastMemo(memo_.empty() ? std::string(text) : memo_.back() + std::string(text));
    }
    void memoClear() { clearMemo(); }
    // The computer password every command frame carries (an override while a data file is being chosen).
    std::vector<uint8_t> computerPassword(std::size_t count) const { return computerPasswordBytes(count); }
    // A fresh key byte, 0 to 126.
    uint8_t nextKey() { return freshKey(); }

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

    // The session: header check, start, keepalive and end.
    void headerCheck(RingBuffer& ring);
    void openSession();
    void refuseHeader(DeviceKind received, std::size_t keyRow, bool passwordMatched);
    // Opens the data file chosen for a calling panel (nothing: none chosen, or the question was cancelled) and
    // opens the session if it is the panel's, or refuses the header.
    void takeChosenFile(const std::optional<std::string>& fileName, DeviceKind received,
                        const std::vector<uint8_t>& receivedPassword, std::size_t keyRow, bool passwordMatches);
    void sessionTarnMira(RingBuffer& ring);
    void sessionVela(RingBuffer& ring);
    void startReply(bool restartTimer);
    void callbackAnnounced();
    void endConfirmed(bool tarnMiraInSession);
    void suspensionConfirmed();
    void startTimeout();
    void keepaliveTick();
    void armKeepalive();
    void stopKeepalive();
    bool repeatDisconnect();
    // The modem's hang-up, only where there is a modem: over the direct cable the panel's service port must
    // not hear modem commands.
    void hangUpLine(std::function<void()> done = {});
    void carrierLost(TSerialPort::CarrierLoss how);
    void transferGaveUp(TransferState state);
    // Ends the call under the session at once: the transfers stop, the line is dropped, back to idle (over
    // the cable to `stop_`).
    void dropCall(const std::string& reason, TransferState wasState);
    std::vector<uint8_t> computerPasswordBytes(std::size_t count) const;
    std::vector<uint8_t> panelPasswordOfImage(std::size_t count) const;
    uint8_t freshKey();

    // Helpers.
    void addMemo(std::string line);
    void clearMemo();
    void replaceLastMemo(std::string line);
    void changed();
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
    uint16_t helloRetries_ = 0;
    // The rings counted in the pending bytes so far (each one is taken once).
    int ringsSeen_ = 0;
    // ATDR sent in this call after the modem refused ATA.
    int originateRepeats_ = 0;
    // Disconnects sent again without a confirmation.
    int disconnectRepeats_ = 0;
    std::vector<std::function<void(TransferState)>> lostHandlers_;
    bool answeredCall_ = false;
    bool disconnectPending_ = false;
    std::optional<Millis> connectedSince_;
    std::optional<Millis> suspendedAt_;
    int pauseCounter_ = 0;
    ConnectOption option_ = ConnectOption::Remote;
    std::optional<std::string> computerPasswordOverride_;
    uint8_t lastErrorCode_ = 0;
    // Bumped whenever a header is handled, so that a choice answered late belongs to its own header.
    uint64_t headerGeneration_ = 0;

    std::vector<std::string> memo_;
    std::string caption_ = "Inicjowanie modemu";
    ModemButtons buttons_;
    bool visible_ = false;
    bool trayIcon_ = false;

    TimerId tickTimer_ = 0;
    TimerId keepaliveTimer_ = 0;
    TimerId answerStep_ = 0;
    int keepaliveCount_ = 0;
    Millis keepaliveInterval_{10000};
};

}  // namespace panlink
