#pragma once

#include <bitset>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "core/host.h"
#include "core/workspace.h"
#include "link/serial_port.h"
#include "modem/modem_session.h"

namespace panlink {

// The frames of the Vela block transfer. Every request begins with three 0x01 bytes, carries a random key
// byte and the block number, is scrambled from the block number on with the key row of the panel's firmware
// and closed by an XOR sum and three 0xFF bytes.
namespace vela_frame {
inline constexpr std::size_t kReadRequestSize = 11;
inline constexpr std::size_t kReadReplySize = 38;
inline constexpr std::size_t kWriteRequestSize = 43;
inline constexpr std::size_t kWriteAckSize = 6;
inline constexpr std::size_t kBlockSize = 32;

std::vector<uint8_t> readRequest(uint8_t block, uint8_t key, std::size_t keyRow);
std::vector<uint8_t> writeRequest(uint8_t block, std::span<const uint8_t, kBlockSize> data, uint8_t key,
                                  std::size_t keyRow);
}  // namespace vela_frame

// `VelaBlockRead` and `VelaBlockWrite`: the memory of a Vela panel in 32-byte blocks inside an open session,
// over the modem or over the cable after the service function was started on the panel. The configuration
// is blocks 0 to 13 and 15 (block 14 never travels, block 15 is never written), the event ring blocks 32 to
// 63, and blocks 0x41, 0x43, 0x45 and 0x47 carry the live status the Vela keypad shows.
//
// Reads run in `TransferState` modem_odczyt_ (the status blocks also in modem_online_), writes in
// modem_zapis_; both end in modem_ready_. The session hands over the "rd", "wr" and "ng" frames; the response
// timer repeats the request. Bad frames are repeated without limit: the panel is gone only when the timer
// gives up.
class VelaBlockTransfer {
public:
    // Start value that repeats the current block.
    static constexpr int kRepeat = 255;
    static constexpr int kConfigurationStart = 0;
    static constexpr int kEventStart = 32;
    static constexpr int kLastConfigurationBlock = 13;
    static constexpr int kReadProgressMaximum = 480;
    static constexpr int kEventProgressMaximum = 1056;
    static constexpr Millis kReadResponse{5000};
    static constexpr Millis kWriteResponse{3000};
    static constexpr Millis kWriteSettle{500};
    // The read's error counter wraps from here back to 0; the write warns beyond the second error in a row.
    static constexpr int kReadErrorWrap = 30;
    static constexpr int kWriteErrorWarning = 2;

    VelaBlockTransfer(Workspace& workspace, TSerialPort& port, ModemSession& session, Scheduler& scheduler);
    ~VelaBlockTransfer();
    VelaBlockTransfer(const VelaBlockTransfer&) = delete;
    VelaBlockTransfer& operator=(const VelaBlockTransfer&) = delete;

    // Why a command did not start.
    enum class Refusal { None, NotVela, NoSession, Busy };

    // "Odczyt" in a session: the configuration, blocks 0 to 13 and 15.
    Refusal startRead();
    // "Zapis" in a session: the changed blocks after a read, otherwise (once confirmed) all of them.
    Refusal startWrite();
    // "Odczyt zdarzeń" in a session: from the block holding the newest stored event, around the ring.
    Refusal startEventRead();
    // "Kasuj zdarzenia w Vela" (the service window): the panel's event memory, blocks 32 to 63, written over
    // with 0xFF, as a write that ends like a configuration write.
    Refusal startEventErasure();
    // "Przerwij transmisję": back to the idle session where the transfer stands.
    void cancel();

    // Read(c) and Write(c) as the procedure steps them: 0 starts (32 the event read), kRepeat repeats the
    // current block, another valid block number requests that block. Read acts only in modem_odczyt_ and
    // modem_online_, Write only in modem_zapis_.
    void read(int c);
    void write(int c);

    // The live status of the keypad window: one of the blocks 0x41, 0x43, 0x45, 0x47, with its 32 data
    // bytes. Empty until the on-line service takes it.
    std::function<void(uint8_t block, std::span<const uint8_t, vela_frame::kBlockSize> data)> onStatusBlock;
    // Called when a transfer has completed (configuration read, event read or write).
    std::function<void()> completed;

    int currentBlock() const { return current_; }
    int stopBlock() const { return stop_; }
    int errorCount() const { return errors_; }
    int newestKnownEvent() const { return newestKnown_; }
    bool dirty(int block) const {
        return block >= 0 && block < 64 && dirty_.test(static_cast<std::size_t>(block));
    }
    // True from the last acknowledged block until the write is over.
    bool finishing() const { return completion_ != 0; }

private:
    Refusal readyToStart() const;
    bool validReadBlock(int block) const;
    void sendReadRequest();
    void onReadReply(RingBuffer& ring);
    void repeatRead();
    void takeEventBlock(int block, std::span<const uint8_t> data);
    void finishConfigurationRead();
    void finishEventRead();

    void beginWrite();
    void markDirtyBlocks(bool all);
    int nextDirty(int from) const;
    void sendWriteRequest();
    void onWriteAck(RingBuffer& ring);
    void repeatWrite();
    void finishWrite();

    void onRefused();
    void onTimeout(TransferState state);
    void memoAdd(const std::string& line);
    void memoAppend(const std::string& text);
    uint8_t freshKey();
    std::string tr(std::string_view text) const { return ws_.tr(text); }

    Workspace& ws_;
    TSerialPort& port_;
    ModemSession& session_;
    Scheduler& scheduler_;

    int current_ = 0;
    int stop_ = 255;
    int newestKnown_ = -1;
    int eventStart_ = kEventStart;
    int eventBlocksRead_ = 0;
    // The event file of the data file that was current when the event read started.
    std::filesystem::path eventFile_;
    int errors_ = 0;
    bool eventRead_ = false;
    std::bitset<64> dirty_;
    int lastBlock_ = kLastConfigurationBlock;
    TimerId completion_ = 0;
    // The running write erases the event memory: the configuration is neither written nor known afterwards.
    bool erasing_ = false;
    // Bumped by every start and cancel, so that an answer to a question asked before belongs to its write.
    uint64_t generation_ = 0;
    TSerialPort::RetryHandler otherReadRetry_;
    TSerialPort::RetryHandler otherWriteRetry_;

    void abandon(TransferState state);
    // The two images as a configuration read found them: a read whose port goes away puts them back, so that
    // no mix of the panel's blocks and the old data is left behind as if it were either.
    struct Images {
        Image work;
        Image panel;
    };
    std::optional<Images> beforeRead_;
    // The port's lost-link handlers cannot be removed; they check this before they touch the transfer.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace panlink
