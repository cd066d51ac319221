#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/bytes.h"
#include "core/image.h"
#include "sim/device_model.h"
#include "sim/online_panel_model.h"

namespace panlink::sim {

// A frame the Tarn model took off the line, for tests to look at.
struct TarnFrame {
    enum class Kind {
        BlockRead,     // 0x01 "RD.PCF" digit 0x0D
        BlockCommand,  // 0x01 "WR.PCF" digit 0x0D
        BlockData,     // 256 data bytes and their XOR after an accepted block command
        Close,         // 0x01 "WM.RSTX" 0x0D
        KeypadRead,    // 0xFF '"' address
        KeypadWrite,   // 0xFF '6' address and 4 bytes
        KeypadEnd,     // 0xFF '@'
        Unknown,       // a 0x01 command the panel does not know
    };
    Kind kind = Kind::Unknown;
    int block = -1;        // the block digit's value, when the frame has one
    uint16_t address = 0;  // keypad frames
    bool refused = false;  // answered with "NG." (keypad frames: not answered)
    Millis at{0};
    std::vector<uint8_t> bytes;
};

// The checksum that ends an LCD keypad frame, over its payload (command character first): start with 0x59,
// then from the last payload byte down to the first rotate left by one bit, add 13 and add the byte.
uint8_t keypadFrameChecksum(std::span<const uint8_t> payload);

// A Tarn panel on the direct cable in service mode, data versions 1 to 6: it serves its configuration memory
// and event memory in 256-byte blocks, takes block writes, the closing command and the LCD keypad memory
// frames, and refuses with "NG." what it cannot take.
class TarnModel : public DeviceModel {
public:
    // A half-received data frame is forgotten when the line stays quiet this long.
    static constexpr Millis kDataGap{500};

    // A panel of the given data version (1 to 6) with the default image, a few events and four keypads.
    explicit TarnModel(int version);

    std::string_view name() const override { return name_; }
    void receive(std::span<const uint8_t> bytes, Millis now) override;
    std::vector<uint8_t> takeOutput() override;
    // 4800 baud 8E1; the keypad frames go at 8N1, which the panel's line passes on as well.
    LineSettings line() const override;
    bool acceptsLine(const LineSettings& line) const override;

    int version() const { return version_; }
    // The last configuration block: 2 for versions 1 to 5 (768 bytes used), 3 for version 6.
    int lastConfigBlock() const { return version_ >= 6 ? 3 : 2; }

    Image& image() { return image_; }
    const Image& image() const { return image_; }
    // The event memory: a ring of 256 four-byte records, an empty record being four zero bytes.
    ByteBlock<kEventBytes>& events() { return events_; }
    KeypadMemories& keypads() { return keypads_; }
    // The keypad (1 to 4) whose memory the LCD frames reach.
    int activeKeypad = 1;

    // Returns true to refuse a frame the panel would otherwise take.
    std::function<bool(const TarnFrame&)> refuse;

    const std::vector<TarnFrame>& received() const { return received_; }
    void clearReceived() { received_.clear(); }
    // Closing commands taken (the panel restarts after each).
    int restarts() const { return restarts_; }
    // The panel as a keypad sees it: clock, inputs, partitions, LEDs; it answers the on-line requests.
    OnlinePanel& online() { return online_; }

private:
    void process(Millis now);
    void handleCommand(std::span<const uint8_t> frame, Millis now);
    void handleData(std::span<const uint8_t> frame, Millis now);
    void handleKeypad(std::span<const uint8_t> frame, Millis now);
    bool blockExists(int block) const;
    bool refused(TarnFrame& frame);
    void reply(std::string_view header, char digit);
    void replyKeypad(std::span<const uint8_t> payload);
    void fillDefaults();

    int version_;
    std::string name_;
    Image image_;
    ByteBlock<kEventBytes> events_;
    KeypadMemories keypads_;
    std::vector<uint8_t> input_;
    std::vector<uint8_t> output_;
    bool awaitingData_ = false;
    int dataBlock_ = 0;
    Millis lastByteAt_{0};
    int restarts_ = 0;
    std::vector<TarnFrame> received_;
    OnlinePanel online_{static_cast<DeviceKind>(version_)};
};

}  // namespace panlink::sim
