// The modem window's buttons as the procedure answers them: closing (which hangs up and ends a session
// first), suspending, hiding to the icon, the end of the modem test, the "   Połącz:" row with its
// instructions, and the one-second tick that keeps the caption's clock and counts the suspension and the
// pause before a redial.

#include <cstdio>

#include "modem/modem_session.h"

namespace panlink {

namespace {

// The suspension countdown lasts four hours from `suspendedAt_`; once it has passed, tick() clears
// the stamp.
constexpr Millis kSuspensionLength{4LL * 3600 * 1000};

// Gives whole hours, minutes and seconds, each at least two digits. Example: 3725000 ms is 3725 s,
// which gives "01:02:05". A negative span shows as "00:00:00", and hours do not wrap, so 100 hours
// gives "100:00:00".
std::string clockText(Millis elapsed) {
    long long seconds = elapsed.count() / 1000;
    if (seconds < 0)
        seconds = 0;
    char text[32];
    std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", seconds / 3600, (seconds / 60) % 60,
                  seconds % 60);
    return text;
}

}  // namespace

void ModemSession::pressClose() {
    // The on-line windows close and suspend is disabled in every branch, including the early
    // returns below.
    if (closeOnlineWindows)
        closeOnlineWindows();
    view_.buttons.suspend = false;
    // Before the modem is ready the button only closes the window, whatever an initialisation error left.
    if (ws_.sessionMode == SessionMode::Initialising || ws_.sessionMode == SessionMode::None) {
        closeWindow();
        return;
    }
    // While a session owns the port, the button only asks the session to disconnect; the call and
    // the window stay as they are.
    if (ws_.transferState() != TransferState::Modem) {
        session_.sendDisconnect();
        return;
    }
    // Ringing drops the pending rings and the seen count, so the next call counts from zero, then
    // hangs up and returns the window to ready with the call button back on. Idle closes the
    // window, a double call ends its first call as the key does, and every other phase forces a
    // hang-up.
    switch (phase_) {
        case ModemPhase::Ringing:
            port_.ring().discard();
            ringsSeen_ = 0;
            view_.clear();
            hangUpLine();
            view_.buttons.answer = false;
            phase_ = ModemPhase::Idle;
            ws_.sessionMode = SessionMode::Ready;
            stopTimer();
            view_.buttons.call = true;
            view_.buttons.closeCaption = "&Zamknij";
            view_.announce();
            return;
        case ModemPhase::Idle:
            closeWindow();
            return;
        case ModemPhase::DoubleCall:
            pressKey();
            return;
        default:
            forceHangUp();
            return;
    }
}

void ModemSession::pressSuspend() {
    session_.sendSuspend();
}

// Only visibility is cleared. The tray icon stays, so scheduleTick keeps rescheduling and the
// clock and countdowns go on.
void ModemSession::minimise() {
    view_.visible = false;
    view_.announce();
}

// Over the direct cable the window is never shown again.
void ModemSession::restore() {
    if (ws_.modemOverRs)
        return;
    view_.visible = true;
    view_.trayIcon = true;
    view_.announce();
}

// Acts only after a test start. It closes whatever is still open of the window or port, and drops
// the profile, so the next start must supply one.
void ModemSession::endTest() {
    if (!test_)
        return;
    if (view_.visible || view_.trayIcon || port_.isOpen())
        closeWindow();
    profile_ = nullptr;
    test_ = false;
    view_.announce();
}

void ModemSession::closeWindow() {
    if (ws_.modemOverRs)
        return;
    session_.disconnectPending_ = false;
    connectedSince_.reset();
    port_.ring().discard();
    if (port_.isOpen())
        port_.hangUpAndClose();
    initStep_ = 0;
    view_.caption = tr("Inicjowanie modemu");
    stopTimer();
    session_.stopKeepalive();
    // Zeroing the ids matters: showWindow schedules a new tick only while `tickTimer_` is 0, and
    // the destructor cancels only non-zero ids.
    for (TimerId* id : {&tickTimer_, &answerStep_}) {
        if (*id != 0)
            clock_.cancel(*id);
        *id = 0;
    }
    view_.trayIcon = false;
    view_.visible = false;
    ws_.markWindowClosed(Window::Modem);
    ws_.sessionMode = SessionMode::None;
    phase_ = ModemPhase::Init;
    ws_.sessionFlag = false;
    ws_.setTransferState(TransferState::Idle);
    view_.announce();
}


// Tarn devices always use Remote, and the Mira-only option falls back to Remote on other devices;
// the instructions are then redrawn for the result.
void ModemSession::setOption(ConnectOption option) {
    if (isTarn(ws_.deviceKind))
        option = ConnectOption::Remote;
    if (option == ConnectOption::MiraWithoutKeypad && !isMira(ws_.deviceKind))
        option = ConnectOption::Remote;
    option_ = option;
    instructions();
}

void ModemSession::instructions() {
    // The memo is cleared first, so repeated calls replace the steps instead of stacking them;
    // nothing is written while the call button is off.
    if (!view_.buttons.call || isTarn(ws_.deviceKind))
        return;
    view_.clear();
    switch (option_) {
        case ConnectOption::Remote:
            view_.addLine(" ");
            view_.addLine(tr("Aby zatelefonować do centrali naciśnij klawisz \"Połącz\"."));
            break;
        case ConnectOption::Local:
            view_.addLine(" ");
            view_.addLine("1) " +
                    tr("Połącz modem ze złączem telefonicznym centrali zgodnie z opisem w instrukcji."));
            view_.addLine(" ");
            view_.addLine("2) " + tr("Uruchom tryb serwisowy."));
            view_.addLine(" ");
            view_.addLine("3) " + tr("Naciśnij klawisz \"Połącz\"."));
            break;
        case ConnectOption::MiraWithoutKeypad:
            view_.addLine("1) " + tr("Wyłącz zasilanie sieciowe centrali."));
            view_.addLine("2) " + tr("Odłącz akumulator."));
            view_.addLine("3) " + tr("Załóż zworkę na kołki RESET"));
            view_.addLine("4) " +
                    tr("Połącz modem ze złączem telefonicznym centrali zgodnie z opisem w instrukcji."));
            view_.addLine("5) " + tr("Naciśnij klawisz \"Połącz\"."));
            break;
    }
}

// --- I. The one-second tick.

void ModemSession::scheduleTick() {
    tickTimer_ = clock_.runAfter(Millis(1000), [this] {
        // The id is zeroed before tick() runs, so closeWindow never cancels a timer that has
        // already fired. The chain stops once the window is neither visible nor in the tray, and
        // showWindow starts it again.
        tickTimer_ = 0;
        tick();
        if (view_.visible || view_.trayIcon)
            scheduleTick();
    });
}

void ModemSession::tick() {
    const Millis now = clock_.now();
    // The clock is written only while the caption still holds the connection word, so other
    // captions are never overwritten.
    if (connectedSince_ && view_.caption.find(tr("Połączenie")) != std::string::npos) {
        view_.caption = tr("Połączenie") + ": " + clockText(now - *connectedSince_);
        view_.announce();
    }
    if (suspendedAt_) {
        // Time left is the stamp plus four hours minus now. Suspended 3 h 59 min 30 s ago gives
        // 30000 ms, shown as "00:00:30". Outside an idle, ready Remote call the countdown still
        // expires, just without a line.
        const Millis left = *suspendedAt_ + kSuspensionLength - now;
        if (left.count() <= 0) {
            suspendedAt_.reset();
        } else if (option_ == ConnectOption::Remote && ws_.transferState() == TransferState::Modem &&
                   ws_.sessionMode == SessionMode::Ready && phase_ == ModemPhase::Idle) {
            const std::string suspended = tr("Zawieszono połączenie.");
            const std::string line = suspended + "  " + tr("Czas") + ": " + clockText(left);
            // When the last memo line is already a countdown, it is replaced, so the memo holds
            // one line instead of one per second.
            if (!view_.memo.empty() && view_.memo.back().find(suspended) != std::string::npos) {
                view_.replaceLast(line);
            } else {
                view_.addLine(line);
            }
        }
    }
    // pressKey sets 8 and shows "8". The first tick shows 8 again and leaves 7, and the eighth
    // shows 1 and leaves 0. The ninth tick then dials. Because the phase is Redialling, pressCall
    // skips the double call and goes straight to singleCall.
    if (phase_ == ModemPhase::RedialPause) {
        if (pauseCounter_ >= 1) {
            view_.replaceLast(tr("Pauza: ") + std::to_string(pauseCounter_) + tr(" sek."));
            --pauseCounter_;
        } else {
            phase_ = ModemPhase::Redialling;
            pressCall();
        }
    }
}

}  // namespace panlink
