// The Tarn and Mira in a session, `TransferState` 13: the command frames 'Y' (status and key), 'i'
// (troubles) and 0x96 (clock), and their "OK" replies of 44, 18 and 16 bytes.

#include <array>
#include <string>

#include "online/online_frames.h"
#include "online/online_service.h"

namespace panlink {

void OnlineService::sessionOnlinePoll(int index) {
    if (index < 0 || index >= 4) {
        ws_.setTransferState(TransferState::ModemReady);
        return;
    }
    ws_.setTransferState(TransferState::ModemOnline);
    ResponseTimer& timer = port_.responseTimer();
    timer.stop();
    timer.clearCount();
    timer.setInterval(session_.sessionInterval());

    // The troubles and clock commands leave the keypad cycle where it stands.
    uint8_t command = online_frame::kStatusCommand;
    uint8_t param1 = status.lastRequestedIndex;
    uint8_t param2 = key::None;
    if (clock.pending) {
        command = online_frame::kClockCommand;
    } else if (troubles.pending) {
        command = online_frame::kTroublesCommand;
    } else if (!isMira(ws_.deviceKind)) {
        KeyQueue& queue = tarnQueues[static_cast<std::size_t>(index)];
        if (!queue.empty()) {
            // The keypad of the key is asked twice more, so that its answer to the key is seen at once.
            param1 = static_cast<uint8_t>(index);
            param2 = queue.pop();
            status.followUps = 2;
        } else if (status.followUps > 0) {
            --status.followUps;
            param1 = static_cast<uint8_t>(index);
        } else {
            param1 = static_cast<uint8_t>((status.lastRequestedIndex + 1) % 4);
        }
    } else {
        status.followUps = 0;
        if (!miraQueue.empty())
            param2 = miraQueue.pop();
        param1 = static_cast<uint8_t>((index + 1) % 2);
    }
    status.lastRequestedIndex = param1;

    const std::vector<uint8_t> password = session_.computerPassword(3);
    std::array<uint8_t, 3> passwordBytes{};
    for (std::size_t i = 0; i < 3 && i < password.size(); ++i)
        passwordBytes[i] = password[i];
    const std::vector<uint8_t> frame = online_frame::sessionOnlineRequest(
        command, param1, param2, nextKey(), passwordBytes,
        command == online_frame::kClockCommand ? std::span<const uint8_t>(clock.bytes)
                                               : std::span<const uint8_t>());
    // A late reply to an earlier poll must not be taken for the answer to this one.
    port_.ring().discard();
    port_.send(std::span<const uint8_t>(frame));
    ws_.trace("ON LINE ? " + std::to_string(status.lastRequestedIndex));
}

namespace {

template <std::size_t N>
bool takeFrame(RingBuffer& ring, std::array<uint8_t, N>& frame) {
    return ring.read(frame);
}

std::string bitsOf(uint8_t value) {
    std::string text;
    for (int bit = 0; bit < 8; ++bit)
        text += (value >> bit) & 1 ? 'x' : '.';
    return text;
}

}  // namespace

void OnlineService::onSessionStatus(RingBuffer& ring) {
    std::array<uint8_t, online_frame::kSessionStatusSize> frame{};
    if (!takeFrame(ring, frame) || !open_ || family_ == KeypadFamily::Vela)
        return;
    // The panel gets its next request before this reply is looked at.
    sessionOnlinePoll(sessionIndex());
    const auto reply = online_frame::decodeSessionStatus(frame);
    if (!reply) {
        ws_.trace("ON LINE bad reply");
        return;
    }
    const std::size_t k = reply->index;
    status.clockHour = reply->hour;
    status.clockMinute = reply->minute;
    status.inputs = reply->inputs;
    status.outputs = reply->outputs;
    const bool mira = family_ == KeypadFamily::Mira;
    for (std::size_t row = 0; row < 4; ++row) {
        status.ledRows[row][k] = reply->ledRows[row];
        // The Mira keypad reads its rows under keypad 0.
        if (mira)
            status.ledRows[row][0] = reply->ledRows[row];
    }
    if (!mira || k <= 1)
        status.partitions[k] = reply->partition;
    status.sessionForm = true;
    status.lastReply.assign(reply->bytes.begin(), reply->bytes.end());
    status.toggleActivity();
    status.freshCount = kFreshSession;
    ws_.trace("Update Str " + std::to_string(k) + ":" + bitsOf(reply->partition));
    if (mira)
        status.miraToggle ^= 1;
    notify(OnlineEvent::Status);
}

void OnlineService::onSessionTroubles(RingBuffer& ring) {
    std::array<uint8_t, online_frame::kSessionTroublesSize> frame{};
    if (!takeFrame(ring, frame) || !open_ || family_ == KeypadFamily::Vela)
        return;
    const auto word = online_frame::decodeSessionTroubles(frame);
    // Answered: the next poll is a status poll again.
    if (word)
        troubles.pending = false;
    sessionOnlinePoll(sessionIndex());
    if (!word)
        return;
    status.troubles = *word;
    troubles.refreshCountdown = 15;
    notify(OnlineEvent::Troubles);
}

void OnlineService::onSessionClock(RingBuffer& ring) {
    std::array<uint8_t, online_frame::kSessionClockSize> frame{};
    if (!takeFrame(ring, frame) || !open_ || family_ == KeypadFamily::Vela)
        return;
    const auto reply = online_frame::decodeSessionClock(frame);
    // The clock is set: the next poll is a status poll again.
    if (reply)
        clock.pending = false;
    sessionOnlinePoll(sessionIndex());
    if (!reply)
        return;
    status.clockHour = reply->hour;
    status.clockMinute = reply->minute;
    notify(OnlineEvent::Clock);
}

}  // namespace panlink
