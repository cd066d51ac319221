#pragma once

#include <cstdint>
#include <string_view>

namespace panlink {

// Every command of the program, as the enabling table knows it. A feature offers a command under one of
// these ids (several menu items may share one, as the new-device items do); the table says when it is
// enabled.
enum class CommandId : uint8_t {
    // "Plik"
    Open,
    OpenRecent,
    Save,
    SaveAs,
    NewDevice,
    NewReceiver,
    NewGsm,
    NewRadioBase,
    ChangePassword,
    Users,
    DosImport,
    Exit,
    // "Centrala"
    Editor,
    EventList,
    ConvertUp,
    ConvertDown,
    // "Komunikacja"
    PortSettings,
    Rs232,
    Modem,
    LocalTarn,
    LocalMira,
    LocalVela,
    EndSession,
    Read,
    Write,
    ReadEvents,
    Online,
    Cancel,
    // "Pomoc"
    About,
    Help,
    // The service toolbar, printing and the status bar.
    HexTable,
    Diagnostics,
    Print,
    PrintOptions,
    PrintKeypad,
    PrintInputsOutputs,
    PrintMonitoring,
    PrintNotification,
    PrintSelection,
    PortIndicator,
    // The Tarn editor's keypad page.
    KeypadRead,
    KeypadWrite,
    KeypadCancel,
};
inline constexpr std::size_t kCommandCount = static_cast<std::size_t>(CommandId::KeypadCancel) + 1;

// The command's name in traces and test output.
std::string_view commandName(CommandId id);

}  // namespace panlink
