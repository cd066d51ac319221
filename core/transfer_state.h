#pragma once

#include <cstdint>
#include <string_view>

namespace panlink {

// The single state of the link and transfer machine. Its value decides where received bytes go, what the
// response timer retries, which commands are enabled and which transfer runs.
enum class TransferState : uint8_t {
    Idle = 0,              // "stop_"
    ReadConfig = 1,        // "odczyt_": direct read of the Tarn configuration
    WriteConfig = 2,       // "zapis_": direct write of the Tarn configuration
    ReadEvents = 3,        // "zda_odczyt_": direct read of the Tarn event memory
    EraseEvents = 4,       // "zda_kas_": reserved, no command starts it
    Online = 5,            // "online_": direct on-line keypad session
    LcdRead = 6,           // "LCDrd_"
    LcdWrite = 7,          // "LCDwr_"
    Modem = 8,             // "modem_": modem initialising or connecting
    ModemReady = 9,        // "modem_ready_": session open and idle
    ModemRead = 10,        // "modem_odczyt_"
    ModemWrite = 11,       // "modem_zapis_"
    ModemReadEvents = 12,  // "modem_zda_odczyt_"
    ModemOnline = 13,      // "modem_online_"
    Unused = 14,           // "???"
    AwaitPanelSession =
        15,  // "Start RS dla Mira": waiting for a Mira or Vela to open the session on the cable
};

// The program's own trace word for a state, as the diagnostics window shows it.
std::string_view traceName(TransferState state);

constexpr uint8_t toByte(TransferState state) {
    return static_cast<uint8_t>(state);
}

// {9, 10, 11, 12, 13}
constexpr bool isSessionState(TransferState s) {
    return toByte(s) >= 9 && toByte(s) <= 13;
}
// {8, ..., 13}
constexpr bool isModemState(TransferState s) {
    return toByte(s) >= 8 && toByte(s) <= 13;
}
// {9, ..., 13, 15}: the states whose replies are framed by runs of 0x01.
constexpr bool isFramedReceiveState(TransferState s) {
    return isSessionState(s) || s == TransferState::AwaitPanelSession;
}
// Cancel ("Przerwij") is offered in every state except 0, 6, 7, 8 and 14.
constexpr bool isCancelEnabled(TransferState s) {
    switch (s) {
        case TransferState::Idle:
        case TransferState::LcdRead:
        case TransferState::LcdWrite:
        case TransferState::Modem:
        case TransferState::Unused:
            return false;
        default:
            return true;
    }
}

}  // namespace panlink
