#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "sim/device_model.h"

namespace panlink::sim {

// A Radex-2 or Radex-4 radio receiver on its serial line (1200 baud, no parity): it keeps its table of 341
// six-byte entries (entry 0 the channel settings at address 0, remote n at address 6n + 2) and answers the
// 0x55 requests to read and write an entry with ten-byte responses whose code says how many channels it has.
//
// Written from the frame layouts of the receiver's protocol alone, apart from the program's own code, so
// that the two meet only on the line.
class RadexModel : public DeviceModel {
public:
    static constexpr int kEntries = 341;

    struct Options {
        int channels = 4;  // 2 or 4
        int remotes = 0;   // remotes taught at the start, in entries 1 to N
        // A remote pressed near the receiver at this time after the start, and pressed again two seconds
        // later: what the learning of a new remote hears. Without one, the receiver hears nothing.
        struct Press {
            uint32_t serial = 0;
            Millis at{0};
        };
        std::optional<Press> teach;
    };

    explicit RadexModel(Options options);

    std::string_view name() const override { return name_; }
    void receive(std::span<const uint8_t> bytes, Millis now) override;
    std::vector<uint8_t> takeOutput() override;
    LineSettings line() const override;
    bool timed() const override { return options_.teach.has_value(); }
    void tick(Millis now) override { pressUpTo(now); }

    using Entry = std::array<uint8_t, 6>;
    Entry& entry(int n) { return table_[static_cast<std::size_t>(n)]; }
    const Entry& entry(int n) const { return table_[static_cast<std::size_t>(n)]; }
    // The serial number a remote's six bytes carry.
    static uint32_t serialOf(const Entry& entry);
    // The six bytes a remote with this serial number, channel option and counter sends.
    static Entry remoteCode(uint32_t serial, int option, uint16_t counter);

    int reads() const { return reads_; }
    int writes() const { return writes_; }
    // Requests that were broken or asked for no entry.
    int ignoredRequests() const { return ignored_; }

private:
    void handleRequest(std::span<const uint8_t> request, Millis now);
    void pressUpTo(Millis now);
    void reportHeard();
    void answerContents(uint16_t address);
    void send(std::vector<uint8_t> response);
    uint8_t code(uint8_t family) const;

    Options options_;
    std::string name_;
    std::array<Entry, kEntries> table_{};
    std::vector<uint8_t> received_;
    std::vector<uint8_t> output_;
    int presses_ = 0;
    bool heardUnreported_ = false;
    bool askedForHeard_ = false;
    Entry lastHeard_{};
    int reads_ = 0;
    int writes_ = 0;
    int ignored_ = 0;
};

// "radex2", "radex4": the number of channels panlink-sim's --device names; empty for another name.
std::optional<int> radexChannelsNamed(std::string_view name);

}  // namespace panlink::sim
