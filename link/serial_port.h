#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/host.h"
#include "core/workspace.h"
#include "link/link_indicators.h"
#include "link/port_settings.h"
#include "link/receive_routing.h"
#include "link/response_timer.h"
#include "link/ring_buffer.h"
#include "link/serial_device.h"

namespace panlink {

// `TSerialPort`: the one serial link all device traffic passes through. It owns the two settings records,
// the sender (one frame at a time, written after a short delay), the receive ring, the routing of received
// data to the protocol of the current `TransferState`, and the response timer policy shared by every
// protocol. The platform port behind it is a SerialDevice; time comes from the Scheduler.
//
// Protocols plug in as receivers and retries:
//   port.setReceiver(Receiver::RsBlockRead, [&](RingBuffer& ring) { ...reply handler... });
//   port.setRetry(TransferState::ReadConfig, [&] { ...repeat the request... });
// and drive the link with send(), ring() and responseTimer().
class TSerialPort : public SerialListener {
public:
    using ReceiveHandler = std::function<void(RingBuffer&)>;
    using RetryHandler = std::function<void()>;

    static constexpr std::size_t kTxCapacity = 32767;
    // Every frame goes out this long after it was handed over...
    static constexpr Millis kSendDelay{50};
    // ...and this much longer in the modem states, unless the session runs over the direct cable.
    static constexpr Millis kModemSendDelay{300};
    // The counted timeout at which the response timer gives up.
    static constexpr int kTimeoutLimit = 6;

    enum class OpenFailure { Silent, Report };

    // Hooks of the timeout policy that belong to protocols written elsewhere.
    struct TimeoutHooks {
        // Every tick clears the last error code of the session frames.
        std::function<void()> clearSessionError;
        // In the modem states: repeats the disconnect and returns true when one is pending.
        std::function<bool()> repeatPendingDisconnect;
        // The timer gave up in this state ("Centrala alarmowa nie odpowiada."); the state is left already.
        std::function<void(TransferState)> gaveUp;
    };

    // How the modem said that the carrier is gone.
    enum class CarrierLoss { NoCarrierResult, DetectLineDropped };

    TSerialPort(Workspace& workspace, SerialDevice& device, Scheduler& scheduler);
    ~TSerialPort() override;
    TSerialPort(const TSerialPort&) = delete;
    TSerialPort& operator=(const TSerialPort&) = delete;

    // The settings records: the direct cable ("PortRS") and the modem ("ModemRS").
    LinkSettings directSettings;
    LinkSettings modemSettings;
    LinkSettings& settings(PortRole role) {
        return role == PortRole::Direct ? directSettings : modemSettings;
    }

    // Opens a port the way the shell does: the direct port gets the per-kind line adjustments first (radio
    // base 9600 baud no parity, GSM 4800 no parity, Mira+ and Mira 6 the local speed, others 4800).
    // `TransferState` becomes 0. A port that stays closed is reported, when asked, with the "Ding" sound
    // and "Port:" + name + " niedostępny lub już w użyciu!".
    bool openPort(PortRole role, OpenFailure failure = OpenFailure::Silent);
    // Opens with a record as it stands (the modem test opens with a temporary record).
    bool open(LinkSettings& record, PortRole role, OpenFailure failure = OpenFailure::Silent);
    // Closes the open port and clears its record's open flag; a frame not yet written is dropped.
    void close();
    // "ATH\r" written at once (a frame still waiting for the sender is dropped: nothing queued before the
    // hang-up belongs to the call after it), then DTR dropped for 500 ms after 100 ms, then the input purged;
    // done runs at the end (at once when the port is closed).
    void hangUp(std::function<void()> done = {});
    // The shell's way to leave a port: hang up, then close.
    void hangUpAndClose(std::function<void()> done = {});

    bool isOpen() const { return device_.isOpen() && openRole_.has_value(); }
    std::optional<PortRole> openRole() const { return openRole_; }
    std::string portName() const;

    // Line changes on the open port, by record index.
    void setParity(uint8_t parityIndex);
    void setBaud(uint8_t baudIndex);
    // The line settings last applied to the device.
    const LineSettings& currentLine() const { return line_; }
    SerialDevice& device() { return device_; }

    // `Send`: hands a frame to the sender and returns at once. An idle sender takes it at once and writes it
    // 50 ms later (350 ms in the modem states without `ModemOverRs`); the response timer starts when the
    // bytes have left the line (or after the 2000 ms completion limit). Only a frame handed over while the
    // sender is still busy with the previous one waits, and a later one replaces it. False for a frame
    // larger than the transmit buffer.
    bool send(std::span<const uint8_t> frame);
    bool send(std::string_view frame);
    bool framePending() const { return senderStep_ != 0 || awaitingDrain_ || !txBuffer_.empty(); }
    // How long a write may take to leave before it counts as failed.
    static constexpr Millis kWriteCompletionLimit{2000};

    // Called when the device goes away or a frame is due on a closed port during a transfer, after the link
    // has ended the transfer: the protocols drop the steps they still had scheduled.
    void addLinkLostHandler(std::function<void()> handler) { lostHandlers_.push_back(std::move(handler)); }

    // The receive ring the protocols read.
    RingBuffer& ring() { return ring_; }
    const RingBuffer& ring() const { return ring_; }

    ResponseTimer& responseTimer() { return timer_; }
    // The response timer's handling at once, as if it had run out (a refusal that needs the state's retry),
    // except that the last error code of the session frames stays.
    void timeoutNow();
    // The modem port reported the carrier gone: its "NO CARRIER" result among the received bytes, in any
    // state, or the carrier-detect line dropping where the device reports that line.
    std::function<void(CarrierLoss)> onCarrierLost;
    // The last known CTS state (true after opening).
    bool lastCts() const { return cts_; }

    // The port's receiving side for a protocol that runs apart from the transfer state's own: received data
    // and the response timer's ticks go to it (to `onTimeout` when it has one) until it releases the claim.
    // A new claim replaces the one before.
    void claim(Claimant claimant, std::function<void()> onTimeout = {});
    void release(Claimant claimant);
    Claimant claimant() const { return claimant_; }

    void setReceiver(Receiver receiver, ReceiveHandler handler);
    ReceiveHandler receiver(Receiver receiver) const {
        return receivers_[static_cast<std::size_t>(receiver)];
    }
    void setRetry(TransferState state, RetryHandler retry);
    // The retry registered for a state, so that a protocol sharing the state with another family can chain.
    RetryHandler retry(TransferState state) const { return retries_[toByte(state) & 0x0F]; }
    TimeoutHooks hooks;

    LinkIndicators& indicators() { return indicators_; }
    const LinkIndicators& indicators() const { return indicators_; }
    // Recomputes the indicators (advancing the progress bar by the received count) and asks the windows to
    // redraw them.
    void refreshIndicators(std::size_t received = 0);

    // SerialListener: the host hands the device's events over on the engine's thread.
    void bytesReceived(std::span<const uint8_t> bytes) override;
    void ctsChanged(bool on) override { cts_ = on; }
    void carrierChanged(bool on) override;
    void deviceLost() override;
    void writeCompleted() override;

private:
    void takeFrame();
    void writeTakenFrame();
    void finishWrite();
    void linkLost(const std::string& name);
    std::string unavailableText(const std::string& name) const;
    void handleReceived();
    bool searchLocalSpeed();
    void route();
    bool callReceiver(Receiver receiver);
    void onResponseTimeout();
    void runTimeoutPolicy(bool clearSessionError);
    void watchCarrier(std::span<const uint8_t> bytes);
    void runRetry(TransferState state);
    void setOpenFlags(PortRole role, bool open);
    void cancelHangUp();

    Workspace& ws_;
    SerialDevice& device_;
    Scheduler& scheduler_;
    RingBuffer ring_;
    ResponseTimer timer_;
    std::vector<uint8_t> txBuffer_;  // handed over, not yet taken by the sender
    std::vector<uint8_t> taken_;     // taken, waiting for its delay
    TimerId senderStep_ = 0;
    bool awaitingDrain_ = false;
    TimerId drainLimit_ = 0;
    std::vector<std::function<void()>> lostHandlers_;
    std::array<TimerId, 2> hangUpSteps_{};
    // Completions still due for writes made outside the sender (the hang-up's "ATH"), heard before any of
    // the sender's own.
    int directWrites_ = 0;
    // The last bytes received on the modem port, so that a "NO CARRIER" split over two receives is seen.
    std::string carrierTail_;
    std::optional<PortRole> openRole_;
    LineSettings line_;
    bool cts_ = true;
    LinkIndicators indicators_;
    std::array<ReceiveHandler, kReceiverCount> receivers_;
    Claimant claimant_ = Claimant::None;
    std::function<void()> claimTimeout_;
    std::array<RetryHandler, 16> retries_;
};

// The link under a plain name, for code and tests that do not think in the original class names.
using SerialLink = TSerialPort;

}  // namespace panlink
