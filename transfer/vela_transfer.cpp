/*
 * Runs the block transfers of a Vela inside an open modem session: a configuration read of blocks
 * 0 to kLastConfigurationBlock and then 15, an event read around the ring of 32 event blocks, a
 * write of the blocks where the work image differs from the panel image, and an erasure that
 * writes 0xFF event blocks. Each request carries a fresh key and expects one reply, which is
 * checked by its XOR sum; a bad or foreign reply sends the same block again. The transfer takes
 * the session's Vela frame handlers and the response-timer retries of ModemRead and ModemWrite,
 * and passes those timeouts on to the previous owners when the device is not a Vela. generation_
 * goes up with every start, cancel and abandon, so a question answered late is dropped.
 */
#include "transfer/vela_transfer.h"

#include <array>
#include <string>

#include "core/checksum.h"
#include "core/data_file_open.h"
#include "core/passwords.h"
#include "core/scramble.h"
#include "events/event_store.h"
#include "transfer/event_hand_over.h"
#include "transfer/event_ring.h"

namespace panlink {

namespace vela_frame {

std::vector<uint8_t> readRequest(uint8_t block, uint8_t key, std::size_t keyRow) {
    // Eleven bytes: the 01 01 01 lead, "RD", the key, the block number, a checksum slot and three
    // 0xFF.
    std::vector<uint8_t> frame{0x01, 0x01, 0x01, 'R', 'D', key, block, 0, 0xFF, 0xFF, 0xFF};
    // The checksum is taken over the plain bytes before the frame is scrambled with the key row of
    // the Vela version.
    frame[7] = XorSum(frame, 3, 6);
    ScrambleVelaFrame(frame, 6, 5, keyRow);
    return frame;
}

std::vector<uint8_t> writeRequest(uint8_t block, std::span<const uint8_t, kBlockSize> data, uint8_t key,
                                  std::size_t keyRow) {
    // Bytes after the checksum keep the 0xFF fill.
    std::vector<uint8_t> frame(kWriteRequestSize, 0xFF);
    frame[0] = frame[1] = frame[2] = 0x01;
    frame[3] = 'W';
    frame[4] = 'R';
    frame[5] = key;
    frame[6] = block;
    std::copy(data.begin(), data.end(), frame.begin() + 7);
    // The checksum at 39 covers the command, key, block and data, with the data starting at 7.
    frame[39] = XorSum(frame, 3, 38);
    ScrambleVelaFrame(frame, 38, 5, keyRow);
    return frame;
}

}  // namespace vela_frame

namespace {

constexpr int kEventEnd = 64;
constexpr int kEventBlockCount = 32;

bool isEventBlock(int block) {
    return block >= VelaBlockTransfer::kEventStart && block < kEventEnd;
}
bool isStatusBlock(int block) {
    // Status blocks arrive outside the read order and go to onStatusBlock.
    return block == 0x41 || block == 0x43 || block == 0x45 || block == 0x47;
}
bool isConfigurationBlock(int block) {
    // Block 15 is read after kLastConfigurationBlock and ends the configuration read.
    return (block >= 0 && block <= VelaBlockTransfer::kLastConfigurationBlock) || block == 15;
}

}  // namespace

VelaBlockTransfer::VelaBlockTransfer(Workspace& workspace, TSerialPort& port, ModemSession& session,
                                     Scheduler& scheduler)
    : ws_(workspace), port_(port), session_(session), scheduler_(scheduler) {
    session_.handlers.velaBlock = [this](RingBuffer& ring) { onReadReply(ring); };
    session_.handlers.velaWriteAck = [this](RingBuffer& ring) { onWriteAck(ring); };
    session_.handlers.velaRefused = [this] { onRefused(); };
    // The session states are shared with the Tarn and Mira transfers: a Vela takes the timeouts of its own
    // transfers and leaves the others' to them.
    otherReadRetry_ = port_.retry(TransferState::ModemRead);
    otherWriteRetry_ = port_.retry(TransferState::ModemWrite);
    port_.setRetry(TransferState::ModemRead, [this] { onTimeout(TransferState::ModemRead); });
    port_.setRetry(TransferState::ModemWrite, [this] { onTimeout(TransferState::ModemWrite); });
    // The weak pointer expires with alive_, so a handler that fires after this object is gone does
    // nothing.
    port_.addLinkLostHandler([this, alive = std::weak_ptr<bool>(alive_)] {
        if (alive.lock())
            abandon(ws_.transferState());
    });
    session_.addSessionLostHandler([this, alive = std::weak_ptr<bool>(alive_)](TransferState state) {
        if (alive.lock())
            abandon(state);
    });
}

// The port went away under a transfer (the link has already stopped the response timer, emptied the ring,
// set `stop_` and posted the port's message), or the call under the session did. The write's completion must
// not follow; a configuration read leaves the images as they were.
void VelaBlockTransfer::abandon(TransferState state) {
    // Only a Vela transfer reacts; a loss while the session is idle or online leaves everything as
    // it is.
    if (!isVela(ws_.deviceKind) || (state != TransferState::ModemRead && state != TransferState::ModemWrite))
        return;
    // A pending question's answer and a pending write completion must not act on a transfer that
    // is gone.
    ++generation_;
    erasing_ = false;
    if (completion_ != 0)
        scheduler_.cancel(completion_);
    completion_ = 0;
    // Only the configuration read that took the snapshot puts it back; any other transfer leaves the images
    // (and the user's edits in them) alone.
    if (beforeRead_ && state == TransferState::ModemRead && !eventRead_) {
        ws_.workImage = beforeRead_->work;
        ws_.panelImage = beforeRead_->panel;
        ws_.ui().refresh(View::Editor);
    }
    beforeRead_.reset();
    memoAdd(tr("Przerwano transmisję."));
}

// The handlers set in the constructor are cleared and the other transfers' retries are restored.
VelaBlockTransfer::~VelaBlockTransfer() {
    if (completion_ != 0)
        scheduler_.cancel(completion_);
    session_.handlers.velaBlock = {};
    session_.handlers.velaWriteAck = {};
    session_.handlers.velaRefused = {};
    port_.setRetry(TransferState::ModemRead, otherReadRetry_);
    port_.setRetry(TransferState::ModemWrite, otherWriteRetry_);
}

uint8_t VelaBlockTransfer::freshKey() {
    // The modulo yields 0 to 126, so the key fits in 7 bits.
    return static_cast<uint8_t>(ws_.random().next() % 127);
}

void VelaBlockTransfer::memoAdd(const std::string& line) {
    session_.memoLine(line);
}

void VelaBlockTransfer::memoAppend(const std::string& text) {
    session_.memoAppend(text);
}

void VelaBlockTransfer::onTimeout(TransferState state) {
    // On another device the timeout belongs to the Tarn or Mira transfer.
    if (!isVela(ws_.deviceKind)) {
        const auto& other = state == TransferState::ModemRead ? otherReadRetry_ : otherWriteRetry_;
        if (other)
            other();
        return;
    }
    if (state == TransferState::ModemRead) {
        memoAdd(tr("Brak odpowiedzi."));
        // read(kRepeat) and write(kRepeat) send current_ again; only a read timeout writes a memo
        // line.
        read(kRepeat);
    } else {
        write(kRepeat);
    }
}

// --- Commands.

// Every command starts only on a Vela, in a session waiting for a command.
VelaBlockTransfer::Refusal VelaBlockTransfer::readyToStart() const {
    if (!isVela(ws_.deviceKind))
        return Refusal::NotVela;
    if (ws_.transferState() != TransferState::ModemReady)
        return session_.sessionOpen() ? Refusal::Busy : Refusal::NoSession;
    return Refusal::None;
}

VelaBlockTransfer::Refusal VelaBlockTransfer::startRead() {
    if (const Refusal refusal = readyToStart(); refusal != Refusal::None)
        return refusal;
    ++generation_;
    // The snapshot lets abandon restore both images if the port goes away before block 15 arrives.
    beforeRead_ = Images{ws_.workImage, ws_.panelImage};
    ws_.setTransferState(TransferState::ModemRead);
    session_.memoClear();
    memoAdd(tr("Start odczytu."));
    read(kConfigurationStart);
    return Refusal::None;
}

VelaBlockTransfer::Refusal VelaBlockTransfer::startEventRead() {
    if (const Refusal refusal = readyToStart(); refusal != Refusal::None)
        return refusal;
    ++generation_;
    // An event read leaves the images alone, so there is no snapshot, and the memo is not cleared
    // either.
    beforeRead_.reset();
    ws_.setTransferState(TransferState::ModemRead);
    memoAdd(tr("Start odczytu zdarzeń. "));
    read(kEventStart);
    return Refusal::None;
}

VelaBlockTransfer::Refusal VelaBlockTransfer::startWrite() {
    if (const Refusal refusal = readyToStart(); refusal != Refusal::None)
        return refusal;
    const uint64_t generation = ++generation_;
    beforeRead_.reset();
    session_.memoClear();
    // Images read from the panel let the write send only the blocks that differ. Otherwise the
    // user is asked first, and a Yes sends every block, because beginWrite marks all of them when
    // readFromPanel is false.
    if (ws_.readFromPanel) {
        ws_.setTransferState(TransferState::ModemWrite);
        write(kConfigurationStart);
        return Refusal::None;
    }
    // The session stays idle while the question is open, so that the keepalive holds the line.
    ws_.ui().askThen(tr("Wykonać zapis wszystkich danych?"), Buttons::YesNo, std::nullopt,
                     [this, generation](Answer answer) {
                         // A cancel, a later start or a transfer that began meanwhile changes
                         // generation_ or the state, and the answer is then ignored.
                         if (generation != generation_ || ws_.transferState() != TransferState::ModemReady)
                             return;
                         if (answer != Answer::Yes)
                             return;
                         ws_.setTransferState(TransferState::ModemWrite);
                         write(kConfigurationStart);
                     });
    return Refusal::None;
}

VelaBlockTransfer::Refusal VelaBlockTransfer::startEventErasure() {
    if (const Refusal refusal = readyToStart(); refusal != Refusal::None)
        return refusal;
    ++generation_;
    beforeRead_.reset();
    // erasing_ keeps finishWrite from setting readFromPanel.
    erasing_ = true;
    ws_.setTransferState(TransferState::ModemWrite);
    session_.memoClear();
    memoAdd(tr("Kasuje pamięć zdarzeń! "));
    dirty_.reset();
    // With lastBlock_ at 63 and no dirty flags, onWriteAck steps through every event block from
    // kEventStart up to 63, and sendWriteRequest fills each one with 0xFF.
    lastBlock_ = kEventEnd - 1;
    current_ = kEventStart;
    errors_ = 0;
    port_.indicators().progress.reset(lastBlock_ * 16);
    sendWriteRequest();
    return Refusal::None;
}

void VelaBlockTransfer::cancel() {
    // Unlike abandon, cancel drops the snapshot without restoring it, so a cancelled configuration
    // read keeps the blocks that had already arrived.
    ++generation_;
    erasing_ = false;
    beforeRead_.reset();
    if (completion_ != 0)
        scheduler_.cancel(completion_);
    completion_ = 0;
    port_.responseTimer().stop();
    port_.responseTimer().clearCount();
    // With the modem port still open the session returns to idle; otherwise there is no session
    // left.
    if (ws_.modemOverRs || ws_.modemPortOpen) {
        ws_.setTransferState(TransferState::ModemReady);
        memoAdd(tr("Przerwano transmisję."));
    } else {
        ws_.setTransferState(TransferState::Idle);
    }
    ws_.ui().refresh(View::StatusBar);
}

// --- Read.

bool VelaBlockTransfer::validReadBlock(int block) const {
    return isConfigurationBlock(block) || isEventBlock(block) || isStatusBlock(block);
}

void VelaBlockTransfer::read(int c) {
    const TransferState state = ws_.transferState();
    // ModemOnline is accepted as well, so a request can go out while the session is merely online.
    if (state != TransferState::ModemRead && state != TransferState::ModemOnline)
        return;
    ProgressBar& progress = port_.indicators().progress;
    // c is a start code, kRepeat to resend current_, or a valid block to jump to; an invalid block
    // also resends current_.
    if (c == kConfigurationStart) {
        current_ = kConfigurationStart;
        newestKnown_ = -1;
        errors_ = 0;
        stop_ = 255;
        eventRead_ = false;
        progress.reset(kReadProgressMaximum);
    } else if (c == kEventStart) {
        ws_.rawEventsVela.fillUnread();
        stop_ = kEventEnd;
        // The events join the history of the data file that is current now, whatever is opened meanwhile.
        eventFile_ = eventFilePath(ws_);
        newestKnown_ = newestEventPosition(ws_, eventFile_);
        if (newestKnown_ < 0) {
            current_ = kEventStart;
        } else {
            // The read starts at the block holding the newest stored event. For example, a
            // position of 3*kBlockSize+4 starts at kEventStart+3. That block also becomes the
            // first stop.
            current_ = newestKnown_ / static_cast<int>(vela_frame::kBlockSize) + kEventStart;
            stop_ = current_;
        }
        eventStart_ = current_;
        eventBlocksRead_ = 0;
        errors_ = 0;
        eventRead_ = true;
        progress.reset(kEventProgressMaximum);
    } else if (c != kRepeat && validReadBlock(c)) {
        current_ = c;
    }
    sendReadRequest();
}

void VelaBlockTransfer::sendReadRequest() {
    port_.indicators().progress.step = static_cast<int>(vela_frame::kBlockSize);
    const auto frame =
        vela_frame::readRequest(static_cast<uint8_t>(current_), freshKey(), ws_.velaVersionIndex);
    port_.responseTimer().setInterval(kReadResponse);
    // Stale bytes are discarded before sending, so they cannot be taken for the reply.
    port_.ring().discard();
    port_.send(std::span<const uint8_t>(frame));
    ws_.trace("ODCZYT   , NB=" + std::to_string(current_));
    const bool odd = current_ % 2 != 0;
    if (isEventBlock(current_)) {
        memoAdd(tr("Odczyt zdarzeń") + (odd ? ". . . . . ." : ". .        "));
    } else if (isConfigurationBlock(current_)) {
        memoAdd(tr("Odczyt") + (odd ? ". . . . . . . . . ." : ". . . . .          "));
    }
}

void VelaBlockTransfer::repeatRead() {
    memoAdd(tr("Powtarza..."));
    // The count wraps to 0 at kReadErrorWrap; a read never gives up on its own.
    errors_ = errors_ >= kReadErrorWrap ? 0 : errors_ + 1;
    read(kRepeat);
}

void VelaBlockTransfer::onReadReply(RingBuffer& ring) {
    std::array<uint8_t, vela_frame::kReadReplySize> reply{};
    // The frame is taken from the ring before the state check, so an ignored reply is still
    // consumed.
    ring.read(reply);
    const TransferState state = ws_.transferState();
    if (state != TransferState::ModemRead && state != TransferState::ModemOnline)
        return;
    ScrambleVelaFrame(reply, 36, 3, ws_.velaVersionIndex);
    if (XorSum(reply, 1, 36) != reply[37]) {
        ws_.trace("Rx bad CRC, cnt=" + std::to_string(errors_ + 1));
        repeatRead();
        return;
    }
    const int block = reply[4];
    ws_.trace("ODCZYT OK, NB=" + std::to_string(block));
    const auto data =
        std::span<const uint8_t, vela_frame::kBlockSize>(reply.data() + 5, vela_frame::kBlockSize);

    if (isStatusBlock(block)) {
        if (onStatusBlock)
            onStatusBlock(static_cast<uint8_t>(block), data);
        // The session stopped the timer for this frame; the block a read waits for is still due.
        if (state == TransferState::ModemRead)
            port_.responseTimer().start();
        return;
    }
    // A reply for another block, or any data block while the session is only online, asks for
    // current_ again.
    if (block != current_ || state != TransferState::ModemRead) {
        repeatRead();
        return;
    }
    memoAppend("OK.");
    ProgressBar& progress = port_.indicators().progress;
    if (isEventBlock(block)) {
        takeEventBlock(block, data);
        // Blocks read so far in ring order. For example, with eventStart_ at kEventStart+30 and
        // block kEventStart+1, (1-30+32)%32+1 gives 4.
        const int read = (block - eventStart_ + kEventBlockCount) % kEventBlockCount + 1;
        progress.limit = read * static_cast<int>(vela_frame::kBlockSize);
    } else {
        // A configuration block goes into both images, so the panel image keeps matching what the
        // panel holds.
        const std::size_t offset = static_cast<std::size_t>(block) * vela_frame::kBlockSize;
        ws_.workImage.write(offset, data);
        ws_.panelImage.write(offset, data);
        ws_.ui().refreshImage(ImageRange{offset, data.size()});
        ws_.ui().refresh(View::StatusBar);
        progress.limit = block * static_cast<int>(vela_frame::kBlockSize);
    }
    // A good block pays back one error.
    if (errors_ > 0)
        --errors_;

    if (block == 15) {
        finishConfigurationRead();
        return;
    }
    // After kLastConfigurationBlock the read jumps to 15.
    int next = block == kLastConfigurationBlock ? 15 : block + 1;
    if (isEventBlock(block)) {
        ++eventBlocksRead_;
        bool endMet = false;
        if (newestKnown_ >= 0) {
            // The records read so far from the newest stored one on, in ring order.
            constexpr int kRecordsPerBlock = static_cast<int>(vela_frame::kBlockSize / kEventRecordSize);
            // skipped counts the records of the starting block that come before the newest stored
            // one, and fromNewest counts the records read from that one on. For example, newest
            // record 3R+2 with eventStart_ three blocks in gives skipped=2, and after one block
            // fromNewest=R-2.
            const int skipped = newestKnown_ / 4 - (eventStart_ - kEventStart) * kRecordsPerBlock;
            const int fromNewest = eventBlocksRead_ * kRecordsPerBlock - skipped;
            // If takeEventBlock found the panel's history moved on, newestKnown_ is -1 and the
            // whole ring is read.
            endMet = fromNewest > 0 &&
                     eventRingEndsAfter(ws_.rawEventsVela, static_cast<std::size_t>(newestKnown_ / 4),
                                        static_cast<std::size_t>(fromNewest));
            if (endMet)
                stop_ = next;
        }
        // Once round the ring at most, whatever the panel's memory holds.
        if (endMet || eventBlocksRead_ >= kEventBlockCount) {
            finishEventRead();
            return;
        }
    }
    // The ring wraps. Block 32 goes out directly: Read(32) would start the event read afresh.
    if (next == kEventEnd)
        next = kEventStart;
    current_ = next;
    sendReadRequest();
}

void VelaBlockTransfer::takeEventBlock(int block, std::span<const uint8_t> data) {
    // Event data goes into the raw event buffer at the block's offset within the event memory.
    const std::size_t first = static_cast<std::size_t>(block - kEventStart) * vela_frame::kBlockSize;
    for (std::size_t i = 0; i < data.size(); ++i)
        ws_.rawEventsVela.store(first + i, data[i]);
    if (newestKnown_ < 0)
        return;
    const auto position = static_cast<std::size_t>(newestKnown_);
    // The stored event's four bytes must lie wholly within this block to be compared.
    if (position < first || position + 4 > first + data.size())
        return;
    // The four bytes are read as a little-endian 32-bit value.
    const uint32_t inPanel = uint32_t{data[position - first]} | uint32_t{data[position - first + 1]} << 8 |
                             uint32_t{data[position - first + 2]} << 16 |
                             uint32_t{data[position - first + 3]} << 24;
    // The panel's ring no longer holds the newest stored event there: its history has moved on past it (or
    // was erased), so the whole ring is new.
    if (inPanel != newestEventValue(eventFile_, 0))
        newestKnown_ = -1;
}

void VelaBlockTransfer::finishConfigurationRead() {
    // The read is complete, so the snapshot is dropped instead of restored.
    beforeRead_.reset();
    port_.indicators().progress.fill();
    ws_.ui().refresh(View::Progress);
    port_.responseTimer().stop();
    port_.responseTimer().clearCount();
    session_.memoClear();
    memoAdd(tr("Odczytano dane centrali."));
    // Marks the images as the panel's, so the next write sends only the blocks that differ.
    ws_.readFromPanel = true;
    ws_.setTransferState(TransferState::ModemReady);
    ws_.setPendingInfo(tr("Odczytano dane centrali."));
    // Asks for new passwords when the read passwords fail the check.
    if (!imagePasswordsPass(ws_, PasswordCheck::Both, ws_.dataFileList))
        ws_.ui().requestNewPasswordDialog();
    ws_.ui().refresh(View::Commands);
    if (completed)
        completed();
}

void VelaBlockTransfer::finishEventRead() {
    port_.indicators().progress.fill();
    ws_.ui().refresh(View::Progress);
    port_.responseTimer().stop();
    port_.responseTimer().clearCount();
    const bool newestFound = normaliseEvents(ws_.rawEventsVela, ws_.eventList);
    // The list is handed over to the event file captured at the start, and the end's message kind
    // decides between a pending error and a pending info.
    const EventReadEnd end = handOverEventList(ws_, newestFound, eventFile_);
    ws_.setTransferState(TransferState::ModemReady);
    session_.memoClear();
    memoAdd(end.text);
    if (end.kind == MessageKind::Error) {
        ws_.setPendingError(end.text);
    } else {
        ws_.setPendingInfo(end.text);
    }
    ws_.ui().refresh(View::Commands);
    if (completed)
        completed();
}

// --- Write.

void VelaBlockTransfer::write(int c) {
    if (ws_.transferState() != TransferState::ModemWrite)
        return;
    if (c == kConfigurationStart) {
        beginWrite();
        return;
    }
    // Any other c inside 0 to lastBlock_ jumps there; kRepeat or an out-of-range c sends current_
    // again.
    if (c != kRepeat && c >= 0 && c <= lastBlock_)
        current_ = c;
    sendWriteRequest();
}

void VelaBlockTransfer::beginWrite() {
    erasing_ = false;
    memoAdd(tr("Start zapisu. "));
    lastBlock_ = kLastConfigurationBlock;
    // Images not read from the panel mark every block.
    markDirtyBlocks(!ws_.readFromPanel);
    if (dirty_.none()) {
        const uint64_t generation = generation_;
        // The session is idle while the question is open, so that the keepalive holds the line.
        ws_.setTransferState(TransferState::ModemReady);
        ws_.ui().askThen(
            tr("Dane w komputerze i w centrali są identyczne.") + "\n" +
                tr("Wykonać zapis wszystkich danych?"),
            Buttons::YesNo, std::nullopt, [this, generation](Answer answer) {
                if (generation != generation_ || ws_.transferState() != TransferState::ModemReady)
                    return;
                if (answer != Answer::Yes)
                    return;
                ws_.setTransferState(TransferState::ModemWrite);
                markDirtyBlocks(true);
                current_ = nextDirty(0);
                errors_ = 0;
                port_.indicators().progress.reset(lastBlock_ * 16);
                sendWriteRequest();
            });
        return;
    }
    current_ = nextDirty(0);
    errors_ = 0;
    port_.indicators().progress.reset(lastBlock_ * 16);
    sendWriteRequest();
}

void VelaBlockTransfer::markDirtyBlocks(bool all) {
    dirty_.reset();
    for (int block = 0; block <= lastBlock_; ++block) {
        if (all) {
            dirty_.set(static_cast<std::size_t>(block));
            continue;
        }
        const std::size_t offset = static_cast<std::size_t>(block) * vela_frame::kBlockSize;
        const auto work = ws_.workImage.span(offset, vela_frame::kBlockSize);
        const auto panel = ws_.panelImage.span(offset, vela_frame::kBlockSize);
        // A block is dirty where the work image and the panel image differ.
        if (!std::equal(work.begin(), work.end(), panel.begin()))
            dirty_.set(static_cast<std::size_t>(block));
    }
}

int VelaBlockTransfer::nextDirty(int from) const {
    for (int block = from; block <= lastBlock_; ++block) {
        if (dirty_.test(static_cast<std::size_t>(block)))
            return block;
    }
    // lastBlock_+1 means no dirty block is left and the write ends.
    return lastBlock_ + 1;
}

void VelaBlockTransfer::sendWriteRequest() {
    port_.indicators().progress.step = 8;
    std::array<uint8_t, vela_frame::kBlockSize> data{};
    // Blocks up to 31 carry the work image; higher (event) blocks carry 0xFF, as the erasure
    // needs.
    if (current_ <= 31) {
        const auto image = ws_.workImage.span(static_cast<std::size_t>(current_) * vela_frame::kBlockSize,
                                              vela_frame::kBlockSize);
        std::copy(image.begin(), image.end(), data.begin());
    } else {
        data.fill(0xFF);
    }
    const auto frame =
        vela_frame::writeRequest(static_cast<uint8_t>(current_), data, freshKey(), ws_.velaVersionIndex);
    port_.responseTimer().setInterval(kWriteResponse);
    port_.ring().discard();
    port_.send(std::span<const uint8_t>(frame));
    ws_.trace("ZAPIS, NB=" + std::to_string(current_));
    memoAdd(tr("Zapis") + (current_ % 2 != 0 ? " . . . . . . . . . ." : " . . . .            "));
}

void VelaBlockTransfer::repeatWrite() {
    memoAdd(tr("Powtarzam."));
    // Past kWriteErrorWarning the user is warned and the count starts again; a write never gives
    // up on its own.
    if (errors_ > kWriteErrorWarning) {
        errors_ = 0;
        memoAdd(tr("UWAGA: dużo błędów transmisji."));
    } else {
        ++errors_;
    }
    sendWriteRequest();
}

void VelaBlockTransfer::onWriteAck(RingBuffer& ring) {
    std::array<uint8_t, vela_frame::kWriteAckSize> ack{};
    ring.read(ack);
    // Acks that come after the last block was confirmed, while finishing() holds, are consumed and
    // ignored.
    if (ws_.transferState() != TransferState::ModemWrite || finishing())
        return;
    ScrambleVelaFrame(ack, 4, 3, ws_.velaVersionIndex);
    if (XorSum(ack, 1, 4) != ack[5]) {
        ws_.trace("Rx bad CRC, cnt=" + std::to_string(errors_ + 1));
        repeatWrite();
        return;
    }
    const int block = ack[4];
    // An ack for block 0xFF sends the same block again but still counts as good.
    if (block == 0xFF) {
        if (errors_ > 0)
            --errors_;
        memoAppend("OK.");
        sendWriteRequest();
        return;
    }
    if (block != current_) {
        repeatWrite();
        return;
    }
    if (errors_ > 0)
        --errors_;
    memoAppend("OK.");
    int next = current_ + 1;
    if (current_ <= 31) {
        const std::size_t offset = static_cast<std::size_t>(current_) * vela_frame::kBlockSize;
        // The confirmed block is copied into the panel image and its dirty flag cleared, so a
        // later write or comparison sees the panel's new contents.
        copyImageBlock(ws_.workImage, ws_.panelImage, offset, vela_frame::kBlockSize);
        dirty_.reset(static_cast<std::size_t>(current_));
        ws_.ui().refresh(View::StatusBar);
        ws_.ui().refreshImage(ImageRange{offset, vela_frame::kBlockSize});
        // During an erasure current_ is above 31, so next is simply current_+1.
        next = nextDirty(current_ + 1);
    }
    port_.indicators().progress.limit = std::min(next, lastBlock_) * 16;
    if (next > lastBlock_) {
        finishWrite();
        return;
    }
    current_ = next;
    sendWriteRequest();
}

void VelaBlockTransfer::finishWrite() {
    port_.indicators().progress.fill();
    ws_.ui().refresh(View::Progress);
    port_.responseTimer().stop();
    port_.responseTimer().clearCount();
    // The completion waits kWriteSettle. A cancel or abandon cancels it or changes the state, and
    // the check below then skips it.
    completion_ = scheduler_.runAfter(kWriteSettle, [this] {
        completion_ = 0;
        if (ws_.transferState() != TransferState::ModemWrite)
            return;
        ws_.setTransferState(TransferState::ModemReady);
        // An erasure wrote no configuration: whether the images hold the panel's stays as it was, or a later
        // write would send only the blocks that differ from an image the panel never had.
        if (!erasing_)
            ws_.readFromPanel = true;
        erasing_ = false;
        session_.memoClear();
        memoAdd(tr("Zapisano dane do centrali."));
        ws_.setPendingInfo(tr("Zapisano dane do centrali."));
        if (!imagePasswordsPass(ws_, PasswordCheck::Both, ws_.dataFileList))
            ws_.ui().requestNewPasswordDialog();
        ws_.ui().refresh(View::Commands);
        if (completed)
            completed();
    });
}

// --- Refusals.

void VelaBlockTransfer::onRefused() {
    // A refusal by the panel repeats the request of whichever transfer runs; a write that is
    // finishing is left alone.
    if (ws_.transferState() == TransferState::ModemRead) {
        repeatRead();
    } else if (ws_.transferState() == TransferState::ModemWrite && !finishing()) {
        repeatWrite();
    }
}

}  // namespace panlink
