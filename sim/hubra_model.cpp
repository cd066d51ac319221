/*
 * Simulates a base station for wireless devices that answers binary frames of the form FF FF, a
 * length byte, the payload, and a checksum. receive resynchronises on FF FF, checks the length and
 * checksum, and passes each payload to handle, which picks a reply by the first byte and builds it
 * from memory_ or from the time. The constructor lays out the memory as 8-byte records: per-slot
 * filter, configuration and type bytes, an identifier, one 8-byte record per device slot, and
 * 16-byte names. Status bytes 5 and 6 of each slot record are what the group requests report.
 */
#include "sim/hubra_model.h"

#include <algorithm>
#include <cstring>

namespace panlink::sim {

namespace {

// Where things lie in the base's memory.
constexpr std::size_t kFilterAt = 16;
constexpr std::size_t kConfigurationAt = 64;
constexpr std::size_t kTypeAt = 128;
constexpr std::size_t kIdentifierAt = 224;
constexpr std::size_t kSlotAt = 256;
// Names start at byte 648 and take 16 bytes per slot.
constexpr std::size_t kNamesAt = 81 * 8;

// The devices the base comes with: single-slot types, in turn.
constexpr uint8_t kTypes[] = {1, 2, 11, 12, 13, 7};

// The sum wraps modulo 256; for example FF FF 02 08 sums to 520, which gives 0x08.
uint8_t sumOf(std::span<const uint8_t> bytes) {
    unsigned sum = 0;
    for (uint8_t b : bytes)
        sum += b;
    return static_cast<uint8_t>(sum & 0xFF);
}

}  // namespace

HubraModel::HubraModel(Options options) : options_(options) {
    // The device count is clamped to 0..kSlots, so the slot loop below never writes past the slot
    // area.
    options_.devices = std::clamp(options_.devices, 0, kSlots);
    memory_[0] = 0;     // polling period 12 s
    memory_[2] = 0x01;  // trouble signalled by the LED
    std::copy(options_.identifier.begin(), options_.identifier.end(), memory_.begin() + kIdentifierAt);
    std::fill(memory_.begin() + static_cast<std::ptrdiff_t>(kNamesAt), memory_.end(), ' ');
    for (int i = 0; i < options_.devices; ++i) {
        const auto slot = static_cast<std::size_t>(i);
        // Example: the first device gets serial 101237 = 0x018B75, stored low byte first as 75 8B
        // 01.
        const uint32_t serial = 100000u + 1237u * static_cast<uint32_t>(i + 1);
        uint8_t* record = &memory_[kSlotAt + 8 * slot];
        record[0] = static_cast<uint8_t>(serial);
        record[1] = static_cast<uint8_t>(serial >> 8);
        record[2] = static_cast<uint8_t>(serial >> 16);
        record[3] = static_cast<uint8_t>(i);  // output i+1
        record[4] = 0;                        // controlling input 1
        record[5] = 0x10;                     // active
        record[6] = static_cast<uint8_t>(i % 3);
        // Types cycle through kTypes, so the seventh slot again gets type 1.
        memory_[kTypeAt + slot] = kTypes[slot % std::size(kTypes)];
        memory_[kFilterAt + slot] = 20;
        memory_[kConfigurationAt + slot] = 1;
        const std::string label = "Czujka " + std::to_string(i + 1);
        // The label is copied without a terminator; the rest of the 16 bytes stays blank from the
        // fill above.
        std::memcpy(&memory_[kNamesAt + 16 * slot], label.data(), label.size());
    }
    // The third device had a tamper once; the fourth has a weak battery.
    if (options_.devices >= 3)
        memory_[kSlotAt + 8 * 2 + 5] |= 0x04;
    if (options_.devices >= 4)
        memory_[kSlotAt + 8 * 3 + 5] |= 0x80;
}

LineSettings HubraModel::line() const {
    LineSettings line;
    line.baudRate = 9600;
    line.dataBits = 8;
    line.parity = Parity::None;
    line.stopBits = StopBits::One;
    return line;
}

bool HubraModel::slotInUse(int slot) const {
    const std::size_t at = kSlotAt + 8 * static_cast<std::size_t>(slot);
    // A slot whose serial bytes are all zero counts as free.
    return memory_[at] != 0 || memory_[at + 1] != 0 || memory_[at + 2] != 0;
}

// A raw level between about 30 and 60 that wanders with the time, each device on its own phase.
uint8_t HubraModel::levelOf(int slot, Millis now) const {
    if (!slotInUse(slot))
        return 0;
    const long long seconds = now.count() / 1000;
    const long long phase = (seconds + 7 * slot) % 20;
    // Note that 2 * slot % 10 means (2 * slot) % 10. The phase rises and falls over 20 s, adding
    // 0..20. Slot 1 at 13 s has phase (13 + 7) % 20 = 0, giving 30 + 2 + 0 = 32.
    return static_cast<uint8_t>(30 + 2 * slot % 10 + (phase < 10 ? phase : 20 - phase) * 2);
}

void HubraModel::receive(std::span<const uint8_t> bytes, Millis now) {
    received_.insert(received_.end(), bytes.begin(), bytes.end());
    for (;;) {
        // Drop everything before two 0xFF.
        std::size_t start = 0;
        // If no FF FF pair is found, start stops at the last byte, which is kept in case it is the
        // first FF of the next frame.
        while (start + 1 < received_.size() && !(received_[start] == 0xFF && received_[start + 1] == 0xFF))
            ++start;
        received_.erase(received_.begin(), received_.begin() + static_cast<std::ptrdiff_t>(start));
        if (received_.size() < 3)
            return;
        const std::size_t len = received_[2];
        // A length of 2..11 means 1..10 payload bytes plus the checksum. A bad length or checksum
        // drops only one byte, so the search resumes at the next FF FF.
        if (len < 2 || len > 11) {
            received_.erase(received_.begin());
            continue;
        }
        if (received_.size() < 3 + len)
            return;
        const std::span<const uint8_t> frame(received_.data(), 3 + len);
        // The checksum covers FF FF, the length byte and the payload.
        if (sumOf(frame.first(2 + len)) != frame[2 + len]) {
            received_.erase(received_.begin());
            continue;
        }
        const std::vector<uint8_t> payload(frame.begin() + 3, frame.end() - 1);
        received_.erase(received_.begin(), received_.begin() + static_cast<std::ptrdiff_t>(3 + len));
        handle(payload, now);
    }
}

std::vector<uint8_t> HubraModel::takeOutput() {
    std::vector<uint8_t> out;
    out.swap(output_);
    return out;
}

void HubraModel::answer(std::vector<uint8_t> payload) {
    // A silent base drops every reply, though requests are still handled and memory writes still
    // take effect.
    if (silent_)
        return;
    // The length counts the payload plus the checksum byte; the checksum itself covers the whole
    // frame, FF FF included.
    std::vector<uint8_t> frame{0xFF, 0xFF, static_cast<uint8_t>(payload.size() + 1)};
    frame.insert(frame.end(), payload.begin(), payload.end());
    frame.push_back(sumOf(frame));
    output_.insert(output_.end(), frame.begin(), frame.end());
}

void HubraModel::handle(std::span<const uint8_t> payload, Millis now) {
    const uint8_t code = payload[0];
    // Checks that at least count bytes follow the code byte; any extra bytes are ignored.
    const auto argument = [&](std::size_t count) { return payload.size() >= 1 + count; };
    switch (code) {
        case 0x00:  // read a record
            if (argument(1) && payload[1] < kRecords) {
                std::vector<uint8_t> reply{0, payload[1]};
                const auto at = static_cast<std::size_t>(payload[1]) * 8;
                reply.insert(reply.end(), memory_.begin() + static_cast<std::ptrdiff_t>(at),
                             memory_.begin() + static_cast<std::ptrdiff_t>(at + 8));
                answer(reply);
                return;
            }
            break;
        case 0x01:  // write a record
            if (argument(9) && payload[1] < kRecords) {
                std::copy_n(payload.begin() + 2, 8,
                            memory_.begin() + static_cast<std::ptrdiff_t>(payload[1]) * 8);
                ++writes_;
                answer({1, payload[1]});
                return;
            }
            break;
        case 0x02:  // status of a group
        case 0x0B:  // missed-answer counters of a group
            // Groups 0..5 cover slots group*8 .. group*8+7; group 1, for example, reads byte 5 of
            // slots 8..15, starting at byte 256 + 64 + 5 = 325.
            if (argument(1) && payload[1] < 6) {
                std::vector<uint8_t> reply{static_cast<uint8_t>(code == 0x02 ? 2 : 11), payload[1]};
                for (int k = 0; k < 8; ++k)
                    reply.push_back(memory_[kSlotAt + 8 * static_cast<std::size_t>(payload[1] * 8 + k) +
                                            (code == 0x02 ? 5 : 6)]);
                answer(reply);
                return;
            }
            break;
        case 0x03:
            answer({3, 0x01, 0, 0, 0, 0, 0, 0});
            return;
        case 0x04:
            answer({4});
            return;
        case 0x05:  // signal levels of a group, or the noise measurement
            if (argument(1) && payload[1] < 6) {
                std::vector<uint8_t> reply{5, payload[1]};
                for (int k = 0; k < 8; ++k)
                    reply.push_back(levelOf(payload[1] * 8 + k, now));
                answer(reply);
                return;
            }
            // Group 6 asks for the noise measurement, which always answers the same two values.
            if (argument(1) && payload[1] == 6) {
                answer({5, 6, 12, 14});
                return;
            }
            break;
        case 0x06:  // a newly heard device: silent until one transmits
            if (options_.offerType >= 0 && now >= options_.offerAt) {
                // The serial is masked to 20 bits and compared with only the low nibble of each
                // slot's third byte, so a device already registered is not offered again. When no
                // offer is made there is no reply, and nothing counts as ignored.
                const uint32_t serial = options_.offerSerial & 0xFFFFF;
                bool registered = false;
                for (int s = 0; s < kSlots && !registered; ++s) {
                    const std::size_t at = kSlotAt + 8 * static_cast<std::size_t>(s);
                    registered = slotInUse(s) &&
                                 (memory_[at] | memory_[at + 1] << 8 | (memory_[at + 2] & 0x0F) << 16) ==
                                     static_cast<int>(serial);
                }
                if (!registered)
                    answer({6, static_cast<uint8_t>(serial), static_cast<uint8_t>(serial >> 8),
                            static_cast<uint8_t>(serial >> 16), static_cast<uint8_t>(options_.offerType)});
            }
            return;
        case 0x07:
            answer({7, 0, 0, 0});
            return;
        case 0x08:  // version, supply (12.2 V), bus off
            // The minor version goes out as two decimal digits; minor 23 is sent as 2 and 3.
            answer({8, options_.major, static_cast<uint8_t>(options_.minor / 10),
                    static_cast<uint8_t>(options_.minor % 10), 200, 0, 0, 0});
            return;
        case 0x09:
            answer({9, 0, 0, 0, 0, 0, 0});
            return;
        case 0x0A:
            answer({10});
            return;
        case 0x0C:
            answer({12});
            return;
        case 0x0D: {
            int used = 0;
            for (int s = 0; s < kSlots; ++s)
                used += slotInUse(s) ? 1 : 0;
            // The number of slots in use goes in the eighth byte after the code.
            answer({13, 0, 0, 0, 0, 0, 0, static_cast<uint8_t>(used), 0});
            return;
        }
        default:
            break;
    }
    // Reached by an unknown code or by a request whose arguments are missing or out of range; it
    // gets no reply.
    ++ignored_;
}

}  // namespace panlink::sim
