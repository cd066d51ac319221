#pragma once

#include <functional>
#include <string>

#include "commands/command_context.h"
#include "core/workspace.h"
#include "link/serial_port.h"
#include "transfer/direct_transfers.h"
#include "transfer/session_commands.h"
#include "transfer/session_transfers.h"

namespace panlink {

// "Odczyt", "Zapis", "Odczyt zdarzeń", "Przerwij transmisję" and the keypad memory transfers, whichever line
// they take: inside an open session (over the modem or the local line) the session's transfers for the
// panel's family run, otherwise the direct cable's (opened first when it is closed). The main window, the
// editor's keypad buttons and panlink-cli all start transfers here, and each gets one refusal with the text
// the installer reads.
// What a module's tool offers the main window's Read, Write and Abort while it is open (the Gatra window
// for kind 244): the tool keeps the module's link, the commands only route to it.
struct ModuleRoute {
    std::function<bool()> read;  // false when the tool cannot start (not logged in, busy)
    std::function<bool()> write;
    std::function<void()> abort;
    std::function<bool()> ready;  // logged in with nothing running: Read and Write are offered
    std::function<bool()> busy;   // a transfer runs or its end is still due
    explicit operator bool() const { return static_cast<bool>(read); }
};

class PanelCommands {
public:
    // `openDirectPort` opens the direct cable as the program does, reporting a port that stays closed.
    PanelCommands(Workspace& workspace, TSerialPort& port, DirectTransfers& direct, SessionCommands& session,
                  const SessionTransfers& units, std::function<bool()> openDirectPort);

    struct Refusal {
        enum class Reason {
            None,
            Busy,          // something runs already
            NotTarn,       // the direct cable reads and writes only Tarn panels
            PortClosed,    // the direct port stayed closed
            NotPanel,      // a session serves panels only
            NoSession,     // the session ended under the command
            NoDataFile,    // events are kept beside a data file: save first
            NoSuchKeypad,  // keypads are numbered 1 to 4
            NoModule,      // the module's window is closed or not logged in to the module
        };
        Reason reason = Reason::None;
        std::string text;  // empty where there is nothing to tell (a second click while busy)

        bool refused() const { return reason != Reason::None; }
        explicit operator bool() const { return refused(); }
    };

    Refusal read();
    Refusal write();
    // Needs a current data file: the events join the history beside it.
    Refusal readEvents();
    Refusal readKeypad(int keypad);
    Refusal writeKeypad(int keypad);
    // The keypad the last keypad memory transfer worked on.
    int keypadOfLastKeypadTransfer() const;
    // Stops whatever runs on whichever line: the keypad windows close, a session stays open and idle.
    void cancel();

    // The GSM module's window routes Read, Write and Abort for kind 244 here while it is open; an empty
    // route ends that.
    void setGsmRoute(ModuleRoute route) { gsm_ = std::move(route); }
    // The radio base's window does the same for kinds 225 to 239.
    void setRadioBaseRoute(ModuleRoute route) { radioBase_ = std::move(route); }

    // Shows the refusal's text as the program shows a transfer's failure (nothing for a silent one).
    void report(const Refusal& refusal);

    // A transfer runs or its completion is still due, on either line.
    bool busy() const;
    // A finished transfer's completion is still due (the state already looks idle).
    bool completionDue() const;
    // The snapshot the enabling table reads.
    CommandContext context(bool editorAvailable = false) const;

private:
    enum class Line { Direct, Session };
    Line line() const;
    Refusal direct(DirectTransfers::Refusal (DirectTransfers::*start)());
    Refusal session(SessionCommands::Command command);
    Refusal fromDirect(DirectTransfers::Refusal refusal) const;
    Refusal gsm(const std::function<bool()>& start);
    Refusal radioBase(const std::function<bool()>& start);

    Workspace& ws_;
    TSerialPort& port_;
    DirectTransfers& direct_;
    SessionCommands& session_;
    const SessionTransfers& units_;
    std::function<bool()> openDirectPort_;
    ModuleRoute gsm_;
    ModuleRoute radioBase_;
};

}  // namespace panlink
