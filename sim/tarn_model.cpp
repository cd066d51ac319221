/*
 * Simulates a Tarn panel on the service cable. receive appends the line's bytes to input_, and
 * process splits them into three kinds of frame. A 0x01 text command ends at a carriage return,
 * and a clock text carries 12 more bytes after it. A 0xFF keypad frame gets its length from its
 * command byte and ends in keypadFrameChecksum. After an accepted write command, the next
 * kDataFrameSize bytes are taken raw as block data. Handlers append replies to output_, which
 * takeOutput drains, and record each taken frame in received_. awaitingData_ and dataBlock_ carry
 * a write command over to its data frame.
 */
#include "sim/tarn_model.h"

#include <algorithm>

#include "core/checksum.h"

namespace panlink::sim {

namespace {

constexpr uint8_t kCommandStart = 0x01;
constexpr uint8_t kKeypadStart = 0xFF;
constexpr uint8_t kCarriageReturn = 0x0D;
// A command whose carriage return has not come within this many bytes is noise.
constexpr std::size_t kLongestCommand = 24;
// A data frame is one block followed by the XOR of its bytes.
constexpr std::size_t kDataFrameSize = kDirectBlockSize + 1;
constexpr std::size_t kKeypadTransferEnd = 1552;

// The byte after 0xFF must be one of these, or the 0xFF is dropped as noise.
bool isKeypadCommand(uint8_t c) {
    return c == '"' || c == '6' || c == '@';
}

std::string_view textOf(std::span<const uint8_t> bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// A record of the event memory: month, minute of the day, day, group and code packed as the panel keeps them.
std::array<uint8_t, 4> eventRecord(int month, int minuteOfDay, int day, int group, int code) {
    // Example: month 3, 8:30 (minute 510 = 0x1FE), day 14, group 5, code 31 packs to 0x31 0xFE
    // 0xAE 0x1F.
    return {static_cast<uint8_t>((month << 4) | ((minuteOfDay >> 8) & 0x0F)),
            static_cast<uint8_t>(minuteOfDay & 0xFF), static_cast<uint8_t>((group << 5) | (day & 0x1F)),
            static_cast<uint8_t>(code)};
}

}  // namespace

// Example: payload {'@'} gives 0x59, rotated to 0xB2, plus 13 is 0xBF, plus 0x40 is 0xFF.
uint8_t keypadFrameChecksum(std::span<const uint8_t> payload) {
    uint8_t value = 0x59;
    for (std::size_t i = payload.size(); i-- > 0;) {
        value = static_cast<uint8_t>((value << 1) | (value >> 7));
        value = static_cast<uint8_t>(value + 13 + payload[i]);
    }
    return value;
}

// The version is clamped, so 0 builds a tarn1 and 9 a tarn6; the name uses the clamped value.
TarnModel::TarnModel(int version) : version_(std::clamp(version, 1, 6)) {
    name_ = "tarn" + std::to_string(version_);
    fillDefaults();
}

void TarnModel::fillDefaults() {
    // The used part of the memory gets a pattern in which every byte depends on its offset, so that a block
    // stored in the wrong place shows.
    const std::size_t used = version_ >= 6 ? kImageSize : 768;
    // Example: offset 100 of version 2 holds (3700 + 13) & 0xFF = 0x81.
    for (std::size_t i = 0; i < used; ++i)
        image_.at(i) = static_cast<uint8_t>((i * 37 + 11 + version_) & 0xFF);
    // The tag is written after the pattern so that the pattern does not overwrite it.
    const std::string tag = "VER.0" + std::to_string(version_);
    for (std::size_t i = 0; i < tag.size(); ++i)
        image_.at(i) = static_cast<uint8_t>(tag[i]);

    // A panel that has been installed and serviced once: factory start, service mode in and out, a test
    // transmission, a restart. System events are group 5.
    const std::array<std::array<uint8_t, 4>, 5> history = {
        eventRecord(3, 8 * 60 + 30, 14, 5, 31), eventRecord(3, 8 * 60 + 31, 14, 5, 12),
        eventRecord(3, 9 * 60 + 2, 14, 5, 13),  eventRecord(3, 12 * 60, 14, 5, 11),
        eventRecord(3, 17 * 60 + 45, 15, 5, 7),
    };
    // The history fills the first five records of the ring in order, oldest first.
    for (std::size_t r = 0; r < history.size(); ++r)
        events_.write(r * kEventRecordSize, history[r]);

    for (std::size_t k = 0; k < kKeypadCount; ++k) {
        std::span<uint8_t> memory = keypads_.keypad(k);
        // Bytes 0 to 3 are skipped here because they hold the firmware version set below.
        for (std::size_t i = 4; i < kKeypadTransferEnd; ++i)
            memory[i] = static_cast<uint8_t>((i * 13 + k) & 0xFF);
        // The keypad's firmware version, shown as "LCD v.1.05".
        memory[0] = 0;
        memory[1] = '1';
        memory[2] = '0';
        memory[3] = '5';
    }
}

LineSettings TarnModel::line() const {
    return LineSettings{4800, 8, Parity::Even, StopBits::One};
}

// No parity is accepted as well as even, since the keypad frames come at 8N1.
bool TarnModel::acceptsLine(const LineSettings& line) const {
    return line.baudRate == 4800 && line.dataBits == 8 && line.stopBits == StopBits::One &&
           (line.parity == Parity::Even || line.parity == Parity::None);
}

std::vector<uint8_t> TarnModel::takeOutput() {
    std::vector<uint8_t> out;
    // Swapping leaves output_ empty, so each byte is handed out once.
    out.swap(output_);
    return out;
}

void TarnModel::receive(std::span<const uint8_t> bytes, Millis now) {
    if (bytes.empty())
        return;
    // This compares against the previous lastByteAt_, so it must come before the update. A stale
    // half data frame and all other pending input are dropped.
    if (awaitingData_ && now - lastByteAt_ > kDataGap) {
        awaitingData_ = false;
        input_.clear();
    }
    lastByteAt_ = now;
    input_.insert(input_.end(), bytes.begin(), bytes.end());
    process(now);
}

void TarnModel::process(Millis now) {
    for (;;) {
        if (awaitingData_) {
            // Data bytes are never scanned for start bytes, so a 0x01 or 0xFF inside a block
            // cannot start a frame.
            if (input_.size() < kDataFrameSize)
                return;
            const std::vector<uint8_t> frame(input_.begin(), input_.begin() + kDataFrameSize);
            input_.erase(input_.begin(), input_.begin() + kDataFrameSize);
            awaitingData_ = false;
            handleData(frame, now);
            continue;
        }

        // Everything before the first start byte is noise and is discarded.
        auto start = std::find_if(input_.begin(), input_.end(),
                                  [](uint8_t b) { return b == kCommandStart || b == kKeypadStart; });
        input_.erase(input_.begin(), start);
        if (input_.empty())
            return;

        if (input_[0] == kCommandStart) {
            const std::size_t window = std::min(input_.size(), kLongestCommand);
            auto end = std::find(input_.begin() + 1, input_.begin() + static_cast<std::ptrdiff_t>(window),
                                 kCarriageReturn);
            // If no carriage return is found: with fewer than kLongestCommand bytes it waits for
            // more; otherwise it drops only the start byte and rescans, so a later start byte in
            // the window can still begin a frame.
            if (end == input_.begin() + static_cast<std::ptrdiff_t>(window)) {
                if (input_.size() < kLongestCommand)
                    return;
                input_.erase(input_.begin());
                continue;
            }
            // The clock text carries its 12 clock bytes after the carriage return.
            auto frameEnd = end + 1;
            // The clock test looks at the frame up to and including its carriage return.
            if (OnlinePanel::isClockText(std::span<const uint8_t>(&*input_.begin(), frameEnd - input_.begin()))) {
                if (input_.end() - frameEnd < 12)
                    return;
                frameEnd += 12;
            }
            const std::vector<uint8_t> frame(input_.begin(), frameEnd);
            input_.erase(input_.begin(), frameEnd);
            handleCommand(frame, now);
            continue;
        }

        if (input_.size() < 2)
            return;
        if (!isKeypadCommand(input_[1])) {
            input_.erase(input_.begin());
            continue;
        }
        // The low nibble gives the payload length after the command byte. '"' (0x22) makes a
        // 5-byte frame: command, two address bytes and checksum. '6' (0x36) makes a 9-byte frame.
        // '@' (0x40) makes a 3-byte frame.
        const std::size_t payloadSize = (input_[1] & 0x0F) + 1u;
        const std::size_t frameSize = payloadSize + 2;
        if (input_.size() < frameSize)
            return;
        const std::span<const uint8_t> payload(input_.data() + 1, payloadSize);
        // On a bad checksum only the 0xFF is dropped, so the search resumes one byte later.
        if (keypadFrameChecksum(payload) != input_[frameSize - 1]) {
            input_.erase(input_.begin());
            continue;
        }
        const std::vector<uint8_t> frame(input_.begin(),
                                         input_.begin() + static_cast<std::ptrdiff_t>(frameSize));
        input_.erase(input_.begin(), input_.begin() + static_cast<std::ptrdiff_t>(frameSize));
        handleKeypad(frame, now);
    }
}

bool TarnModel::blockExists(int block) const {
    // Blocks 4 to 7 are the event memory. Block 3 exists only for version 6, so versions 1 to 5
    // refuse it.
    return (block >= 0 && block <= lastConfigBlock()) || (block >= 4 && block <= 7);
}

bool TarnModel::refused(TarnFrame& frame) {
    // The hook can only add a refusal; a frame already refused stays refused.
    if (refuse && refuse(frame))
        frame.refused = true;
    return frame.refused;
}

// Example: reply("OK.PCF", '3') sends 0x01 "OK.PCF3" 0x0D.
void TarnModel::reply(std::string_view header, char digit) {
    output_.push_back(kCommandStart);
    output_.insert(output_.end(), header.begin(), header.end());
    output_.push_back(static_cast<uint8_t>(digit));
    output_.push_back(kCarriageReturn);
}

void TarnModel::handleCommand(std::span<const uint8_t> bytes, Millis now) {
    // On-line requests go to OnlinePanel first and are answered without entering received_.
    online_.setTime(now);
    if (auto answer = online_.directRequest(bytes)) {
        output_.insert(output_.end(), answer->begin(), answer->end());
        return;
    }
    // The text excludes the start byte and the final byte.
    const std::string_view text = textOf(bytes.subspan(1, bytes.size() - 2));
    TarnFrame frame;
    frame.at = now;
    frame.bytes.assign(bytes.begin(), bytes.end());
    char digit = '?';

    // Exactly seven characters: the six-letter tag and a block digit. A non-digit gives block -1,
    // which blockExists refuses while the character is still echoed.
    if (text.size() == 7 && (text.starts_with("RD.PCF") || text.starts_with("WR.PCF"))) {
        digit = text[6];
        frame.kind = text[0] == 'R' ? TarnFrame::Kind::BlockRead : TarnFrame::Kind::BlockCommand;
        frame.block = digit >= '0' && digit <= '9' ? digit - '0' : -1;
        if (!blockExists(frame.block))
            frame.refused = true;
    } else if (text == "WM.RSTX") {
        frame.kind = TarnFrame::Kind::Close;
        digit = '8';
    } else {
        // An unknown command stays Kind::Unknown and is answered "NG.PCF?".
        frame.refused = true;
    }

    // A refused frame is recorded but changes no memory or state.
    if (refused(frame)) {
        reply("NG.PCF", digit);
        received_.push_back(std::move(frame));
        return;
    }

    switch (frame.kind) {
        case TarnFrame::Kind::BlockRead: {
            reply("OK.PCF", digit);
            const std::size_t block = static_cast<std::size_t>(frame.block);
            // Blocks 0 to 3 come from the image and blocks 4 to 7 from the event memory at (block
            // - 4) blocks in. They are sent with the same trailing XOR that a data frame must
            // carry.
            const std::span<const uint8_t> data =
                block < 4 ? image_.span(block * kDirectBlockSize, kDirectBlockSize)
                          : events_.span((block - 4) * kDirectBlockSize, kDirectBlockSize);
            output_.insert(output_.end(), data.begin(), data.end());
            output_.push_back(XorSum(data));
            break;
        }
        case TarnFrame::Kind::BlockCommand:
            reply("OK.PCF", digit);
            // From here, process takes the next kDataFrameSize bytes as this block's data.
            awaitingData_ = true;
            dataBlock_ = frame.block;
            break;
        case TarnFrame::Kind::Close:
            reply("OK.PCF", digit);
            // Only an accepted close counts as a restart.
            ++restarts_;
            break;
        default:
            break;
    }
    received_.push_back(std::move(frame));
}

void TarnModel::handleData(std::span<const uint8_t> bytes, Millis now) {
    TarnFrame frame;
    frame.kind = TarnFrame::Kind::BlockData;
    frame.block = dataBlock_;
    frame.at = now;
    frame.bytes.assign(bytes.begin(), bytes.end());
    const std::span<const uint8_t> data = bytes.first(kDirectBlockSize);
    // A wrong XOR refuses the frame before the hook is asked, and nothing is written.
    if (XorSum(data) != bytes[kDirectBlockSize])
        frame.refused = true;
    const char digit = static_cast<char>('0' + dataBlock_);
    if (refused(frame)) {
        reply("NG.PCF", digit);
    } else {
        const std::size_t block = static_cast<std::size_t>(dataBlock_);
        if (block < 4) {
            image_.write(block * kDirectBlockSize, data);
        } else {
            events_.write((block - 4) * kDirectBlockSize, data);
        }
        reply("OK.PCF", digit);
    }
    received_.push_back(std::move(frame));
}

void TarnModel::replyKeypad(std::span<const uint8_t> payload) {
    output_.push_back(kKeypadStart);
    output_.insert(output_.end(), payload.begin(), payload.end());
    output_.push_back(keypadFrameChecksum(payload));
}

void TarnModel::handleKeypad(std::span<const uint8_t> bytes, Millis now) {
    TarnFrame frame;
    frame.at = now;
    frame.bytes.assign(bytes.begin(), bytes.end());
    const uint8_t command = bytes[1];
    if (command != '@')
        frame.address = static_cast<uint16_t>(bytes[2] | (bytes[3] << 8));
    frame.kind = command == '"'   ? TarnFrame::Kind::KeypadRead
                 : command == '6' ? TarnFrame::Kind::KeypadWrite
                                  : TarnFrame::Kind::KeypadEnd;
    // The keypad has no refusal: what it cannot take it leaves unanswered.
    if (command != '@' && frame.address + 4u > kKeypadMemorySize)
        frame.refused = true;
    if (refused(frame)) {
        received_.push_back(std::move(frame));
        return;
    }

    // activeKeypad is clamped to 1..4 and made zero-based, so 0 reaches keypad 1 and 7 reaches
    // keypad 4.
    std::span<uint8_t> memory = keypads_.keypad(static_cast<std::size_t>(std::clamp(activeKeypad, 1, 4) - 1));
    if (frame.kind == TarnFrame::Kind::KeypadRead) {
        // The read answer is '$' and the four bytes at the address.
        std::array<uint8_t, 5> payload{'$'};
        std::copy_n(memory.begin() + frame.address, 4, payload.begin() + 1);
        replyKeypad(payload);
    } else if (frame.kind == TarnFrame::Kind::KeypadWrite) {
        // The four data bytes follow the command and two address bytes. The write is acknowledged
        // with '0'.
        std::copy_n(bytes.begin() + 4, 4, memory.begin() + frame.address);
        const std::array<uint8_t, 1> payload{'0'};
        replyKeypad(payload);
    } else {
        const std::array<uint8_t, 1> payload{'@'};
        replyKeypad(payload);
    }
    received_.push_back(std::move(frame));
}

}  // namespace panlink::sim
