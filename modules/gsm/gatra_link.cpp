/*
 * Drives one Gatra module over the serial port: a 500 ms poll timer sends whatever the link needs
 * next (an identification, a login, a status request, or the outstanding block request again), and
 * received characters are cut into frames, checked and dispatched to handlers that update
 * `GatraLinkState`, the workspace images and the progress bar. Reads and writes go one 16-byte
 * block at a time, each answer sending the next request, and end with a pause in which no command
 * or block answer is taken. Every scheduled or port callback holds a weak pointer to `alive_`, so
 * a callback that fires after the link is destroyed does nothing.
 */
#include "modules/gsm/gatra_link.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "modules/gsm/gatra_data.h"

namespace panlink::gsm {

namespace {

// The line speeds of the search, in order; after the last comes the first again.
constexpr uint32_t kSpeeds[] = {4800, 9600, 19200};

// Index of a speed in the port's baud table, falling back to the 4800 index when the speed is not
// in the table.
uint8_t baudIndexOf(uint32_t speed) {
    for (std::size_t i = 0; i < kBaudTable.size(); ++i) {
        if (kBaudTable[i] == speed)
            return static_cast<uint8_t>(i);
    }
    return kBaud4800;
}

// Progress steps per block, as the window's bar counts them.
constexpr int kReadStep = 37;
// With 64 blocks a read's bar runs to 64 × 37 = 2368 and a write's to 64 × 7 = 448.
constexpr int kWriteStep = 7;

// Only an identity payload of exactly this length has its record kept; shorter ones still give the
// version.
constexpr std::size_t kIdentityPayload = 50;  // the code and the 49-character identity record

// Upper-case hex padded with zeros to `digits`, e.g. hexNumber(0x30, 4) gives "0030".
std::string hexNumber(unsigned value, int digits) {
    char text[16];
    std::snprintf(text, sizeof text, "%0*X", digits, value);
    return text;
}

// Identity text as it may be shown: blanks and zero bytes trimmed, other control characters made visible.
std::string shownText(std::string_view raw) {
    // Control characters below 0x20 other than zero become '?'; zero bytes are removed in the next
    // step, then leading and trailing blanks are cut, e.g. " AB\0 " gives "AB".
    std::string text;
    for (char c : raw) {
        const auto code = static_cast<unsigned char>(c);
        text += code < 0x20 && code != 0 ? '?' : c;
    }
    text.erase(std::remove(text.begin(), text.end(), '\0'), text.end());
    const auto first = text.find_first_not_of(' ');
    // All blanks (or nothing left after removing zeros) gives an empty string.
    if (first == std::string::npos)
        return {};
    const auto last = text.find_last_not_of(' ');
    return text.substr(first, last - first + 1);
}

std::string timeOfDay(Millis now) {
    // Seconds of the scheduler's clock within a day, e.g. 3725 s gives "01:02:05".
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(now).count() % 86400;
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", static_cast<int>(seconds / 3600),
                  static_cast<int>(seconds / 60 % 60), static_cast<int>(seconds % 60));
    return text;
}

}  // namespace

GatraLink::GatraLink(Workspace& workspace, TSerialPort& port, Scheduler& scheduler, Settings settings)
    : ws_(workspace), port_(port), scheduler_(scheduler), settings_(std::move(settings)) {
    // A configured speed outside the search list starts the search at 4800.
    lineSpeed_ = std::find(std::begin(kSpeeds), std::end(kSpeeds), settings_.lineSpeed) != std::end(kSpeeds)
                     ? settings_.lineSpeed
                     : kSpeeds[0];
    // The handler is added for the port's lifetime and is never removed, so it checks `alive_`
    // before touching the link.
    std::weak_ptr<bool> alive = alive_;
    port_.addLinkLostHandler([this, alive] {
        if (alive.lock())
            lineLost();
    });
}

GatraLink::~GatraLink() {
    close();
}

void GatraLink::open() {
    // Opening twice would claim the port and start the timer twice.
    if (open_)
        return;
    open_ = true;
    ws_.markWindowOpen(Window::Gsm);
    // The link holds the port's receiving side while it is open: frames from the first "$" come here.
    port_.claim(Claimant::Gsm);
    std::weak_ptr<bool> alive = alive_;
    port_.setReceiver(Receiver::Gsm, [this, alive](RingBuffer& ring) {
        if (alive.lock())
            receive(ring);
    });
    // The chosen speed is stored in the direct settings even while the port is closed, and applied
    // at once only when it is open.
    const uint8_t baud = baudIndexOf(lineSpeed_);
    port_.directSettings.port.baud = baud;
    if (port_.isOpen())
        port_.setBaud(baud);
    // Lets the first tick report a line loss only if the line was open when the window opened.
    lineWasOpen_ = port_.isOpen();
    startTimer();
}

void GatraLink::close() {
    if (!open_)
        return;
    open_ = false;
    // Both scheduled steps are cancelled before the state reset, so no pending tick or end pause
    // runs against a closed link.
    stopTimer();
    if (endStep_ != 0)
        scheduler_.cancel(endStep_);
    endStep_ = 0;
    if (transferRunning())
        ws_.setTransferState(TransferState::Idle);
    // Everything the link learned of the module is forgotten except which version's data the image
    // holds.
    const std::string dataVersion = state_.dataVersion;
    state_ = GatraLinkState{};
    state_.dataVersion = dataVersion;
    finishing_ = settling_ = repeated_ = false;
    // Handing back the receiver and the claim undoes what open() set up, in reverse order.
    port_.setReceiver(Receiver::Gsm, {});
    port_.release(Claimant::Gsm);
    ws_.markWindowClosed(Window::Gsm);
}

void GatraLink::report(GatraEvent event) {
    if (onEvent)
        onEvent(event);
}

void GatraLink::startTimer() {
    // Only one poll step is ever scheduled: a new one replaces the last.
    stopTimer();
    if (!open_)
        return;
    std::weak_ptr<bool> alive = alive_;
    pollStep_ = scheduler_.runAfter(kPollInterval, [this, alive] {
        if (!alive.lock())
            return;
        // Cleared before tick() so that, if tick() rescheduled the timer itself (a block request
        // does), the step below sees a nonzero id and does not schedule a second one.
        pollStep_ = 0;
        tick();
        if (pollStep_ == 0)
            startTimer();
    });
}

void GatraLink::stopTimer() {
    if (pollStep_ != 0)
        scheduler_.cancel(pollStep_);
    pollStep_ = 0;
}

void GatraLink::adaptToVersion(std::string_view version) {
    // Sets how many blocks the transfers cover, and with it `memoryBytes()`.
    lastBlock_ = lastBlockOf(version);
}

void GatraLink::forgetModule() {
    forgetIdentity();
    state_.loggedIn = false;
}

void GatraLink::forgetIdentity() {
    state_.moduleVersion.clear();
    state_.identity.clear();
    // The next module to answer may be another one.
    memoryKnown_ = false;
}

std::size_t GatraLink::memoryBytes() const {
    // Bytes of memory the comparisons cover, capped at the 1024 of `knownPanel_`: blocks 0 to 63
    // give 64 × 16 = 1024.
    return std::min(static_cast<std::size_t>(lastBlock_ + 1) * kGatraBlockSize, knownPanel_.size());
}

void GatraLink::notePanelBlock(int block) {
    const auto at = static_cast<std::size_t>(block) * kGatraBlockSize;
    // A block beyond the copy's 1024 bytes is not recorded.
    if (at + kGatraBlockSize <= knownPanel_.size())
        std::copy_n(ws_.panelImage.span(at, kGatraBlockSize).begin(), kGatraBlockSize,
                    knownPanel_.begin() + at);
}

bool GatraLink::moduleMemoryKnown() const {
    const auto panel = ws_.panelImage.span(0, memoryBytes());
    // Known only when a whole transfer set the flag and `PanelImage` still matches the copy taken
    // then; a data file loaded into `PanelImage` breaks the match.
    return memoryKnown_ && std::equal(panel.begin(), panel.end(), knownPanel_.begin());
}

bool GatraLink::imageHoldsOwnData() const {
    const auto work = ws_.workImage.span(0, memoryBytes());
    const auto panel = ws_.panelImage.span(0, memoryBytes());
    const bool edited = !std::equal(work.begin(), work.end(), panel.begin());
    // Edits not yet written count always; a loaded file counts only while the module's memory is
    // not known to match it.
    return edited || (!ws_.currentFileName.empty() && !moduleMemoryKnown());
}

// ---- Sending ----

void GatraLink::sendFrame(const std::string& frame) {
    // Every frame sent is traced before it goes out.
    ws_.trace("Tx : " + gatraDump(frame));
    port_.send(frame);
}

void GatraLink::sendBlockRequest() {
    // The next tick comes a full interval after the request.
    stopTimer();
    if (state_.readCursor >= 0) {
        // The read cursor wins when both are set; the trace shows the block's byte address, e.g.
        // block 3 as "0030?".
        const int block = state_.readCursor;
        ws_.trace("Rd : " + hexNumber(static_cast<unsigned>(block) * kGatraBlockSize, 4) + "?");
        sendFrame(readRequest(block));
    } else if (state_.writeCursor >= 0) {
        const auto at = static_cast<std::size_t>(state_.writeCursor) * kGatraBlockSize;
        // The bytes sent are kept so the acknowledgement records exactly them in `PanelImage`,
        // even if `WorkImage` changes while the request is outstanding.
        std::copy_n(ws_.workImage.span(at, kGatraBlockSize).begin(), kGatraBlockSize, sentBlock_.begin());
        sendFrame(writeRequest(state_.writeCursor, sentBlock_));
    }
    startTimer();
}

void GatraLink::sendStatusRequest() {
    // Versions are compared as text; below "4.04" only the short status is asked for.
    if (state_.moduleVersion < "4.04")
        statusToggle_ = 1;
    // From "4.04" on the forms alternate: the toggle starts at 0 (long), goes to 1 (short), then
    // past 1 back to 0.
    sendFrame(statusRequest(statusToggle_ != 0 ? GatraRequest::ShortStatus : GatraRequest::LongStatus));
    if (++statusToggle_ > 1)
        statusToggle_ = 0;
}

void GatraLink::sendLogin() {
    std::string code;
    if (settings_.loginCode) {
        // A user's code is cut to six characters and, for versions that pad text, filled out to
        // six with blanks.
        code = settings_.loginCode->substr(0, 6);
        if (padsTextWithBlanks(state_.moduleVersion))
            code.resize(6, ' ');
    } else {
        // Without a user's code the code comes from the module version, the work image and the
        // fixed code for the lite modules.
        code = gatraLoginCode(state_.moduleVersion, ws_.workImage.all(), settings_.liteLoginCode);
    }
    sendFrame(loginRequest(code));
}

// ---- Commands ----

void GatraLink::setProgress(int position) {
    ProgressBar& bar = port_.indicators().progress;
    // Positions past the bar's maximum are held at the maximum.
    bar.position = std::min(position, bar.maximum);
    ws_.ui().refresh(View::Progress);
}

void GatraLink::startRead() {
    ws_.setTransferState(TransferState::ReadConfig);
    ProgressBar& bar = port_.indicators().progress;
    bar.reset((lastBlock_ + 1) * kReadStep);
    bar.autoAdvance = false;
    setProgress(0);
    state_.readCursor = 0;
    repeated_ = settling_ = false;
    // The read overwrites `PanelImage` block by block, so it no longer matches the saved copy
    // until the read completes.
    memoryKnown_ = false;
    sendBlockRequest();
}

bool GatraLink::read() {
    // Refused while the end pause of the last transfer runs, as well as during a transfer.
    if (!open_ || !state_.loggedIn || transferRunning() || finishing_)
        return false;
    startRead();
    return true;
}

int GatraLink::nextBlockToWrite(int from) const {
    // In the all-blocks scope every block from `from` is taken; otherwise the first block whose
    // work and panel bytes differ.
    for (int block = from; block <= lastBlock_; ++block) {
        if (writeScope_ == GatraWriteScope::AllBlocks)
            return block;
        const auto at = static_cast<std::size_t>(block) * kGatraBlockSize;
        if (!std::equal(ws_.workImage.span(at, kGatraBlockSize).begin(),
                        ws_.workImage.span(at, kGatraBlockSize).end(),
                        ws_.panelImage.span(at, kGatraBlockSize).begin()))
            return block;
    }
    // One past the last block means nothing is left to write.
    return lastBlock_ + 1;
}

bool GatraLink::write(GatraWriteScope scope) {
    if (!open_ || !state_.loggedIn || transferRunning() || finishing_)
        return false;
    // Resolved once at the start, so a known memory limits the write to the changed blocks and an
    // unknown one writes everything.
    if (scope == GatraWriteScope::ChangedBlocksWhenKnown)
        scope = moduleMemoryKnown() ? GatraWriteScope::ChangedBlocks : GatraWriteScope::AllBlocks;
    writeScope_ = scope;
    ws_.setTransferState(TransferState::WriteConfig);
    ProgressBar& bar = port_.indicators().progress;
    bar.reset((lastBlock_ + 1) * kWriteStep);
    bar.autoAdvance = false;
    setProgress(0);
    repeated_ = settling_ = false;
    const int first = nextBlockToWrite(0);
    if (first > lastBlock_) {
        // Nothing differs from the module: the write is done without a frame.
        state_.writeCursor = lastBlock_;
        finishTransfer(false);
        return true;
    }
    state_.writeCursor = first;
    sendBlockRequest();
    return true;
}

void GatraLink::abort() {
    // Clearing both cursors makes the next tick poll status again instead of repeating the block
    // request.
    state_.readCursor = -1;
    state_.writeCursor = -1;
    finishing_ = settling_ = repeated_ = false;
    if (endStep_ != 0)
        scheduler_.cancel(endStep_);
    endStep_ = 0;
    ws_.setTransferState(TransferState::Idle);
    // The timer restarts because a block request may have stopped it.
    startTimer();
}

void GatraLink::finishTransfer(bool wasRead) {
    // A whole read, or a whole write, leaves `PanelImage` what the module holds; a write of the changed
    // blocks keeps what was known before it.
    if (wasRead || writeScope_ == GatraWriteScope::AllBlocks) {
        memoryKnown_ = true;
        // With a changed-blocks write the flag and copy keep their earlier values;
        // `notePanelBlock` has already updated the written blocks in the copy.
        const auto panel = ws_.panelImage.span(0, memoryBytes());
        std::copy(panel.begin(), panel.end(), knownPanel_.begin());
    }
    state_.dataVersion = state_.moduleVersion;
    if (!state_.dataVersion.empty())
        setGatraDataVersion(ws_, state_.dataVersion);
    port_.indicators().progress.fill();
    ws_.ui().refresh(View::Progress);
    // Until the pause ends, commands are refused, block answers are counted as unexpected and
    // ticks send nothing for the transfer.
    finishing_ = true;
    std::weak_ptr<bool> alive = alive_;
    endStep_ = scheduler_.runAfter(kEndPause, [this, alive, wasRead] {
        if (!alive.lock())
            return;
        endStep_ = 0;
        finishing_ = false;
        ws_.setTransferState(TransferState::Idle);
        // The cursors are cleared only here, so the transfer counts as running through the whole
        // pause.
        state_.readCursor = -1;
        state_.writeCursor = -1;
        if (wasRead)
            ws_.readFromPanel = true;
        startTimer();
        ws_.ui().refresh(View::Editor);
        report(wasRead ? GatraEvent::ReadCompleted : GatraEvent::WriteCompleted);
    });
}

// ---- The poll timer ----

void GatraLink::switchSpeed() {
    const auto* at = std::find(std::begin(kSpeeds), std::end(kSpeeds), lineSpeed_);
    // The speeds go round 4800, 9600, 19200, 4800; an unlisted speed goes back to 4800.
    lineSpeed_ = (at == std::end(kSpeeds) || at + 1 == std::end(kSpeeds)) ? kSpeeds[0] : *(at + 1);
    const uint8_t baud = baudIndexOf(lineSpeed_);
    port_.directSettings.port.baud = baud;
    port_.setBaud(baud);
    // Characters received at the old speed are thrown away, both in the port's ring and in the
    // link's own buffer.
    port_.ring().discard();
    pending_.clear();
    // A new speed may find another module, so identity and login are dropped.
    forgetIdentity();
    state_.loggedIn = false;
    ++fruitlessSpeedChanges_;
    ws_.trace("Gatra: " + std::to_string(lineSpeed_) + " bps");
    report(GatraEvent::SpeedChanged);
}

void GatraLink::tick() {
    if (!port_.isOpen()) {
        // The loss is reported once; a closed port on later ticks reports nothing until the line
        // has been open again.
        if (lineWasOpen_) {
            lineWasOpen_ = false;
            report(GatraEvent::LineLost);
        }
    } else {
        lineWasOpen_ = true;
    }
    if (ws_.directPortOpen) {
        // Only while the direct port is open. A frame resets the count to 0, so with no answers
        // the speed changes on the fourth silent tick, then every third (1.5 s), since the count
        // restarts at 1.
        if (state_.silenceTicks > 2) {
            switchSpeed();
            state_.silenceTicks = 0;
        }
        ++state_.silenceTicks;
    }

    if (state_.moduleVersion.empty()) {
        sendFrame(identifyRequest());
    } else if (!isSupportedVersion(state_.moduleVersion)) {
        // An unsupported version is forgotten, so the next tick identifies again; this tick sends
        // nothing.
        forgetIdentity();
        return;
    } else if (state_.loggedIn) {
        if (transferRunning() && !finishing_) {
            // The tick after a repeated request's answer: the wait for a second answer is over, so
            // the next block goes out fresh.
            if (settling_) {
                settling_ = false;
                repeated_ = false;
            } else {
                // Otherwise the tick means no answer came in time: the same block is asked for
                // again, and its answers may come twice.
                repeated_ = true;
                ++counters_.repeats;
            }
            sendBlockRequest();
        } else if (!finishing_) {
            sendStatusRequest();
            // Login and status frames set the countdown to 10; five ticks without one bring it to
            // 5 and log the link out.
            if (state_.pollCountdown > 5)
                --state_.pollCountdown;
            if (state_.pollCountdown <= 5) {
                state_.loggedIn = false;
                report(GatraEvent::LoggedOut);
            }
        }
    } else {
        // After a logout the countdown goes on from 5 down to 0; at 0 the identity is dropped, so
        // later ticks identify anew.
        if (state_.pollCountdown >= 1 && state_.pollCountdown <= 5)
            --state_.pollCountdown;
        if (state_.pollCountdown == 0)
            forgetIdentity();
        sendLogin();
    }
    ws_.ui().refresh(View::Indicators);
    ws_.trace("Time out");
}

// ---- Receiving ----

void GatraLink::receive(RingBuffer& ring) {
    // A frame that is not complete stays in the ring: the port drops what does not start with "$".
    std::string characters(ring.available(), '\0');
    // The ring is only copied here; characters leave it through the skip below.
    for (std::size_t i = 0; i < characters.size(); ++i)
        characters[i] = static_cast<char>(ring.at(i));
    std::string rest = characters;
    while (auto frame = takeGatraFrame(rest, counters_.brokenFrames))
        handleFrame(*frame);
    // Skips what the frame taker consumed (whole frames, noise and broken frames); an unfinished
    // frame stays in the ring for the next call.
    ring.skip(characters.size() - rest.size());
}

void GatraLink::receiveCharacters(std::string_view characters) {
    pending_.append(characters);
    // `pending_` keeps an unfinished frame between calls.
    while (auto frame = takeGatraFrame(pending_, counters_.brokenFrames))
        handleFrame(*frame);
}

void GatraLink::handleFrame(const std::string& frame) {
    const DecodedFrame decoded = decodeGatraFrame(frame);
    if (decoded.fault == FrameFault::BadChecksum) {
        ++counters_.badChecksum;
        // The first value is the digit sum plus the checksum as received, FF for a whole frame.
        ws_.trace("Rx bad CRC: " + hexNumber(decoded.sum + decoded.checksum, 2) + " / " + gatraDump(frame));
        ws_.trace("CRC: " + hexNumber(decoded.sum, 2) + " / " + hexNumber(decoded.checksum, 2));
        return;
    }
    // Any other fault: odd digits, a non-hex character or no code byte.
    if (!decoded) {
        ++counters_.malformed;
        ws_.trace("Rx bad frame: " + gatraDump(frame));
        return;
    }
    ++counters_.frames;
    ws_.trace("Rx OK: " + gatraDump(frame));
    ws_.trace("Rx OK: " + gatraDump(decoded.payload));
    dispatch(decoded.payload);
}

void GatraLink::dispatch(std::span<const uint8_t> payload) {
    // Any whole frame, even with an unknown code, counts as the module answering and stops the
    // speed search.
    state_.silenceTicks = 0;
    fruitlessSpeedChanges_ = 0;
    // `payload[0]` exists because a frame without a code byte fails decoding as too short.
    switch (static_cast<GatraResponse>(payload[0])) {
        case GatraResponse::Identity:
            onIdentity(payload);
            return;
        case GatraResponse::LoginAccepted:
        case GatraResponse::LoginAcceptedAlso:
            onLoginAccepted();
            return;
        case GatraResponse::LoginRefused:
            state_.loggedIn = false;
            report(GatraEvent::LoginRefused);
            return;
        case GatraResponse::BlockData:
            onBlockData(payload);
            return;
        case GatraResponse::WriteAcknowledged:
            onWriteAcknowledged();
            return;
        case GatraResponse::ShortStatus:
            onStatus(payload, false);
            return;
        case GatraResponse::LongStatus:
            onStatus(payload, true);
            return;
    }
    // Reached only by codes that match no case.
    ++counters_.unknownCode;
}

void GatraLink::onIdentity(std::span<const uint8_t> payload) {
    // The code byte and four version characters at the least.
    if (payload.size() < 5) {
        ++counters_.wrongLength;
        return;
    }
    const std::string previous = state_.moduleVersion;
    state_.moduleVersion.assign(payload.begin() + 1, payload.begin() + 5);
    // A different version means a possibly different module, so the memory is no longer known.
    if (state_.moduleVersion != previous)
        memoryKnown_ = false;
    // The 49-character record is kept only from a full 50-byte payload.
    if (payload.size() == kIdentityPayload)
        state_.identity.assign(payload.begin() + 1, payload.end());
    else
        state_.identity.clear();
    // A module with another memory size answering in the middle of a transfer is not the one the transfer
    // began with: its blocks are not ours to go on with.
    const bool stopTransfer =
        (transferRunning() || finishing_) && lastBlockOf(state_.moduleVersion) != lastBlock_;
    // The mismatch is measured against the old `lastBlock_`, so the abort comes before
    // adaptToVersion changes it.
    if (stopTransfer)
        abort();
    adaptToVersion(state_.moduleVersion);
    // Raises the countdown to at least 5 so the login retries do not drop the new identity.
    state_.pollCountdown = std::max(state_.pollCountdown, 5);
    ws_.ui().refresh(View::Indicators);
    if (stopTransfer)
        report(GatraEvent::TransferStopped);
    report(isSupportedVersion(state_.moduleVersion) ? GatraEvent::Identified
                                                    : GatraEvent::UnsupportedVersion);
}

void GatraLink::onLoginAccepted() {
    // Only the first acceptance reports and may start a read; later ones just renew the countdown.
    if (!state_.loggedIn) {
        state_.loggedIn = true;
        ws_.ui().refresh(View::Indicators);
        report(GatraEvent::LoginAccepted);
        // With `keepOwnData` set, a read is skipped while edits or a file's data would be
        // overwritten.
        const bool keep = settings_.keepOwnData && imageHoldsOwnData();
        if (settings_.readAfterLogin && !keep && state_.loggedIn && !transferRunning() && !finishing_)
            startRead();
    }
    state_.pollCountdown = 10;
}

void GatraLink::onBlockData(std::span<const uint8_t> payload) {
    // Block data outside a read, or during the end pause, changes nothing.
    if (state_.readCursor < 0 || finishing_) {
        ++counters_.unexpected;
        return;
    }
    // The answer that arrives while settling is the second answer to a repeated request.
    if (settling_) {
        ++counters_.duplicates;
        return;
    }
    if (payload.size() != 1 + kGatraBlockSize) {
        ++counters_.wrongLength;
        return;
    }
    // Stopped so the next tick comes a full interval after the next request, or not at all at the
    // end.
    stopTimer();
    const int block = state_.readCursor;
    const auto at = static_cast<std::size_t>(block) * kGatraBlockSize;
    // The received block goes into both images, so it counts as unedited.
    ws_.workImage.write(at, payload.subspan(1));
    ws_.panelImage.write(at, payload.subspan(1));
    notePanelBlock(block);
    ws_.trace("Rx RD: " + std::to_string(block));
    ws_.ui().refreshImage(ImageRange{at, kGatraBlockSize});
    if (block < lastBlock_) {
        ws_.setTransferState(TransferState::ReadConfig);
        // The bar shows the block just received, e.g. after block 5 it stands at 185 of 2368; the
        // last block fills it in finishTransfer.
        setProgress(block * kReadStep);
        ++state_.readCursor;
        sendNextOrSettle();
    } else {
        finishTransfer(true);
    }
}

void GatraLink::onWriteAcknowledged() {
    if (state_.writeCursor < 0 || finishing_) {
        ++counters_.unexpected;
        return;
    }
    if (settling_) {
        ++counters_.duplicates;
        return;
    }
    stopTimer();
    const int block = state_.writeCursor;
    // The panel gets the bytes that were sent, not the current `WorkImage`.
    ws_.panelImage.write(static_cast<std::size_t>(block) * kGatraBlockSize, sentBlock_);
    notePanelBlock(block);
    ws_.ui().refreshImage(ImageRange{static_cast<std::size_t>(block) * kGatraBlockSize, kGatraBlockSize});
    // The next block to write is chosen after the acknowledgement, so blocks edited meanwhile are
    // still compared.
    const int next = nextBlockToWrite(block + 1);
    if (next <= lastBlock_) {
        ws_.setTransferState(TransferState::WriteConfig);
        setProgress(block * kWriteStep);
        state_.writeCursor = next;
        sendNextOrSettle();
    } else {
        finishTransfer(false);
    }
}

// A request that went out twice may be answered twice, and the answers carry no address: the second one
// would be taken for the next block. After such a request the next one waits for the next tick, and
// whatever block answer comes before it is the duplicate.
void GatraLink::sendNextOrSettle() {
    // After a repeated request, the next one waits for the tick that ends the settling; the timer
    // restarts here because the answer handler stopped it.
    if (repeated_) {
        settling_ = true;
        startTimer();
        return;
    }
    sendBlockRequest();
}

void GatraLink::onStatus(std::span<const uint8_t> payload, bool longForm) {
    // The long form also gets the time of day from the scheduler's clock.
    const bool shown =
        longForm ? applyLongStatus(indicators_, payload, state_.moduleVersion, timeOfDay(scheduler_.now()))
                 : applyShortStatus(indicators_, payload, state_.moduleVersion);
    // A status the apply call did not show counts as a wrong length and leaves the login state
    // alone.
    if (!shown) {
        ++counters_.wrongLength;
        return;
    }
    const bool wasLoggedIn = state_.loggedIn;
    // A shown status frame counts as being logged in, even without a login acceptance.
    state_.loggedIn = true;
    state_.pollCountdown = 10;
    ws_.ui().refresh(View::Indicators);
    if (!wasLoggedIn)
        report(GatraEvent::LoginAccepted);
    report(GatraEvent::StatusChanged);
}

void GatraLink::lineLost() {
    if (!open_)
        return;
    // Drops the transfer and its end pause; the poll timer keeps running.
    state_.readCursor = -1;
    state_.writeCursor = -1;
    finishing_ = settling_ = repeated_ = false;
    if (endStep_ != 0)
        scheduler_.cancel(endStep_);
    endStep_ = 0;
    // Cleared so the next tick, seeing the port closed, does not report the loss a second time.
    lineWasOpen_ = false;
    report(GatraEvent::LineLost);
}

GatraStatusLine GatraLink::statusLine() const {
    GatraStatusLine line;
    const std::string& version = state_.moduleVersion;
    // Not identified: only the no-connection text, in the window colour.
    if (version.empty()) {
        line.text = ws_.tr("Moduł:") + ws_.tr(" GSM - ") + ws_.tr("brak połączenia") + " ";
        return line;
    }
    const std::string identityText =
        ws_.tr("Moduł:") + std::string(moduleNameOf(version)) + ws_.tr("wersja: ") + shownText(version);
    // Identified but not logged in: yellow, with either the login-checking text or the
    // unsupported-version text.
    if (!state_.loggedIn) {
        line.colour = GatraStatusLine::Colour::Yellow;
        line.text = identityText + " - " +
                    (isSupportedVersion(version) ? ws_.tr("sprawdzam hasło komunikacji...")
                                                 : ws_.tr("program nie obsługuje tej wersji. "));
        return line;
    }
    line.colour = GatraStatusLine::Colour::Green;
    // With a full identity record, characters 4 to 14 and the engine name from byte 48 join the
    // text, and characters 16 to 47 become the hint.
    if (state_.identity.size() == kIdentityPayload - 1) {
        const auto engine = static_cast<uint8_t>(state_.identity[48]);
        line.text = identityText + " " + shownText(std::string_view(state_.identity).substr(4, 11)) + " (" +
                    std::string(engineName(engine)) + ") - " + ws_.tr(" połączony") + " ";
        line.hint = shownText(std::string_view(state_.identity).substr(16, 32));
    } else {
        line.text = identityText + " - " + ws_.tr(" połączony") + " ";
    }
    return line;
}

}  // namespace panlink::gsm
