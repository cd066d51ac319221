// The Vela in a session, `TransferState` 13: the on-line blocks 0x41, 0x43, 0x45 and 0x47 read through the
// Vela block read, and the keys and the clock setting as "OL" commands answered by "ol" replies.

#include <string>

#include "core/hex.h"
#include "online/online_frames.h"
#include "online/online_service.h"
#include "online/vela_keys.h"

namespace panlink {

namespace {

// The block numbers passed to the Vela block read and matched again in onVelaBlock when the data
// arrives.
constexpr uint8_t kBlockAlarms = 0x41;
constexpr uint8_t kBlockTroublesMemory = 0x43;
constexpr uint8_t kBlockInputs = 0x45;
constexpr uint8_t kBlockClock = 0x47;
// Firmware from this key row on keeps the troubles memory and the output-1 mode.
constexpr uint8_t kTroublesMemoryRow = 8;

// The decimal value of a BCD byte as the panel's clock counts it.
int decimalOf(uint8_t bcd) {
    // Unlike fromBcd, this rejects nothing: the byte 0x1A gives 20.
    return (bcd >> 4) * 10 + (bcd & 0x0F);
}

}  // namespace

void OnlineService::velaOnlinePoll() {
    // While a disconnect is pending, neither a command nor a block read is sent.
    if (session_.disconnectPending()) {
        // The timer's timeout repeats the disconnect instead.
        port_.responseTimer().clearCount();
        port_.responseTimer().start();
        return;
    }
    ws_.setTransferState(TransferState::ModemOnline);
    // Keys typed on the keyboard wait in the queue and are interpreted here, silently, before
    // anything else is chosen.
    if (!velaQueue.empty())
        interpretVelaKeys(velaQueue, vela, KeyClicks::Silent);
    // A command that is already built goes first. The clock text is copied only when no command
    // waits, and clock.pending stays set until a status 255 reply arrives.
    if (vela.pendingCommand.empty() && clock.pending)
        vela.pendingCommand = clock.velaText;
    if (!vela.pendingCommand.empty()) {
        const auto frame =
            online_frame::velaOnlineCommand(vela.pendingCommand, nextKey(), ws_.velaVersionIndex);
        ResponseTimer& timer = port_.responseTimer();
        timer.stop();
        timer.clearCount();
        timer.setInterval(session_.sessionInterval());
        port_.ring().discard();
        port_.send(std::span<const uint8_t>(frame));
        ws_.trace("ON LINE ? " + vela.pendingCommand.substr(0, 2));
        // The command is sent once and then cleared, so the next poll falls back to a block read.
        vela.pendingCommand.clear();
        return;
    }
    const int c = vela.readCycle;
    uint8_t block = 0;
    // readCycle runs from 1 to 16 and then wraps to 1; a 255 reply resets it to 0. Cycles 0 and 1
    // read the clock block. With the troubles memory available, cycles 3, 6, 9, 12 and 15 read
    // block 0x43. The remaining odd cycles read inputs (0x45) and the even ones read alarms
    // (0x41). For example, 4 gives 0x41, 5 gives 0x45 and 6 gives 0x43.
    if (c <= 1) {
        block = kBlockClock;
    } else if (ws_.velaVersionIndex >= kTroublesMemoryRow && c % 3 == 0 && vela.troublesMemoryAvailable) {
        block = kBlockTroublesMemory;
    } else {
        block = c % 2 != 0 ? kBlockInputs : kBlockAlarms;
    }
    vela.readCycle = (c % 16) + 1;
    port_.responseTimer().clearCount();
    velaTransfer_.read(block);
}

void OnlineService::onVelaReply(RingBuffer& ring) {
    std::array<uint8_t, online_frame::kVelaReplySize> frame{};
    if (!ring.read(frame) || !open_ || family_ != KeypadFamily::Vela)
        return;
    const auto reply = online_frame::decodeVelaOnlineReply(frame, ws_.velaVersionIndex);
    // A frame whose check fails changes nothing; the idle pass restarts the stopped timer.
    if (!reply)
        return;
    ws_.trace(std::string("ON LINE OK ") + hexDigit(reply->status >> 4) + hexDigit(reply->status));
    const auto& p = reply->p;
    // The first three parameters are packed with p[0] highest: 0x12, 0x34, 0x56 gives 0x123456.
    // Status 10 packs p[1] to p[3] instead, because p[0] carries the bit mask.
    const uint32_t beep123 = static_cast<uint32_t>(p[0]) << 16 | static_cast<uint32_t>(p[1]) << 8 | p[2];
    bool beep = false;
    // Any other status changes nothing here, but it still triggers the next poll and a VelaReply
    // event.
    switch (reply->status) {
        case 8:
            vela.beepPattern = beep123;
            beep = true;
            break;
        case 9:
            vela.programLed = 204;
            vela.beepPattern = beep123;
            beep = true;
            break;
        case 10:
            vela.programLed = 170;
            vela.mode = 1;
            vela.beepPattern = static_cast<uint32_t>(p[1]) << 16 | static_cast<uint32_t>(p[2]) << 8 | p[3];
            vela.modeActive = true;
            vela.bitMask = p[0];
            beep = true;
            break;
        case 15:
            vela.beepPattern = beep123;
            vela.programLed = 0;
            vela.mode = 0;
            beep = true;
            break;
        case 16:
            vela.programLed = 204;
            vela.mode = 2;
            vela.beepPattern = kBeepMaskMode;
            vela.modeActive = true;
            vela.bitMask = p[0];
            beep = true;
            break;
        case 255:
            // The clock is set; the clock block is read next.
            if (clock.pending) {
                clock.pending = false;
                notify(OnlineEvent::Clock);
            }
            vela.readCycle = 0;
            break;
        default:
            break;
    }
    // The next request goes out before the listeners run.
    velaOnlinePoll();
    notify(OnlineEvent::VelaReply);
    // A beep status whose pattern is zero raises no Beep event.
    if (beep && vela.beepPattern != 0)
        notify(OnlineEvent::Beep);
}

void OnlineService::onVelaBlock(uint8_t block, std::span<const uint8_t, 32> data) {
    // A block that arrives outside state 13 is ignored and no poll follows it.
    if (!open_ || family_ != KeypadFamily::Vela || ws_.transferState() != TransferState::ModemOnline)
        return;
    velaOnlinePoll();
    const bool modernFirmware = ws_.velaVersionIndex >= kTroublesMemoryRow;
    switch (block) {
        case kBlockTroublesMemory:
            // The mask 0xE0FF keeps the low byte and the top three bits of the high byte. The
            // troubles word below uses the same mask, and its bit 8 then comes only from bit 5 of
            // data[8].
            vela.troublesMemory = static_cast<uint16_t>((data[6] | (data[7] << 8)) & 0xE0FF);
            if (troubles.windowShowing)
                notify(OnlineEvent::Troubles);
            break;
        case kBlockAlarms:
            vela.systemFlags = data[2];
            vela.troublesMemoryAvailable = modernFirmware && (data[10] & 0x01) != 0;
            vela.output1Mode = modernFirmware && (data[11] & 0x40) != 0;
            vela.output1 = data[5];
            vela.output2 = data[8];
            vela.troubles = static_cast<uint16_t>((data[13] | (data[14] << 8)) & 0xE0FF);
            if (data[8] & 0x20)
                vela.troubles = static_cast<uint16_t>(vela.troubles | 0x100);
            vela.tamperMemory = data[18];
            vela.alarmMemory = data[19];
            vela.fire = data[20];
            vela.alarm = data[21];
            vela.exitTime = data[22];
            std::copy(data.begin(), data.end(), vela.block41.begin());
            if (troubles.windowShowing)
                notify(OnlineEvent::Troubles);
            break;
        case kBlockInputs:
            std::copy_n(data.begin() + 11, 5, vela.inputs.begin());
            std::copy_n(data.begin() + 16, 5, vela.entryTime.begin());
            std::copy(data.begin(), data.end(), vela.block45.begin());
            break;
        case kBlockClock:
            vela.hour = data[29];
            vela.minute = data[28];
            vela.day = data[30];
            vela.month = data[31];
            vela.secondsCounter =
                (decimalOf(data[27]) + 60 * decimalOf(data[28]) + 3600 * decimalOf(data[29]) + 2) % 86400;
            vela.countedAtSecond = scheduler_.now().count() / 1000;
            break;
        default:
            // An unknown block returns before the freshness update, so no Status event follows it.
            return;
    }
    // The memory is zeroed after every block, so a value from block 0x43 does not survive once
    // data[10] bit 0 clears.
    if (!modernFirmware || !vela.troublesMemoryAvailable)
        vela.troublesMemory = 0;
    vela.toggleActivity();
    vela.freshCount = kFreshSession;
    notify(OnlineEvent::Status);
}

}  // namespace panlink
