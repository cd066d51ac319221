/*
 * Builds the enabling rules' snapshot by copying the workspace's transfer state, kind, rights,
 * ports and line, then deriving the file and receiver flags; moduleReady keeps its default false.
 */
#include "commands/command_context.h"

namespace panlink {

CommandContext CommandContext::of(const Workspace& ws, bool transferBusy, bool editorAvailable) {
    CommandContext c;
    c.state = ws.transferState();
    c.kind = ws.deviceKind;
    c.rights = ws.userRights;
    c.directPortOpen = ws.directPortOpen;
    c.modemPortOpen = ws.modemPortOpen;
    c.modemOverRs = ws.modemOverRs;
    // Any non-empty current file name counts as having a file.
    c.hasCurrentFile = !ws.currentFileName.empty();
    c.transferBusy = transferBusy;
    c.editorAvailable = editorAvailable;
    c.receiverOpen = ws.isWindowOpen(Window::RadioReceiver);
    return c;
}

}  // namespace panlink
