/*
 * Moves one LCD keypad memory between the keypad memories and the device in kStepBytes steps,
 * switching the line to no parity for the transfer. A start sets state 6 or 7, resets the progress
 * bar and sends the first request. While in those states the port hands received bytes to onReply
 * and response timeouts to repeat, which sends the current request again. Each good reply advances
 * address_ and sends the next request until kEndAddress is reached. finish then returns to state 0
 * and even parity, posts the message and calls `completed`.
 */
#include "transfer/lcd_keypad_transfer.h"

#include <algorithm>
#include <array>
#include <string>

#include "transfer/direct_frames.h"

namespace panlink {

namespace kf = keypad_frame;

namespace {

constexpr uint8_t kNoParity = static_cast<uint8_t>(Parity::None);
constexpr uint8_t kEvenParity = static_cast<uint8_t>(Parity::Even);
// The shortest read reply: 0xFF, "$", four data bytes and the checksum.
constexpr std::size_t kReadReplySize = 7;
// The shortest answer of any kind: 0xFF, "0" or "@", and the checksum.
constexpr std::size_t kShortestReply = 3;

}  // namespace

LcdKeypadTransfer::LcdKeypadTransfer(Workspace& workspace, TSerialPort& port) : ws_(workspace), port_(port) {
    port_.setReceiver(Receiver::LcdKeypad, [this](RingBuffer& ring) { onReply(ring); });
    port_.setRetry(TransferState::LcdRead, [this] { repeat(); });
    port_.setRetry(TransferState::LcdWrite, [this] { repeat(); });
}

// Clears the registrations so the port keeps no callbacks into this object.
LcdKeypadTransfer::~LcdKeypadTransfer() {
    port_.setReceiver(Receiver::LcdKeypad, {});
    port_.setRetry(TransferState::LcdRead, {});
    port_.setRetry(TransferState::LcdWrite, {});
}

bool LcdKeypadTransfer::startRead(int keypad) {
    return start(keypad, TransferState::LcdRead);
}

bool LcdKeypadTransfer::startWrite(int keypad) {
    return start(keypad, TransferState::LcdWrite);
}

bool LcdKeypadTransfer::start(int keypad, TransferState state) {
    // Refuses while any transfer runs and for keypads outside 1 to kKeypadCount.
    if (ws_.transferState() != TransferState::Idle || keypad < 1 || keypad > static_cast<int>(kKeypadCount))
        return false;
    port_.setParity(kNoParity);
    ws_.setTransferState(state);
    ProgressBar& progress = port_.indicators().progress;
    progress.reset(kProgressMaximum);
    // Progress moves only through setProgress, once per acknowledged step.
    progress.autoAdvance = false;
    address_ = 0;
    keypad_ = keypad;
    // The new transfer starts with a fresh retry count.
    port_.responseTimer().clearCount();
    sendRequest();
    return true;
}

std::span<uint8_t> LcdKeypadTransfer::memory() {
    // Keypad 1 to 4 maps to memory index 0 to 3.
    return ws_.keypadMemories.keypad(static_cast<std::size_t>(keypad_ - 1));
}

void LcdKeypadTransfer::sendRequest() {
    // Leftover bytes must not be taken as the reply to this request.
    port_.ring().discard();
    // The write asks the keypad for its first bytes before it writes anything: its version must survive.
    if (ws_.transferState() == TransferState::LcdRead || address_ == 0) {
        port_.send(kf::readRequest(address_));
    } else if (address_ >= kEndAddress) {
        // Every step has been acknowledged: what is left to repeat is the end of the write, never a step
        // beyond the transferred range.
        port_.send(kf::endOfWrite());
    } else {
        const auto data = memory().subspan(address_).first<kf::kStepBytes>();
        port_.send(kf::writeRequest(address_, data));
    }
}

void LcdKeypadTransfer::repeat() {
    if (ws_.transferState() == TransferState::LcdRead || ws_.transferState() == TransferState::LcdWrite)
        sendRequest();
}

void LcdKeypadTransfer::restoreParity() {
    port_.setParity(kEvenParity);
}

void LcdKeypadTransfer::setProgress(int position) {
    // Addresses beyond the bar's maximum are clamped: 1548 shows as 1546.
    port_.indicators().progress.position = std::min(position, kProgressMaximum);
    ws_.ui().refresh(View::Progress);
}

std::optional<std::vector<uint8_t>> LcdKeypadTransfer::takeFrame(RingBuffer& ring, std::size_t minimum,
                                                                 std::initializer_list<uint8_t> commands) {
    // A frame is the start byte, the command, the rest of the command's payload and a checksum
    // over the payload; the returned payload begins with the command byte.
    while (ring.available() >= minimum) {
        const std::array<uint8_t, 1> start{kf::kStart};
        const int found = ring.findOffset(start);
        if (found < 0) {
            ring.discard();
            return std::nullopt;
        }
        // Noise before the frame start.
        ring.skip(static_cast<std::size_t>(found));
        // The noise skipped may have left too few bytes; the next receive tries again.
        if (ring.available() < minimum)
            return std::nullopt;

        const uint8_t command = ring.at(1);
        // The start byte may have been a data byte, so only it is dropped and the search resumes
        // one byte on.
        if (std::find(commands.begin(), commands.end(), command) == commands.end()) {
            ring.skip(1);
            continue;
        }
        const std::size_t payloadSize = kf::payloadSize(command);
        if (ring.available() < payloadSize + 2)
            return std::nullopt;
        std::vector<uint8_t> payload(payloadSize);
        for (std::size_t i = 0; i < payloadSize; ++i)
            payload[i] = ring.at(1 + i);
        // A bad checksum also resynchronises one byte further instead of dropping the whole frame.
        if (kf::checksum(payload) != ring.at(1 + payloadSize)) {
            ring.skip(1);
            continue;
        }
        ring.skip(payloadSize + 2);
        return payload;
    }
    return std::nullopt;
}

void LcdKeypadTransfer::onReply(RingBuffer& ring) {
    if (ws_.transferState() == TransferState::LcdRead) {
        onReadReply(ring);
    } else if (ws_.transferState() == TransferState::LcdWrite) {
        onWriteReply(ring);
    }
}

void LcdKeypadTransfer::onReadReply(RingBuffer& ring) {
    const auto payload = takeFrame(ring, kReadReplySize, {kf::kReadReply});
    if (!payload)
        return;
    // payload[0] is the command; the four data bytes land at address_.
    std::copy(payload->begin() + 1, payload->end(), memory().begin() + address_);
    ring.discard();
    setProgress(address_);
    address_ = static_cast<uint16_t>(address_ + kf::kStepBytes);
    // Each good step restarts the timer's count, so retries are counted per step.
    port_.responseTimer().stop();
    port_.responseTimer().clearCount();

    if (address_ < kEndAddress) {
        sendRequest();
        return;
    }
    // Offsets 1 to 3 hold the keypad's version characters: '2', '1', '0' give "LCD v.2.10".
    const std::span<const uint8_t> read = memory();
    std::string version = "LCD v.";
    version += static_cast<char>(read[1]);
    version += '.';
    version += static_cast<char>(read[2]);
    version += static_cast<char>(read[3]);
    finish(ws_.tr("Odczytano dane manipulatora LCD strefy ") + std::to_string(keypad_) + ".\r" + version);
}

void LcdKeypadTransfer::onWriteReply(RingBuffer& ring) {
    // The write meets three kinds of answer, so only the shortest length is required before
    // parsing.
    const auto payload =
        takeFrame(ring, kShortestReply, {kf::kReadReply, kf::kWriteAcknowledgement, kf::kEnd});
    if (!payload)
        return;
    const uint8_t command = payload->front();

    // Only the reply's last three data bytes are kept, as offsets 1 to 3; offset 0 keeps its value
    // from the memory.
    if (command == kf::kReadReply && address_ == 0) {
        // The keypad's firmware version stays what the keypad says, whatever the file holds.
        std::copy(payload->begin() + 2, payload->end(), memory().begin() + 1);
        port_.responseTimer().stop();
        port_.responseTimer().clearCount();
        // From here on sendRequest sends writes instead of the read.
        address_ = kf::kStepBytes;
        sendRequest();
        return;
    }
    if (command == kf::kWriteAcknowledgement) {
        // Steps go 4, 8, and so on up to 1548; its acknowledgement makes 1552, which is at least
        // kEndAddress, so the next request is the end of the write.
        address_ = static_cast<uint16_t>(address_ + kf::kStepBytes);
        setProgress(address_);
        port_.responseTimer().stop();
        port_.responseTimer().clearCount();
        sendRequest();
        return;
    }
    // An end answer counts only once every step has been acknowledged.
    if (command == kf::kEnd && address_ >= kEndAddress) {
        finish(ws_.tr("Zapisano dane manipulatora LCD strefy ") + std::to_string(keypad_) + ".");
        return;
    }
    // The keypad answered something that does not follow; the next repeat writes the last steps again.
    address_ = kRestartAddress;
}

// State 0 and even parity are in place before `completed` runs, so the callback can start another
// transfer.
void LcdKeypadTransfer::finish(std::string message) {
    ws_.ui().refresh(View::EditorKeypadPage);
    ws_.setTransferState(TransferState::Idle);
    ws_.setPendingInfo(std::move(message));
    port_.setParity(kEvenParity);
    ws_.ui().refresh(View::Commands);
    if (completed)
        completed();
}

}  // namespace panlink
