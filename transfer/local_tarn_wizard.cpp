/*
 * Walks the installer through bringing a Tarn into service mode over the direct cable, or shows
 * the Mira instructions. While showing, it claims the port and takes over the direct on-line
 * receiver, keeping the previous one for close to put back. Steps advance from pressOk and from
 * onReceive: step 1 waits for OK, step 2 sends '?' every kProbeInterval until the panel answers,
 * step 3 sends a second probe every kTroublesInterval until its answer arrives, and step 4 waits
 * for the closing OK. Probes run on a self-rescheduling timer whose newest id is kept in timer_.
 */
#include "transfer/local_tarn_wizard.h"

namespace panlink {

namespace {

// The troubles answer carries '=' at this offset after the marker, and the bytes before it are
// dropped.
constexpr std::size_t kTroublesReplySize = 14;
constexpr std::size_t kStatusReplySize = 42;

bool isLocalMira(DeviceKind k) {
    return k >= kind::MiraPlus && k <= 0x6F;
}

}  // namespace

LocalTarnWizard::LocalTarnWizard(Workspace& workspace, TSerialPort& port, Scheduler& scheduler)
    : ws_(workspace), port_(port), scheduler_(scheduler) {}

LocalTarnWizard::~LocalTarnWizard() {
    // The probe timer and the receiver both call into this object, so they are taken back before
    // it goes.
    if (showing_)
        close();
}

std::string LocalTarnWizard::caption() const {
    return mira_ ? tr("Mira - RS232") : tr("Połącz z Tarn");
}

std::string LocalTarnWizard::portLine() const {
    return tr("Port: ") + port_.directSettings.port.portName.text();
}

void LocalTarnWizard::notify() {
    if (changed)
        changed();
}

void LocalTarnWizard::show() {
    showing_ = true;
    step_ = 0;
    // Decided once per show; caption and pressOk keep using it until the next show.
    mira_ = isLocalMira(ws_.deviceKind);
    ws_.markWindowOpen(Window::LocalTarnConnection);
    // The wizard holds the port while it shows: every receive goes to the direct on-line receiver, for which
    // the wizard stands in.
    port_.claim(Claimant::LocalTarnConnection);
    previousReceiver_ = port_.receiver(Receiver::DirectOnline);
    port_.setReceiver(Receiver::DirectOnline, [this](RingBuffer& ring) { onReceive(ring); });
    if (mira_) {
        lines_ = {"", tr("1)Połącz port komputera z centralą Mira"),
                  tr("2)Uruchom funkcję serwisową FS112.")};
        okEnabled_ = true;
        cancelEnabled_ = true;
        notify();
        return;
    }
    stepAction(0);
}

void LocalTarnWizard::close() {
    stopProbes();
    step_ = 0;
    // A second close, or one without show, only stops probes and resets the step.
    if (showing_) {
        showing_ = false;
        port_.setReceiver(Receiver::DirectOnline, previousReceiver_);
        previousReceiver_ = {};
        port_.release(Claimant::LocalTarnConnection);
        ws_.markWindowClosed(Window::LocalTarnConnection);
    }
    notify();
}

void LocalTarnWizard::pressOk() {
    if (!showing_)
        return;
    // At step 1 OK advances; at steps 0, 2 and 3 it does nothing.
    if (mira_ || !isTarn(ws_.deviceKind) || step_ == 4) {
        close();
        if (closeWindow)
            closeWindow();
        return;
    }
    if (step_ == 1)
        stepAction(1);
}

void LocalTarnWizard::stepAction(int step) {
    switch (step) {
        case 0:
            lines_ = {"1) " + tr("Wyłącz zasilanie sieciowe centrali."), "2) " + tr("Odłącz akumulator."),
                      "3) " + tr("Załóż zworkę na kołki RESET"), "", tr("Potwierdź klawiszem OK")};
            okEnabled_ = true;
            cancelEnabled_ = true;
            step_ = 1;
            // No probe belongs to the step waiting for the installer.
            stopProbes();
            break;
        case 1:
            step_ = 2;
            lines_ = {tr("Załącz zasilanie centrali"), "", tr("Oczekiwanie na sygnał central...")};
            okEnabled_ = false;
            startProbes(kProbeInterval, {'?'});
            break;
        case 2:
            ws_.ui().playSound(Sound::Ding);
            step_ = 3;
            lines_ = {tr("Jest sygnał."), "", tr("Zdejmij zworkę z kołków RESET")};
            okEnabled_ = false;
            startProbes(kTroublesInterval, {0x01, 'R', 'D', '.', 'T', 'R', 'B', 'L', 0x0D});
            break;
        case 3:
            ws_.ui().playSound(Sound::Tududu);
            lines_.push_back("");
            lines_.push_back(tr("Połączono z Tarn."));
            step_ = 4;
            okEnabled_ = true;
            cancelEnabled_ = false;
            stopProbes();
            break;
        default:
            return;
    }
    notify();
}

void LocalTarnWizard::startProbes(Millis interval, std::vector<uint8_t> bytes) {
    stopProbes();
    interval_ = interval;
    probe_ = std::move(bytes);
    timer_ = scheduler_.runAfter(interval_, [this] { probe(); });
}

void LocalTarnWizard::stopProbes() {
    if (timer_ != 0)
        scheduler_.cancel(timer_);
    timer_ = 0;
}

void LocalTarnWizard::probe() {
    // Re-armed before sending, so timer_ always holds the pending run and stopProbes can cancel
    // it.
    timer_ = scheduler_.runAfter(interval_, [this] { probe(); });
    // A probe still waiting for the sender is not stacked up behind another.
    if (!port_.framePending())
        port_.send(std::span<const uint8_t>(probe_));
}

void LocalTarnWizard::onReceive(RingBuffer& ring) {
    // Fewer than 8 bytes cannot yet hold a recognisable answer.
    if (ring.available() < 8)
        return;
    const int ok = ring.findOffset("\x01OK.PCF");
    if (ok < 0) {
        const int ng = ring.findOffset("\x01NG.");
        if (ng >= 0)
            ring.skip(static_cast<std::size_t>(ng) + 1);
        return;
    }
    ring.skip(static_cast<std::size_t>(ok));
    // The panel's first answer, whatever it answers.
    if (step_ == 2)
        stepAction(2);
    // Reading at(14) needs 15 bytes, hence the strict comparison.
    if (ring.available() > kTroublesReplySize && ring.at(kTroublesReplySize) == '=') {
        ring.skip(kTroublesReplySize);
        if (step_ == 3)
            stepAction(3);
        return;
    }
    // Other answers of at least 42 bytes are consumed whole without changing the step.
    if (ring.available() >= kStatusReplySize) {
        ring.skip(kStatusReplySize);
        return;
    }
    // A short answer to a probe that the next frame already follows: nothing more will complete it.
    for (std::size_t i = 9; i < ring.available(); ++i) {
        if (ring.at(i) == 0x01) {
            ring.skip(i);
            return;
        }
    }
}

}  // namespace panlink
