#pragma once

#include <cstdint>

#include "core/device_kind.h"
#include "core/transfer_state.h"
#include "core/workspace.h"

namespace panlink {

// What the enabling rules look at, taken at one moment: the transfer state, the kind, the rights of the
// logged-in user, the ports and the line, the current file and whether anything still runs.
struct CommandContext {
    TransferState state = TransferState::Idle;
    DeviceKind kind = kind::TarnV4;
    uint16_t rights = 0;
    bool directPortOpen = false;
    bool modemPortOpen = false;
    bool modemOverRs = false;  // the session runs over the direct cable (the local line)
    bool hasCurrentFile = false;
    // A transfer runs, or its completion is still due, even where the state already looks idle.
    bool transferBusy = false;
    // A window that edits the current family's data exists in this program.
    bool editorAvailable = false;
    // The tool of the current module kind is open and could start a transfer (the Gatra window, logged in
    // to its module with nothing running).
    bool moduleReady = false;
    // The radio receiver's window is open: it holds the direct cable at 1200 baud.
    bool receiverOpen = false;

    // Takes the snapshot of the working state; the caller adds what the workspace does not hold.
    static CommandContext of(const Workspace& ws, bool transferBusy, bool editorAvailable);
};

}  // namespace panlink
