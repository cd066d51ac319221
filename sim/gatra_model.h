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

// A Gatra GSM module (or its lite variants S1 and S2) on its serial line: it answers the "$"-framed hex
// requests from its own memory, keeps a login, and reports a status that changes as time goes on (the GSM
// signal level wanders, the registration drops out now and then, input 1 comes and goes).
//
// Written from the frame layouts of the module's protocol alone, apart from the program's own code, so that
// the two meet only on the line.
class GatraModel : public DeviceModel {
public:
    enum class Variant { Gatra, S1, S2 };

    struct Options {
        Variant variant = Variant::Gatra;
        std::string version;    // four characters; empty for the variant's newest ("4.09", "1.10", "2.10")
        std::string loginCode;  // what the module accepts; empty: the DWNL password of its memory (Gatra) or
                                // "000000" (S1, S2)
        uint32_t speed = 4800;  // its line speed
    };

    explicit GatraModel(Options options);

    std::string_view name() const override { return name_; }
    void receive(std::span<const uint8_t> bytes, Millis now) override;
    std::vector<uint8_t> takeOutput() override;
    LineSettings line() const override;

    // The module's memory (1024 bytes; an S1 or S2 answers only within its own size).
    std::array<uint8_t, 1024>& memory() { return memory_; }
    const std::array<uint8_t, 1024>& memory() const { return memory_; }
    std::size_t memorySize() const;
    const std::string& version() const { return version_; }
    bool loggedIn() const { return loggedIn_; }
    // Requests that were whole but refused or not understood (not logged in, address out of range).
    int ignoredRequests() const { return ignored_; }
    int writes() const { return writes_; }

private:
    void handleFrame(std::string_view frame, Millis now);
    void answer(std::vector<uint8_t> payload);
    std::vector<uint8_t> shortStatus(Millis now) const;
    std::vector<uint8_t> longStatus(Millis now) const;
    bool loginMatches(std::span<const uint8_t> code) const;

    Options options_;
    std::string name_;
    std::string version_;
    std::array<uint8_t, 1024> memory_{};
    std::string received_;
    std::vector<uint8_t> output_;
    bool loggedIn_ = false;
    int ignored_ = 0;
    int writes_ = 0;
};

// "gatra", "gatra-s1", "gatra-s2": the variant panlink-sim's --device names; empty for another name.
std::optional<GatraModel::Variant> gatraVariantNamed(std::string_view name);

}  // namespace panlink::sim
