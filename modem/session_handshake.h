#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/workspace.h"
#include "link/ring_buffer.h"
#include "link/serial_port.h"
#include "modem/modem_window_state.h"

namespace panlink {

class ModemSession;

// The panel session on top of a call: the panel's identification header and the choice of its data file,
// the start frame and its replies, the routing of session frames to the transfers and the on-line service,
// keepalive, suspension and disconnect, and the end of the session when the line under it is lost. It is
// the session half of `ModemSession`, which owns it and hands it the received frames; the call itself (the
// phase, the hang-up, the return to idle) stays with the procedure.
class SessionHandshake {
public:
    SessionHandshake(ModemSession& modem, Workspace& workspace, TSerialPort& port, Scheduler& scheduler,
                     ModemWindowState& view);
    ~SessionHandshake();
    SessionHandshake(const SessionHandshake&) = delete;
    SessionHandshake& operator=(const SessionHandshake&) = delete;

    // Frames sent.
    void sendStartFrame();
    void sendKeepalive();
    void sendDisconnect();
    void sendSuspend();
    // A disconnect without its confirmation is sent again; false when none is pending.
    bool repeatDisconnect();
    void endCommunication();

    // Frames received, by the port's receiver slots.
    void headerCheck(RingBuffer& ring);
    void sessionTarnMira(RingBuffer& ring);
    void sessionVela(RingBuffer& ring);
    // The start frame was not answered: sent again, or the call ends.
    void startTimeout();
    void endConfirmed(bool tarnMiraInSession);

    void stopKeepalive();
    // The line under the session is gone.
    void carrierLost(TSerialPort::CarrierLoss how);
    void transferGaveUp(TransferState state);
    void dropCall(const std::string& reason, TransferState wasState);

    std::vector<uint8_t> computerPasswordBytes(std::size_t count) const;
    // A fresh key byte, 0 to 126.
    uint8_t freshKey();

    uint16_t helloRetries_ = 0;
    // Disconnects sent again without a confirmation.
    int disconnectRepeats_ = 0;
    bool disconnectPending_ = false;
    // The computer password while a calling panel's data file is being chosen.
    std::optional<std::string> computerPasswordOverride_;
    uint8_t lastErrorCode_ = 0;
    int keepaliveCount_ = 0;
    std::vector<std::function<void(TransferState)>> lostHandlers_;

private:
    void openSession();
    void refuseHeader(DeviceKind received, std::size_t keyRow, bool passwordMatched);
    // Opens the data file chosen for a calling panel (nothing: none chosen, or the question was cancelled) and
    // opens the session if it is the panel's, or refuses the header.
    void takeChosenFile(const std::optional<std::string>& fileName, DeviceKind received,
                        const std::vector<uint8_t>& receivedPassword, std::size_t keyRow, bool passwordMatches);
    void startReply(bool restartTimer);
    void callbackAnnounced();
    void suspensionConfirmed();
    void keepaliveTick();
    void armKeepalive();
    std::vector<uint8_t> panelPasswordOfImage(std::size_t count) const;

    void restartTimer(Millis interval);
    void stopTimer();
    void send(const std::vector<uint8_t>& frame);
    Millis sessionInterval() const;
    std::string tr(std::string_view text) const { return ws_.tr(text); }

    ModemSession& modem_;
    Workspace& ws_;
    TSerialPort& port_;
    Scheduler& clock_;
    ModemWindowState& view_;
    // Bumped whenever a header is handled, so that a choice answered late belongs to its own header.
    uint64_t headerGeneration_ = 0;
    TimerId keepaliveTimer_ = 0;
    Millis keepaliveInterval_{10000};
};

}  // namespace panlink
