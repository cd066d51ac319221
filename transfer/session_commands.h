#pragma once

#include "core/workspace.h"
#include "transfer/local_start.h"
#include "transfer/session_transfers.h"
#include "transfer/vela_transfer.h"

namespace panlink {

// The main window's "Odczyt", "Zapis", "Odczyt zdarzeń" and "Przerwij transmisję" while a session is open,
// over the modem or over the cable: a Vela moves its memory in blocks, a Tarn or Mira in units. The panel's
// family decides which transfer runs, so the window never has to know.
class SessionCommands {
public:
    SessionCommands(Workspace& workspace, SessionTransfers& units, VelaBlockTransfer& blocks,
                    LocalStart& local)
        : ws_(workspace), units_(units), blocks_(blocks), local_(local) {}

    enum class Command { Read, Write, ReadEvents };
    // Why a command did not start.
    enum class Refusal { None, NoSession, Busy, NotPanel };

    Refusal run(Command command);
    // Stops whatever runs in the session and leaves it idle and open. While a Mira or Vela start still waits
    // for the panel's header, the start is given up as its prompt's "Abort" would.
    void cancel();

private:
    Workspace& ws_;
    SessionTransfers& units_;
    VelaBlockTransfer& blocks_;
    LocalStart& local_;
};

}  // namespace panlink
