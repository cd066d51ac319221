/*
 * Runs transfers of the remote table between a RemoteTable and a Radex receiver as a chain of
 * one-entry requests. Each command sets the operation through begin() and sends one request. Every
 * Contents answer that handle() accepts goes to onContents(), which stores or checks the entry and
 * then sends the next request or calls finish(). The response timer repeats the awaited request on
 * each timeout, and the silence limit is the only other way a transfer ends without an answer.
 * Callbacks given to the port and the scheduler hold a weak pointer to alive_, so after
 * destruction they return without touching the object.
 */
#include "modules/receiver/radex_link.h"

#include <algorithm>

namespace panlink::receiver {

namespace {

// Values in the port's own setting codes; close() puts back 4800 baud and even parity.
constexpr uint8_t kBaud1200 = 2;
constexpr uint8_t kParityNone = 0;
constexpr uint8_t kParityEven = 2;
// What the shell's direct cable goes back to when the receiver window closes.
constexpr Millis kShellResponseInterval{2000};

}  // namespace

RadexLink::RadexLink(Workspace& workspace, TSerialPort& port, Scheduler& scheduler, RemoteTable& table,
                     Settings settings)
    : ws_(workspace), port_(port), scheduler_(scheduler), table_(&table), settings_(settings) {
    // This handler is not removed by close() or the destructor; the weak pointer expires with
    // alive_, so a link loss after destruction does nothing.
    std::weak_ptr<bool> alive = alive_;
    port_.addLinkLostHandler([this, alive] {
        if (alive.lock())
            lineLost();
    });
}

RadexLink::~RadexLink() {
    close();
}

void RadexLink::open() {
    // A second open() is a no-op, so the receiver routine and the claim are set once.
    if (open_)
        return;
    open_ = true;
    ws_.markWindowOpen(Window::RadioReceiver);
    std::weak_ptr<bool> alive = alive_;
    port_.setReceiver(Receiver::RadioReceiver, [this, alive](RingBuffer& ring) {
        if (alive.lock())
            receive(ring);
    });
    port_.claim(Claimant::RadioReceiver, [this, alive] {
        if (alive.lock())
            onTimeout();
    });
    // The direct settings apply when the port opens later; a port that is already open is switched
    // at once.
    port_.directSettings.port.baud = kBaud1200;
    port_.directSettings.port.parity = kParityNone;
    if (port_.isOpen()) {
        port_.setBaud(kBaud1200);
        port_.setParity(kParityNone);
    }
}

void RadexLink::close() {
    if (!open_)
        return;
    // stop() runs first, so the timer and any delayed end step are cancelled before the port is
    // released.
    stop();
    open_ = false;
    port_.setReceiver(Receiver::RadioReceiver, {});
    port_.release(Claimant::RadioReceiver);
    port_.directSettings.port.baud = kBaud4800;
    port_.directSettings.port.parity = kParityEven;
    if (port_.isOpen()) {
        port_.setBaud(kBaud4800);
        port_.setParity(kParityEven);
    }
    // Transfers set the timer to 200 or 600 ms; the shell's interval is put back here.
    port_.responseTimer().setInterval(kShellResponseInterval);
    ws_.markWindowClosed(Window::RadioReceiver);
}

void RadexLink::report(RadexEvent event) {
    if (onEvent)
        onEvent(event);
}

// ---- Commands ----

void RadexLink::begin(RadexOperation operation, Millis interval, int progressMaximum) {
    operation_ = operation;
    // Unused marks the transfer state as held by this link; stop() returns it to Idle only if it
    // is still Unused, and finish() sets Idle after its pause.
    ws_.setTransferState(TransferState::Unused);
    port_.responseTimer().setInterval(interval);
    port_.responseTimer().clearCount();
    ProgressBar& bar = port_.indicators().progress;
    bar.reset(progressMaximum);
    bar.autoAdvance = false;
    ws_.ui().refresh(View::Progress);
    // The silence limit counts from here until the first accepted answer, then from each later
    // one.
    lastAnswer_ = scheduler_.now();
}

bool RadexLink::read() {
    if (!open_ || busy())
        return false;
    // Clearing makes every entry invalid, so nextToRead() walks upward from entry 0; the bar has
    // kRemoteCount steps and advanceProgress() clamps at the last.
    table_->clear();
    begin(RadexOperation::Read, kReadInterval, kRemoteCount);
    sendRead(0);
    return true;
}

bool RadexLink::readTimes() {
    if (!open_ || busy())
        return false;
    begin(RadexOperation::ReadTimes, kReadInterval, 1);
    sendRead(0);
    return true;
}

bool RadexLink::write() {
    if (!open_ || busy())
        return false;
    // Compaction can move remotes and mark both their new and old places for writing, so it runs
    // before the check for pending entries.
    table_->compact();
    if (nextToWrite()) {
        startWrite();
        return true;
    }
    const bool empty = table_->remoteCount() == 0;
    const std::string question =
        empty
            ? ws_.tr("Lista pitotów jest pusta.") + "\r" + ws_.tr("Skasować wszystkie piloty w sterowniku?")
            : ws_.tr("Nie ma zmian na liście pitotów.") + "\r" + ws_.tr("Zapisać całą listę do sterownika?");
    std::weak_ptr<bool> alive = alive_;
    // The answer comes later, so the callback checks again that the link is alive, open and idle.
    // write() returns true even though nothing has been sent yet.
    ws_.ui().askThen(question, Buttons::YesNo, std::nullopt, [this, alive](Answer answer) {
        if (!alive.lock() || answer != Answer::Yes || !open_ || busy())
            return;
        // markAllForWriting() leaves entry 0 as it is.
        table_->markAllForWriting();
        startWrite();
    });
    return true;
}

void RadexLink::startWrite() {
    // The bar's maximum is the count of pending entries at the start.
    begin(RadexOperation::Write, kWriteInterval, table_->pendingCount());
    if (const auto entry = nextToWrite())
        sendWrite(*entry);
}

bool RadexLink::writeTimes(const std::array<int, 4>& seconds) {
    if (!open_ || busy())
        return false;
    RemoteEntry& settings = (*table_)[0];
    // Only entry 0's six receiver bytes are copied; bytes 0-3 get the clamped times, and bytes 4
    // and 5 keep their stored values.
    std::array<uint8_t, kEntryBytes> six{};
    std::copy_n(settings.bytes.begin(), kEntryBytes, six.begin());
    encodeChannelTimes(seconds, six);
    settings.setReceiverBytes(six);
    settings.setValid(true);
    // Clearing written keeps the entry counted as changed until a read-back matches it.
    settings.setWritten(false);
    begin(RadexOperation::WriteTimes, kWriteInterval, 1);
    sendWrite(0);
    return true;
}

bool RadexLink::askLastRemote() {
    if (!open_ || busy())
        return false;
    // Neither an operation nor outstanding_ is set: the answer reaches onHeard through handle(),
    // and the timer does not repeat the request.
    port_.send(lastRemoteRequest());
    return true;
}

void RadexLink::abort() {
    stop();
    ws_.ui().refresh(View::Editor);
}

void RadexLink::stop() {
    operation_ = RadexOperation::None;
    outstanding_.reset();
    finishing_ = false;
    // Cancelling endStep_ drops the delayed Idle, message and event of a finish() still in
    // progress, so an abort during the end pause reports nothing.
    if (endStep_ != 0)
        scheduler_.cancel(endStep_);
    endStep_ = 0;
    port_.responseTimer().stop();
    port_.responseTimer().clearCount();
    if (ws_.transferState() == TransferState::Unused)
        ws_.setTransferState(TransferState::Idle);
}

// The transfer is over: the bar full, and after a short pause the state goes back to idle and the message
// is posted.
void RadexLink::finish(RadexEvent event, std::string message) {
    operation_ = RadexOperation::None;
    outstanding_.reset();
    port_.responseTimer().stop();
    port_.indicators().progress.fill();
    ws_.ui().refresh(View::Progress);
    // finishing_ keeps busy() true for kEndPause, so no new command starts, and Contents that
    // arrive in that time are counted as unexpected.
    finishing_ = true;
    std::weak_ptr<bool> alive = alive_;
    endStep_ = scheduler_.runAfter(kEndPause, [this, alive, event, message = std::move(message)] {
        if (!alive.lock())
            return;
        endStep_ = 0;
        finishing_ = false;
        ws_.setTransferState(TransferState::Idle);
        if (!message.empty())
            ws_.setPendingInfo(message);
        ws_.ui().refresh(View::Editor);
        report(event);
    });
}

// ---- Sending ----

void RadexLink::sendRead(int entry) {
    // outstanding_ lets onContents() tell the awaited answer from a late or repeated one.
    outstanding_ = entry;
    port_.send(readEntryRequest(entry));
}

void RadexLink::sendWrite(int entry) {
    outstanding_ = entry;
    const RemoteEntry& e = (*table_)[entry];
    port_.send(writeEntryRequest(entry, e.receiverBytes()));
}

std::optional<int> RadexLink::nextToRead() const {
    // Gives the lowest invalid entry; after a clear this follows the order in which answers
    // arrive.
    for (int n = 0; n < kEntryCount; ++n) {
        if (!(*table_)[n].valid())
            return n;
    }
    return std::nullopt;
}

std::optional<int> RadexLink::nextToWrite() const {
    // WriteTimes considers entry 0 only, so remotes that are still marked wait for a later write.
    if (operation_ == RadexOperation::WriteTimes)
        return (*table_)[0].pending() ? std::optional<int>(0) : std::nullopt;
    for (int n = 0; n < kEntryCount; ++n) {
        const RemoteEntry& e = (*table_)[n];
        if (e.pending() && e.valid())
            return n;
    }
    return std::nullopt;
}

void RadexLink::advanceProgress() {
    ProgressBar& bar = port_.indicators().progress;
    // The position never passes the maximum.
    bar.position = std::min(bar.position + 1, bar.maximum);
    ws_.ui().refresh(View::Progress);
}

// ---- The response timer ----

void RadexLink::onTimeout() {
    // When no transfer runs, or during the end pause, the timer is switched off instead of
    // repeating.
    if (operation_ == RadexOperation::None || finishing_) {
        port_.responseTimer().stop();
        return;
    }
    // Example: with a 3000 ms limit while reading (200 ms interval), the transfer ends at the
    // first timeout that comes 3000 ms or more after the last accepted answer, which is about
    // fifteen repeats. A zero limit skips this test.
    if (settings_.silenceLimit.count() > 0 && scheduler_.now() - lastAnswer_ >= settings_.silenceLimit) {
        ws_.trace("Radex: no answer");
        stop();
        report(RadexEvent::DeviceSilent);
        return;
    }
    ++counters_.repeats;
    // A lost answer is asked for again; a write is read back first, since it may have been taken.
    switch (operation_) {
        case RadexOperation::Read:
        case RadexOperation::ReadTimes:
            // Repeats the awaited entry, else the first unread one, else entry 0.
            sendRead(outstanding_.value_or(nextToRead().value_or(0)));
            break;
        case RadexOperation::Write:
        case RadexOperation::WriteTimes:
            // The next pending entry is read back, not written. If the receiver already holds
            // those bytes, onContents() marks the entry written. If not, the read-back is the
            // awaited answer, nextToWrite() returns the same entry, and sendWrite() writes it.
            if (const auto entry = nextToWrite())
                sendRead(*entry);
            break;
        case RadexOperation::None:
            break;
    }
}

void RadexLink::lineLost() {
    // A lost line is reported only while a transfer runs.
    if (!open_ || !busy())
        return;
    stop();
    report(RadexEvent::LineLost);
}

// ---- Receiving ----

void RadexLink::receive(RingBuffer& ring) {
    // The ring is copied, not consumed, so an incomplete response stays there until skip() removes
    // only what was taken.
    std::vector<uint8_t> bytes(ring.available());
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = ring.at(i);
    std::size_t at = 0;
    for (;;) {
        const TakenResponse taken = takeResponse(std::span(bytes).subspan(at), counters_.responses);
        at += taken.consumed;
        // The loop stops at the first call that yields no response, even if that call consumed
        // bytes for a dropped byte or an unknown code; the bytes after it wait for the next
        // receive.
        if (!taken.response)
            break;
        handle(*taken.response);
    }
    ring.skip(at);
}

void RadexLink::receiveBytes(std::span<const uint8_t> bytes) {
    // The new bytes are appended to whatever a previous call left over.
    pending_.insert(pending_.end(), bytes.begin(), bytes.end());
    std::size_t at = 0;
    for (;;) {
        const TakenResponse taken = takeResponse(std::span(pending_).subspan(at), counters_.responses);
        at += taken.consumed;
        if (!taken.response)
            break;
        handle(*taken.response);
    }
    // Only the consumed prefix is erased, so a partial response stays at the front.
    pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(at));
}

void RadexLink::handle(const RadexResponse& response) {
    // VariantHeard is reported when the variant changes, which includes the first response; the
    // table takes the variant from every response.
    if (variant_ != response.variant) {
        variant_ = response.variant;
        report(RadexEvent::VariantHeard);
    }
    table_->variant = response.variant;
    // LastRemote and Learning answers go to onHeard whether or not a transfer runs.
    if (response.kind != ResponseKind::Contents) {
        if (onHeard)
            onHeard(response);
        return;
    }
    const auto entry = entryAtAddress(response.address);
    if (!entry) {
        ++counters_.strayAddress;
        return;
    }
    if (operation_ == RadexOperation::None || finishing_) {
        ++counters_.unexpected;
        return;
    }
    // Only accepted Contents answers reset the silence clock and the timer's count.
    lastAnswer_ = scheduler_.now();
    port_.responseTimer().clearCount();
    onContents(*entry, response.bytes);
}

void RadexLink::storeRead(int entry, std::span<const uint8_t, kEntryBytes> bytes) {
    RemoteEntry& e = (*table_)[entry];
    // clear() runs first so no flag or name from before survives; entry 0 holds the channel
    // settings and gets no serial and no name.
    e.clear();
    e.setReceiverBytes(bytes);
    if (entry != 0) {
        // serialFromBytes() reads the receiver's layout, and setSerial() stores the number where
        // serial() and the name list look for it.
        e.setSerial(e.serialFromBytes());
        if (names_ && !e.isFree()) {
            if (const auto name = names_->find(e.serial()))
                e.setName(*name);
        }
    }
    e.setValid(true);
    e.setWritten(true);
}

void RadexLink::onContents(int entry, std::span<const uint8_t, kEntryBytes> bytes) {
    // An answer for another entry, such as a late reply to a repeated request, is still stored or
    // checked, but only the awaited one sends the next request, so one chain of requests runs at a
    // time.
    const bool answered = outstanding_ == entry;
    switch (operation_) {
        case RadexOperation::ReadTimes:
            storeRead(entry, bytes);
            if (entry == 0)
                finish(RadexEvent::TimesRead, {});
            return;
        case RadexOperation::Read: {
            // Progress moves once per entry, even when a repeat brings the same entry twice.
            const bool first = !(*table_)[entry].valid();
            storeRead(entry, bytes);
            if (first)
                advanceProgress();
            // Example: with remotes in entries 1-5, entry 6 comes back with serial 0, so entries 7
            // onward are cleared and marked valid and written without being asked for, and the
            // read ends.
            if (entry != 0 && (*table_)[entry].serial() == 0) {
                // The receiver fills its table from the front: the first empty entry ends it.
                for (int n = entry + 1; n < kEntryCount; ++n) {
                    (*table_)[n].clear();
                    (*table_)[n].setValid(true);
                    (*table_)[n].setWritten(true);
                }
                finish(RadexEvent::ReadCompleted, ws_.tr("Koniec zapisu/odczytu"));
                return;
            }
            if (!answered)
                return;
            if (const auto next = nextToRead())
                sendRead(*next);
            else
                finish(RadexEvent::ReadCompleted, ws_.tr("Odczytano dane"));
            return;
        }
        case RadexOperation::Write:
        case RadexOperation::WriteTimes: {
            RemoteEntry& e = (*table_)[entry];
            const auto mine = e.receiverBytes();
            // A read-back that differs leaves the entry pending; because it was the awaited
            // answer, nextToWrite() returns it again and it is written once more.
            if (e.pending() && std::equal(mine.begin(), mine.end(), bytes.begin())) {
                e.setWritten(true);
                e.setNew(false);
                e.setDeleted(false);
                advanceProgress();
            }
            if (!answered)
                return;
            if (const auto next = nextToWrite())
                sendWrite(*next);
            else
                finish(operation_ == RadexOperation::Write ? RadexEvent::WriteCompleted
                                                           : RadexEvent::TimesWritten,
                       operation_ == RadexOperation::Write ? ws_.tr("Koniec zapisu/odczytu") : std::string());
            return;
        }
        case RadexOperation::None:
            return;
    }
}

}  // namespace panlink::receiver
