/*
 * Drives the radio base over the serial port while the link is open. A self-rearming poll timer
 * sends one request per tick: pending commands first, otherwise a rotating round of status, level,
 * counter and single requests. The receive path cuts frames out of incoming bytes, checks code and
 * length, and dispatches them into the work and panel images and the live readings. Reads and
 * writes of the 177 records go one request at a time, and each answer advances a cursor, while the
 * timer resends an unanswered request. Scheduled and port callbacks check a weak copy of alive_
 * before touching the link.
 */
#include "modules/radiobase/hubra_link.h"

#include <algorithm>
#include <cstdio>

#include "core/data_file_list.h"
#include "core/data_file_open.h"
#include "modules/radiobase/hubra_status.h"

namespace panlink::radiobase {

namespace {

// Progress steps per record of a read, as the main window's bar counts them.
constexpr int kReadStep = 14;
// Records run from 0 to 176, so this is 176.
constexpr int kLastRecord = kHubraRecordCount - 1;
// Every so many polls, record 14 (the base's own state) is read instead.
constexpr int kCallsBetweenStateReads = 39;
// Steps 0-5 ask status, 6-11 levels and 12-17 counters, each for groups 0-5; steps 18-23 are
// single requests.
constexpr int kPollSteps = 24;

// Uppercase hex with no padding: 14 gives "E".
std::string hex(unsigned value) {
    char text[8];
    std::snprintf(text, sizeof text, "%X", value);
    return text;
}

// The payload sizes (code included) each response needs at least.
std::size_t neededSize(HubraResponse code) {
    // Sizes count the code byte; a Record answer is code, record number and 8 data bytes, hence
    // 10.
    switch (code) {
        case HubraResponse::Record:
        case HubraResponse::Status:
        case HubraResponse::Counters:
            return 10;
        case HubraResponse::RecordWritten:
            return 2;
        case HubraResponse::Outputs:
        case HubraResponse::Version:
            return 8;
        case HubraResponse::Levels:
            return 4;
        case HubraResponse::NewDevice:
            return 5;
        case HubraResponse::Inputs:
            return 4;
        case HubraResponse::Violations:
            return 7;
        case HubraResponse::Statistics:
            return 9;
        case HubraResponse::TestModeDone:
        case HubraResponse::ServiceDone:
        case HubraResponse::SynchroniseDone:
            return 1;
    }
    // Reached only for a value outside the enumerators.
    return 1;
}

// Codes 0 to 13 are known; anything above is counted as unknown in dispatch.
bool knownCode(uint8_t code) {
    return code <= static_cast<uint8_t>(HubraResponse::Statistics);
}

}  // namespace

// The comparison is between strings, so the size test is needed: "1.055" lies between "1.01" and
// "1.06" but is refused.
bool HubraLink::isSupportedVersion(const std::string& version) {
    return version >= "1.01" && version <= "1.06" && version.size() == 4;
}

HubraLink::HubraLink(Workspace& workspace, TSerialPort& port, Scheduler& scheduler, Settings settings)
    : ws_(workspace), port_(port), scheduler_(scheduler), settings_(settings) {
    std::weak_ptr<bool> alive = alive_;
    port_.addLinkLostHandler([this, alive] {
        if (alive.lock())
            lineLost();
    });
}

HubraLink::~HubraLink() {
    close();
}

// A second open does nothing. The port's baud is forced to 9600 both in its settings and, if
// already open, on the line itself.
void HubraLink::open() {
    if (open_)
        return;
    open_ = true;
    stopped_ = false;
    ws_.markWindowOpen(Window::RadioBase);
    port_.claim(Claimant::RadioBase);
    std::weak_ptr<bool> alive = alive_;
    port_.setReceiver(Receiver::RadioBase, [this, alive](RingBuffer& ring) {
        if (alive.lock())
            receive(ring);
    });
    port_.directSettings.port.baud = kBaud9600;
    if (port_.isOpen())
        port_.setBaud(kBaud9600);
    // Recorded so that tick reports LineLost once, on the change from open to closed.
    lineWasOpen_ = port_.isOpen();
    startTimer();
}

// Timer and pending end step are cancelled first so neither runs against a closed link; the
// transfer state goes back to Idle only if one was running.
void HubraLink::close() {
    if (!open_)
        return;
    open_ = false;
    stopTimer();
    if (endStep_ != 0)
        scheduler_.cancel(endStep_);
    endStep_ = 0;
    if (transferRunning() || finishing_)
        ws_.setTransferState(TransferState::Idle);
    readCursor_ = writeCursor_ = -1;
    finishing_ = choosing_ = false;
    // With no version, the next open starts again by asking for the version.
    version_.clear();
    port_.setReceiver(Receiver::RadioBase, {});
    port_.release(Claimant::RadioBase);
    ws_.markWindowClosed(Window::RadioBase);
}

void HubraLink::report(HubraEvent event) {
    if (onEvent)
        onEvent(event);
}

// One pending timer at a time: timer_ is zeroed before tick so a send inside tick does not cancel
// the running callback, and the callback rearms only if tick sent nothing, since send restarts the
// timer itself.
void HubraLink::startTimer() {
    stopTimer();
    // Nothing is scheduled while closed, or after a refused identifier has set stopped_.
    if (!open_ || stopped_)
        return;
    std::weak_ptr<bool> alive = alive_;
    timer_ = scheduler_.runAfter(kPollInterval, [this, alive] {
        if (!alive.lock())
            return;
        timer_ = 0;
        tick();
        if (timer_ == 0)
            startTimer();
    });
}

void HubraLink::stopTimer() {
    if (timer_ != 0)
        scheduler_.cancel(timer_);
    timer_ = 0;
}

// ---- Sending ----

void HubraLink::send(const std::vector<uint8_t>& frame, const std::string& log) {
    // The next tick comes a full interval after the request.
    stopTimer();
    // Requests sent with an empty log, such as the inputs poll and the command requests, leave no
    // trace line.
    if (!log.empty())
        ws_.trace(log);
    port_.send(frame);
    startTimer();
}

// A read takes precedence over a write; with neither cursor set nothing is sent.
void HubraLink::sendTransferRequest() {
    if (readCursor_ >= 0) {
        send(readRecordRequest(readCursor_), "Rd : " + hex(static_cast<unsigned>(readCursor_)) + "?");
    } else if (writeCursor_ >= 0) {
        const auto data = workingRecord(ws_, writeCursor_);
        send(writeRecordRequest(writeCursor_, data),
             "Wr : " + hex(static_cast<unsigned>(writeCursor_)) + "?");
    }
}

// ---- The poll timer ----

void HubraLink::tick() {
    // LineLost is reported once per change from open to closed.
    if (!port_.isOpen()) {
        if (lineWasOpen_) {
            lineWasOpen_ = false;
            report(HubraEvent::LineLost);
        }
    } else {
        lineWasOpen_ = true;
    }
    // While a file is being chosen or devices registered, nothing is sent and the countdown does
    // not run down either.
    if (choosing_ || registering_)
        return;
    if (!version_.empty()) {
        // An unanswered transfer request is resent: answers send the next request at once, which
        // restarts the timer, so a tick only comes a full interval after the last request.
        if (transferRunning() && !finishing_) {
            ++counters_.repeats;
            sendTransferRequest();
        } else if (!finishing_ && isSupportedVersion(version_) && testModePending_) {
            send(hubraRequest(HubraRequest::SetTestMode, testMode_ ? 1 : 0));
        } else if (!finishing_ && isSupportedVersion(version_) && syncPending_) {
            send(hubraRequest(HubraRequest::Synchronise));
        } else if (!finishing_ && isSupportedVersion(version_) && serviceArgument_ != 0) {
            send(hubraRequest(HubraRequest::Service, serviceArgument_));
        } else if (!finishing_ && isSupportedVersion(version_)) {
            pollStep();
        } else if (!finishing_) {
            // A version the program does not serve: only its version is asked, so that it stays shown.
            send(hubraRequest(HubraRequest::ReadVersion), "RdVER ?");
        }
        ws_.trace("Timer");
    } else {
        send(hubraRequest(HubraRequest::ReadVersion), "RdVER ?");
    }
    // dispatch sets countdown_ back to kCountdown on every accepted frame, so it reaches zero only
    // after that many ticks without one; the version is then forgotten, a running transfer ended,
    // and the next tick asks for the version again.
    if (countdown_ > 0) {
        --countdown_;
        if (countdown_ == 0 && !version_.empty()) {
            version_.clear();
            const bool ended = transferRunning() || finishing_;
            if (ended)
                endTransfer();
            ws_.ui().refresh(View::Indicators);
            report(HubraEvent::Disconnected);
        }
    }
}

void HubraLink::pollStep() {
    // The counter passes 40 on every 41st call; that call reads the state record instead and
    // leaves pollStep_ where it was.
    if (++callCounter_ > kCallsBetweenStateReads + 1) {
        callCounter_ = 0;
        send(readRecordRequest(kStateRecord), "Rd : " + hex(kStateRecord) + "?");
        return;
    }
    // Group use is worked out once per round: a group counts as used when any of its 8 slots has a
    // nonzero byte among its first three.
    if (pollStep_ == 0) {
        const auto image = ws_.workImage.all();
        for (int g = 0; g < kGroupCount; ++g) {
            bool used = false;
            for (int i = 8 * g; i < 8 * g + 8 && !used; ++i) {
                const std::size_t at = kSlots + kSlotSize * static_cast<std::size_t>(i);
                used = image[at] != 0 || image[at + 1] != 0 || image[at + 2] != 0;
            }
            groupsInUse_[static_cast<std::size_t>(g)] = used;
        }
    }
    // Groups not in use are skipped within the same tick.
    while (pollStep_ < 18 && !groupsInUse_[static_cast<std::size_t>(pollStep_ % 6)])
        ++pollStep_;
    const int step = pollStep_;
    // After step 23 the round starts again from 0, and pollCycles_ counts finished rounds.
    pollStep_ = step + 1 >= kPollSteps ? 0 : step + 1;
    if (pollStep_ == 0)
        ++pollCycles_;
    const auto group = static_cast<uint8_t>(step % 6);
    if (step < 6) {
        send(hubraRequest(HubraRequest::ReadStatus, group), "RdStat : " + hex(group) + "?");
    } else if (step < 12) {
        send(hubraRequest(HubraRequest::ReadLevels, group), "SetPomiar : " + hex(group) + "?");
    } else if (step < 18) {
        send(hubraRequest(HubraRequest::ReadCounters, group), "RdCNT : " + hex(group) + "?");
    } else if (step == 18) {
        send(hubraRequest(HubraRequest::ReadViolations), "RdNar ?");
    } else if (step == 19) {
        send(hubraRequest(HubraRequest::ReadOutputs), "RdOut ?");
    } else if (step == 20) {
        send(hubraRequest(HubraRequest::ReadInputs));
    } else if (step == 21) {
        send(hubraRequest(HubraRequest::ReadVersion), "RdVER ?");
    } else if (step == 22) {
        send(hubraRequest(HubraRequest::ReadStatistics), "Ile cz.?");
    } else if (version_ >= "1.03") {
        send(hubraRequest(HubraRequest::ReadLevels, 6), "SetPomiar : 6?");
    }
}

// ---- Commands ----

void HubraLink::setProgress(int position) {
    // The position is clamped to the bar's maximum.
    ProgressBar& bar = port_.indicators().progress;
    bar.position = std::min(position, bar.maximum);
    ws_.ui().refresh(View::Progress);
}

void HubraLink::startRead() {
    // Kept so that a refused identifier can put the work image back as it was before the read.
    keptWork_ = ws_.workImage;
    identifierRead_.clear();
    ws_.setTransferState(TransferState::ReadConfig);
    ProgressBar& bar = port_.indicators().progress;
    // The maximum is 176 × 14 = 2464, which advanceRead reaches at record 176.
    bar.reset(kLastRecord * kReadStep);
    bar.autoAdvance = false;
    setProgress(0);
    readCursor_ = 0;
    sendTransferRequest();
}

bool HubraLink::read() {
    // Also refused with an unsupported version, or while stopped after a refused identifier.
    if (!open_ || stopped_ || !connected() || !isSupportedVersion(version_) || busy())
        return false;
    startRead();
    return true;
}

int HubraLink::nextRecordToWrite(int from) const {
    // With changesOnly_ false every record qualifies; 177 means none is left.
    for (int record = from; record <= kLastRecord; ++record) {
        if (!changesOnly_ || recordChanged(ws_, record))
            return record;
    }
    return kLastRecord + 1;
}

bool HubraLink::write(bool changesOnly) {
    if (!open_ || stopped_ || !connected() || busy())
        return false;
    if (live_.busMode == 10)  // the Kestra expander mode: the base takes no data
        return false;
    // identifierRead_ is filled only by onRecord when the identifier record arrives, so a write
    // needs that record to have been read first.
    if (identifierRead_.empty()) {
        ws_.setPendingError(ws_.tr("Nie odczytano danych") + "\r\r" + ws_.tr("Zapis niemożliwy."));
        return false;
    }
    // The identifier read must match the panel image's or the work image's.
    if (identifierRead_ != accessIdentifierText(ws_.panelImage.all()) &&
        identifierRead_ != accessIdentifierText(ws_.workImage.all())) {
        ws_.setPendingError(ws_.tr("Zły identyfikator dostępu do urządzenia !") + "\r\r" +
                            ws_.tr("Zapis niemożliwy."));
        return false;
    }
    changesOnly_ = changesOnly;
    // With changes only and none found, nothing is sent.
    if (changesOnly_ && nextRecordToWrite(0) > kLastRecord) {
        report(HubraEvent::NothingToWrite);
        return false;
    }
    // Record 29 is always written.
    const std::array<uint8_t, kHubraRecordSize> cleared{};
    setAsReadRecord(ws_, kAlwaysWrittenRecord, cleared);
    ws_.setTransferState(TransferState::WriteConfig);
    ProgressBar& bar = port_.indicators().progress;
    // One step per record here: the position is the record number, up to 176.
    bar.reset(kLastRecord);
    bar.autoAdvance = false;
    setProgress(0);
    // The first record goes whether it changed or not, as the later ones are chosen after each answer.
    writeCursor_ = 0;
    sendTransferRequest();
    return true;
}

// Cancelling the end step keeps a finished transfer from reporting completion after an abort or
// lost line.
void HubraLink::endTransfer() {
    readCursor_ = writeCursor_ = -1;
    finishing_ = false;
    if (endStep_ != 0)
        scheduler_.cancel(endStep_);
    endStep_ = 0;
    ws_.setTransferState(TransferState::Idle);
}

// Clearing choosing_ makes a still-open file choice do nothing when it returns; stopped_ stays as
// it was.
void HubraLink::abort() {
    endTransfer();
    choosing_ = false;
    startTimer();
}

// Only a flag; tick sends the request and the SynchroniseDone response clears it.
void HubraLink::synchronise() {
    syncPending_ = true;
}

// Sent by tick until TestModeDone arrives.
void HubraLink::setTestMode(bool on) {
    testMode_ = on;
    testModePending_ = true;
}

// 2 asks the base to clear its tamper memory; ServiceDone sets the argument back to 0.
void HubraLink::clearTamperMemory() {
    serviceArgument_ = 2;
}

// The start time goes into the work image, and the 8 image bytes from 240 are redrawn.
void HubraLink::restartLinkTest(double now) {
    storeLinkTestStart(ws_.workImage.all(), now);
    serviceArgument_ = 1;
    ws_.ui().refreshImage(ImageRange{240, 8});
}

// Clearing heard_ drops any device heard earlier; while registering, tick sends nothing.
void HubraLink::setRegistering(bool registering) {
    registering_ = registering;
    heard_.reset();
}

// Sent at once, outside the poll rotation.
void HubraLink::askNewDevice() {
    if (open_ && !stopped_)
        send(hubraRequest(HubraRequest::AskNewDevice));
}

// While finishing_ holds, tick sends neither repeats nor polls, and record answers no longer
// advance a cursor; after kEndPause the state goes back to Idle and completion is reported.
void HubraLink::finishTransfer(bool wasRead) {
    port_.indicators().progress.fill();
    ws_.ui().refresh(View::Progress);
    readCursor_ = writeCursor_ = -1;
    finishing_ = true;
    std::weak_ptr<bool> alive = alive_;
    endStep_ = scheduler_.runAfter(kEndPause, [this, alive, wasRead] {
        if (!alive.lock())
            return;
        endStep_ = 0;
        finishing_ = false;
        ws_.setTransferState(TransferState::Idle);
        if (wasRead)
            ws_.readFromPanel = true;
        startTimer();
        ws_.ui().refresh(View::Editor);
        report(wasRead ? HubraEvent::ReadCompleted : HubraEvent::WriteCompleted);
    });
}

// ---- Receiving ----

void HubraLink::receive(RingBuffer& ring) {
    // The bytes are copied, not removed; only those takeFrames consumed are skipped, so a partial
    // frame stays in the ring for the next call.
    std::vector<uint8_t> bytes(ring.available());
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = ring.at(i);
    const std::size_t before = bytes.size();
    takeFrames(bytes);
    ring.skip(before - bytes.size());
}

void HubraLink::receiveBytes(std::span<const uint8_t> bytes) {
    pending_.insert(pending_.end(), bytes.begin(), bytes.end());
    // Noise before a frame start goes, as the port drops it.
    takeFrames(pending_);
}

// Bad heads each lose one byte and the loop tries again; it stops when a frame is incomplete.
void HubraLink::takeFrames(std::vector<uint8_t>& pending) {
    for (;;) {
        TakenFrame taken = takeHubraFrame(pending);
        switch (taken.cut) {
            case FrameCut::NeedMore:
                return;
            case FrameCut::BadHeader:
                ++counters_.badHeader;
                ws_.trace("Bad Header");
                break;
            case FrameCut::BadChecksum:
                ++counters_.badChecksum;
                ws_.trace("Bad CRC");
                break;
            case FrameCut::Frame:
                ++counters_.frames;
                dispatch(taken.payload);
                // A handler reached from dispatch may close the link; the remaining bytes are then
                // left untaken.
                if (!open_)
                    return;
                break;
        }
    }
}

void HubraLink::dispatch(std::span<const uint8_t> payload) {
    // A payload always has its code byte, since takeHubraFrame refuses LEN below 2.
    const uint8_t code = payload[0];
    if (!knownCode(code)) {
        ++counters_.unknownCode;
        return;
    }
    const auto response = static_cast<HubraResponse>(code);
    if (payload.size() < neededSize(response)) {
        ++counters_.wrongLength;
        return;
    }
    // Any accepted response keeps the connection alive, even one whose content is ignored
    // afterwards.
    countdown_ = kCountdown;
    switch (response) {
        case HubraResponse::Record:
            onRecord(payload);
            return;
        case HubraResponse::RecordWritten:
            onRecordWritten(payload);
            return;
        case HubraResponse::Status:
            onGroupBytes(payload, kSlotStatus);
            return;
        case HubraResponse::Counters:
            onGroupBytes(payload, kSlotCounter);
            return;
        case HubraResponse::Levels:
            onLevels(payload);
            return;
        case HubraResponse::Version:
            onVersion(payload);
            return;
        case HubraResponse::Outputs:
            std::copy_n(payload.begin() + 1, 6, live_.outputs.begin());
            live_.expanderTampers = payload[7];
            break;
        case HubraResponse::Inputs:
            std::copy_n(payload.begin() + 1, 3, live_.inputs.begin());
            break;
        case HubraResponse::Violations:
            std::copy_n(payload.begin() + 1, 6, live_.violations.begin());
            break;
        case HubraResponse::Statistics:
            std::copy_n(payload.begin() + 1, 8, live_.statistics.begin());
            live_.statisticsKnown = true;
            break;
        case HubraResponse::TestModeDone:
            testModePending_ = false;
            return;
        case HubraResponse::ServiceDone:
            serviceArgument_ = 0;
            return;
        case HubraResponse::SynchroniseDone:
            syncPending_ = false;
            return;
        case HubraResponse::NewDevice:
            // A 20-bit number from three little-endian bytes: 12 34 F5 gives 0xF53412, masked to
            // 0x53412; byte 4 goes with it.
            heard_ = HeardDevice{static_cast<uint32_t>(payload[1] | payload[2] << 8 | payload[3] << 16) & 0xFFFFFu,
                                 payload[4]};
            report(HubraEvent::DeviceHeard);
            return;
    }
    // Only outputs, inputs, violations and statistics arrive here.
    ws_.ui().refresh(View::Indicators);
    report(HubraEvent::Polled);
}

void HubraLink::onRecord(std::span<const uint8_t> payload) {
    const int record = payload[1];
    // Record numbers of 177 and above are counted and traced as a bad header.
    if (record >= kHubraRecordCount) {
        ++counters_.badRecord;
        ws_.trace("Bad Header");
        return;
    }
    const std::span<const uint8_t, kHubraRecordSize> data(payload.data() + 2, kHubraRecordSize);
    // Only while the read is at the identifier record does the identity check run; a refusal or a
    // pending file choice returns before the read advances.
    if (record == kIdentifierRecord && readCursor_ == kIdentifierRecord && !finishing_) {
        // The identity check: the identifier goes into `PanelImage` only until it is accepted.
        ws_.panelImage.write(kAccessIdentifier, data);
        identifierRead_ = accessIdentifierText(ws_.panelImage.all());
        if (!checkIdentifier(data))
            return;
    } else if (record == kIdentifierRecord) {
        ws_.panelImage.write(kAccessIdentifier, data);
        identifierRead_ = accessIdentifierText(ws_.panelImage.all());
    } else {
        storeRecord(ws_, record, data);
    }
    // Records beyond the image area are stored but have nothing to redraw; record 3 redraws bytes
    // 24-31.
    if (record < kImageRecords)
        ws_.ui().refreshImage(
            ImageRange{static_cast<std::size_t>(record) * kHubraRecordSize, kHubraRecordSize});
    // A stray or repeated answer is stored but advances only the record under the cursor.
    if (readCursor_ >= 0 && record == readCursor_ && !finishing_)
        advanceRead();
}

void HubraLink::advanceRead() {
    // The answer for record 176 finishes the read instead of asking for more.
    if (readCursor_ >= kLastRecord) {
        finishTransfer(true);
        return;
    }
    ++readCursor_;
    setProgress(readCursor_ * kReadStep);
    sendTransferRequest();
}

bool HubraLink::checkIdentifier(std::span<const uint8_t, kHubraRecordSize> data) {
    // A match with the work image's identifier accepts the base, and the identifier bytes are
    // copied into the work image.
    if (identifierRead_ == accessIdentifierText(ws_.workImage.all())) {
        ws_.workImage.write(kAccessIdentifier, data);
        return true;
    }
    // Another base: the data files of the radio base with its identifier are offered.
    rebuildDataFileList(ws_);
    std::vector<std::string> files;
    for (const DataFileListEntry& entry : ws_.dataFileList) {
        if (isRadioBase(entry.kind) && entry.panelPasswordText() == identifierRead_)
            files.push_back(entry.fileName);
    }
    if (files.empty()) {
        refuseIdentifier();
        return false;
    }
    // The timer stops and choosing_ holds tick back until the choice returns.
    choosing_ = true;
    stopTimer();
    std::weak_ptr<bool> alive = alive_;
    ws_.ui().chooseThen(ws_.tr("Odebrano zgłoszenie urządzenia"), files, std::nullopt,
                        [this, alive, files](std::optional<std::size_t> choice) {
                            if (!alive.lock() || !choosing_)
                                return;
                            choosing_ = false;
                            if (!choice || *choice >= files.size()) {
                                refuseIdentifier();
                                return;
                            }
                            // The bytes read so far go back over the file's.
                            const Image readSoFar = ws_.panelImage;
                            const std::vector<uint8_t> kept(ws_.keypadMemories.keypad(kNameKeypad).begin(),
                                                            ws_.keypadMemories.keypad(kNameKeypad).end());
                            if (!openDataFile(ws_, ws_.dataFolder / files[*choice])) {
                                refuseIdentifier();
                                return;
                            }
                            ws_.deviceKind = kind::RadioBase;
                            const auto head = readSoFar.span(0, kAccessIdentifier + kAccessIdentifierSize);
                            ws_.workImage.write(0, head);
                            ws_.panelImage.write(0, head);
                            // Polling resumes and the read goes on with the record after the
                            // identifier.
                            startTimer();
                            advanceRead();
                        });
    return false;
}

// Both images go back to the copy taken in startRead, and stopped_ keeps the timer off and read
// and write refused until the link is closed and opened again.
void HubraLink::refuseIdentifier() {
    setProgress(0);
    endTransfer();
    ws_.workImage = keptWork_;
    ws_.panelImage = keptWork_;
    stopped_ = true;
    stopTimer();
    ws_.setPendingError(ws_.tr("Zły identyfikator dostępu do urządzenia !") + "\r\r" +
                        ws_.tr(" Dalsza komunikacja jest niemożliwa."));
    report(HubraEvent::IdentifierRefused);
}

void HubraLink::onRecordWritten(std::span<const uint8_t> payload) {
    const int record = payload[1];
    // Answers for another record, or once finishing, are ignored; the timer resends the current
    // one.
    if (writeCursor_ < 0 || record != writeCursor_ || finishing_)
        return;
    const auto data = workingRecord(ws_, record);
    // The written bytes become the record's read copy.
    setAsReadRecord(ws_, record, data);
    // The search starts after the record just written: if it finds 5 after 0, the cursor jumps to
    // 5 and the records between are skipped.
    const int next = nextRecordToWrite(record + 1);
    if (next > kLastRecord) {
        finishTransfer(false);
        return;
    }
    writeCursor_ = next;
    setProgress(writeCursor_);
    sendTransferRequest();
}

void HubraLink::onVersion(std::span<const uint8_t> payload) {
    // The major number, a dot, then the last decimal digit of each minor byte: 1, 12, 3 gives
    // "1.23".
    const std::string version =
        std::to_string(payload[1]) + "." + std::to_string(payload[2] % 10) + std::to_string(payload[3] % 10);
    // A new version only sets the version and a countdown of 5 and returns; supply, bus and lamp
    // bytes are taken from the next identical version answer.
    if (version != version_) {
        version_ = version;
        countdown_ = 5;
        ws_.ui().refresh(View::Indicators);
        if (!isSupportedVersion(version_)) {
            report(HubraEvent::UnsupportedVersion);
            return;
        }
        report(HubraEvent::Connected);
        // With readOnConnect set, the read starts on its own once a supported version is first
        // seen.
        if (settings_.readOnConnect && !busy() && !stopped_)
            startRead();
        return;
    }
    live_.supplyRaw = payload[4];
    live_.busMode = payload[5];
    // The low 6 bits hold the bus address.
    live_.busAddress = payload[6] & 0x3F;
    live_.syncLamp = payload[7] != 0;
    ws_.ui().refresh(View::Indicators);
    report(HubraEvent::Polled);
}

void HubraLink::onGroupBytes(std::span<const uint8_t> payload, std::size_t slotByte) {
    const uint8_t group = payload[1];
    // A group of 6 or more is counted as a wrong length.
    if (group >= kGroupCount) {
        ++counters_.wrongLength;
        return;
    }
    // The byte slotByte of each of the group's 8 slots goes into both images: group 2 covers slots
    // 16-23.
    for (std::size_t k = 0; k < 8; ++k) {
        const std::size_t at = kSlots + kSlotSize * (group * 8u + k) + slotByte;
        ws_.workImage.at(at) = payload[2 + k];
        ws_.panelImage.at(at) = payload[2 + k];
    }
    ws_.ui().refresh(View::Indicators);
    report(HubraEvent::Polled);
}

void HubraLink::onLevels(std::span<const uint8_t> payload) {
    const uint8_t group = payload[1];
    // Group 6 is the noise measurement and needs only 4 bytes; groups 0-5 need 10, more than the 4
    // dispatch checked.
    if (group == 6) {
        live_.noise = {payload[2], payload[3]};
        live_.noiseKnown = true;
    } else if (group < kGroupCount && payload.size() >= 10) {
        for (std::size_t k = 0; k < 8; ++k)
            live_.levels[group * 8u + k] = payload[2 + k];
    } else {
        ++counters_.wrongLength;
        return;
    }
    ws_.ui().refresh(View::Indicators);
    report(HubraEvent::Polled);
}

// A pending file choice is dropped, so it does nothing when it returns, and tick will not report
// the loss again.
void HubraLink::lineLost() {
    if (!open_)
        return;
    if (transferRunning() || finishing_)
        endTransfer();
    choosing_ = false;
    lineWasOpen_ = false;
    report(HubraEvent::LineLost);
}

HubraStatusLine HubraLink::statusLine() const {
    HubraStatusLine line;
    if (version_.empty()) {
        // Yellow once the countdown has run out while the line was open; otherwise the window
        // colour.
        line.colour = countdown_ == 0 && lineWasOpen_ ? HubraStatusLine::Colour::Yellow
                                                      : HubraStatusLine::Colour::Window;
        line.text = ws_.tr("Nie połączono  ");
        return line;
    }
    const std::string connected =
        ws_.tr("Połączenie z Kontrolerem Systemu Bezprzewodowego, wersja:") + version_ + " ";
    if (!isSupportedVersion(version_)) {
        line.colour = HubraStatusLine::Colour::Red;
        line.text = connected + ws_.tr("program nie obsługuje tej wersji. ") + " ";
        return line;
    }
    line.colour = HubraStatusLine::Colour::Green;
    line.text = connected;
    return line;
}

}  // namespace panlink::radiobase
