#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>

#include "core/host.h"
#include "core/workspace.h"
#include "link/serial_port.h"
#include "modules/receiver/radex_frame.h"
#include "modules/receiver/remote_files.h"
#include "modules/receiver/remote_table.h"

namespace panlink::receiver {

// What the link reports to its host (the window or the command line) as it happens.
enum class RadexEvent {
    ReadCompleted,   // the remote table was read ("Odczytano dane" or "Koniec zapisu/odczytu")
    WriteCompleted,  // every marked entry was written and read back equal
    TimesRead,       // entry 0 was read
    TimesWritten,    // entry 0 was written
    DeviceSilent,    // nothing whole came back within the silence limit; the transfer was ended
    LineLost,        // the port went away; the transfer was ended
    VariantHeard,    // a response said which receiver answers (two or four channels)
};

enum class RadexOperation { None, Read, Write, ReadTimes, WriteTimes };

// What the link passed over besides the frame parser's counts.
struct RadexCounters {
    ResponseCounters responses;
    std::size_t strayAddress = 0;  // contents of an address that is no entry's
    std::size_t unexpected = 0;    // an answer with no transfer waiting for it
    std::size_t repeats = 0;       // requests sent again on a timeout
};

struct RadexLinkSettings {
    // How long the receiver may stay silent before a transfer ends with DeviceSilent; 0 repeats for ever.
    Millis silenceLimit{0};
};

// The link to a Radex-2 or Radex-4 receiver over the direct cable, one per receiver window. While it is open
// the line runs at 1200 baud without parity and the port's receiving side belongs to it; reading, writing and
// the channel times are exchanges of six-byte entries. Lost answers are asked for again on every timeout of
// the response timer (200 ms while reading, 600 ms while writing); the window repeats without limit, a host
// that must not wait for ever sets a silence limit.
//
// The link works on the table it is given; names of the entries it reads come from the name list, if any.
class RadexLink {
public:
    using Settings = RadexLinkSettings;

    static constexpr Millis kReadInterval{200};
    static constexpr Millis kWriteInterval{600};
    static constexpr Millis kEndPause{100};

    RadexLink(Workspace& workspace, TSerialPort& port, Scheduler& scheduler, RemoteTable& table,
              Settings settings = {});
    ~RadexLink();
    RadexLink(const RadexLink&) = delete;
    RadexLink& operator=(const RadexLink&) = delete;

    // The window opened: the line takes the receiver's 1200 baud without parity and the port's receiving side
    // comes here. close() gives back 4800 baud, even parity and the 2000 ms response time.
    void open();
    void close();
    bool isOpen() const { return open_; }

    void setNames(const NameList* names) { names_ = names; }
    // The table the link reads into and writes from (the host may swap in another between transfers).
    void setTable(RemoteTable& table) { table_ = &table; }
    RemoteTable& table() { return *table_; }

    // "&Odczyt pilotów": clears the table and reads it from entry 0 on. False while a transfer runs.
    bool read();
    // "&Zapis pilotów": compacts the table and writes every entry still marked; with none marked the user is
    // asked (without waiting for the answer) whether the whole list is to be written, or for an empty list
    // every remote deleted. False while a transfer runs.
    bool write();
    // "O&dczyt czasów" and "Z&apis czasów": entry 0 alone; the times of channels 1-4.
    bool readTimes();
    bool writeTimes(const std::array<int, 4>& seconds);
    // "&Przerwij".
    void abort();

    RadexOperation operation() const { return operation_; }
    bool busy() const { return operation_ != RadexOperation::None || finishing_; }
    // The variant of the receiver that last answered.
    std::optional<RadexVariant> variantHeard() const { return variant_; }
    const RadexCounters& counters() const { return counters_; }

    std::function<void(RadexEvent)> onEvent;
    // The learning of a new remote listens here for the last remote heard and the state of learning.
    std::function<void(const RadexResponse&)> onHeard;
    // Asks for the last remote heard; false while a transfer runs.
    bool askLastRemote();

    // The receive routine: takes every whole response out of the ring.
    void receive(RingBuffer& ring);
    // The same for bytes from elsewhere (tests, fuzzing).
    void receiveBytes(std::span<const uint8_t> bytes);

private:
    void startWrite();
    void begin(RadexOperation operation, Millis interval, int progressMaximum);
    void handle(const RadexResponse& response);
    void onContents(int entry, std::span<const uint8_t, kEntryBytes> bytes);
    void storeRead(int entry, std::span<const uint8_t, kEntryBytes> bytes);
    void requestNext();
    std::optional<int> nextToRead() const;
    std::optional<int> nextToWrite() const;
    void sendRead(int entry);
    void sendWrite(int entry);
    void onTimeout();
    void finish(RadexEvent event, std::string message);
    void stop();
    void lineLost();
    void advanceProgress();
    void report(RadexEvent event);

    Workspace& ws_;
    TSerialPort& port_;
    Scheduler& scheduler_;
    RemoteTable* table_;
    const NameList* names_ = nullptr;
    Settings settings_;
    RadexCounters counters_;
    RadexOperation operation_ = RadexOperation::None;
    std::optional<RadexVariant> variant_;
    std::optional<int> outstanding_;  // the entry last asked for
    std::vector<uint8_t> pending_;    // receiveBytes' waiting bytes
    Millis lastAnswer_{0};
    bool open_ = false;
    bool finishing_ = false;
    TimerId endStep_ = 0;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace panlink::receiver
