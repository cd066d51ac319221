#pragma once

#include <cstdint>
#include <string_view>

#include "core/device_kind.h"
#include "core/transfer_state.h"
#include "core/workspace.h"

namespace panlink {

// The receivers of incoming data. Protocols register a handler per receiver with the serial port; a receiver
// without a handler drops one byte, as an unrouted state does.
enum class Receiver : uint8_t {
    None,           // no receiver: one byte is dropped
    DirectOnline,   // the direct on-line handler (state 5, and the local Tarn connection window)
    RadioReceiver,  // the radio receiver window's handler
    RsBlockRead,    // states 1 and 3
    RsBlockWrite,   // state 2
    LcdKeypad,      // states 6 and 7: LCD keypad memory transfer
    ModemInit,      // states 8, 9 with SessionMode 1; the handler acts only while its step counter is above 0
    ModemWaiting,   // states 8, 9 with SessionMode 2
    SessionVela,    // session frames of a Vela (kind 0x50): states 8, 9 with SessionMode 3, and 10, 11, 13
    SessionTarnMira,  // the same for Tarn and Mira
    PanelHeader,      // state 15: the handler sets the modem phase to AwaitHeader, then checks the header
    Gsm,              // the GSM window's frame handler (bytes from the first "$", more than 3 of them)
    RadioBase,        // the radio base window's frame handler (more than 4 bytes from two 0xFF)
    RadioBaseLevels,  // the radio base level chart: sees every received byte, then the ring is emptied
};
inline constexpr std::size_t kReceiverCount = static_cast<std::size_t>(Receiver::RadioBaseLevels) + 1;

std::string_view receiverName(Receiver receiver);

// A protocol that holds the port's receiving side for as long as it runs, apart from the transfer state's own
// protocols: it claims the port when it starts and releases it when it ends, and while it holds the claim
// the received data and the response timer's ticks go to it. Nothing routes by which window is open.
enum class Claimant : uint8_t {
    None,
    LocalTarnConnection,  // the local Tarn connection's probes: every receive goes to the direct on-line receiver
    LocalSpeedSearch,     // a Mira or Vela start over the cable: the panel's speed is searched first
    Gsm,                  // the GSM module's link: frames from the first "$"; it keeps its own timers
    RadioBase,            // the radio base's link: frames from two 0xFF bytes; it keeps its own timers
    RadioReceiver,        // the radio receiver's exchange: its receiver, and the timer's ticks
    NewRemoteControl,     // the learning of a new remote control: it keeps its own timers
    Online,               // the on-line cycle of a keypad window: routed by its state (5 and 13) as before
};

std::string_view claimantName(Claimant claimant);

// What the routing table looks at.
struct RouteInputs {
    TransferState state = TransferState::Idle;
    SessionMode sessionMode = SessionMode::None;
    DeviceKind kind = kind::TarnV4;
    Claimant claimant = Claimant::None;
};

// The routing table of available data: the first condition that applies chooses the receiver.
Receiver routeFor(const RouteInputs& inputs);

// The nine frame-start bytes. 0x01 begins the panel replies, 0xFF the keypad memory frames, 0xA2 to 0xC4 the
// radio receiver frames; 0x0D is kept as well.
constexpr bool isFrameStart(uint8_t b) {
    switch (b) {
        case 0x01:
        case 0x0D:
        case 0xA2:
        case 0xA4:
        case 0xB2:
        case 0xB4:
        case 0xC2:
        case 0xC4:
        case 0xFF:
            return true;
        default:
            return false;
    }
}

}  // namespace panlink
