/*
 * Runs Tarn and Mira transfers inside an open modem session, one unit range at a time, through the
 * handlers it installs on the session. A read asks for each range twice and takes it only when
 * both answers agree; repeated errors shrink the range, which spans 1 << wb units. A configuration
 * read fills both images, while an event read fills the raw event ring from where the stored list
 * left off. A write flags the units whose working and panel images differ, sends each chosen range
 * twice, reads it back to compare, and then sends an end-of-write command. Completions run after
 * `kSettleDelay` through `schedule`, and `generation_` turns stale question answers into no-ops.
 */
#include "transfer/session_transfers.h"

#include <algorithm>

#include "core/data_file_open.h"
#include "core/image.h"
#include "core/passwords.h"
#include "core/protected_bytes.h"
#include "core/scramble.h"
#include "events/event_store.h"
#include "transfer/event_hand_over.h"
#include "transfer/event_ring.h"

namespace panlink {

namespace {

constexpr int kEventProgress = 2048;
constexpr int kWriteProgressPerUnit = 48;
constexpr int kPrefetchUnit = 15;

// Produces upper-case hex without leading zeros for the trace: 47 gives "2F", and the do-while
// makes 0 give "0".
std::string hexNumber(int value) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string text;
    do {
        text.insert(text.begin(), kDigits[value & 0x0F]);
        value >>= 4;
    } while (value > 0);
    return text;
}

// Reads four bytes low byte first, so 01 02 03 04 gives 0x04030201; this is the form used to
// compare the stored newest event.
uint32_t littleEndian(std::span<const uint8_t> bytes) {
    return uint32_t{bytes[0]} | uint32_t{bytes[1]} << 8 | uint32_t{bytes[2]} << 16 | uint32_t{bytes[3]} << 24;
}

}  // namespace

SessionTransfers::SessionTransfers(Workspace& workspace, TSerialPort& port, Scheduler& scheduler,
                                   ModemSession& session)
    : ws_(workspace), port_(port), scheduler_(scheduler), session_(session) {
    SessionHandlers& h = session_.handlers;
    // Each session handler forwards to one reply path: read data, read-back data during a write,
    // or a write acknowledgement.
    h.readBlock = [this](RingBuffer& ring) { onReadReply(ring); };
    h.writeBlock = [this](RingBuffer& ring) { onReadBack(ring); };
    h.writeAck = [this](RingBuffer& ring) { onWriteAck(ring); };
    // Refusals count as read or write errors only for Tarn and Mira; a Vela's refusals are left to
    // its block transfer.
    h.readRefused = [this] {
        if (!isVela(ws_.deviceKind))
            readErrorStep();
    };
    h.writeRefused = [this] {
        if (!isVela(ws_.deviceKind))
            writeErrorStep();
    };
    // A response timeout repeats the current read range or the current write step.
    port_.setRetry(TransferState::ModemRead, [this] { onReadTimeout(); });
    port_.setRetry(TransferState::ModemWrite, [this] { onWriteTimeout(); });
    // The handlers capture a weak view of `alive_`, so they do nothing once it has been released.
    // Even while alive, they abandon only a transfer that is in progress.
    port_.addLinkLostHandler([this, alive = std::weak_ptr<bool>(alive_)] {
        if (alive.lock() && busy())
            abandon();
    });
    // A lost session also abandons when the state at the moment of loss was a read or a write,
    // even if `busy()` no longer sees it.
    session_.addSessionLostHandler([this, alive = std::weak_ptr<bool>(alive_)](TransferState state) {
        if (alive.lock() &&
            (busy() || state == TransferState::ModemRead || state == TransferState::ModemWrite))
            abandon();
    });
}

SessionTransfers::~SessionTransfers() {
    cancelPending();
    SessionHandlers& h = session_.handlers;
    h.readBlock = {};
    h.writeBlock = {};
    h.writeAck = {};
    h.readRefused = {};
    h.writeRefused = {};
    port_.setRetry(TransferState::ModemRead, {});
    port_.setRetry(TransferState::ModemWrite, {});
}

// --- Commands.

// What every command checks before it starts, and the state it starts from.
SessionTransfers::Refusal SessionTransfers::begin() {
    // The checks run in this order, so a closed session takes precedence over a wrong kind, and a
    // wrong kind over a busy session.
    if (!session_.sessionOpen())
        return Refusal::NoSession;
    if (!isTarn(ws_.deviceKind) && !isMira(ws_.deviceKind))
        return Refusal::NotTarnMira;
    if (busy() || ws_.transferState() != TransferState::ModemReady)
        return Refusal::Busy;
    cancelPending();
    // A new generation makes any confirmation callback from an earlier transfer return without
    // acting.
    ++generation_;
    lastCompleted_ = false;
    prefetch_ = false;
    beforeRead_.reset();
    return Refusal::None;
}

SessionTransfers::Refusal SessionTransfers::read() {
    if (const Refusal refusal = begin(); refusal != Refusal::None)
        return refusal;
    // Kept so that `abandon` can restore both images if the read is cut off; `finish` drops it.
    beforeRead_ = Images{ws_.workImage, ws_.panelImage};
    ws_.setTransferState(TransferState::ModemRead);
    port_.indicators().progressCaption = tr("Odczyt: ");
    session_.memoClear();
    session_.memoLine(tr("Start odczytu."));
    // Unit 0 sets up a whole configuration read, and `kLargestWb` asks for the largest range at
    // once.
    requestRead(0, kLargestWb);
    return Refusal::None;
}

SessionTransfers::Refusal SessionTransfers::readEvents() {
    if (const Refusal refusal = begin(); refusal != Refusal::None)
        return refusal;
    ws_.setTransferState(TransferState::ModemRead);
    port_.indicators().progressCaption = tr("Odczyt: ");
    session_.memoLine(tr("Start odczytu zdarzeń. "));
    requestRead(kFirstEventUnit, kLargestWb);
    return Refusal::None;
}

SessionTransfers::Refusal SessionTransfers::write() {
    if (const Refusal refusal = begin(); refusal != Refusal::None)
        return refusal;
    session_.memoClear();
    port_.indicators().progressCaption = tr("Zapis: ");
    if (isMira(ws_.deviceKind)) {
        ws_.setTransferState(TransferState::ModemWrite);
        startWrite();
        return Refusal::None;
    }
    // A Tarn's keypad address may have changed in the panel since the image was made: unit 15 is read first.
    prefetch_ = true;
    maxWb_ = kLargestWb;
    errors_ = 0;
    firstReading_ = true;
    ws_.setTransferState(TransferState::ModemRead);
    // Asks for unit 15 alone (wb 0). `onReadReply` recognises `prefetch_` with this range and
    // hands the data to `finishPrefetch` instead of the images.
    requestRead(kPrefetchUnit, 0);
    return Refusal::None;
}

void SessionTransfers::cancel() {
    // Unlike `abandon`, a cancel keeps whatever units were read so far in the images and returns
    // the session to ModemReady.
    cancelPending();
    ++generation_;
    asking_ = false;
    prefetch_ = false;
    beforeRead_.reset();
    port_.responseTimer().stop();
    port_.responseTimer().clearCount();
    ws_.setTransferState(TransferState::ModemReady);
    session_.memoLine(tr("Przerwano transmisję."));
    ws_.ui().refresh(View::StatusBar);
}

// The port went away under a transfer (the link has already stopped the response timer, emptied the ring,
// set `stop_` and posted the port's message), or the call under the session did. Nothing scheduled for the
// transfer may run after that, least of all a completion that would report success; a configuration read
// leaves the images as they were.
void SessionTransfers::abandon() {
    // Vela transfers do not belong to this object and are left alone.
    if (!isTarn(ws_.deviceKind) && !isMira(ws_.deviceKind))
        return;
    cancelPending();
    ++generation_;
    asking_ = false;
    prefetch_ = false;
    lastCompleted_ = false;
    // Only a configuration read stores `beforeRead_`, and in that case both images are restored
    // whole.
    if (beforeRead_) {
        ws_.workImage = beforeRead_->work;
        ws_.panelImage = beforeRead_->panel;
        beforeRead_.reset();
        ws_.ui().refresh(View::Editor);
    }
    session_.memoLine(tr("Przerwano transmisję."));
    ws_.ui().refresh(View::StatusBar);
}

bool SessionTransfers::busy() const {
    const TransferState state = ws_.transferState();
    // A scheduled completion or an open question counts as busy even though the state may already
    // be ModemReady.
    return pending_ != 0 || asking_ || state == TransferState::ModemRead ||
           state == TransferState::ModemWrite;
}

// --- Reading.

void SessionTransfers::requestRead(int startNb, int wb) {
    // Starting at unit 0 resets every counter for a configuration read of units 0 to `last_`, with
    // progress running to (last_ + 1) × 32.
    if (startNb == 0) {
        last_ = lastSessionUnit(ws_.deviceKind);
        nb_ = 0;
        maxWb_ = kLargestWb;
        firstReading_ = true;
        errors_ = 0;
        setProgress(0, (last_ + 1) * 32);
        stopUnit_ = 255;
        knownNewest_ = -1;
    } else if (startNb == kFirstEventUnit) {
        // An event read resumes at the unit holding the newest stored record, at 16 positions per
        // unit: a newest position of 40 starts at kFirstEventUnit + 2. With nothing stored
        // (`knownNewest_` −1), it starts at the first event unit.
        maxWb_ = kLargestWb;
        ws_.rawEventsSession.fillUnread();
        firstReading_ = true;
        stopUnit_ = kEventUnitsEnd;
        // The events join the history of the data file that is current now, whatever is opened meanwhile.
        eventFile_ = eventFilePath(ws_);
        knownNewest_ = newestEventPosition(ws_, eventFile_);
        knownNewestValue_ = knownNewest_ >= 0 ? newestEventValue(eventFile_, 0) : 0;
        if (knownNewest_ < 0) {
            nb_ = kFirstEventUnit;
        } else {
            nb_ = kFirstEventUnit + knownNewest_ / 16;
            stopUnit_ = nb_;
        }
        eventStartNb_ = nb_;
        eventUnitsRead_ = 0;
        errors_ = 0;
        setProgress(0, kEventProgress);
    } else if ((startNb >= 1 && startNb <= lastSessionUnit(ws_.deviceKind)) ||
               (startNb > kFirstEventUnit && startNb < kEventUnitsEnd)) {
        // Any other start value within either range moves to that unit; a value outside both
        // ranges leaves `nb_` unchanged.
        nb_ = startNb;
    }
    // A `wb` below `kLargestAllowedWb` is used as given, and any larger value means `maxWb_`.
    // `limitedWb` then fits the range to `nb_`.
    wb_ = limitedWb(nb_, wb < kLargestAllowedWb ? wb : maxWb_);

    // A read request carries no data. `send` empties the ring first, so only the answer to this
    // request is parsed.
    send(commandFrame(unit_command::Read, {}), kReadInterval);
    const bool first = firstReading_;
    ws_.trace("ODCZYT " + std::string(first ? "1" : "2") + ", NB=" + hexNumber(nb_) +
              " WB=" + std::to_string(wb_));
    if (isEventUnit(nb_)) {
        session_.memoLine(tr("Odczyt zdarzeń") + (first ? " . .       " : " . . . . . "));
    } else {
        session_.memoLine(tr("Odczyt") + (first ? ". . . . .          " : " . . . . . . . . . "));
    }
}

void SessionTransfers::onReadReply(RingBuffer& ring) {
    // Returns empty until the whole frame is in the ring, leaving the bytes for a later call.
    const std::vector<uint8_t> frame = takeDataReply(ring);
    if (frame.empty())
        return;
    ws_.trace("ODCZYT " + std::string(firstReading_ ? "1" : "2") + " OK");
    // A reply for another range than the one asked for (late, forged or with a damaged head) is never taken:
    // its units may lie past the last one or outside the event memory.
    if ((frame[9] & 0x1F) != wb_ || frame[10] != nb_) {
        ws_.trace("RxRD: bad WB or NB");
        readErrorStep();
        return;
    }
    const std::span<const uint8_t> data(frame.begin() + 16, frame.end());

    // The first answer becomes `reference_`, and the same range is asked again at once; the second
    // answer must match it byte for byte. On a mismatch the second answer becomes the new
    // reference and `firstReading_` stays false, so two equal answers in a row are then enough.
    if (firstReading_) {
        reference_.assign(data.begin(), data.end());
        if (!isEventUnit(nb_))
            advanceProgress(static_cast<int>(data.size()));
        firstReading_ = false;
        session_.memoAppend("OK.");
        requestRead(kCurrentNb, kLargestAllowedWb);
        return;
    }
    if (!std::equal(data.begin(), data.end(), reference_.begin(), reference_.end())) {
        reference_.assign(data.begin(), data.end());
        ws_.trace("RD2<>RD1 !!!");
        readErrorStep();
        return;
    }
    session_.memoAppend("OK.");
    port_.responseTimer().clearCount();

    // This combination occurs only for the prefetch request, so a normal read of unit 15 is stored
    // as usual.
    if (prefetch_ && nb_ == kPrefetchUnit && wb_ == 0) {
        finishPrefetch(data);
        return;
    }
    // Units up to `last_` are configuration and event units go to the ring; any other unit is
    // stored nowhere but still advances `nb_`.
    if (nb_ <= last_) {
        takeConfiguration(data);
    } else if (isEventUnit(nb_)) {
        takeEvents(data);
    }
    afterGoodReading();
}

void SessionTransfers::takeConfiguration(std::span<const uint8_t> data) {
    // Unit n is written at n × kSessionUnitSize into both images, so the two agree after the read.
    const std::size_t offset = static_cast<std::size_t>(nb_) * kSessionUnitSize;
    ws_.workImage.write(offset, data);
    ws_.panelImage.write(offset, data);
    // The editor redraws the fields of this unit only.
    ws_.ui().refreshImage(ImageRange{offset, data.size()});
}

void SessionTransfers::takeEvents(std::span<const uint8_t> data) {
    const std::size_t first = static_cast<std::size_t>(nb_ - kFirstEventUnit) * kSessionUnitSize;
    for (std::size_t i = 0; i < data.size(); ++i) {
        const std::size_t p = first + i;
        ws_.rawEventsSession.store(p, data[i]);
        // Checks the stored newest record where it should lie. If the four bytes at `knownNewest_`
        // differ from its stored value, `knownNewest_` becomes −1, and with it the search for the
        // end of the new records.
        if (knownNewest_ >= 0 && p == static_cast<std::size_t>(knownNewest_) && i + 4 <= data.size() &&
            littleEndian(data.subspan(i, 4)) != knownNewestValue_) {
            // The panel's ring no longer continues the stored list: the whole ring is read.
            ws_.trace("ZDARZENIA - brak ciągłości");
            knownNewest_ = -1;
        }
    }
}

void SessionTransfers::afterGoodReading() {
    // Each good reading pays back one error, so scattered failures do not add up to a smaller
    // range.
    if (errors_ > 0)
        --errors_;
    const int units = 1 << wb_;
    if (isEventUnit(nb_)) {
        // Event progress is the distance from the start unit, modulo 64, at 32 per unit. Starting
        // at kFirstEventUnit + 2, reading 4 units there gives 128 of 2048. A distance of 0 after
        // wrapping means full.
        const int distance = (nb_ + units - eventStartNb_ + 64) % 64;
        setProgress(distance == 0 ? kEventProgress : distance * 32, kEventProgress);
    } else {
        advanceProgress(units * static_cast<int>(kSessionUnitSize));
    }
    firstReading_ = true;
    ws_.trace("ODCZYT - odczytano: " + hexNumber(nb_) + "+" + std::to_string(units));
    const bool events = isEventUnit(nb_);
    nb_ += units;
    ws_.trace("ODCZYT - następny: " + hexNumber(nb_) + " (last:" + hexNumber(stopUnit_) + ")");

    if (events) {
        eventUnitsRead_ += units;
        bool endMet = false;
        if (knownNewest_ >= 0) {
            // The records read so far from the newest stored one on, in ring order.
            const int skipped = knownNewest_ / 4 - (eventStartNb_ - kFirstEventUnit) * 4;
            // At four records per unit, `skipped` counts the records in the start unit that lie
            // before the newest stored one. A newest position of 40 is record 10, start unit 2
            // begins at record 8, so 2 are skipped and one unit read gives `fromNewest` 2.
            const int fromNewest = eventUnitsRead_ * 4 - skipped;
            // When the ring's end is found among the records after the newest stored one, the read
            // stops after this range.
            if (fromNewest > 0 &&
                eventRingEndsAfter(ws_.rawEventsSession, static_cast<std::size_t>(knownNewest_ / 4),
                                   static_cast<std::size_t>(fromNewest))) {
                stopUnit_ = nb_;
                endMet = true;
                ws_.trace("ZDARZENIA - jast znacznik, koniec odczytu");
            }
        }
        // Once round the ring at most, whatever the panel's memory holds.
        if (endMet || eventUnitsRead_ >= kEventUnitsEnd - kFirstEventUnit) {
            completeEventRead();
            return;
        }
        // The event ring wraps back to its first unit.
        if (nb_ >= kEventUnitsEnd)
            nb_ = kFirstEventUnit;
        requestRead(kCurrentNb, kLargestAllowedWb);
        return;
    }
    // Passing the last configuration unit ends the read.
    if (nb_ > last_ && nb_ < kSessionUnits) {
        completeConfigurationRead();
        return;
    }
    requestRead(kCurrentNb, kLargestAllowedWb);
    if (nb_ < 48)
        ws_.ui().refresh(View::StatusBar);
}

void SessionTransfers::finishPrefetch(std::span<const uint8_t> data) {
    // The two `adr_man` bytes are copied only when the definitions have that field and both bytes
    // lie inside unit 15. Otherwise the write proceeds without the copy.
    const uint16_t offset = ws_.definitions.offset("adr_man");
    const std::size_t unitStart = kPrefetchUnit * kSessionUnitSize;
    if (offset != kAbsentOffset && std::size_t{offset} >= unitStart &&
        offset + 2u <= unitStart + kSessionUnitSize) {
        for (std::size_t i = 0; i < 2; ++i) {
            ws_.workImage.at(offset + i) = data[offset - unitStart + i];
            ws_.panelImage.at(offset + i) = data[offset - unitStart + i];
        }
    }
    prefetch_ = false;
    ws_.ui().refresh(View::StatusBar);
    if (offset != kAbsentOffset)
        ws_.ui().refreshImage(ImageRange{offset, 2});
    // The prefetch ran in ModemRead; the write proper runs in ModemWrite.
    ws_.setTransferState(TransferState::ModemWrite);
    startWrite();
}

void SessionTransfers::completeEventRead() {
    setProgress(kEventProgress, kEventProgress);
    // The timer stops at once, but the state stays ModemRead until the scheduled step, so `busy()`
    // holds meanwhile.
    port_.responseTimer().stop();
    schedule([this] {
        ws_.setTransferState(TransferState::ModemReady);
        const bool found = normaliseEvents(ws_.rawEventsSession, ws_.eventList);
        // `eventFile_` is the file fixed when the event read started.
        const EventReadEnd end = handOverEventList(ws_, found, eventFile_);
        finish(end.text, false, end.kind);
    });
}

void SessionTransfers::completeConfigurationRead() {
    setProgress((last_ + 1) * 32, (last_ + 1) * 32);
    port_.responseTimer().stop();
    schedule([this] {
        ws_.setTransferState(TransferState::ModemReady);
        ws_.readFromPanel = true;
        finish(tr("Odczytano dane centrali."), true);
    });
}

void SessionTransfers::finish(const std::string& text, bool configuration, MessageKind kind) {
    // The transfer is over, so a later `abandon` no longer restores the images.
    beforeRead_.reset();
    if (kind == MessageKind::Error) {
        ws_.setPendingError(text);
    } else {
        ws_.setPendingInfo(text);
    }
    session_.memoClear();
    session_.memoLine(text);
    // After a configuration read or a write, a panel password that fails `imagePasswordsPass`
    // requests the new panel-password dialog.
    if (configuration && !imagePasswordsPass(ws_, PasswordCheck::PanelOnly, ws_.dataFileList))
        ws_.ui().requestNewPanelPasswordDialog();
    lastCompleted_ = true;
    ws_.ui().refresh(View::StatusBar);
    ws_.ui().refresh(View::Editor);
}

void SessionTransfers::readErrorStep() {
    session_.memoLine(tr("Powtarzam."));
    // Three errors in a row shrink the range. `errors_` goes 0, 1, 2, and the third error lowers
    // `maxWb_` by one, halving the units but never going below one unit, and restarts the count.
    if (errors_ > 1) {
        errors_ = 0;
        maxWb_ = std::max(maxWb_ - 1, 0);
    } else {
        ++errors_;
    }
    // The same unit is asked again under the new limit; `firstReading_` is left as it was.
    requestRead(kCurrentNb, maxWb_);
}

void SessionTransfers::onReadTimeout() {
    session_.memoLine(tr("Brak odpowiedzi."));
    // A timeout repeats the same range size rather than falling back to `maxWb_`.
    requestRead(kCurrentNb, wb_);
}

// --- Writing.

void SessionTransfers::startWrite() {
    // An image that was not read from the panel is written only after confirmation. The state is
    // ModemReady while the question is open, and `asking_` keeps `busy()` true.
    if (!ws_.readFromPanel) {
        ws_.setTransferState(TransferState::ModemReady);
        asking_ = true;
        const uint64_t generation = generation_;
        ws_.ui().askThen(tr("Wykonać zapis wszystkich danych?"), Buttons::YesNo, std::nullopt,
                         [this, generation](Answer answer) {
                             // An answer from before a cancel, an abandon or a new command is
                             // dropped.
                             if (generation != generation_)
                                 return;
                             asking_ = false;
                             // A "No", or a state that changed meanwhile, leaves the session idle.
                             if (answer != Answer::Yes || ws_.transferState() != TransferState::ModemReady)
                                 return;
                             ws_.setTransferState(TransferState::ModemWrite);
                             beginWriting();
                         });
        return;
    }
    beginWriting();
}

void SessionTransfers::beginWriting() {
    session_.memoLine(tr("Start zapisu. "));
    last_ = lastSessionUnit(ws_.deviceKind);
    markVersion6Write(ws_);
    changed_.fill(false);
    for (int unit = 0; unit <= last_; ++unit) {
        const std::size_t offset = static_cast<std::size_t>(unit) * kSessionUnitSize;
        const auto work = ws_.workImage.span(offset, kSessionUnitSize);
        const auto panel = ws_.panelImage.span(offset, kSessionUnitSize);
        // A unit is flagged when the images differ there; every unit is flagged when the image did
        // not come from the panel.
        changed_[static_cast<std::size_t>(unit)] =
            !ws_.readFromPanel || !std::equal(work.begin(), work.end(), panel.begin());
    }
    nb_ = 0;
    maxWb_ = kLargestWb;
    wb_ = kLargestWb;
    chooseNext();
    // With no flagged unit, `chooseNext` lands past `last_`, and the user may choose to write
    // everything.
    if (nb_ > last_) {
        ws_.setTransferState(TransferState::ModemReady);
        asking_ = true;
        const uint64_t generation = generation_;
        ws_.ui().askThen(tr("Dane w komputerze i w centrali są identyczne.") + "\r" +
                             tr("Wykonać zapis wszystkich danych?"),
                         Buttons::YesNo, std::nullopt, [this, generation](Answer answer) {
                             if (generation != generation_)
                                 return;
                             asking_ = false;
                             if (answer != Answer::Yes || ws_.transferState() != TransferState::ModemReady)
                                 return;
                             ws_.setTransferState(TransferState::ModemWrite);
                             for (int unit = 0; unit <= last_; ++unit)
                                 changed_[static_cast<std::size_t>(unit)] = true;
                             nb_ = 0;
                             wb_ = kLargestWb;
                             chooseNext();
                             sendFirstWrite();
                         });
        return;
    }
    sendFirstWrite();
}

void SessionTransfers::sendFirstWrite() {
    step_ = 1;
    errors_ = 0;
    // The bar's maximum is 48 per flagged unit; `onReadBack` sets the position from the count
    // still flagged.
    const int flagged = static_cast<int>(std::count(changed_.begin(), changed_.end(), true));
    setProgress(0, flagged * kWriteProgressPerUnit);
    sendWrite();
}

void SessionTransfers::chooseNext() {
    // `chooseWriteRange` picks the next flagged range within `maxWb_`, and an `nb` past `last_`
    // means none is left. The scores are only traced.
    const WriteRange range = chooseWriteRange(changed_, last_, maxWb_);
    nb_ = range.nb;
    wb_ = range.wb;
    scoreText_ = "1: 33% 2: " + std::to_string(range.scores[1]) + "% 4: " + std::to_string(range.scores[2]) +
                 "% 8: " + std::to_string(range.scores[3]) + "%";
    ws_.trace(scoreText_);
}

void SessionTransfers::sendWrite() {
    static constexpr uint8_t kCommands[] = {unit_command::Write, unit_command::WriteAgain, unit_command::Read,
                                            unit_command::EndOfWrite};
    // Steps 1 to 4 map to write, write again, read back and end of write. The clamp keeps any
    // other step value inside the table.
    const uint8_t command = kCommands[std::clamp(step_, 1, 4) - 1];
    std::span<const uint8_t> data;
    // Only the two write steps carry data: 1 << wb_ units from the working image at `nb_`.
    if (step_ <= 2) {
        data = ws_.workImage.span(static_cast<std::size_t>(nb_) * kSessionUnitSize,
                                  kSessionUnitSize << static_cast<std::size_t>(wb_));
    }
    send(commandFrame(command, data), kWriteInterval);
    ws_.trace("ModemWr: " + std::to_string(step_) + ", NB=" + hexNumber(nb_) + " WB=" + std::to_string(wb_));
    switch (step_) {
        case 1:
            session_.memoLine(tr("Zapis") + " . . . . .          ");
            break;
        case 2:
            session_.memoLine(tr("Zapis") + " . . . . . . . . . .");
            break;
        case 3:
            session_.memoLine(tr("Weryfikacja") + " . . . . .");
            break;
        default:
            session_.memoLine(tr("Zakończenie zapisu") + ". . . .");
            break;
    }
}

void SessionTransfers::onWriteAck(RingBuffer& ring) {
    std::array<uint8_t, kTarnMiraReplySize> frame{};
    // Returns until a whole fixed-size acknowledgement can be read.
    if (!ring.read(frame))
        return;
    DescrambleReply(frame, frame.size() - 1, 4);
    const uint8_t command = frame[8];
    // Both write acknowledgements must name the range just sent. An end-of-write acknowledgement
    // is taken without this check, and any other command is ignored.
    const bool matches = frame[9] == wb_ && frame[10] == nb_;
    if (command == unit_command::Write) {
        if (!matches) {
            ws_.trace("RxWR1: bad WB or NB");
            writeErrorStep();
            return;
        }
        step_ = 2;
        session_.memoAppend("OK.");
        advanceProgress(kSessionUnitSize << wb_);
        sendWrite();
    } else if (command == unit_command::WriteAgain) {
        if (!matches) {
            ws_.trace("RxWR2: bad WB or NB");
            writeErrorStep();
            return;
        }
        step_ = 3;
        session_.memoAppend("OK.");
        if (errors_ > 0)
            --errors_;
        advanceProgress(kSessionUnitSize << wb_);
        sendWrite();
    } else if (command == unit_command::EndOfWrite) {
        completeWrite();
    }
}

void SessionTransfers::onReadBack(RingBuffer& ring) {
    const std::vector<uint8_t> frame = takeDataReply(ring);
    if (frame.empty())
        return;
    // The read-back must cover the same range and equal the working image; any difference repeats
    // the range from step 1.
    if (frame[9] != wb_ || frame[10] != nb_) {
        ws_.trace("RxRD: bad WB or NB");
        writeErrorStep();
        return;
    }
    const std::span<const uint8_t> data(frame.begin() + 16, frame.end());
    const auto written = ws_.workImage.span(static_cast<std::size_t>(nb_) * kSessionUnitSize, data.size());
    if (!std::equal(data.begin(), data.end(), written.begin(), written.end())) {
        ws_.trace("RxRd: WR<>RD");
        writeErrorStep();
        return;
    }
    session_.memoAppend("OK.");
    port_.responseTimer().clearCount();
    const int units = 1 << wb_;
    // The units of the verified range lose their flag, and `panelImage` takes the bytes now
    // confirmed in the panel.
    for (int unit = nb_; unit < nb_ + units && unit < kSessionUnits; ++unit)
        changed_[static_cast<std::size_t>(unit)] = false;
    copyImageBlock(ws_.workImage, ws_.panelImage, static_cast<std::size_t>(nb_) * kSessionUnitSize,
                   data.size());
    ws_.ui().refresh(View::StatusBar);
    ws_.ui().refreshImage(ImageRange{static_cast<std::size_t>(nb_) * kSessionUnitSize, data.size()});
    if (errors_ > 0)
        --errors_;
    step_ = 1;
    chooseNext();
    // With nothing left flagged, the next command is end of write.
    if (nb_ > last_)
        step_ = 4;
    const int left = static_cast<int>(std::count(changed_.begin(), changed_.end(), true));
    // Progress is recomputed from what is left: a maximum of 480 with 3 units left gives 336.
    setProgress(port_.indicators().progress.maximum - left * kWriteProgressPerUnit,
                port_.indicators().progress.maximum);
    sendWrite();
}

void SessionTransfers::completeWrite() {
    setProgress(port_.indicators().progress.maximum, port_.indicators().progress.maximum);
    port_.responseTimer().stop();
    port_.responseTimer().clearCount();
    schedule([this] {
        ws_.setTransferState(TransferState::ModemReady);
        ws_.readFromPanel = true;
        finish(tr("Zapisano dane do centrali."), true);
    });
}

void SessionTransfers::writeErrorStep() {
    session_.memoLine(tr("Powtarzam."));
    // For writes, four errors in a row shrink the range: counts 0, 1, 2 and 3 are followed by the
    // fourth error lowering `maxWb_`. `wb_` is then cut to the new limit at the same `nb_`.
    if (errors_ > 2) {
        errors_ = 0;
        maxWb_ = std::max(maxWb_ - 1, 0);
    } else {
        ++errors_;
    }
    wb_ = std::min(wb_, maxWb_);
    // A failed range is sent again from its first step, while a failed end of write just repeats
    // the end command.
    if (step_ != 4)
        step_ = 1;
    sendWrite();
}

void SessionTransfers::onWriteTimeout() {
    session_.memoLine(tr("Brak odpowiedzi."));
    // A timeout repeats the current step unchanged.
    sendWrite();
}

// --- Helpers.

std::vector<uint8_t> SessionTransfers::takeDataReply(RingBuffer& ring) {
    if (ring.available() < kTarnMiraReplySize)
        return {};
    std::array<uint8_t, kTarnMiraReplySize> head{};
    // The head is peeked and descrambled in a copy only to learn `wb`, so the ring stays untouched
    // until the whole frame is there.
    ring.peek(head);
    DescrambleReply(head, head.size() - 1, 4);
    const std::size_t wb = head[9] & 0x1F;
    // A head claiming more than `kLargestWb` cannot be sized, so only the head is skipped and
    // parsing resumes after it.
    if (wb > static_cast<std::size_t>(kLargestWb)) {
        ring.skip(kTarnMiraReplySize);
        return {};
    }
    // The frame size is the head plus 1 << wb units, so wb 2 means four units of data follow the
    // head.
    const std::size_t size = kTarnMiraReplySize + (kSessionUnitSize << wb);
    if (ring.available() < size)
        return {};
    std::vector<uint8_t> frame(size);
    ring.read(frame);
    DescrambleReply(frame, frame.size() - 1, 4);
    return frame;
}

std::vector<uint8_t> SessionTransfers::commandFrame(uint8_t command, std::span<const uint8_t> data) {
    // Every frame carries the first three bytes of the computer password and a fresh key from the
    // session.
    const auto password = session_.computerPassword(3);
    const std::span<const uint8_t, 3> pw(password.data(), 3);
    const uint8_t key = session_.nextKey();
    if (data.empty())
        return tarnMiraCommandFrame(command, static_cast<uint8_t>(wb_), static_cast<uint8_t>(nb_), key, pw);
    return unitDataFrame(command, static_cast<uint8_t>(wb_), static_cast<uint8_t>(nb_), key, pw, data);
}

void SessionTransfers::send(const std::vector<uint8_t>& frame, Millis interval) {
    // Dropping unread bytes keeps an answer to an earlier frame from being taken as the answer to
    // this one.
    port_.ring().discard();
    port_.responseTimer().setInterval(interval);
    port_.send(frame);
}

void SessionTransfers::setProgress(int position, int maximum) {
    ProgressBar& progress = port_.indicators().progress;
    progress.autoAdvance = false;
    progress.maximum = maximum;
    // The clamp keeps a late advance from going past the maximum or below 0.
    progress.position = std::clamp(position, 0, maximum);
    ws_.ui().refresh(View::Progress);
}

void SessionTransfers::advanceProgress(int by) {
    const ProgressBar& progress = port_.indicators().progress;
    setProgress(progress.position + by, progress.maximum);
}

void SessionTransfers::schedule(std::function<void()> step) {
    // Only one completion is pending at a time; a new one replaces the old.
    cancelPending();
    pending_ = scheduler_.runAfter(kSettleDelay, [this, step = std::move(step)] {
        pending_ = 0;
        step();
    });
}

void SessionTransfers::cancelPending() {
    if (pending_ != 0)
        scheduler_.cancel(pending_);
    pending_ = 0;
}

}  // namespace panlink
