/*
 * Drives a direct-cable block read as a chain of request and reply. `start` sends the request for
 * `current_`. `onReply` waits for a whole reply, checks its XOR sum and hands the data to the
 * preliminary, configuration or event path. Each path calls `start` for the next block until it
 * reaches its last one. Refusals and bad sums share `retries_`, which every good reply and every
 * fresh block reset. A configuration read ends after `kSettleDelay` and then the data-file match;
 * while `completion_` or `matching_` is set, `finishing()` is true and late replies are dropped,
 * and `cancel` clears both.
 */
#include "transfer/rs_block_read.h"

#include <array>
#include <string>

#include "core/checksum.h"
#include "core/data_file_open.h"
#include "core/image.h"
#include "core/panel_kind.h"
#include "core/passwords.h"
#include "core/protected_bytes.h"
#include "transfer/direct_frames.h"
#include "transfer/event_hand_over.h"
#include "transfer/panel_file_match.h"

namespace panlink {

namespace {

constexpr int kFirstConfigBlock = 0;
constexpr int kFirstEventBlock = 4;
constexpr int kLastEventBlock = 7;

}  // namespace

RsBlockRead::RsBlockRead(Workspace& workspace, TSerialPort& port, Scheduler& scheduler)
    : ws_(workspace), port_(port), scheduler_(scheduler) {
    // These registrations hold `this`, so the destructor clears all three before the object goes
    // away; otherwise the link could call into a destroyed reader.
    port_.setReceiver(Receiver::RsBlockRead, [this](RingBuffer& ring) { onReply(ring); });
    // A retry in either read state re-sends the current block's request through `kRepeat`, which
    // keeps both the block and the retry count.
    port_.setRetry(TransferState::ReadConfig, [this] { start(kRepeat); });
    port_.setRetry(TransferState::ReadEvents, [this] { start(kRepeat); });
}

RsBlockRead::~RsBlockRead() {
    cancel();
    port_.setReceiver(Receiver::RsBlockRead, {});
    port_.setRetry(TransferState::ReadConfig, {});
    port_.setRetry(TransferState::ReadEvents, {});
}

// Both steps are needed. Cancelling the scheduler entry stops `completeConfiguration`. Dropping
// `matching_` expires the weak token, so a data-file answer still pending never runs
// `finishConfiguration`.
void RsBlockRead::cancel() {
    if (completion_ != 0)
        scheduler_.cancel(completion_);
    completion_ = 0;
    matching_.reset();
}

// Keeps each state to its own half of the memory: blocks 0 to 3 in ReadConfig, 4 to 7 in
// ReadEvents, and none in any other state, so a start in the wrong state aborts.
bool RsBlockRead::blockAllowed(int block) const {
    switch (ws_.transferState()) {
        case TransferState::ReadConfig:
            return block >= kFirstConfigBlock && block < kFirstEventBlock;
        case TransferState::ReadEvents:
            return block >= kFirstEventBlock && block <= kLastEventBlock;
        default:
            return false;
    }
}

void RsBlockRead::start(int block) {
    // Fresh block numbers 0 to 7 reset the per-block counters. Any larger value, `kRepeat` (99)
    // among them, skips this and reuses `current_`, so repeats keep counting towards
    // `kRetryLimit`.
    if (block < 8) {
        current_ = block;
        retries_ = 0;
        // Timeouts count per block, like the refusals and bad sums.
        port_.responseTimer().clearCount();
    }
    // Repeats are checked too, so a retry that fires after the state has moved aborts instead of
    // sending a request.
    if (!blockAllowed(current_)) {
        abort("Błędny numer bloku do odczytu.");
        return;
    }
    ProgressBar& progress = port_.indicators().progress;
    // The bar restarts only at the first block of either memory, so the later blocks keep filling
    // the same bar.
    if (current_ == kFirstConfigBlock || current_ == kFirstEventBlock)
        progress.reset(kProgressMaximum);
    // The events join the history of the data file that was open when the read began.
    if (current_ == kFirstEventBlock && block < 8)
        eventFile_ = eventFilePath(ws_);
    progress.step = kProgressStep;
    sendRequest();
}

void RsBlockRead::sendRequest() {
    port_.send(direct_frame::readRequest(current_));
}

void RsBlockRead::abort(const char* message) {
    cancel();
    ws_.setTransferState(TransferState::Idle);
    ws_.setPendingError(ws_.tr(message));
}

void RsBlockRead::repeatOrAbort(const char* message) {
    // `retries_` already includes this failure: failures 1 to 10 repeat the request, and the 11th
    // in a row aborts with `message`.
    if (retries_ <= kRetryLimit) {
        start(kRepeat);
    } else {
        abort(message);
    }
}

void RsBlockRead::onReply(RingBuffer& ring) {
    // After the last block nothing more is expected; a late copy of an answer must not start anything.
    if (finishing()) {
        ring.discard();
        return;
    }

    // `findAnswer` sorts the head of the ring: Nothing waits for more bytes, Refusal costs a
    // retry, and GoodHeader goes on to the full reply.
    switch (direct_frame::findAnswer(ring)) {
        case direct_frame::Answer::Nothing:
            return;
        case direct_frame::Answer::Refusal:
            ++retries_;
            ws_.trace("NG, cnt=" + std::to_string(retries_));
            repeatOrAbort("Błędy transmisji (TX) - odczyt przerwano.");
            return;
        case direct_frame::Answer::GoodHeader:
            break;
    }
    // A partial reply is left unread for a later call, once all `kReadReplySize` bytes have
    // arrived.
    if (ring.available() < direct_frame::kReadReplySize)
        return;
    std::array<uint8_t, direct_frame::kReadReplySize> reply{};
    ring.read(reply);

    // For an intact reply, the XOR of the data with its trailing sum byte is zero. Any other value
    // is counted like a refusal.
    if (XorSum(reply, direct_frame::kReplyDataOffset, reply.size() - 1) != 0) {
        ++retries_;
        ws_.trace("Rx bad CRC, cnt=" + std::to_string(retries_));
        repeatOrAbort("Błędy transmisji (RX) - odczyt przerwano.");
        return;
    }
    // A good reply restarts the count, so the limit applies only to consecutive failures.
    retries_ = 0;

    const uint8_t digit = reply[direct_frame::kReplyDigitOffset];
    // A block digit outside '0' to '7' drops the reply with neither a retry nor a next step. A
    // digit of '5', for example, gives block 5.
    if (digit < '0' || digit > '7')
        return;
    const int block = digit - '0';
    const auto data =
        std::span<const uint8_t>(reply).subspan(direct_frame::kReplyDataOffset, kDirectBlockSize);

    // A block of the other memory than the one being read is not stored anywhere.
    if (writePending) {
        // During the preliminary read only block 0 matters, because it decides whether the write
        // starts.
        if (block == kFirstConfigBlock)
            takePreliminaryBlock(data);
    } else if (ws_.transferState() == TransferState::ReadConfig && block < kFirstEventBlock) {
        takeConfigurationBlock(block, data);
    } else if (ws_.transferState() == TransferState::ReadEvents && block >= kFirstEventBlock) {
        takeEventBlock(block, data);
    }
}

void RsBlockRead::takePreliminaryBlock(std::span<const uint8_t> data) {
    refreshKeypadAddress(ws_, data);
    writePending = false;

    // Image byte 5 is the version digit of the panel's data. Tarn 1 to 3 take one another's data.
    const uint8_t versionCharacter = data[5];
    const bool digit = versionCharacter >= '0' && versionCharacter <= '9';
    const int version = digit ? versionCharacter - '0' : -1;
    const int kind = ws_.deviceKind;
    // A digit that equals the kind is accepted, as is any pair where both are 3 or less. So kind 2
    // with '3' passes, while kind 4 with '3', or any non-digit, fails.
    const bool accepted = digit && (version == kind || (version <= 3 && kind <= 3));
    if (accepted) {
        ws_.setTransferState(TransferState::WriteConfig);
        // If no `startWrite` is set, the state stays WriteConfig and nothing more is sent from
        // here.
        if (startWrite)
            startWrite();
        return;
    }
    ws_.setTransferState(TransferState::Idle);
    // A non-digit version appears in the message as the raw character.
    const std::string panelVersion =
        digit ? std::to_string(version) : std::string(1, static_cast<char>(versionCharacter));
    ws_.setPendingInfo(ws_.tr("Wersja danych różni się od aktualnej wersji centrali.") + "\r(TarnV" +
                       std::to_string(kind) + " - TarnV" + panelVersion + ")\r" +
                       ws_.tr("Zapis niemożliwy."));
}

void RsBlockRead::takeConfigurationBlock(int block, std::span<const uint8_t> data) {
    // Block n lands at n × kDirectBlockSize in the image, and only the range that `storeReadBlock`
    // reports as changed is redrawn.
    const ImageRange changed = storeReadBlock(ws_, static_cast<std::size_t>(block) * kDirectBlockSize, data);
    ws_.ui().refresh(View::StatusBar);
    if (!changed.empty())
        ws_.ui().refreshImage(changed);
    port_.responseTimer().start();

    if (block == kFirstConfigBlock) {
        applyKindFromPanelImage(ws_);
        // Missing definitions of the panel's kind end the read with their own message.
        if (ws_.transferState() != TransferState::ReadConfig)
            return;
        ws_.ui().refresh(View::StatusBar);
    }
    // The revision byte is taken only once block 2 has been stored.
    if (block == 2)
        ws_.revisionByte = revisionByteOf(ws_);

    // The last block depends on the panel kind, which block 0 may just have set.
    if (block < direct_frame::lastConfigurationBlock(ws_.deviceKind)) {
        start(block + 1);
        // The bar runs one block behind.
        setProgressLimit((block + 1) * kProgressStep);
        return;
    }
    port_.indicators().progress.fill();
    ws_.ui().refresh(View::Progress);
    // While this entry is pending, `finishing()` is true, so repeats or copies of the last reply
    // are discarded instead of starting another block.
    completion_ = scheduler_.runAfter(kSettleDelay, [this] {
        completion_ = 0;
        completeConfiguration();
    });
}

void RsBlockRead::completeConfiguration() {
    // A cancel during the delay has already moved the state; in that case the read ends with no
    // match and no message.
    if (ws_.transferState() != TransferState::ReadConfig)
        return;
    ws_.setTransferState(TransferState::Idle);
    ws_.readFromPanel = true;
    // `matching_` is the token's only strong owner, and the match receives just a weak view. So
    // `cancel` or destruction expires it, and `done` never runs.
    const auto token = std::make_shared<bool>(true);
    matching_ = token;
    matchPanelToDataFile(ws_, token, [this] {
        matching_.reset();
        finishConfiguration();
    });
}

void RsBlockRead::finishConfiguration() {
    takePasswordsFromPanel(ws_);
    // Opening the matched file clears the flag, but the images are the panel's.
    ws_.readFromPanel = true;
    ws_.setPendingInfo(ws_.tr("Odczytano dane centrali."));
    // If `imagePasswordsPass` fails the check of both passwords against `dataFileList`, the
    // new-password dialog is requested.
    if (!imagePasswordsPass(ws_, PasswordCheck::Both, ws_.dataFileList))
        ws_.ui().requestNewPasswordDialog();
    ws_.ui().refresh(View::Commands);
    if (completed)
        completed();
}

void RsBlockRead::takeEventBlock(int block, std::span<const uint8_t> data) {
    // Event blocks 4 to 7 fill `rawEventsDirect` from position 0, so block 5 starts at 1 ×
    // kDirectBlockSize.
    const std::size_t first = static_cast<std::size_t>(block - kFirstEventBlock) * kDirectBlockSize;
    for (std::size_t j = 0; j < data.size(); ++j)
        ws_.rawEventsDirect.store(first + j, data[j]);

    if (block < kLastEventBlock) {
        start(block + 1);
        // Progress is (block − 3) steps: 266 after block 4 and 798 after block 6.
        setProgressLimit((block - 3) * kProgressStep);
        return;
    }
    port_.indicators().progress.fill();
    ws_.ui().refresh(View::Progress);
    // Normalising reports whether a newest record was found. The hand-over combines that with
    // `eventFile_`, which was fixed at the start of the event read, and returns the message and
    // its kind.
    const bool newestFound = normaliseEvents(ws_.rawEventsDirect, ws_.eventList);
    const EventReadEnd end = handOverEventList(ws_, newestFound, eventFile_);
    ws_.setTransferState(TransferState::Idle);
    if (end.kind == MessageKind::Error) {
        ws_.setPendingError(end.text);
    } else {
        ws_.setPendingInfo(end.text);
    }
    ws_.ui().refresh(View::Commands);
    if (completed)
        completed();
}

void RsBlockRead::setProgressLimit(int limit) {
    port_.indicators().progress.limit = limit;
}

}  // namespace panlink
