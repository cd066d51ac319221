#include "transfer/local_start.h"

#include "core/new_device.h"

namespace panlink {

namespace {

// The "Nowy" menu's items for the family a local start falls back on.
constexpr int kNewMiraPlus = 0x64;
constexpr int kNewVela101 = 80;

bool isLocalMira(DeviceKind k) {
    return k >= kind::MiraPlus && k <= 0x6F;
}

}  // namespace

LocalStart::LocalStart(Workspace& workspace, TSerialPort& port) : ws_(workspace), port_(port) {}

std::string LocalStart::promptText(Family family) const {
    return ws_.tr("Uruchom funkcję serwisową ") + (family == Family::Mira ? "FS112" : "FS78");
}

bool LocalStart::start(Family family) {
    if (!port_.isOpen() || port_.openRole() != PortRole::Direct) {
        if (!port_.openPort(PortRole::Direct, TSerialPort::OpenFailure::Report))
            return false;
    }
    if (family == Family::Mira) {
        if (!isLocalMira(ws_.deviceKind))
            selectNewDevice(ws_, kNewMiraPlus);
        if (!isLocalMira(ws_.deviceKind))
            return false;
    } else if (!isVela(ws_.deviceKind)) {
        // The Vela start goes on whatever the selection left.
        selectNewDevice(ws_, kNewVela101);
    }

    ws_.localSpeedIndex = kBaud2400;
    port_.directSettings.port.baud = kBaud2400;
    port_.setBaud(kBaud2400);
    ws_.modemOverRs = false;
    port_.ring().discard();
    ws_.setTransferState(TransferState::AwaitPanelSession);

    // A prompt still up from an earlier start goes first.
    if (ws_.isWindowOpen(Window::ServicePrompt))
        ws_.ui().closeWindow(Window::ServicePrompt);
    // The start holds the port until the panel's header comes: the speed search runs on what arrives.
    port_.claim(Claimant::LocalSpeedSearch);
    ws_.markWindowOpen(Window::ServicePrompt);
    if (showPrompt)
        showPrompt(promptText(family));
    return true;
}

void LocalStart::abort() {
    port_.release(Claimant::LocalSpeedSearch);
    if (ws_.isWindowOpen(Window::ServicePrompt)) {
        ws_.ui().closeWindow(Window::ServicePrompt);
        ws_.markWindowClosed(Window::ServicePrompt);
    }
    if (ws_.transferState() == TransferState::AwaitPanelSession)
        ws_.setTransferState(TransferState::Idle);
}

}  // namespace panlink
