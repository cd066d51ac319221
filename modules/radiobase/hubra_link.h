#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/host.h"
#include "core/workspace.h"
#include "link/serial_port.h"
#include "modules/radiobase/hubra_frame.h"
#include "modules/radiobase/hubra_memory.h"
#include "modules/radiobase/hubra_registry.h"

namespace panlink::radiobase {

// What the link did not take, by reason. Every received byte is untrusted: a frame that is not whole, or
// whose code or length does not fit, changes nothing but its counter.
struct HubraCounters {
    std::size_t frames = 0;       // whole frames
    std::size_t badHeader = 0;    // bytes dropped before two 0xFF with a LEN below 12
    std::size_t badChecksum = 0;  // bytes dropped for a sum that did not match
    std::size_t unknownCode = 0;  // whole frames with a code nobody sends
    std::size_t wrongLength = 0;  // whole frames too short for their code
    std::size_t badRecord = 0;    // a record number of 177 or more
    std::size_t repeats = 0;      // transfer requests sent again by the poll timer
};

// What the polling keeps of the base's live answers.
struct HubraLive {
    std::array<std::optional<uint8_t>, kSlotCount> levels{};  // raw signal levels
    std::array<uint8_t, 2> noise{};
    bool noiseKnown = false;
    std::array<uint8_t, 6> outputs{};  // 48 output bits
    uint8_t expanderTampers = 0;
    std::array<uint8_t, 3> inputs{};      // 24 input bits
    std::array<uint8_t, 6> violations{};  // 48 violation bits
    uint8_t supplyRaw = 0;
    uint8_t busMode = 0;
    uint8_t busAddress = 0;
    bool syncLamp = false;
    std::array<uint8_t, 8> statistics{};
    bool statisticsKnown = false;
};

enum class HubraEvent {
    Connected,           // a supported version answered
    UnsupportedVersion,  // a version the program does not serve answered
    Disconnected,        // ten ticks without a valid frame: the version is forgotten, a transfer ended
    ReadCompleted,
    WriteCompleted,
    IdentifierRefused,  // the read found another access identifier and no data file of it was chosen
    NothingToWrite,     // a write of the changes found none
    Polled,             // a polling answer was stored
    LineLost,           // the port went away
    DeviceHeard,        // the base reported a newly heard device (`heardDevice()`)
};

struct HubraStatusLine {
    enum class Colour { Window, Yellow, Green, Red };
    Colour colour = Colour::Window;
    std::string text;
};

struct HubraLinkSettings {
    // Whether a base that answers with a new version is read at once, as the window does.
    bool readOnConnect = true;
};

// The link to a Hubra radio base over the direct cable: it asks for the version until the base answers,
// then (by default) reads its whole memory, polls the status of the devices in use every 200 ms, and reads
// and writes the 177 records on command. A transfer request is repeated on every tick until answered; ten
// ticks (2 s) without a valid frame forget the base and end any transfer.
//
// The memory is `WorkImage` and `PanelImage` of the workspace and the name region (hubra_memory.h); the
// transfers set `TransferState` 1 and 2 and drive the port's progress bar.
class HubraLink {
public:
    using Settings = HubraLinkSettings;

    static constexpr Millis kPollInterval{200};
    static constexpr Millis kEndPause{500};
    static constexpr int kCountdown = 10;

    HubraLink(Workspace& workspace, TSerialPort& port, Scheduler& scheduler, Settings settings = {});
    ~HubraLink();
    HubraLink(const HubraLink&) = delete;
    HubraLink& operator=(const HubraLink&) = delete;

    void open();
    void close();
    bool isOpen() const { return open_; }

    // The Read command, only while connected and no read runs.
    bool read();
    // The Write command: with `changesOnly` the records that differ from the as-read data (none: the
    // NothingToWrite event and false); otherwise every record. False when refused (the pending error says
    // why, as the window shows it).
    bool write(bool changesOnly = true);
    void abort();
    // The window's buttons: each request is repeated by the poll timer until the base acknowledges it.
    void synchronise();         // "Zsynchronizuj"
    void setTestMode(bool on);  // "Tryb testowy"
    void clearTamperMemory();   // "Kasuj pam. sabotaży"
    // "Restart testu": the link-test start (a day count from 1899-12-30, the caller's present time) goes
    // into the working data and the base restarts its test.
    void restartLinkTest(double now);
    // The new-device dialog: while it is shown the poll timer does nothing (the countdown rests too), and
    // the dialog asks for a newly heard device itself.
    void setRegistering(bool registering);
    bool registering() const { return registering_; }
    void askNewDevice();
    const std::optional<HeardDevice>& heardDevice() const { return heard_; }
    void forgetHeardDevice() { heard_.reset(); }
    bool testMode() const { return testMode_; }
    bool requestPending() const { return testModePending_ || syncPending_ || serviceArgument_ != 0; }

    bool transferRunning() const { return readCursor_ >= 0 || writeCursor_ >= 0; }
    bool busy() const { return transferRunning() || finishing_ || choosing_; }
    bool connected() const { return !version_.empty(); }
    bool stopped() const { return stopped_; }
    const std::string& version() const { return version_; }
    // The identifier as read from the base in this connection; empty until record 28 came in.
    const std::string& identifierRead() const { return identifierRead_; }
    const HubraCounters& counters() const { return counters_; }
    const HubraLive& live() const { return live_; }
    HubraStatusLine statusLine() const;
    int readCursor() const { return readCursor_; }
    // Polling cycles completed since the link opened: after one, every group in use was asked.
    int pollCycles() const { return pollCycles_; }
    int writeCursor() const { return writeCursor_; }

    std::function<void(HubraEvent)> onEvent;

    // The receive routine: handles every whole frame waiting in the ring.
    void receive(RingBuffer& ring);
    // The same for bytes from elsewhere (tests, fuzzing).
    void receiveBytes(std::span<const uint8_t> bytes);

    static bool isSupportedVersion(const std::string& version);

private:
    void tick();
    void startTimer();
    void stopTimer();
    void send(const std::vector<uint8_t>& frame, const std::string& log = {});
    void sendTransferRequest();
    void pollStep();
    void takeFrames(std::vector<uint8_t>& pending);
    void dispatch(std::span<const uint8_t> payload);
    void onRecord(std::span<const uint8_t> payload);
    void onRecordWritten(std::span<const uint8_t> payload);
    void onVersion(std::span<const uint8_t> payload);
    void onGroupBytes(std::span<const uint8_t> payload, std::size_t slotByte);
    void onLevels(std::span<const uint8_t> payload);
    bool checkIdentifier(std::span<const uint8_t, kHubraRecordSize> data);
    void refuseIdentifier();
    void startRead();
    void advanceRead();
    int nextRecordToWrite(int from) const;
    void finishTransfer(bool wasRead);
    void endTransfer();
    void lineLost();
    void report(HubraEvent event);
    void setProgress(int position);

    Workspace& ws_;
    TSerialPort& port_;
    Scheduler& scheduler_;
    Settings settings_;
    HubraCounters counters_;
    HubraLive live_;
    std::vector<uint8_t> pending_;
    bool open_ = false;
    bool stopped_ = false;    // a refused identifier stopped the polling
    bool choosing_ = false;   // the data file choice of a refused identifier is open
    bool finishing_ = false;  // the pause after the last record
    bool changesOnly_ = false;
    std::string version_;
    std::string identifierRead_;
    int countdown_ = 0;
    int readCursor_ = -1;
    int writeCursor_ = -1;
    int callCounter_ = 0;
    int pollStep_ = 0;
    int pollCycles_ = 0;
    bool testMode_ = false;
    bool testModePending_ = false;
    bool syncPending_ = false;
    bool registering_ = false;
    std::optional<HeardDevice> heard_;
    uint8_t serviceArgument_ = 0;  // 1 restart the link test, 2 clear the tamper memory; 0 none
    std::array<bool, kGroupCount> groupsInUse_{};
    Image keptWork_;
    TimerId timer_ = 0;
    TimerId endStep_ = 0;
    bool lineWasOpen_ = false;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace panlink::radiobase
