#include "core/transfer_pin.h"

#include "core/workspace.h"

namespace panlink {

namespace {

// The states in which a transfer moves data between the panel and the images.
bool transferRunning(TransferState state) {
    switch (state) {
        case TransferState::ReadConfig:
        case TransferState::WriteConfig:
        case TransferState::ReadEvents:
        case TransferState::LcdRead:
        case TransferState::LcdWrite:
        case TransferState::ModemRead:
        case TransferState::ModemWrite:
        case TransferState::ModemReadEvents:
            return true;
        default:
            return false;
    }
}

}  // namespace

bool refusedDuringTransfer(Workspace& ws) {
    if (!transferRunning(ws.transferState()))
        return false;
    ws.setPendingError(ws.tr("Trwa transmisja danych: plik danych można zmienić po jej zakończeniu."));
    return true;
}

}  // namespace panlink
