// The panel session: the identification header, the start frame and its replies, the routing of session
// frames, keepalive, suspension and disconnect.

#include "modem/session_handshake.h"

#include <array>
#include <filesystem>

#include "core/data_file_list.h"
#include "core/data_file_open.h"
#include "core/key_tables.h"
#include "core/passwords.h"
#include "core/path_text.h"
#include "core/scramble.h"
#include "modem/modem_session.h"

namespace panlink {

namespace {

// Resting keepalive interval. startReply and each Vela "st" reply put it back, so the next
// keepalive is due this long after the panel last answered.
constexpr Millis kKeepaliveRest{10000};
// Gap between disconnect frames. sendDisconnect arms the modem timer with it each time a
// disconnect goes out.
constexpr Millis kDisconnectRepeat{3000};
// The disconnect is sent again this often without a confirmation before the line is dropped.
constexpr int kDisconnectRepeats = 5;

// Whitelist of panel kinds the header check accepts. Any kind not listed is refused with the
// unsupported-version error.
bool acceptedKind(DeviceKind k) {
    switch (k) {
        case 0x02:
        case 0x03:
        case 0x04:
        case 0x05:
        case 0x06:
        case 0x50:
        case 0x62:
        case 0x64:
        case 0x66:
            return true;
        default:
            return false;
    }
}

// Copies the first N bytes of the ring without consuming them. The caller must first check that
// the ring holds at least N bytes.
template <std::size_t N>
std::array<uint8_t, N> peekFrame(const RingBuffer& ring) {
    std::array<uint8_t, N> frame{};
    for (std::size_t i = 0; i < N; ++i)
        frame[i] = ring.at(i);
    return frame;
}

// Builds a frame-start pattern: byte 0x01 followed by the two-letter tag. Both the header search
// and the session routing find frames by this pattern.
std::string tagPattern(const char* tag) {
    return std::string("\x01") + tag;
}

}  // namespace

// Holds references only. The modem session, workspace, port, scheduler and view must all outlive
// this object.
SessionHandshake::SessionHandshake(ModemSession& modem, Workspace& workspace, TSerialPort& port,
                                   Scheduler& scheduler, ModemWindowState& view)
    : modem_(modem), ws_(workspace), port_(port), clock_(scheduler), view_(view) {}

// Ends the keepalive before the object goes away.
SessionHandshake::~SessionHandshake() {
    stopKeepalive();
}

// These helpers forward to the owning ModemSession. The timer, the send path and the interval are
// the call's, not the handshake's.
void SessionHandshake::restartTimer(Millis interval) {
    modem_.restartTimer(interval);
}

void SessionHandshake::stopTimer() {
    modem_.stopTimer();
}

void SessionHandshake::send(const std::vector<uint8_t>& frame) {
    modem_.send(frame);
}

Millis SessionHandshake::sessionInterval() const {
    return modem_.sessionInterval();
}

// A value modulo 127 is always in 0..126, so every frame gets a fresh one-byte key in that range.
uint8_t SessionHandshake::freshKey() {
    return static_cast<uint8_t>(ws_.random().next() % 127);
}

// Returns count bytes. A file-choice override is parsed from its hex text. Otherwise the bytes are
// copied from the work image's computer-password field, padded with zeros past the field's size
// and all zeros when there is no field.
std::vector<uint8_t> SessionHandshake::computerPasswordBytes(std::size_t count) const {
    if (computerPasswordOverride_)
        return bytesFromHex(*computerPasswordOverride_, count);
    std::vector<uint8_t> bytes(count, 0);
    const auto field = passwordField(ws_, PasswordRole::Computer);
    if (!field)
        return bytes;
    for (std::size_t i = 0; i < count && i < field->size; ++i)
        bytes[i] = ws_.workImage.at(field->offset + i);
    return bytes;
}

// Same copy as computerPasswordBytes but for the panel-password field, and with no override. For
// example, with count 4 and a 3-byte field, the fourth byte stays 0.
std::vector<uint8_t> SessionHandshake::panelPasswordOfImage(std::size_t count) const {
    std::vector<uint8_t> bytes(count, 0);
    const auto field = passwordField(ws_, PasswordRole::Panel);
    if (!field)
        return bytes;
    for (std::size_t i = 0; i < count && i < field->size; ++i)
        bytes[i] = ws_.workImage.at(field->offset + i);
    return bytes;
}

// --- Frames sent.

void SessionHandshake::sendStartFrame() {
    // Vela takes an 8-byte password and the "ST" text command with the key row. Tarn/Mira takes 3
    // bytes and the Start command with '*' placeholders.
    std::vector<uint8_t> frame;
    if (isVela(ws_.deviceKind)) {
        const auto password = computerPasswordBytes(8);
        frame = velaCommandFrame("ST", freshKey(), std::span<const uint8_t, 8>(password.data(), 8),
                                 ws_.velaVersionIndex);
    } else {
        const auto password = computerPasswordBytes(3);
        frame = tarnMiraCommandFrame(command::Start, '*', '*', freshKey(),
                                     std::span<const uint8_t, 3>(password.data(), 3));
    }
    ws_.trace("SENDING START");
    // The password bytes are only scrambled with a fixed key, so the trace shows the frame without them.
    const std::size_t secretFrom = isVela(ws_.deviceKind) ? 6 : 7;
    const std::size_t secretTo = isVela(ws_.deviceKind) ? 14 : 17;
    std::string shown;
    for (std::size_t i = 0; i < frame.size(); ++i) {
        if (!shown.empty())
            shown += ' ';
        shown += i >= secretFrom && i < secretTo ? std::string("**") : hexText(std::span(&frame[i], 1));
    }
    ws_.trace(shown);
    send(frame);
}

// For Vela the keepalive is the same "ST" frame as the start. Tarn/Mira has a separate Keepalive
// command.
void SessionHandshake::sendKeepalive() {
    if (isVela(ws_.deviceKind)) {
        const auto password = computerPasswordBytes(8);
        send(velaCommandFrame("ST", freshKey(), std::span<const uint8_t, 8>(password.data(), 8),
                              ws_.velaVersionIndex));
        return;
    }
    const auto password = computerPasswordBytes(3);
    send(tarnMiraCommandFrame(command::Keepalive, '*', '*', freshKey(),
                              std::span<const uint8_t, 3>(password.data(), 3)));
}

// Resets the view and sends the disconnect. It then marks the disconnect pending with a zero
// repeat count and arms the repeat timer, so that repeatDisconnect can resend it until a
// confirmation clears the flag in endConfirmed.
void SessionHandshake::sendDisconnect() {
    view_.buttons.answer = false;
    view_.caption = tr("Zakończenie łączności");
    ws_.setTransferState(TransferState::Modem);
    view_.clear();
    if (isVela(ws_.deviceKind)) {
        const auto password = computerPasswordBytes(8);
        send(velaCommandFrame("SP", freshKey(), std::span<const uint8_t, 8>(password.data(), 8),
                              ws_.velaVersionIndex));
    } else {
        const auto password = computerPasswordBytes(3);
        send(tarnMiraCommandFrame(command::Disconnect, '*', '*', freshKey(),
                                  std::span<const uint8_t, 3>(password.data(), 3)));
    }
    view_.addLine(tr("Wysłano polecenie rozłączenia"));
    disconnectPending_ = true;
    disconnectRepeats_ = 0;
    restartTimer(kDisconnectRepeat);
    view_.announce();
}

// Returns true whenever a disconnect is pending, whether it resent the frame or hung up.
bool SessionHandshake::repeatDisconnect() {
    if (!disconnectPending_)
        return false;
    // A panel that never confirms is not asked for ever: after the last repeat the line is dropped, as a
    // second press of the close button would.
    if (disconnectRepeats_ >= kDisconnectRepeats) {
        view_.addLine(tr("Centrala nie odpowiada!"));
        modem_.forceHangUp();
        return true;
    }
    // sendDisconnect resets the counter to 0, so the incremented value is saved first and restored
    // afterwards. Otherwise the count would never reach the limit. With kDisconnectRepeats 5, six
    // frames go out in all before the hang-up.
    const int repeats = disconnectRepeats_ + 1;
    sendDisconnect();
    disconnectRepeats_ = repeats;
    return true;
}

// Like sendDisconnect, but nothing is marked pending and no repeat timer is armed. The reply is
// handled by suspensionConfirmed when it arrives.
void SessionHandshake::sendSuspend() {
    view_.buttons.answer = false;
    view_.caption = tr("Zawieszenie łączności");
    ws_.setTransferState(TransferState::Modem);
    view_.clear();
    if (isVela(ws_.deviceKind)) {
        const auto password = computerPasswordBytes(8);
        send(velaCommandFrame("SZ", freshKey(), std::span<const uint8_t, 8>(password.data(), 8),
                              ws_.velaVersionIndex));
    } else {
        const auto password = computerPasswordBytes(3);
        send(tarnMiraCommandFrame(command::Suspend, '*', '*', freshKey(),
                                  std::span<const uint8_t, 3>(password.data(), 3)));
    }
    view_.addLine(tr("Wysłano polecenie zawieszenia łączności."));
    view_.announce();
}

// Goes to Idle right after sending, without waiting for the panel's confirmation.
void SessionHandshake::endCommunication() {
    sendDisconnect();
    ws_.setTransferState(TransferState::Idle);
}

// --- The header check.

void SessionHandshake::headerCheck(RingBuffer& ring) {
    ws_.trace("RXMODEM - Wait For HI");
    ws_.trace(ring.hexText());
    // Cleared until startReply sets it again, so no session counts as running while a header is
    // being examined.
    ws_.sessionFlag = false;
    // Drops garbage before the first 0x01, then collapses a run of 0x01 bytes to its last one. A
    // doubled start byte would otherwise put the tag one byte late.
    while (ring.available() > 0 && ring.at(0) != 0x01)
        ring.skip(1);
    while (ring.available() >= 2 && ring.at(0) == 0x01 && ring.at(1) == 0x01)
        ring.skip(1);
    // Not enough bytes yet. The ring is left as it is and the next receive calls again.
    if (ring.available() < kHeaderSize)
        return;

    // Keeps the smallest offset among all tags, so the earliest header in the ring wins whatever
    // order the tags are listed in.
    int found = -1;
    for (const char* tag : {"c5", "a5", "b5", "HI", "hi"}) {
        const int at = ring.findOffset(tagPattern(tag));
        if (at >= 0 && (found < 0 || at < found))
            found = at;
    }
    // No tag in a full header's worth of bytes. Skipping two bytes moves past the current 0x01 so
    // the next call searches further on.
    if (found < 0) {
        ring.skip(2);
        return;
    }
    ring.skip(static_cast<std::size_t>(found));
    // The header starts later than the front. The whole header must be present after the skip, or
    // the call waits for more bytes.
    if (ring.available() < kHeaderSize)
        return;
    std::array<uint8_t, kHeaderSize> header{};
    ring.read(header);
    ws_.trace(hexText(header));
    // Invalidates any file choice still open for an earlier header; the callbacks compare this
    // number.
    ++headerGeneration_;

    // True when the header arrives while waiting for a panel session on the local port rather than
    // through a call. The refusals below end the call only when this is false.
    const bool rs = ws_.transferState() == TransferState::AwaitPanelSession;
    DeviceKind received = 0;
    std::vector<uint8_t> receivedPassword;
    std::size_t keyRow = ws_.velaVersionIndex;

    // A lowercase "hi" header is refused outright: the call is closed and an error points the user
    // to another program.
    if (header[1] == 'h' && header[2] == 'i') {
        ws_.setTransferState(TransferState::Modem);
        modem_.pressClose();
        ws_.setPendingError(tr("Odebrano zgłoszenie centrali alarmowej ") + "Orin\r" +
                            tr("Użyj programu Panlink64 do łączności z tą centralą!"));
        return;
    }
    // An uppercase 'H' is decoded as Tarn/Mira. Every other tag goes to the Vela decoder, which
    // also yields the key row that later frames need.
    if (header[1] == 'H') {
        const auto decoded = decodeTarnMiraHeader(header);
        if (!decoded) {
            view_.addLine("Mira/Tarn - " + tr("odebrano błędny nagłówek."));
            ws_.trace("Niepoprawny nagłowek (CRC lub klucz)");
            return;
        }
        stopTimer();
        received = decoded->kind;
        receivedPassword.assign(decoded->panelPassword.begin(), decoded->panelPassword.end());
    } else {
        const auto decoded = decodeVelaHeader(header);
        if (!decoded) {
            view_.addLine("Vela - " + tr("odebrano błędny nagłówek."));
            // The header was received, so the speed search's hold on the port is released even on
            // refusal. A still-open service prompt is closed as well.
            port_.release(Claimant::LocalSpeedSearch);
            if (ws_.isWindowOpen(Window::ServicePrompt)) {
                ws_.ui().closeWindow(Window::ServicePrompt);
                ws_.markWindowClosed(Window::ServicePrompt);
            }
            // Over the modem the call goes down with the refusal: nothing would end it otherwise.
            if (!rs) {
                ws_.setTransferState(TransferState::Modem);
                modem_.pressClose();
            }
            ws_.setTransferState(TransferState::Idle);
            // The message names the newest supported Vela version, derived from the key-row count
            // minus one.
            ws_.setPendingError(tr("Odebrano zgłoszenie centrali alarmowej ") + tr("nowszej niż") +
                                " VelaV1.0" + std::to_string(kVelaKeyRows - 1) + ".\r" +
                                tr("PROGRAM NIE OBSŁUGUJE TEJ WERSJI CENTRALI.") + "\r" +
                                tr("Dalsza komunikacja jest niemożliwa.") + "\r" +
                                tr("Najnowsze wersje programów są dostępne na:  ") + modem_.makerWebAddress);
            return;
        }
        // The decoded key row is stored at once. sessionVela decodes later replies with it, and
        // the start frame sends it.
        ws_.velaVersionIndex = static_cast<uint8_t>(decoded->keyRow);
        keyRow = decoded->keyRow;
        // Vela 'a' and 'b' headers decode correctly but report that the panel will not connect.
        // The call is closed with the matching error.
        if (header[1] == 'a' || header[1] == 'b') {
            ws_.setTransferState(TransferState::Modem);
            modem_.pressClose();
            ws_.setPendingError(header[1] == 'a'
                                    ? tr("Centrala Vela czuwa i nie może nawiązać łączności.")
                                    : tr("Centrala Vela nie nawiąże łączności:") +
                                          tr(" trzykrotnie przesłano niepoprawne hasło komputera."));
            return;
        }
        stopTimer();
        received = kind::Vela;
        receivedPassword.assign(decoded->panelPassword.begin(), decoded->panelPassword.end());
    }

    if (!acceptedKind(received)) {
        ws_.setTransferState(TransferState::Modem);
        modem_.pressClose();
        ws_.ui().playSound(Sound::Ding);
        ws_.setPendingError(tr("Odebrano zgłoszenie centrali alarmowej ") + "\r" + tr(" w wersji ") +
                            kindVersionText(received, keyRow) + "\r" +
                            tr("PROGRAM NIE OBSŁUGUJE TEJ WERSJI CENTRALI.") + "\r" +
                            tr("Dalsza komunikacja jest niemożliwa."));
        return;
    }

    // On the local port, a workspace set to MiraPlus accepts a panel that reports MiraV6 by
    // adopting that kind, so the kind comparison below passes.
    if (rs && ws_.deviceKind == kind::MiraPlus && received == kind::MiraV6)
        ws_.deviceKind = kind::MiraV6;
    // The field check matters when there is no panel-password field. panelPasswordOfImage then
    // returns zeros, which would otherwise match an all-zero received password.
    const bool passwordMatches = panelPasswordOfImage(receivedPassword.size()) == receivedPassword &&
                                 passwordField(ws_, PasswordRole::Panel);
    bool matches = ws_.deviceKind == received && passwordMatches;
    // Any override left from an earlier header is dropped before this header is judged.
    computerPasswordOverride_.reset();

    // A Mira of the right kind is let through on a wrong password when the connection option is
    // not Remote. The user is told it is a local connection.
    if (!matches && isMira(ws_.deviceKind) && ws_.deviceKind == received &&
        modem_.option_ != ConnectOption::Remote) {
        matches = true;
        ws_.ui().playSound(Sound::Tududu);
        ws_.ui().showMessage(MessageKind::Information, tr("Połączono lokalnie z centralą Mira."));
    }

    // The header came: the speed is found and the start's hold on the port ends.
    port_.release(Claimant::LocalSpeedSearch);
    if (ws_.isWindowOpen(Window::ServicePrompt)) {
        ws_.ui().closeWindow(Window::ServicePrompt);
        ws_.markWindowClosed(Window::ServicePrompt);
    }
    if (matches) {
        openSession();
        return;
    }

    // Another data file of the folder may belong to the panel: same kind, panel password beginning alike.
    const std::string receivedText = hexText(receivedPassword);
    std::vector<DataFileListEntry> candidates;
    for (const DataFileListEntry& entry : ws_.dataFileList) {
        if (entry.kind == received && entry.panelPasswordText().starts_with(receivedText))
            candidates.push_back(entry);
    }
    if (candidates.empty()) {
        refuseHeader(received, keyRow, passwordMatches);
        return;
    }
    // The first candidate's computer password is used for any start frame sent while the choice is
    // open.
    computerPasswordOverride_ = candidates.front().computerPasswordText();
    // With exactly one candidate, a start frame goes out at once under the received kind. The
    // workspace kind is then put back, and the user is still asked to confirm the file.
    if (candidates.size() == 1) {
        const DeviceKind current = ws_.deviceKind;
        ws_.deviceKind = received;
        sendStartFrame();
        ws_.deviceKind = current;
    }
    std::vector<std::string> names;
    for (const auto& candidate : candidates)
        names.push_back(candidate.shownName());
    // Captured so that an answer given after a newer header, a timeout or a phase change is
    // ignored.
    const uint64_t generation = headerGeneration_;
    ws_.ui().chooseThen(
        fileChoiceHeading(ws_, received), names, Sound::Tududu,
        [this, generation, candidates, received, receivedPassword, keyRow,
         passwordMatches](std::optional<std::size_t> choice) {
            // A later header, a timeout or a closed window has moved on in the meantime.
            if (generation != headerGeneration_ || modem_.phase_ != ModemPhase::AwaitHeader)
                return;
            // No answer, or an index out of range, goes to takeChosenFile with no file, which
            // refuses the header.
            if (!choice || *choice >= candidates.size()) {
                takeChosenFile(std::nullopt, received, receivedPassword, keyRow, passwordMatches);
                return;
            }
            // The changes of the open file are asked about without waiting either: the line goes on.
            askToSaveChangesThen(ws_, [this, generation, file = candidates[*choice].fileName, received,
                                       receivedPassword, keyRow, passwordMatches](Answer answer) {
                if (generation != headerGeneration_ || modem_.phase_ != ModemPhase::AwaitHeader)
                    return;
                // A cancelled save question counts as no choice. Any other answer opens the chosen
                // file.
                takeChosenFile(answer == Answer::Cancel ? std::nullopt : std::optional<std::string>(file), received,
                               receivedPassword, keyRow, passwordMatches);
            });
        });
}

// A file is accepted only if it opens and, once open, still has the received kind and panel
// password. Otherwise the header is refused. The override is dropped either way.
void SessionHandshake::takeChosenFile(const std::optional<std::string>& fileName, DeviceKind received,
                                  const std::vector<uint8_t>& receivedPassword, std::size_t keyRow,
                                  bool passwordMatches) {
    bool opened = false;
    bool belongs = false;
    if (fileName) {
        const std::filesystem::path path = ws_.dataFolder / pathFromText(*fileName);
        if (openMatchedDataFile(ws_, path)) {
            ws_.ui().addRecentFile(pathText(path));
            opened = true;
            // The list may be older than the file (replaced by another program meanwhile): the file as opened
            // must still be the panel's.
            belongs = ws_.deviceKind == received && panelPasswordOfImage(receivedPassword.size()) == receivedPassword;
        }
    }
    computerPasswordOverride_.reset();
    if (opened && belongs) {
        openSession();
    } else {
        if (opened)
            ws_.trace("Wybrany plik nie należy do centrali");
        refuseHeader(received, keyRow, passwordMatches);
    }
}

// On the local port the state goes back to Idle. Over a call the line is closed first and the
// state stays Modem. When passwordMatched is true, the message adds that the identifier is right
// but the version is not.
void SessionHandshake::refuseHeader(DeviceKind received, std::size_t keyRow, bool passwordMatched) {
    const bool rs = ws_.transferState() == TransferState::AwaitPanelSession;
    if (!rs)
        modem_.pressClose();
    ws_.setTransferState(rs ? TransferState::Idle : TransferState::Modem);
    ws_.ui().playSound(Sound::Ding);
    std::string text = tr("Odebrano zgłoszenie centrali alarmowej ") + "\r" + tr(" w wersji ") +
                       kindVersionText(received, keyRow) + ".\r\r" +
                       tr("W KATALOGU DANYCH NIE MA CENTRALI W TEJ WERSJI") + "\r" +
                       tr("I Z TAKIM SAMYM IDENTYFIKATOREM CENTRALI.") + "\r" +
                       tr("Dalsza komunikacja jest niemożliwa.");
    if (passwordMatched)
        text +=
            "\r\r" + tr("Aktualnie wpisany identyfikator centrali jest poprawny, ale nie zgadza się wersja.");
    ws_.setPendingError(text);
}

// Discards whatever is left in the ring, moves to AwaitStart and sends the start frame. From then
// on the port's response timer, at the session interval, watches for the reply instead of the
// modem timer.
void SessionHandshake::openSession() {
    port_.ring().discard();
    modem_.phase_ = ModemPhase::AwaitStart;
    view_.addLine(tr("Start łączności..."));
    helloRetries_ = 0;
    ws_.sessionMode = SessionMode::Open;
    // A session started from the local port clears the read flag and any pending disconnect, and
    // marks the modem-over-RS mode. Later steps depend on that mode: skipping restore in
    // startReply, the info text here, and the return to Idle in endConfirmed.
    if (ws_.transferState() == TransferState::AwaitPanelSession) {
        ws_.readFromPanel = false;
        disconnectPending_ = false;
        ws_.modemOverRs = true;
    }
    ws_.setTransferState(TransferState::Modem);
    sendStartFrame();
    stopTimer();
    if (modem_.takeKind)
        modem_.takeKind();
    port_.responseTimer().setInterval(sessionInterval());
    if (ws_.modemOverRs)
        ws_.setPendingInfo(tr("Odebrano zgłoszenie centrali"));
    port_.responseTimer().start();
    view_.announce();
}

// --- Replies.

void SessionHandshake::startReply(bool restartTimer) {
    // The session has started. The keepalive counter and interval are reset and the keepalive is
    // armed, so the connection time is counted from here.
    keepaliveCount_ = 0;
    keepaliveInterval_ = kKeepaliveRest;
    modem_.phase_ = ModemPhase::SendingStart;
    if (!ws_.modemOverRs)
        modem_.restore();
    view_.addLine(tr("Jest połączenie."));
    ws_.sessionFlag = true;
    armKeepalive();
    modem_.connectedSince_ = clock_.now();
    view_.caption = tr("Połączenie");
    view_.buttons.closeCaption = "&Zakończ";
    view_.buttons.suspend = true;
    view_.buttons.call = false;
    view_.buttons.answer = false;
    // Tarn/Mira passes true and keeps the modem timer running at 5000 ms. Vela passes false, so
    // the response timer gets 4000 ms and the modem timer stops.
    if (restartTimer) {
        this->restartTimer(Millis(5000));
    } else {
        port_.responseTimer().setInterval(Millis(4000));
        stopTimer();
    }
    modem_.phase_ = ModemPhase::Connected;
    ws_.setTransferState(TransferState::ModemReady);
    view_.announce();
}

// The panel answered the start by announcing a callback. The line is hung up, and the session
// returns to Ready to await the panel's call.
void SessionHandshake::callbackAnnounced() {
    stopTimer();
    modem_.restore();
    view_.addLine(tr("Centrala będzie oddzwaniać."));
    view_.addLine(tr("Czekaj..."));
    ws_.setTransferState(TransferState::Modem);
    ws_.sessionMode = SessionMode::Ready;
    modem_.phase_ = ModemPhase::Idle;
    modem_.hangUpLine();
    view_.buttons.call = true;
    view_.buttons.suspend = false;
    view_.buttons.closeCaption = "&Zamknij";
    view_.announce();
}

// Clears the pending disconnect, so repeatDisconnect stops. The argument is true only for a
// Tarn/Mira confirmation, which also ends the modem-over-RS mode and returns to Idle.
void SessionHandshake::endConfirmed(bool tarnMiraInSession) {
    stopTimer();
    view_.addLine(tr("Zakończono połączenie."));
    view_.caption = tr("Modem gotowy");
    view_.buttons.closeCaption = "&Zamknij";
    ws_.sessionMode = SessionMode::Ready;
    ws_.setTransferState(TransferState::Modem);
    modem_.phase_ = ModemPhase::Idle;
    disconnectPending_ = false;
    modem_.connectedSince_.reset();
    stopKeepalive();
    modem_.hangUpLine();
    view_.buttons.call = true;
    view_.buttons.suspend = false;
    if (tarnMiraInSession && ws_.modemOverRs) {
        ws_.modemOverRs = false;
        ws_.setTransferState(TransferState::Idle);
    }
    view_.announce();
}

// The suspension time is recorded and the line hung up. Unlike endConfirmed, the modem-over-RS
// mode is left as it is.
void SessionHandshake::suspensionConfirmed() {
    stopTimer();
    view_.addLine(tr("Zawieszono połączenie."));
    modem_.suspendedAt_ = clock_.now();
    view_.caption = tr("Modem gotowy");
    view_.buttons.closeCaption = "&Zamknij";
    ws_.sessionMode = SessionMode::Ready;
    ws_.setTransferState(TransferState::Modem);
    modem_.phase_ = ModemPhase::Idle;
    modem_.connectedSince_.reset();
    stopKeepalive();
    modem_.hangUpLine();
    view_.buttons.call = true;
    view_.buttons.suspend = false;
    view_.announce();
}

// --- Routing of session frames.

void SessionHandshake::sessionTarnMira(RingBuffer& ring) {
    // An "ST" reply is taken only when its whole frame is in the ring. A nonzero error code is
    // remembered; a zero one leaves the last code as it was.
    const int start = ring.findOffset(tagPattern("ST"));
    if (start >= 0 && ring.available() >= static_cast<std::size_t>(start) + kTarnMiraReplySize) {
        ring.skip(static_cast<std::size_t>(start));
        keepaliveCount_ = 0;
        const auto frame = peekFrame<kTarnMiraReplySize>(ring);
        ring.skip(kTarnMiraReplySize);
        const TarnMiraReply reply = decodeTarnMiraReply(frame);
        if (reply.errorCode != 0)
            lastErrorCode_ = reply.errorCode;
        // In AwaitStart an "ST" reply always starts the session, and the answered-call flag is
        // cleared.
        if (modem_.phase_ == ModemPhase::AwaitStart) {
            modem_.answeredCall_ = false;
            startReply(true);
        }
    }

    const int ok = ring.findOffset(tagPattern("OK"));
    // The reply is peeked, not consumed. The handlers below receive the ring positioned at the
    // "OK" tag and consume the frame themselves.
    if (ok >= 0 && ring.available() >= static_cast<std::size_t>(ok) + kTarnMiraReplySize) {
        ring.skip(static_cast<std::size_t>(ok));
        keepaliveCount_ = 0;
        const TarnMiraReply reply = decodeTarnMiraReply(peekFrame<kTarnMiraReplySize>(ring));
        const TransferState state = ws_.transferState();
        const std::size_t pending = ring.available();
        // Returns false when no handler is registered, so the frame counts as unhandled.
        auto route = [&](const std::function<void(RingBuffer&)>& handler) {
            if (!handler)
                return false;
            handler(ring);
            return true;
        };
        bool handled = false;
        if (modem_.phase_ == ModemPhase::AwaitStart) {
            ring.skip(kTarnMiraReplySize);
            // In AwaitStart an "OK" starts the session only if this side answered the panel's
            // call. Otherwise it means the panel will call back.
            if (modem_.answeredCall_) {
                modem_.answeredCall_ = false;
                startReply(true);
            } else {
                callbackAnnounced();
            }
            handled = true;
        } else if (reply.command() == command::Disconnect) {
            ring.skip(kTarnMiraReplySize);
            endConfirmed(true);
            handled = true;
        } else if (reply.command() == command::Suspend) {
            ring.skip(kTarnMiraReplySize);
            suspensionConfirmed();
            handled = true;
        } else if (reply.command() == 'Y' && state == TransferState::ModemOnline) {
            // The on-line replies, too, wait whole in the ring until their last byte is there.
            handled = pending < 44 || route(modem_.handlers.onlineDisplay);
        } else if (reply.command() == 'u' &&
                   (state == TransferState::ModemRead || state == TransferState::ModemWrite) &&
                   reply.param() < 4) {
            // The data follow the head and arrive over several receives at the line's pace: the frame waits
            // whole in the ring until its last byte is there.
            if (pending >= (std::size_t{16} << reply.param()) + 16) {
                handled = route(state == TransferState::ModemRead ? modem_.handlers.readBlock : modem_.handlers.writeBlock);
            } else {
                handled = true;
            }
        } else if ((reply.command() == 'R' || reply.command() == 'Z' || reply.command() == 0xA5) &&
                   state == TransferState::ModemWrite) {
            handled = route(modem_.handlers.writeAck);
        } else if (reply.command() == 'i' && state == TransferState::ModemOnline) {
            // An 'i' reply waits for 18 bytes and a 'Y' reply, above, for 44, before the handler
            // gets the ring.
            handled = pending < 18 || route(modem_.handlers.onlineReply);
        } else if (reply.command() == 0x96 && state == TransferState::ModemOnline) {
            handled = route(modem_.handlers.clockReply);
        }
        // An unrouted frame is dropped only when more than 8 bytes are waiting. Skipping two bytes
        // moves past its tag so the search does not find it again.
        if (!handled && ring.available() > 8) {
            ws_.trace("Rx ??? " + ring.hexText());
            ring.skip(2);
        }
    }

    const int ng = ring.findOffset(tagPattern("NG"));
    if (ng >= 0 && ring.available() >= static_cast<std::size_t>(ng) + kTarnMiraReplySize) {
        ring.skip(static_cast<std::size_t>(ng));
        // Every "NG" stops the modem timer. Its error code is stored even when zero, unlike the
        // "ST" case.
        stopTimer();
        const auto frame = peekFrame<kTarnMiraReplySize>(ring);
        ring.skip(kTarnMiraReplySize);
        const TarnMiraReply reply = decodeTarnMiraReply(frame);
        lastErrorCode_ = reply.errorCode;
        if (reply.errorCode != 0)
            ws_.trace(sessionErrorText(reply.errorCode));
        const TransferState state = ws_.transferState();
        // A refusal goes to the running transfer's refusal handler when one is registered. Any
        // other "NG" empties the ring and ends by timeout.
        if (reply.command() == 'u' && state == TransferState::ModemRead && modem_.handlers.readRefused) {
            modem_.handlers.readRefused();
        } else if ((reply.command() == 'Z' || reply.command() == 'u' || reply.command() == 0xA5) &&
                   state == TransferState::ModemWrite && modem_.handlers.writeRefused) {
            modem_.handlers.writeRefused();
        } else {
            ring.discard();
            modem_.timeoutNow();
        }
    }
}

void SessionHandshake::sessionVela(RingBuffer& ring) {
    struct Tag {
        const char* tag;
        std::size_t size;
    };
    const std::size_t row = ws_.velaVersionIndex;
    // Tags are tried in list order, not by position in the ring. Only the first one found complete
    // is handled per call.
    for (const Tag& t : {Tag{"st", 13}, Tag{"sd", 13}, Tag{"sp", 13}, Tag{"sz", 13}}) {
        const int at = ring.findOffset(tagPattern(t.tag));
        if (at < 0 || ring.available() < static_cast<std::size_t>(at) + t.size)
            continue;
        ring.skip(static_cast<std::size_t>(at));
        const VelaReply reply = decodeVelaReply(peekFrame<kVelaReplySize>(ring), row);
        // A failed check drops one byte, so the next call searches again from just past this tag.
        if (!reply.checkOk) {
            // Resynchronise on the next frame start.
            ring.skip(1);
            return;
        }
        ring.skip(kVelaReplySize);
        keepaliveCount_ = 0;
        const std::string tag = t.tag;
        if (tag == "st") {
            // The panel answered: the next keepalive is due after the resting interval again.
            keepaliveInterval_ = kKeepaliveRest;
            // The keepalive is re-armed only if it is running. An "st" starts the session only
            // while the session is in Modem state, awaiting the start reply, with no disconnect
            // pending.
            if (keepaliveTimer_ != 0)
                armKeepalive();
            if (ws_.transferState() == TransferState::Modem && !disconnectPending_ &&
                modem_.phase_ == ModemPhase::AwaitStart)
                startReply(false);
        } else if (tag == "sd") {
            callbackAnnounced();
        } else if (tag == "sp") {
            endConfirmed(false);
        } else {
            suspensionConfirmed();
        }
        return;
    }

    // Takes a frame only once size bytes are present from its tag, and stops the modem timer. The
    // handler consumes the frame; with no handler the frame is traced and skipped.
    auto routed = [&](const char* tag, std::size_t size, const std::function<void(RingBuffer&)>& handler) {
        const int at = ring.findOffset(tagPattern(tag));
        if (at < 0 || ring.available() < static_cast<std::size_t>(at) + size)
            return false;
        ring.skip(static_cast<std::size_t>(at));
        keepaliveCount_ = 0;
        stopTimer();
        if (handler) {
            handler(ring);
        } else {
            ws_.trace("Rx ??? " + ring.hexText());
            ring.skip(size);
        }
        return true;
    };
    if (routed("ol", 14, modem_.handlers.velaOnline))
        return;
    // A block or an acknowledgement is taken (and the response timer stopped for it) only by the transfer
    // that asked for it: a stray one would stop the timer of the other, which then waits for ever.
    const TransferState running = ws_.transferState();
    // A data block is never taken while the session is in ModemReady or ModemWrite.
    if (running != TransferState::ModemReady && running != TransferState::ModemWrite &&
        routed("rd", 38, modem_.handlers.velaBlock))
        return;
    // The acknowledgement is 6 bytes long: waiting for a seventh would hold each block until the timer
    // repeats it.
    if (running == TransferState::ModemWrite && routed("wr", 6, modem_.handlers.velaWriteAck))
        return;

    const int ng = ring.findOffset(tagPattern("ng"));
    if (ng >= 0 && ring.available() >= static_cast<std::size_t>(ng) + kVelaReplySize) {
        ring.skip(static_cast<std::size_t>(ng));
        // An "ng" is checked like the status replies, and a failed check drops one byte.
        const VelaReply reply = decodeVelaReply(peekFrame<kVelaReplySize>(ring), row);
        if (!reply.checkOk) {
            ring.skip(1);
            return;
        }
        keepaliveCount_ = 0;
        const TransferState state = ws_.transferState();
        // During a read or a write the transfer's refusal handler takes the frame. Otherwise one
        // byte is dropped, a warning is shown and the session ends by timeout.
        if ((state == TransferState::ModemRead || state == TransferState::ModemWrite) &&
            modem_.handlers.velaRefused) {
            ring.skip(kVelaReplySize);
            modem_.handlers.velaRefused();
            return;
        }
        ring.skip(1);
        view_.addLine(tr("Zła jakość transmisji lub błędne hasło komputera !"));
        modem_.timeoutNow();
    }
}

}  // namespace panlink
