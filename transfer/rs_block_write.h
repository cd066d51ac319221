#pragma once

#include <functional>

#include "core/host.h"
#include "core/workspace.h"
#include "link/serial_port.h"

namespace panlink {

// `RsBlockWrite`: writes the working image into a Tarn panel over the direct cable. Each 256-byte block
// takes two exchanges, a command naming the block and then the data with its XOR sum, each acknowledged by
// the panel; a closing command ends the write and makes the panel take the new memory. It starts only after
// the preliminary read of `RsBlockRead` has accepted the write.
//
// It registers itself with the link as the receiver of state 2 and as its retry.
class RsBlockWrite {
public:
    // Start value that repeats the current step's command.
    static constexpr int kRepeat = 99;
    // The block number of the closing command.
    static constexpr int kClosing = 8;
    static constexpr int kRetryLimit = 10;
    static constexpr Millis kSettleDelay{500};

    RsBlockWrite(Workspace& workspace, TSerialPort& port, Scheduler& scheduler);
    ~RsBlockWrite();
    RsBlockWrite(const RsBlockWrite&) = delete;
    RsBlockWrite& operator=(const RsBlockWrite&) = delete;

    // Start(block): a value below 9 sets the current block and clears the retry count; kRepeat repeats the
    // current step's command.
    void start(int block);
    // The reply handler: called by the receive routing with at least 3 bytes available in state 2.
    void onReply(RingBuffer& ring);
    // Drops a pending end of the write (the cancel command has set the state to 0).
    void cancel();

    // Called when the write has completed.
    std::function<void()> completed;

    int currentBlock() const { return current_; }
    int retryCount() const { return retries_; }
    bool dataSent() const { return dataSent_; }
    bool finishing() const { return completion_ != 0; }

private:
    bool blockAllowed(int block) const;
    void sendData();
    void repeatOrAbort();
    void complete();

    Workspace& ws_;
    TSerialPort& port_;
    Scheduler& scheduler_;
    int current_ = 0;
    int retries_ = 0;
    bool dataSent_ = false;
    TimerId completion_ = 0;
};

}  // namespace panlink
