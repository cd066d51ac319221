/*
 * Writes each block as two exchanges driven by replies. `start` sends the block command with
 * `dataSent_` false; the panel's acknowledgement makes `onReply` send the data, and the data
 * acknowledgement moves on to the next block. In WriteConfig the blocks run from 0 to the kind's
 * last configuration block, followed by the closing command. In EraseEvents blocks 4 to 7 are sent
 * as zeros, and block 7's data acknowledgement ends the erase without a closing command. The end
 * is reported after `kSettleDelay`, and `finishing()` drops any replies meanwhile.
 */
#include "transfer/rs_block_write.h"

#include <array>
#include <string>

#include "core/image.h"
#include "core/protected_bytes.h"
#include "transfer/direct_frames.h"

namespace panlink {

namespace {

constexpr int kProgressMaximum = 60;
constexpr int kEraseProgressMaximum = 80;
constexpr int kProgressStep = 200;
constexpr int kFirstEventBlock = 4;
constexpr int kLastEventBlock = 7;

}  // namespace

RsBlockWrite::RsBlockWrite(Workspace& workspace, TSerialPort& port, Scheduler& scheduler)
    : ws_(workspace), port_(port), scheduler_(scheduler) {
    port_.setReceiver(Receiver::RsBlockWrite, [this](RingBuffer& ring) { onReply(ring); });
    port_.setRetry(TransferState::WriteConfig, [this] { start(kRepeat); });
}

RsBlockWrite::~RsBlockWrite() {
    cancel();
    port_.setReceiver(Receiver::RsBlockWrite, {});
    port_.setRetry(TransferState::WriteConfig, {});
}

void RsBlockWrite::cancel() {
    if (completion_ != 0)
        scheduler_.cancel(completion_);
    completion_ = 0;
}

// The closing command is allowed in both write states; each block only in its own state's range.
bool RsBlockWrite::blockAllowed(int block) const {
    if (block == kClosing)
        return ws_.transferState() == TransferState::WriteConfig ||
               ws_.transferState() == TransferState::EraseEvents;
    switch (ws_.transferState()) {
        case TransferState::WriteConfig:
            return block >= 0 && block < kFirstEventBlock;
        case TransferState::EraseEvents:
            return block >= kFirstEventBlock && block <= kLastEventBlock;
        default:
            return false;
    }
}

void RsBlockWrite::start(int block) {
    // Values 0 to `kClosing` start a fresh step. `kRepeat` keeps `current_` and `retries_`, and so
    // resends the step's command from its beginning.
    if (block <= kClosing) {
        current_ = block;
        retries_ = 0;
        port_.responseTimer().clearCount();
    }
    // Every command, repeats included: a Tarn 6 image that was never read from the panel carries the marker.
    markVersion6Write(ws_);
    if (!blockAllowed(current_)) {
        cancel();
        ws_.setTransferState(TransferState::Idle);
        ws_.setPendingError(ws_.tr("Błędny numer bloku do zapisu."));
        return;
    }

    ProgressBar& progress = port_.indicators().progress;
    if (current_ == 0)
        progress.reset(kProgressMaximum);
    if (current_ == kFirstEventBlock)
        progress.reset(kEraseProgressMaximum);

    // The closing command has no data phase, so `dataSent_` is set at once and its acknowledgement
    // goes straight to the completion path.
    if (current_ == kClosing) {
        dataSent_ = true;
        port_.send(direct_frame::closingCommand());
        return;
    }
    dataSent_ = false;
    // An acknowledgement still in the ring belongs to an earlier step.
    port_.ring().discard();
    port_.send(direct_frame::blockCommand(current_));
    // Places the bar by the block's position within its memory: block 0 at 10, block 2 at 50,
    // block 5 at 30.
    progress.position = (current_ % 4) * 20 + 10;
    progress.step = kProgressStep;
    progress.limit = progress.maximum;
    ws_.ui().refresh(View::Progress);
}

// Failures 1 to 10 in a row repeat the step, and the 11th ends the write with an error.
void RsBlockWrite::repeatOrAbort() {
    if (retries_ <= kRetryLimit) {
        start(kRepeat);
        return;
    }
    cancel();
    ws_.setTransferState(TransferState::Idle);
    ws_.setPendingError(ws_.tr("Błędy transmisji"));
}

void RsBlockWrite::onReply(RingBuffer& ring) {
    if (finishing()) {
        ring.discard();
        return;
    }

    switch (direct_frame::findAnswer(ring)) {
        case direct_frame::Answer::Nothing:
            return;
        case direct_frame::Answer::Refusal:
            ++retries_;
            ws_.trace("NG, cnt=" + std::to_string(retries_));
            repeatOrAbort();
            return;
        case direct_frame::Answer::GoodHeader:
            break;
    }
    if (ring.available() < direct_frame::kAcknowledgementSize)
        return;
    std::array<uint8_t, direct_frame::kAcknowledgementSize> acknowledgement{};
    ring.read(acknowledgement);

    const uint8_t digit = acknowledgement[direct_frame::kReplyDigitOffset];
    // Except after the closing command, an acknowledgement must carry the current block's digit,
    // such as '3' for block 3. A wrong digit costs a retry.
    if (current_ != kClosing && digit != '0' + current_) {
        ++retries_;
        ws_.trace("Rx bad NrPcf, nr=" + std::string(1, static_cast<char>(digit)));
        repeatOrAbort();
        return;
    }

    // This was the acknowledgement of the block command, so the data frame follows within the same
    // step.
    if (!dataSent_) {
        port_.responseTimer().stop();
        sendData();
        return;
    }

    // Only the closing command (8) or block 7 of an erase reach this point.
    if (current_ >= kLastEventBlock) {
        port_.indicators().progress.fill();
        ws_.ui().refresh(View::Progress);
        completion_ = scheduler_.runAfter(kSettleDelay, [this] {
            completion_ = 0;
            complete();
        });
        return;
    }

    int next = current_ + 1;
    // A configuration block is now in the panel, so it is copied into `panelImage`, which then
    // agrees with the working image for that block.
    if (current_ < kFirstEventBlock) {
        const std::size_t offset = static_cast<std::size_t>(current_) * kDirectBlockSize;
        copyImageBlock(ws_.workImage, ws_.panelImage, offset, kDirectBlockSize);
        ws_.ui().refresh(View::StatusBar);
        ws_.ui().refresh(View::Editor);
        // After the kind's last configuration block, the closing command follows instead of the
        // next block.
        if (current_ >= direct_frame::lastConfigurationBlock(ws_.deviceKind))
            next = kClosing;
    }
    start(next);
    port_.responseTimer().start();
}

void RsBlockWrite::sendData() {
    std::array<uint8_t, kDirectBlockSize> block{};
    // Only configuration blocks carry image bytes; block n is taken from offset n ×
    // kDirectBlockSize.
    if (current_ < kFirstEventBlock) {
        const auto source =
            ws_.workImage.span(static_cast<std::size_t>(current_) * kDirectBlockSize, kDirectBlockSize);
        std::copy(source.begin(), source.end(), block.begin());
    }
    // Erasing the event memory sends zeros.
    port_.send(direct_frame::dataFrame(block));
    dataSent_ = true;
}

void RsBlockWrite::complete() {
    const TransferState state = ws_.transferState();
    // A cancel during the settle delay has already moved the state, so nothing is reported.
    if (state != TransferState::WriteConfig && state != TransferState::EraseEvents)
        return;
    ws_.setTransferState(TransferState::Idle);
    ws_.setPendingInfo(
        ws_.tr(state == TransferState::EraseEvents ? "Skasowano listę zdarzeń." : "Zapisano dane."));
    ws_.ui().refresh(View::Commands);
    if (completed)
        completed();
}

}  // namespace panlink
