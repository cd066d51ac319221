#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "sim/device_model.h"

namespace panlink::sim {

// A Hubra radio base on its serial line (9600 bps, 8N1): it answers the 0xFF 0xFF framed requests from its
// memory of 177 records of 8 bytes, with the status, missed-answer counters and signal levels of its
// registered wireless devices; the levels drift as time goes on.
//
// Written from the frame layouts of the base's protocol alone, apart from the program's own code, so that
// the two meet only on the line.
class HubraModel : public DeviceModel {
public:
    static constexpr int kRecords = 177;
    static constexpr int kSlots = 48;

    struct Options {
        int devices = 4;    // wireless devices registered in slots 1 to N (at most 48)
        uint8_t major = 1;  // the version answered: major.minor, as 1.06
        uint8_t minor = 6;
        std::array<uint8_t, 8> identifier{};  // the access identifier (record 28)
        // A wireless device that starts transmitting (its tamper violated) at `offerAt` after the start: the
        // base reports it when asked for a newly heard device, until it is registered.
        int offerType = -1;  // none
        uint32_t offerSerial = 0;
        Millis offerAt{0};
    };

    explicit HubraModel(Options options);

    std::string_view name() const override { return "hubra"; }
    void receive(std::span<const uint8_t> bytes, Millis now) override;
    std::vector<uint8_t> takeOutput() override;
    LineSettings line() const override;

    std::array<uint8_t, kRecords * 8>& memory() { return memory_; }
    const std::array<uint8_t, kRecords * 8>& memory() const { return memory_; }
    int writes() const { return writes_; }
    // Whole frames with a code or length it does not serve.
    int ignoredRequests() const { return ignored_; }
    // A base that stops answering (its cable to the panel's bus pulled, its supply gone).
    void setSilent(bool silent) { silent_ = silent; }

private:
    void handle(std::span<const uint8_t> payload, Millis now);
    void answer(std::vector<uint8_t> payload);
    uint8_t levelOf(int slot, Millis now) const;
    bool slotInUse(int slot) const;

    Options options_;
    std::array<uint8_t, kRecords * 8> memory_{};
    std::vector<uint8_t> received_;
    std::vector<uint8_t> output_;
    int writes_ = 0;
    int ignored_ = 0;
    bool silent_ = false;
};

}  // namespace panlink::sim
