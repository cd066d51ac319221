#pragma once

#include <cstdint>
#include <optional>

#include "link/line_settings.h"

// The COM-PORT option of Telnet (RFC 2217): a serial port on an access server, set up by its client.
namespace panlink::rfc2217 {

// Commands from the client; the server answers each with the command plus kServerOffset.
enum class Command : uint8_t {
    Signature = 0,
    SetBaudRate = 1,
    SetDataSize = 2,
    SetParity = 3,
    SetStopSize = 4,
    SetControl = 5,
    NotifyLineState = 6,
    NotifyModemState = 7,
    FlowControlSuspend = 8,
    FlowControlResume = 9,
    SetLineStateMask = 10,
    SetModemStateMask = 11,
    PurgeData = 12,
};
inline constexpr uint8_t kServerOffset = 100;

// Values of SET-CONTROL.
namespace control {
inline constexpr uint8_t kRequestFlowControl = 0;
inline constexpr uint8_t kNoFlowControl = 1;
inline constexpr uint8_t kRequestBreak = 4;
inline constexpr uint8_t kBreakOn = 5;
inline constexpr uint8_t kBreakOff = 6;
inline constexpr uint8_t kRequestDtr = 7;
inline constexpr uint8_t kDtrOn = 8;
inline constexpr uint8_t kDtrOff = 9;
inline constexpr uint8_t kRequestRts = 10;
inline constexpr uint8_t kRtsOn = 11;
inline constexpr uint8_t kRtsOff = 12;
}  // namespace control

// Bits of NOTIFY-MODEMSTATE.
inline constexpr uint8_t kModemStateCts = 0x10;
inline constexpr uint8_t kModemStateDsr = 0x20;
inline constexpr uint8_t kModemStateRing = 0x40;
inline constexpr uint8_t kModemStateCarrier = 0x80;

// PURGE-DATA: the access server's buffer of what the device sent and has not reached the client yet.
inline constexpr uint8_t kPurgeServerReceive = 1;

// The wire values of the line settings: 0 asks for the current value, so none of them is 0.
uint8_t parityCode(Parity parity);
std::optional<Parity> parityFromCode(uint8_t code);
uint8_t stopSizeCode(StopBits stopBits);
std::optional<StopBits> stopBitsFromCode(uint8_t code);

}  // namespace panlink::rfc2217
