/*
 * Routes each transfer command to one of four paths: the GSM or radio base route when the device
 * kind matches and its window has set a route, then the session commands when the transfer state
 * is a session state, and otherwise the direct cable transfers. The direct path first calls the
 * port opener when the port is closed. The refusal enum of each path is mapped to one `Refusal`,
 * carrying translated text only where the installer needs to read something. `report` turns that
 * text into the workspace's pending error. `busy`, `completionDue` and `context` give the enabling
 * table its view of both lines and both module routes.
 */
#include "commands/panel_commands.h"

#include <utility>

namespace panlink {

using Reason = PanelCommands::Refusal::Reason;

// Holds references only, so every object passed in must outlive this one; an empty
// `openDirectPort` means the direct paths never try to open the port.
PanelCommands::PanelCommands(Workspace& workspace, TSerialPort& port, DirectTransfers& direct,
                             SessionCommands& session, const SessionTransfers& units,
                             std::function<bool()> openDirectPort)
    : ws_(workspace),
      port_(port),
      direct_(direct),
      session_(session),
      units_(units),
      openDirectPort_(std::move(openDirectPort)) {}

// Only the transfer state decides this; the modem port and the modem-over-RS flag are not
// consulted here, unlike in `cancel`.
PanelCommands::Line PanelCommands::line() const {
    return isSessionState(ws_.transferState()) ? Line::Session : Line::Direct;
}

// `Busy` and `NoSuchKeypad` carry no text, so `report` leaves any earlier pending error in place;
// a value outside the listed cases falls through to a silent `Busy`.
PanelCommands::Refusal PanelCommands::fromDirect(DirectTransfers::Refusal refusal) const {
    switch (refusal) {
        case DirectTransfers::Refusal::None:
            return {};
        case DirectTransfers::Refusal::Busy:
            return {Reason::Busy, {}};
        case DirectTransfers::Refusal::NotTarn:
            return {Reason::NotTarn,
                    ws_.tr("Przez kabel RS-232 odczyt i zapis są możliwe tylko dla central Tarn.")};
        case DirectTransfers::Refusal::PortClosed:
            return {Reason::PortClosed, ws_.tr("Port RS-232 jest zamknięty.")};
        case DirectTransfers::Refusal::NoSuchKeypad:
            return {Reason::NoSuchKeypad, {}};
    }
    return {Reason::Busy, {}};
}

// The opener's result is not checked here; whatever the member function started through the
// pointer returns decides the refusal.
PanelCommands::Refusal PanelCommands::direct(DirectTransfers::Refusal (DirectTransfers::*start)()) {
    if (!ws_.directPortOpen && openDirectPort_)
        openDirectPort_();
    return fromDirect((direct_.*start)());
}

// `NotPanel` breaks out to the texted refusal after the switch, and so does any value outside the
// listed cases.
PanelCommands::Refusal PanelCommands::session(SessionCommands::Command command) {
    switch (session_.run(command)) {
        case SessionCommands::Refusal::None:
            return {};
        case SessionCommands::Refusal::NoSession:
            return {Reason::NoSession, {}};
        case SessionCommands::Refusal::Busy:
            return {Reason::Busy, {}};
        case SessionCommands::Refusal::NotPanel:
            break;
    }
    return {Reason::NotPanel,
            ws_.tr("Ta operacja w sesji modemowej jest możliwa tylko dla central Tarn, Mira i Vela.")};
}

// The busy test comes first, so a second click while the module works is refused silently. A route
// without a `busy` callback skips that test. An empty route never calls `start`, because the
// route's bool test short-circuits.
PanelCommands::Refusal PanelCommands::gsm(const std::function<bool()>& start) {
    if (gsm_ && gsm_.busy && gsm_.busy())
        return {Reason::Busy, {}};
    if (gsm_ && start())
        return {};
    return {Reason::NoModule, ws_.tr("Moduł GSM nie jest połączony.")};
}

// This works like `gsm`, except that a failed start which left its own pending error gets an empty
// text, so `report` does not overwrite that error.
PanelCommands::Refusal PanelCommands::radioBase(const std::function<bool()>& start) {
    if (radioBase_ && radioBase_.busy && radioBase_.busy())
        return {Reason::Busy, {}};
    if (radioBase_ && start())
        return {};
    // The window leaves a pending error where it has one to tell (no data read, another identifier).
    if (radioBase_ && !ws_.pendingError().empty())
        return {Reason::NoModule, {}};
    return {Reason::NoModule, ws_.tr("Kontroler Systemu Bezprzewodowego nie jest połączony.")};
}

// The device kind is tested before the line, so a GSM or radio base kind never reaches the session
// or the direct cable, even while a session is open.
PanelCommands::Refusal PanelCommands::read() {
    if (isGsm(ws_.deviceKind))
        return gsm(gsm_.read);
    if (isRadioBase(ws_.deviceKind))
        return radioBase(radioBase_.read);
    if (line() == Line::Session)
        return session(SessionCommands::Command::Read);
    return direct(&DirectTransfers::read);
}

PanelCommands::Refusal PanelCommands::write() {
    if (isGsm(ws_.deviceKind))
        return gsm(gsm_.write);
    if (isRadioBase(ws_.deviceKind))
        return radioBase(radioBase_.write);
    if (line() == Line::Session)
        return session(SessionCommands::Command::Write);
    return direct(&DirectTransfers::write);
}

// There is no module route here: for a GSM or radio base kind this still goes to the session or
// the direct cable. The file test comes first, so no transfer starts without a current file.
PanelCommands::Refusal PanelCommands::readEvents() {
    if (ws_.currentFileName.empty())
        return {Reason::NoDataFile, ws_.tr("Przed odczytem zdarzeń zapisz dane centrali na dysku!")};
    if (line() == Line::Session)
        return session(SessionCommands::Command::ReadEvents);
    return direct(&DirectTransfers::readEvents);
}

// Keypad transfers always take the direct cable, whatever the line, opening it first when it is
// closed.
PanelCommands::Refusal PanelCommands::readKeypad(int keypad) {
    if (!ws_.directPortOpen && openDirectPort_)
        openDirectPort_();
    return fromDirect(direct_.readKeypad(keypad));
}

PanelCommands::Refusal PanelCommands::writeKeypad(int keypad) {
    if (!ws_.directPortOpen && openDirectPort_)
        openDirectPort_();
    return fromDirect(direct_.writeKeypad(keypad));
}

int PanelCommands::keypadOfLastKeypadTransfer() const {
    return direct_.keypadTransfer().keypad();
}

// A module kind with a route aborts only the tool and returns early, so the keypad windows stay
// open. Every branch refreshes the port indicators.
void PanelCommands::cancel() {
    if (isGsm(ws_.deviceKind) && gsm_) {
        gsm_.abort();
        port_.refreshIndicators();
        return;
    }
    if (isRadioBase(ws_.deviceKind) && radioBase_) {
        radioBase_.abort();
        port_.refreshIndicators();
        return;
    }
    for (const Window window : {Window::KeypadTarnMira, Window::KeypadVela})
        ws_.ui().closeWindow(window);
    const TransferState state = ws_.transferState();
    // This test is wider than `line()`: an open modem port, modem over RS or the wait for a panel
    // session also sends the cancel to the session commands.
    if (isModemState(state) || state == TransferState::AwaitPanelSession || ws_.modemOverRs ||
        ws_.modemPortOpen)
        session_.cancel();
    else
        direct_.cancel();
    port_.refreshIndicators();
}

// A silent refusal leaves the current pending error untouched.
void PanelCommands::report(const Refusal& refusal) {
    if (!refusal.text.empty())
        ws_.setPendingError(refusal.text);
}

// Unlike `completionDue`, this counts the session transfers as busy during a session state too.
bool PanelCommands::busy() const {
    return direct_.busy() || units_.busy() || (gsm_ && gsm_.busy && gsm_.busy()) ||
           (radioBase_ && radioBase_.busy && radioBase_.busy());
}

bool PanelCommands::completionDue() const {
    // The state already says when a transfer runs; what it does not say is a completion still on its way
    // (the direct read's file match, the write's closing steps, a session question still open).
    return direct_.blockRead().finishing() || direct_.blockWrite().finishing() ||
           (units_.busy() && !isSessionState(ws_.transferState()));
}

// `moduleReady` is true only when the device kind matches a set route whose `ready` callback
// exists and returns true.
CommandContext PanelCommands::context(bool editorAvailable) const {
    CommandContext c = CommandContext::of(ws_, completionDue(), editorAvailable);
    c.moduleReady = (isGsm(ws_.deviceKind) && gsm_ && gsm_.ready && gsm_.ready()) ||
                    (isRadioBase(ws_.deviceKind) && radioBase_ && radioBase_.ready && radioBase_.ready());
    return c;
}

}  // namespace panlink
