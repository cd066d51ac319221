// The Tarn on the direct cable, `TransferState` 5: 9-byte "ON.LN" requests that poll the four keypads in
// turn and carry the keys, the troubles and clock texts in their place, and the "OK.PCF" replies.

#include <algorithm>
#include <string>

#include "online/online_frames.h"
#include "online/online_service.h"

namespace panlink {

namespace {

bool servesDirectOnline(DeviceKind kind) {
    return kind >= kind::TarnV1 && kind <= kind::TarnV6;
}

std::string charactersOf(std::span<const uint8_t> bytes) {
    return std::string(bytes.begin(), bytes.end());
}

}  // namespace

void OnlineService::rsOnlinePoll(int keypad) {
    // A keypad number of 4 or more is the way to stop the cycle.
    if (!servesDirectOnline(ws_.deviceKind) || keypad < 0 || keypad >= 4) {
        ws_.setTransferState(TransferState::Idle);
        return;
    }
    ws_.setTransferState(TransferState::Online);
    ResponseTimer& timer = port_.responseTimer();
    timer.stop();
    timer.clearCount();
    timer.setInterval(kDirectResponse);

    std::span<const uint8_t> request;
    std::array<uint8_t, online_frame::kRsRequestSize> poll{};
    static const auto troublesText = online_frame::troublesRequest();
    if (troubles.pending) {
        request = troublesText;
    } else if (clock.pending) {
        request = clock.directText;
    } else {
        KeyQueue& queue = tarnQueues[static_cast<std::size_t>(keypad)];
        uint8_t keyCode = key::None;
        if (!queue.empty()) {
            // A key goes out at once, to the keypad on screen.
            keyCode = queue.pop();
            status.polledKeypad = static_cast<uint8_t>(keypad);
        } else {
            // Without keys the four keypads are polled in turn.
            status.polledKeypad = static_cast<uint8_t>((status.polledKeypad + 1) % 4);
        }
        poll = online_frame::rsOnlineRequest(status.polledKeypad, keyCode);
        request = poll;
    }
    ws_.trace("ONLINE ?" + std::to_string(status.polledKeypad) + "  " + charactersOf(request));
    port_.send(request);
}

void OnlineService::onDirectReply(RingBuffer& ring) {
    if (ring.available() < 8)
        return;
    const int ok = ring.findOffset(std::string_view("\x01OK.PCF", 7));
    if (ok < 0) {
        const int ng = ring.findOffset(std::string_view("\x01NG.", 4));
        if (ng >= 0)
            refused(ring, static_cast<std::size_t>(ng));
        return;
    }
    ring.skip(static_cast<std::size_t>(ok));
    for (;;) {
        if (takeDirectTroubles(ring))
            return;
        // A frame cut short (a troubles reply nobody waits for any more, a reply that lost bytes) is followed
        // by the next frame's start before its 42 bytes are in: it is dropped rather than read across the
        // next.
        const std::size_t span = std::min(ring.available(), online_frame::kRsStatusSize);
        std::size_t next = 0;
        for (std::size_t at = 1; at + 7 <= span && next == 0; ++at) {
            if (ring.at(at) == 0x01 && ring.at(at + 1) == 'O' && ring.at(at + 2) == 'K' &&
                ring.at(at + 3) == '.' && ring.at(at + 4) == 'P' && ring.at(at + 5) == 'C' &&
                ring.at(at + 6) == 'F')
                next = at;
        }
        if (next == 0)
            break;
        ring.skip(next);
    }
    if (ring.available() >= online_frame::kRsStatusSize)
        takeDirectStatus(ring);
}

void OnlineService::refused(RingBuffer& ring, std::size_t at) {
    ++status.ngCount;
    ws_.trace("NG, cnt=" + std::to_string(status.ngCount));
    ring.skip(at + 1);
    if (status.ngCount <= kNgLimit) {
        // The cycle pauses; the idle pass starts it again.
        rsOnlinePoll(99);
    } else {
        ws_.setTransferState(TransferState::Idle);
        // One notice per run of refusals, not one for every poll that follows.
        status.ngCount = 0;
        ws_.ui().playSound(Sound::Ding);
        ws_.setPendingError(ws_.tr("Błędy transmisji"));
        notify(OnlineEvent::Notice);
    }
    if (restartStep_ == 0 && open_) {
        restartStep_ = scheduler_.runAfter(Millis(0), [this] {
            restartStep_ = 0;
            idlePass();
        });
    }
}

// An `RsTroublesReply` carries "=" at offset 14, where a status reply has an input state: the reply is taken
// for troubles only while troubles were asked for.
bool OnlineService::takeDirectTroubles(RingBuffer& ring) {
    constexpr std::size_t size = online_frame::kRsTroublesSize;
    if (!troubles.pending || ring.available() <= size || ring.at(size) != '=')
        return false;
    std::array<uint8_t, size> frame{};
    ring.read(frame);
    const auto word = online_frame::decodeRsTroubles(frame);
    if (!word)
        return true;
    status.troubles = *word;
    troubles.pending = false;
    troubles.refreshCountdown = 5;
    notify(OnlineEvent::Troubles);
    if (troublesPause_ != 0)
        scheduler_.cancel(troublesPause_);
    troublesPause_ = scheduler_.runAfter(kTroublesPause, [this] {
        troublesPause_ = 0;
        if (open_ && !stopped_ && ws_.transferState() == TransferState::Online)
            rsOnlinePoll(status.currentKeypad);
    });
    return true;
}

void OnlineService::takeDirectStatus(RingBuffer& ring) {
    std::array<uint8_t, online_frame::kRsStatusSize> frame{};
    ring.read(frame);
    const auto reply = online_frame::decodeRsStatus(frame);
    if (!reply)
        return;
    const std::size_t k = status.polledKeypad & 3;
    ws_.trace("ONLINE OK " + std::to_string(k));
    status.ngCount = 0;
    status.clockHour = reply->hour;
    status.clockMinute = reply->minute;
    // The panel is not known to confirm the clock text: the request ends when the status shows its time.
    bool clockSet = false;
    if (clock.pending && reply->hour == clock.bytes[0] && reply->minute == clock.bytes[1]) {
        clock.pending = false;
        clockSet = true;
    }
    status.inputs = reply->inputs;
    status.outputs = reply->outputs;
    for (std::size_t row = 0; row < 6; ++row)
        status.ledRows[row][k] = reply->ledRows[row];
    status.partitions[k] = reply->partition;
    status.sessionForm = false;
    status.lastReply.assign(frame.begin(), frame.end());
    status.toggleActivity();
    status.freshCount = kFreshDirect;
    if (open_)
        rsOnlinePoll(status.currentKeypad);
    notify(OnlineEvent::Status);
    if (clockSet)
        notify(OnlineEvent::Clock);
}

}  // namespace panlink
