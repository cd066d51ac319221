#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/host.h"
#include "core/workspace.h"
#include "link/serial_port.h"
#include "modules/gsm/gatra_frame.h"
#include "modules/gsm/gatra_status.h"
#include "modules/gsm/gatra_version.h"

namespace panlink::gsm {

// `GatraLinkState`: what the link knows of the module behind the cable.
struct GatraLinkState {
    std::string moduleVersion;  // from the last identification; empty until identified
    std::string identity;       // the 49-character identity record, or empty
    bool loggedIn = false;
    int readCursor = -1;   // the block being read, -1 when no read runs
    int writeCursor = -1;  // the block being written, -1 when no write runs
    int silenceTicks = 0;  // poll ticks since the last whole frame
    int pollCountdown = 0;
    std::string dataVersion;  // the version of the module whose data the image holds
};

// What the link did not take, by reason. Every received byte is untrusted: a frame that is not whole, or
// whose code or length does not fit, changes nothing but its counter.
struct GatraCounters {
    std::size_t frames = 0;        // whole frames
    std::size_t badChecksum = 0;   // the digits and the checksum do not make 255
    std::size_t malformed = 0;     // odd digit count, a character that is not a hex digit, no code
    std::size_t brokenFrames = 0;  // a "$" that never reached its CR LF
    std::size_t unknownCode = 0;
    std::size_t wrongLength = 0;
    std::size_t unexpected = 0;  // block data or an acknowledgement with no transfer waiting for it
    std::size_t duplicates = 0;  // a second answer to a request that was sent twice
    std::size_t repeats = 0;     // block requests sent again by the poll timer
};

enum class GatraWriteScope {
    AllBlocks,      // blocks 0 to the last
    ChangedBlocks,  // only the blocks in which `WorkImage` differs from `PanelImage`
    // The window's Write command: the changed blocks while `PanelImage` is known to hold what the module
    // holds (moduleMemoryKnown), every block otherwise (a data file's data, another module).
    ChangedBlocksWhenKnown,
};

// What the link reports to its host (the window or the command line) as it happens.
enum class GatraEvent {
    Identified,          // a supported version answered the identification
    UnsupportedVersion,  // a version the program does not serve answered
    LoginAccepted,
    LoginRefused,
    LoggedOut,  // five polls went without a status frame
    ReadCompleted,
    WriteCompleted,
    StatusChanged,    // a status frame was shown
    SpeedChanged,     // the search moved to the next line speed
    LineLost,         // the port went away
    TransferStopped,  // a module of another memory size answered during a transfer, which was stopped
};

// The top bar's status line.
struct GatraStatusLine {
    enum class Colour { Window, Yellow, Green };
    Colour colour = Colour::Window;
    std::string text;
    std::string hint;
};

// The link to a Gatra module over the direct cable, one per Gatra window: it finds the module's line speed,
// identifies the module, logs in, reads and writes its memory in 16-byte blocks and polls its status every
// 500 ms. Requests are repeated on every tick until they are answered; a block transfer ends only when it
// completes, is aborted or the port goes away.
//
// Received characters arrive through the port's Gatra receiver while the link is open. The memory is
// `WorkImage` and `PanelImage` of the workspace; the transfers set `TransferState` 1 and 2 and drive the
// port's progress bar.
class GatraLink {
public:
    struct Settings {
        uint32_t lineSpeed = 4800;  // 4800, 9600 or 19200: where the speed search starts
        std::string liteLoginCode;  // the fixed login code of Gatra S1 and S2
        // A login code given by the user, sent instead of the one the image or the settings give.
        std::optional<std::string> loginCode;
        // Whether an accepted login starts a read, as it does in the window.
        bool readAfterLogin = true;
        // Whether that read waits while the image holds data of its own: edits not written yet, or a data
        // file's data that the module is not known to hold. A loose cable or a file opened for writing to
        // the module must not lose the installer's data to a read he did not ask for; the Read command
        // still reads.
        bool keepOwnData = false;
    };

    static constexpr Millis kPollInterval{500};
    static constexpr Millis kEndPause{500};

    GatraLink(Workspace& workspace, TSerialPort& port, Scheduler& scheduler, Settings settings);
    ~GatraLink();
    GatraLink(const GatraLink&) = delete;
    GatraLink& operator=(const GatraLink&) = delete;

    // The window opened: the port's Gatra receiver comes here, the line takes the module's speed and the
    // poll timer starts. close() undoes it.
    void open();
    void close();
    bool isOpen() const { return open_; }

    // The Read and Write commands: only while logged in and no transfer runs; false when refused.
    bool read();
    bool write(GatraWriteScope scope = GatraWriteScope::AllBlocks);
    // The Abort command.
    void abort();
    bool transferRunning() const { return state_.readCursor >= 0 || state_.writeCursor >= 0; }
    // A transfer runs or its closing pause is still due.
    bool busy() const { return transferRunning() || finishing_; }
    // Logged in with nothing running: the Read and Write commands would start.
    bool ready() const { return open_ && state_.loggedIn && !busy(); }
    // Whether `PanelImage` holds what the module holds over its memory: after a whole read or a whole
    // write, for as long as the module stays identified and nobody replaced `PanelImage` (a data file).
    bool moduleMemoryKnown() const;
    // Whether the image holds data the module does not: edits not yet written, or a data file's data.
    bool imageHoldsOwnData() const;

    // Adapts the link to a data version (a file's or the module's): the last block of the transfers.
    void adaptToVersion(std::string_view version);
    // Opening a data file makes the module be identified anew.
    void forgetModule();

    const GatraLinkState& state() const { return state_; }
    const GatraIndicators& indicators() const { return indicators_; }
    const GatraCounters& counters() const { return counters_; }
    GatraStatusLine statusLine() const;
    int lastBlock() const { return lastBlock_; }
    uint32_t lineSpeed() const { return lineSpeed_; }
    // Speed changes since the last whole frame: three mean no module answered at any speed.
    int fruitlessSpeedChanges() const { return fruitlessSpeedChanges_; }

    std::function<void(GatraEvent)> onEvent;

    // The receive routine: takes the waiting characters out of the ring and handles every whole frame.
    void receive(RingBuffer& ring);
    // The same for characters from elsewhere (tests, fuzzing).
    void receiveCharacters(std::string_view characters);

private:
    void tick();
    void startTimer();
    void stopTimer();
    void handleFrame(const std::string& frame);
    void dispatch(std::span<const uint8_t> payload);
    void onIdentity(std::span<const uint8_t> payload);
    void onLoginAccepted();
    void onBlockData(std::span<const uint8_t> payload);
    void onWriteAcknowledged();
    void onStatus(std::span<const uint8_t> payload, bool longForm);
    void sendFrame(const std::string& frame);
    void sendBlockRequest();
    void sendNextOrSettle();
    void sendStatusRequest();
    void sendLogin();
    void startRead();
    int nextBlockToWrite(int from) const;
    void finishTransfer(bool wasRead);
    void switchSpeed();
    void forgetIdentity();
    void lineLost();
    void report(GatraEvent event);
    void setProgress(int position);
    std::size_t memoryBytes() const;
    void notePanelBlock(int block);

    Workspace& ws_;
    TSerialPort& port_;
    Scheduler& scheduler_;
    Settings settings_;
    GatraLinkState state_;
    GatraIndicators indicators_;
    GatraCounters counters_;
    std::string pending_;
    bool open_ = false;
    uint32_t lineSpeed_ = 4800;
    int lastBlock_ = 63;
    uint8_t statusToggle_ = 0;
    TimerId pollStep_ = 0;
    TimerId endStep_ = 0;
    bool finishing_ = false;  // the pause after the last block
    bool repeated_ = false;   // the outstanding block request went out more than once
    bool settling_ = false;   // waiting a tick for a second answer to a repeated request
    GatraWriteScope writeScope_ = GatraWriteScope::AllBlocks;
    std::array<uint8_t, kGatraBlockSize> sentBlock_{};
    int fruitlessSpeedChanges_ = 0;
    // `PanelImage` as the link last left it, and whether it then held what the module holds.
    std::array<uint8_t, 1024> knownPanel_{};
    bool memoryKnown_ = false;
    bool lineWasOpen_ = false;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace panlink::gsm
