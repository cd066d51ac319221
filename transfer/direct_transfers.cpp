#include "transfer/direct_transfers.h"

namespace panlink {

DirectTransfers::DirectTransfers(Workspace& workspace, TSerialPort& port, Scheduler& scheduler)
    : ws_(workspace),
      port_(port),
      read_(workspace, port, scheduler),
      write_(workspace, port, scheduler),
      keypad_(workspace, port) {
    read_.startWrite = [this] { write_.start(0); };
    read_.completed = [this] { lastCompleted_ = true; };
    write_.completed = [this] { lastCompleted_ = true; };
    keypad_.completed = [this] { lastCompleted_ = true; };
    // The link has ended the transfer; whatever was still scheduled for it goes too.
    port_.addLinkLostHandler([this] {
        read_.cancel();
        write_.cancel();
        read_.writePending = false;
    });
}

DirectTransfers::Refusal DirectTransfers::canStart() const {
    if (ws_.transferState() != TransferState::Idle || busy())
        return Refusal::Busy;
    if (!isTarn(ws_.deviceKind))
        return Refusal::NotTarn;
    // Without a port the request would never go out and nothing would ever time out.
    if (!port_.isOpen())
        return Refusal::PortClosed;
    return Refusal::None;
}

void DirectTransfers::begin() {
    lastCompleted_ = false;
    // Whatever an earlier, abandoned exchange left in the ring is not an answer to this one.
    port_.ring().discard();
    // A keypad transfer that gave up left the line without parity; the panel's blocks need it even.
    if (port_.currentLine().parity != Parity::Even)
        keypad_.restoreParity();
}

DirectTransfers::Refusal DirectTransfers::read() {
    if (const Refusal refusal = canStart(); refusal != Refusal::None)
        return refusal;
    begin();
    read_.writePending = false;
    ws_.setTransferState(TransferState::ReadConfig);
    read_.start(0);
    return Refusal::None;
}

DirectTransfers::Refusal DirectTransfers::write() {
    if (const Refusal refusal = canStart(); refusal != Refusal::None)
        return refusal;
    begin();
    read_.writePending = true;
    ws_.setTransferState(TransferState::ReadConfig);
    read_.start(0);
    return Refusal::None;
}

DirectTransfers::Refusal DirectTransfers::readEvents() {
    if (const Refusal refusal = canStart(); refusal != Refusal::None)
        return refusal;
    begin();
    read_.writePending = false;
    ws_.setTransferState(TransferState::ReadEvents);
    read_.start(4);
    return Refusal::None;
}

DirectTransfers::Refusal DirectTransfers::readKeypad(int keypad) {
    if (const Refusal refusal = canStart(); refusal != Refusal::None)
        return refusal;
    begin();
    return keypad_.startRead(keypad) ? Refusal::None : Refusal::NoSuchKeypad;
}

DirectTransfers::Refusal DirectTransfers::writeKeypad(int keypad) {
    if (const Refusal refusal = canStart(); refusal != Refusal::None)
        return refusal;
    begin();
    return keypad_.startWrite(keypad) ? Refusal::None : Refusal::NoSuchKeypad;
}

void DirectTransfers::cancel() {
    const TransferState state = ws_.transferState();
    read_.cancel();
    write_.cancel();
    read_.writePending = false;
    // A keypad transfer runs without parity; so does a line a keypad transfer left after giving up.
    if (state == TransferState::LcdRead || state == TransferState::LcdWrite ||
        (isTarn(ws_.deviceKind) && port_.currentLine().parity == Parity::None))
        keypad_.restoreParity();
    ws_.setTransferState(TransferState::Idle);
    port_.responseTimer().stop();
    port_.responseTimer().clearCount();
    port_.ring().discard();
    ws_.ui().refresh(View::Commands);
}

bool DirectTransfers::busy() const {
    return ws_.transferState() != TransferState::Idle || read_.finishing() || write_.finishing();
}

}  // namespace panlink
