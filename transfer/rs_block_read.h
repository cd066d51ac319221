#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <span>

#include "core/host.h"
#include "core/workspace.h"
#include "link/serial_port.h"

namespace panlink {

// `RsBlockRead`: reads the configuration memory (blocks 0 to 3) or the event memory (blocks 4 to 7) of a Tarn
// panel over the direct cable, one 256-byte block per request. The same procedure performs the read of
// block 0 that every direct write begins with, which checks the panel's data version and refreshes the
// keypad-address bytes before the write starts.
//
// It registers itself with the link as the receiver of states 1 and 3 and as their retry.
class RsBlockRead {
public:
    // Start value that repeats the request for the current block and keeps the retry count.
    static constexpr int kRepeat = 99;
    // Refusals and bad sums of one block that are repeated; the next one ends the read.
    static constexpr int kRetryLimit = 10;
    static constexpr int kProgressMaximum = 1064;
    static constexpr int kProgressStep = 266;
    // Between the last block and the end of a configuration read.
    static constexpr Millis kSettleDelay{500};

    RsBlockRead(Workspace& workspace, TSerialPort& port, Scheduler& scheduler);
    ~RsBlockRead();
    RsBlockRead(const RsBlockRead&) = delete;
    RsBlockRead& operator=(const RsBlockRead&) = delete;

    // Start(block): block 0 reads the configuration (state 1), block 4 the events (state 3); the caller sets
    // `TransferState` and the write-pending flag first. A value below 8 sets the current block and clears
    // the retry count; kRepeat re-sends the current request.
    void start(int block);
    // The reply handler: called by the receive routing with at least 3 bytes available in state 1 or 3.
    void onReply(RingBuffer& ring);
    // Drops a pending end of the read (the cancel command has set the state to 0).
    void cancel();

    // Set by the write command: this read is the preliminary read of a write.
    bool writePending = false;
    // Called when the preliminary read accepts the write (`TransferState` is 2 by then).
    std::function<void()> startWrite;
    // Called when a read has completed (configuration or events).
    std::function<void()> completed;

    int currentBlock() const { return current_; }
    int retryCount() const { return retries_; }
    // True from the last block until the read is over, also while the user picks the panel's data file.
    bool finishing() const { return completion_ != 0 || matching_ != nullptr; }

private:
    void sendRequest();
    bool blockAllowed(int block) const;
    void repeatOrAbort(const char* message);
    void abort(const char* message);
    void takePreliminaryBlock(std::span<const uint8_t> data);
    void takeConfigurationBlock(int block, std::span<const uint8_t> data);
    void takeEventBlock(int block, std::span<const uint8_t> data);
    void completeConfiguration();
    void finishConfiguration();
    void setProgressLimit(int limit);

    Workspace& ws_;
    TSerialPort& port_;
    Scheduler& scheduler_;
    int current_ = 0;
    int retries_ = 0;
    TimerId completion_ = 0;
    // The event file of the data file that was current when the event read started.
    std::filesystem::path eventFile_;
    // Held while the panel's data file is being chosen; the answer counts only while it is still held, so a
    // cancel in the meantime (or this object going away) drops it.
    std::shared_ptr<bool> matching_;
};

}  // namespace panlink
