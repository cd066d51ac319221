#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "core/workspace.h"
#include "link/serial_port.h"

namespace panlink {

// Reads one LCD keypad memory from the device, or writes it, over the direct cable in 4-byte steps (state 6
// "LCDrd_" or 7 "LCDwr_"). The keypad frames travel without parity, so the line is switched to no parity for
// the transfer and back to even parity at its end. Offsets 0 to 1551 of the keypad memory are transferred;
// a write keeps the keypad's own firmware version bytes (1 to 3), taken from the keypad first.
//
// It registers itself with the link as the receiver of states 6 and 7 and as their retry.
class LcdKeypadTransfer {
public:
    // The transfer ends once the address reaches this value (the last step covers 1548 to 1551).
    static constexpr uint16_t kEndAddress = 1551;
    // After an unexpected answer the write goes back to this step.
    static constexpr uint16_t kRestartAddress = 1546;
    static constexpr int kProgressMaximum = 1546;

    LcdKeypadTransfer(Workspace& workspace, TSerialPort& port);
    ~LcdKeypadTransfer();
    LcdKeypadTransfer(const LcdKeypadTransfer&) = delete;
    LcdKeypadTransfer& operator=(const LcdKeypadTransfer&) = delete;

    // Starts a read or a write of keypad k (1 to 4). Only in state 0; false when it does not start.
    bool startRead(int keypad);
    bool startWrite(int keypad);
    // The response timer's retry: repeats the current request.
    void repeat();
    // The reply handler: called by the receive routing in states 6 and 7.
    void onReply(RingBuffer& ring);
    // The line back to the even parity of the block transfers (a cancelled or abandoned keypad transfer).
    void restoreParity();

    // Called when a transfer has completed.
    std::function<void()> completed;

    int keypad() const { return keypad_; }
    uint16_t address() const { return address_; }

private:
    bool start(int keypad, TransferState state);
    void sendRequest();
    std::optional<std::vector<uint8_t>> takeFrame(RingBuffer& ring, std::size_t minimum,
                                                  std::initializer_list<uint8_t> commands);
    void onReadReply(RingBuffer& ring);
    void onWriteReply(RingBuffer& ring);
    void finish(std::string message);
    std::span<uint8_t> memory();
    void setProgress(int position);

    Workspace& ws_;
    TSerialPort& port_;
    uint16_t address_ = 0;
    int keypad_ = 1;
};

}  // namespace panlink
