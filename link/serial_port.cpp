/*
 * Drives one serial device for whichever of the two settings records is open, sending one frame at
 * a time: a scheduled delay, a write, then a wait for the device's completion before the response
 * timer starts. A frame handed to send waits in txBuffer_ and moves to taken_ when the sender
 * takes it. It is written when senderStep_ fires, and awaitingDrain_ and drainLimit_ then hold the
 * write until writeCompleted or the limit ends it in finishWrite, which takes any frame that
 * arrived meanwhile. close, deviceLost and hangUp reset the same sender state, and the destructor
 * cancels every scheduled step.
 */
#include "link/serial_port.h"

#include <string_view>
#include <utility>

namespace panlink {

TSerialPort::TSerialPort(Workspace& workspace, SerialDevice& device, Scheduler& scheduler)
    : ws_(workspace),
      device_(device),
      scheduler_(scheduler),
      timer_(scheduler, [this] { onResponseTimeout(); }) {
    // Device events come back through the SerialListener overrides; the destructor removes this
    // registration again.
    device_.setListener(this);
}

TSerialPort::~TSerialPort() {
    // Every scheduled step captures this, so each pending one is cancelled before the object goes.
    if (senderStep_ != 0)
        scheduler_.cancel(senderStep_);
    if (drainLimit_ != 0)
        scheduler_.cancel(drainLimit_);
    cancelHangUp();
    // Cleared last, so the device cannot call back into a port being destroyed.
    device_.setListener(nullptr);
}

std::string TSerialPort::portName() const {
    // With no port open, the direct record's name is shown.
    const PortRole role = openRole_.value_or(PortRole::Direct);
    return role == PortRole::Direct ? directSettings.port.portName.text()
                                    : modemSettings.port.portName.text();
}

bool TSerialPort::openPort(PortRole role, OpenFailure failure) {
    // Only the direct record is adjusted, and the adjustments are written into the record itself,
    // so they outlast the call; a modem record opens with its baud and parity as stored.
    LinkSettings& record = settings(role);
    if (role == PortRole::Direct) {
        const DeviceKind k = ws_.deviceKind;
        if (isRadioBase(k)) {
            record.port.baud = kBaud9600;
            record.port.parity = static_cast<uint8_t>(Parity::None);
        } else if (isGsm(k)) {
            record.port.baud = kBaud4800;
            record.port.parity = static_cast<uint8_t>(Parity::None);
        } else if (k >= kind::MiraPlus && k <= 0x6F) {
            record.port.baud = ws_.localSpeedIndex;
        } else {
            // Parity stays as the record has it in this branch.
            record.port.baud = kBaud4800;
        }
    }
    return open(record, role, failure);
}

bool TSerialPort::open(LinkSettings& record, PortRole role, OpenFailure failure) {
    // One port at a time: the other one goes first, so that its record does not stay marked open.
    if (openRole_ && *openRole_ != role)
        close();

    // The receive ring and CTS start fresh on every open, even when the device was already open.
    ring_.clear();
    cts_ = true;
    line_ = record.port.line();
    device_.setParity(line_.parity);
    device_.setStopBits(line_.stopBits);
    device_.setDataBits(line_.dataBits);
    device_.setBaudRate(line_.baudRate);
    const std::string name = record.port.portName.text();
    // An already open device is kept as it is, with only its line settings changed, and an empty
    // name leaves a closed device closed.
    if (!device_.isOpen() && !name.empty())
        device_.open(name, line_);

    if (device_.isOpen()) {
        openRole_ = role;
        record.port.open = 1;
        setOpenFlags(role, true);
        device_.setDtr(record.port.dtr == 1);
        device_.setRts(record.port.rts == 1);
        timer_.setAllowance(device_.responseAllowance());
    } else if (failure == OpenFailure::Report) {
        ws_.ui().playSound(Sound::Ding);
        ws_.ui().showMessage(MessageKind::Error, unavailableText(name));
    }
    // The transfer state goes to Idle whether or not the open succeeded.
    ws_.setTransferState(TransferState::Idle);
    refreshIndicators();
    // True only when the device is open and a role was recorded.
    return isOpen();
}

void TSerialPort::close() {
    if (senderStep_ != 0)
        scheduler_.cancel(senderStep_);
    senderStep_ = 0;
    if (drainLimit_ != 0)
        scheduler_.cancel(drainLimit_);
    drainLimit_ = 0;
    awaitingDrain_ = false;
    txBuffer_.clear();
    taken_.clear();
    // Owed completion counts are reset, so after the next open completions go to the sender's own
    // writes.
    directWrites_ = 0;
    carrierTail_.clear();
    cancelHangUp();
    if (device_.isOpen())
        device_.close();
    if (openRole_) {
        settings(*openRole_).port.open = 0;
        setOpenFlags(*openRole_, false);
    }
    openRole_.reset();
    refreshIndicators();
}

void TSerialPort::hangUp(std::function<void()> done) {
    // On a closed port done runs before hangUp returns.
    if (!isOpen()) {
        if (done)
            done();
        return;
    }
    // A hang-up already under way loses its remaining steps, its done callback included.
    cancelHangUp();
    // The hang-up goes out now, not after the sender's delay, and whatever waited for the sender goes with
    // the call.
    if (senderStep_ != 0)
        scheduler_.cancel(senderStep_);
    senderStep_ = 0;
    txBuffer_.clear();
    taken_.clear();
    if (awaitingDrain_) {
        awaitingDrain_ = false;
        if (drainLimit_ != 0)
            scheduler_.cancel(drainLimit_);
        drainLimit_ = 0;
        // The abandoned frame's completion is still to come, before the hang-up's own.
        ++directWrites_;
    }
    // Counted before the write: a device may report the completion from inside write() itself.
    static constexpr std::string_view kHangUp = "ATH\r";
    ++directWrites_;
    if (device_.write(
            std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(kHangUp.data()), kHangUp.size())) < 0) {
        // A write that failed at once is not counted, so the next completion goes to the sender's
        // frame again.
        --directWrites_;
    }
    // Timing: ATH at 0 ms, DTR low at 100 ms, DTR high and input purged at 600 ms, then done. Each
    // step checks isOpen because the port may close in between, and done runs either way.
    hangUpSteps_[0] = scheduler_.runAfter(Millis(100), [this, done = std::move(done)]() mutable {
        hangUpSteps_[0] = 0;
        if (isOpen())
            device_.setDtr(false);
        hangUpSteps_[1] = scheduler_.runAfter(Millis(500), [this, done = std::move(done)] {
            hangUpSteps_[1] = 0;
            if (isOpen()) {
                device_.setDtr(true);
                device_.purgeInput();
            }
            if (done)
                done();
        });
    });
}

void TSerialPort::hangUpAndClose(std::function<void()> done) {
    // close runs in the hang-up's last step, or at once when the port was already closed.
    hangUp([this, done = std::move(done)] {
        close();
        if (done)
            done();
    });
}

void TSerialPort::cancelHangUp() {
    for (TimerId& step : hangUpSteps_) {
        if (step != 0)
            scheduler_.cancel(step);
        step = 0;
    }
}

void TSerialPort::setParity(uint8_t parityIndex) {
    // An index without a parity leaves the line and the device unchanged; the settings record is
    // not touched in either case.
    if (auto parity = parityFromIndex(parityIndex)) {
        line_.parity = *parity;
        device_.setParity(*parity);
    }
}

void TSerialPort::setBaud(uint8_t baudIndex) {
    // As in setParity, an unknown index is ignored.
    if (auto baud = baudFromIndex(baudIndex)) {
        line_.baudRate = *baud;
        device_.setBaudRate(*baud);
    }
}

void TSerialPort::setOpenFlags(PortRole role, bool open) {
    if (role == PortRole::Direct) {
        ws_.directPortOpen = open;
    } else {
        ws_.modemPortOpen = open;
    }
}

bool TSerialPort::send(std::span<const uint8_t> frame) {
    // An oversized frame is traced and refused, and the queued frame stays as it was.
    if (frame.size() > kTxCapacity) {
        ws_.trace("Tx frame too long: " + std::to_string(frame.size()));
        return false;
    }
    // Replaces any frame still waiting here, so of several quick sends only the newest is written.
    txBuffer_.assign(frame.begin(), frame.end());
    // The sender is busy while a step is scheduled or a write awaits completion; in that case
    // finishWrite takes this frame later.
    if (senderStep_ == 0 && !awaitingDrain_)
        takeFrame();
    return true;
}

bool TSerialPort::send(std::string_view frame) {
    return send(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(frame.data()), frame.size()));
}

// The sender takes the frame waiting in the transmit buffer, waits (longer in the modem states) and writes
// it.
void TSerialPort::takeFrame() {
    taken_.swap(txBuffer_);
    txBuffer_.clear();
    // Example: 50 ms normally, and 50 + 300 = 350 ms in a modem state unless modemOverRs is set.
    Millis delay = kSendDelay;
    if (isModemState(ws_.transferState()) && !ws_.modemOverRs)
        delay += kModemSendDelay;
    senderStep_ = scheduler_.runAfter(delay, [this] { writeTakenFrame(); });
}

void TSerialPort::writeTakenFrame() {
    senderStep_ = 0;
    std::vector<uint8_t> frame;
    // Moved out first, so taken_ is free before finishWrite below can start the next frame.
    frame.swap(taken_);
    if (!isOpen()) {
        // A request due on a port that is gone would leave the transfer waiting for ever.
        if (ws_.transferState() != TransferState::Idle)
            linkLost(portName());
        refreshIndicators();
        return;
    }
    // An empty frame is not written and does not start the response timer, because finishWrite
    // sees no awaited write; it only lets the next frame go.
    if (frame.empty()) {
        finishWrite();
        return;
    }
    awaitingDrain_ = true;
    // If no completion is reported, this limit ends the write after 2000 ms and the response timer
    // starts anyway.
    drainLimit_ = scheduler_.runAfter(kWriteCompletionLimit, [this] {
        drainLimit_ = 0;
        ws_.trace("Tx failed");
        finishWrite();
    });
    // A failed write is left to the response timer, which repeats the request.
    if (device_.write(frame) < 0 && awaitingDrain_) {
        // awaitingDrain_ is already false when the device reported completion from inside write;
        // finishWrite has then run and is not repeated.
        ws_.trace("Tx failed");
        finishWrite();
    }
}

void TSerialPort::writeCompleted() {
    // Owed completions from hang-up writes are consumed first and never end the sender's write.
    if (directWrites_ > 0) {
        --directWrites_;
        return;
    }
    // A completion with nothing awaited, for example after the drain limit fired, is ignored.
    if (awaitingDrain_)
        finishWrite();
}

void TSerialPort::watchCarrier(std::span<const uint8_t> bytes) {
    // Outside the modem role, or with no listener, the tail is dropped so old bytes cannot match
    // later.
    if (openRole_ != PortRole::Modem || !onCarrierLost) {
        carrierTail_.clear();
        return;
    }
    static constexpr std::string_view kNoCarrier = "NO CARRIER";
    carrierTail_.append(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    if (carrierTail_.find(kNoCarrier) != std::string::npos) {
        carrierTail_.clear();
        onCarrierLost(CarrierLoss::NoCarrierResult);
        return;
    }
    // Only the last nine bytes are kept, one short of the ten-byte result. With 14 bytes held, the
    // first 5 are erased, so a result split across receives still matches after the next append.
    if (carrierTail_.size() >= kNoCarrier.size())
        carrierTail_.erase(0, carrierTail_.size() - (kNoCarrier.size() - 1));
}

void TSerialPort::carrierChanged(bool on) {
    // Only a drop of the line counts, and only on the modem port.
    if (!on && openRole_ == PortRole::Modem && onCarrierLost)
        onCarrierLost(CarrierLoss::DetectLineDropped);
}

void TSerialPort::finishWrite() {
    // Only a write that was actually awaited starts the response timer.
    const bool wrote = awaitingDrain_;
    awaitingDrain_ = false;
    if (drainLimit_ != 0)
        scheduler_.cancel(drainLimit_);
    drainLimit_ = 0;
    if (wrote)
        timer_.start();
    refreshIndicators();
    // A frame handed over during the write is taken now and gets its own send delay.
    if (!txBuffer_.empty() && senderStep_ == 0)
        takeFrame();
}

void TSerialPort::setReceiver(Receiver receiver, ReceiveHandler handler) {
    receivers_[static_cast<std::size_t>(receiver)] = std::move(handler);
}

void TSerialPort::setRetry(TransferState state, RetryHandler retry) {
    // The slot is the low four bits of the state byte; for example, a state byte of 0x12 uses slot
    // 2.
    retries_[toByte(state) & 0x0F] = std::move(retry);
}

void TSerialPort::refreshIndicators(std::size_t received) {
    indicators_.bufferFill = ring_.available();
    indicators_.activity = ring_.writeIndex();
    // The caption marks read and write states; other states clear it, and the progress bar is then
    // not advanced.
    switch (ws_.transferState()) {
        case TransferState::ReadConfig:
        case TransferState::ReadEvents:
        case TransferState::ModemRead:
            indicators_.progressCaption = ws_.tr("Odczyt: ");
            break;
        case TransferState::WriteConfig:
        case TransferState::ModemWrite:
            indicators_.progressCaption = ws_.tr("Zapis: ");
            break;
        default:
            indicators_.progressCaption.clear();
            break;
    }
    if (!indicators_.progressCaption.empty() && received > 0)
        indicators_.progress.advanceBy(received);
    const bool modem = openRole_ == PortRole::Modem;
    indicators_.portText = modem ? ws_.tr("Modem na ") + portName() : portName();
    indicators_.portOpen = isOpen();
    ws_.ui().refresh(View::Indicators);
}

void TSerialPort::deviceLost() {
    // Captured before openRole_ is reset, since portName depends on the open role.
    const std::string name = portName();
    ws_.trace("Port " + name + " lost");
    // The same sender reset as in close, except that the device is not closed.
    if (senderStep_ != 0)
        scheduler_.cancel(senderStep_);
    senderStep_ = 0;
    if (drainLimit_ != 0)
        scheduler_.cancel(drainLimit_);
    drainLimit_ = 0;
    awaitingDrain_ = false;
    txBuffer_.clear();
    taken_.clear();
    directWrites_ = 0;
    carrierTail_.clear();
    cancelHangUp();
    if (openRole_) {
        settings(*openRole_).port.open = 0;
        setOpenFlags(*openRole_, false);
    }
    openRole_.reset();
    if (ws_.transferState() != TransferState::Idle)
        linkLost(name);
    refreshIndicators();
}

// Nothing can answer any more: the transfer ends now, with the message of a port that is not there, instead
// of waiting for a response timer that no write will ever start.
void TSerialPort::linkLost(const std::string& name) {
    // The timer is stopped and the ring emptied before the handlers run, so no retry follows and
    // stale bytes are gone.
    timer_.stop();
    timer_.clearCount();
    ring_.discard();
    for (const auto& handler : lostHandlers_)
        handler();
    // The state goes to Idle after the handlers; the pending error then carries the
    // unavailable-port text.
    ws_.setTransferState(TransferState::Idle);
    ws_.setPendingError(unavailableText(name));
}

// A port over the network also says where it is and what went wrong there.
std::string TSerialPort::unavailableText(const std::string& name) const {
    std::string text = ws_.tr("Port:") + name + ws_.tr(" niedostępny lub już w użyciu!");
    // Appended on its own line only when the device gives a failure text.
    const std::string detail = device_.failureText();
    if (!detail.empty())
        text += "\n" + detail;
    return text;
}

}  // namespace panlink
