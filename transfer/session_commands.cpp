/*
 * Routes each session command to one of two transfers according to the panel family in
 * `ws_.deviceKind`. Vela goes to the block transfer. Every other kind goes to the unit transfer,
 * which refuses any kind it does not serve. Both refusal enums are folded into one, with each
 * family's own wrong-panel answer becoming NotPanel.
 */
#include "transfer/session_commands.h"

namespace panlink {

namespace {

SessionCommands::Refusal fromUnits(SessionTransfers::Refusal refusal) {
    switch (refusal) {
        case SessionTransfers::Refusal::None:
            return SessionCommands::Refusal::None;
        case SessionTransfers::Refusal::NoSession:
            return SessionCommands::Refusal::NoSession;
        case SessionTransfers::Refusal::Busy:
            return SessionCommands::Refusal::Busy;
        case SessionTransfers::Refusal::NotTarnMira:
            break;
    }
    // NotTarnMira leaves the switch and becomes NotPanel.
    return SessionCommands::Refusal::NotPanel;
}

SessionCommands::Refusal fromBlocks(VelaBlockTransfer::Refusal refusal) {
    switch (refusal) {
        case VelaBlockTransfer::Refusal::None:
            return SessionCommands::Refusal::None;
        case VelaBlockTransfer::Refusal::NoSession:
            return SessionCommands::Refusal::NoSession;
        case VelaBlockTransfer::Refusal::Busy:
            return SessionCommands::Refusal::Busy;
        case VelaBlockTransfer::Refusal::NotVela:
            break;
    }
    return SessionCommands::Refusal::NotPanel;
}

}  // namespace

SessionCommands::Refusal SessionCommands::run(Command command) {
    // Every Vela command returns from this switch; all other kinds fall through to the unit
    // transfers.
    if (isVela(ws_.deviceKind)) {
        switch (command) {
            case Command::Read:
                return fromBlocks(blocks_.startRead());
            case Command::Write:
                return fromBlocks(blocks_.startWrite());
            case Command::ReadEvents:
                return fromBlocks(blocks_.startEventRead());
        }
    }
    // A Tarn or Mira session, or a kind no session serves: the unit transfers say which.
    switch (command) {
        case Command::Read:
            return fromUnits(units_.read());
        case Command::Write:
            return fromUnits(units_.write());
        case Command::ReadEvents:
            break;
    }
    return fromUnits(units_.readEvents());
}

void SessionCommands::cancel() {
    // A start still waiting for the panel is given up first. Only when no start is waiting does
    // the cancel reach a running transfer, picked by family as in `run`.
    if (ws_.transferState() == TransferState::AwaitPanelSession) {
        local_.abort();
        return;
    }
    if (isVela(ws_.deviceKind))
        blocks_.cancel();
    else
        units_.cancel();
}

}  // namespace panlink
