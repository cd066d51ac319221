/*
 * Simulates a Radex receiver's side of the serial line. Bytes from receive are buffered, framed on
 * 0x55, checked by an 8-bit sum and passed to handleRequest. Its answers go through send, which
 * appends their own sum, into the output that takeOutput drains. A read of address 0xFFFF polls
 * the learning state, which pressUpTo advances from the simulation time given to receive or tick;
 * a pending poll is answered by reportHeard once a press has happened.
 */
#include "sim/radex_model.h"

#include <algorithm>

namespace panlink::sim {

namespace {

constexpr uint8_t kStart = 0x55;
constexpr std::size_t kReadSize = 5;
constexpr std::size_t kWriteSize = 11;

// Low 8 bits of the byte total, e.g. 0x55 + 0x00 + 0xFF + 0xFF = 0x253 gives 0x53.
uint8_t sum(std::span<const uint8_t> bytes) {
    unsigned total = 0;
    for (uint8_t b : bytes)
        total += b;
    return static_cast<uint8_t>(total);
}

// Where the receiver keeps entry n.
int entryOf(unsigned address) {
    // Other entries sit at 6n + 2: 8 gives 1 and 14 gives 2. 5 or 9 give -1, as does any n of 341
    // or more, e.g. address 2048.
    if (address == 0)
        return 0;
    if (address < 8 || (address - 2) % 6 != 0)
        return -1;
    const int n = static_cast<int>((address - 2) / 6);
    return n < RadexModel::kEntries ? n : -1;
}

}  // namespace

std::optional<int> radexChannelsNamed(std::string_view name) {
    if (name == "radex2")
        return 2;
    if (name == "radex4")
        return 4;
    return std::nullopt;
}

RadexModel::Entry RadexModel::remoteCode(uint32_t serial, int option, uint16_t counter) {
    // Byte 0 holds serial bits 24-27 in its low nibble and the option's two bits above them;
    // serialOf takes back only the serial, so bits 28-31 of the serial and the option do not
    // return.
    return {static_cast<uint8_t>((serial >> 24 & 0x0F) | (option & 3) << 4),
            static_cast<uint8_t>(serial >> 16),
            static_cast<uint8_t>(serial >> 8),
            static_cast<uint8_t>(serial),
            static_cast<uint8_t>(counter >> 8),
            static_cast<uint8_t>(counter)};
}

uint32_t RadexModel::serialOf(const Entry& entry) {
    return static_cast<uint32_t>(entry[0] & 0x0F) << 24 | static_cast<uint32_t>(entry[1]) << 16 |
           static_cast<uint32_t>(entry[2]) << 8 | entry[3];
}

RadexModel::RadexModel(Options options) : options_(options) {
    // Any channel count other than 2 becomes 4.
    if (options_.channels != 2)
        options_.channels = 4;
    name_ = options_.channels == 2 ? "radex2" : "radex4";
    // Channel times 1-4 in bytes 3, 2, 1, 0; channel 1 BI, channel 2 MONO, the others PULS.
    table_[0] = {60, 30, 10, 5, 0x01 | 0x08, 0};
    // Remotes are clamped to 0..340 so they fit entries 1 to 340; e.g. remote 1 gets serial 17919,
    // option 1 and counter 13.
    const int remotes = std::min(std::max(options_.remotes, 0), kEntries - 1);
    for (int n = 1; n <= remotes; ++n) {
        const auto serial = static_cast<uint32_t>(10000 + 7919 * n);
        const int option = options_.channels == 2 ? n % 2 : n % 4;
        table_[static_cast<std::size_t>(n)] = remoteCode(serial, option, static_cast<uint16_t>(n * 13));
    }
}

LineSettings RadexModel::line() const {
    LineSettings line;
    line.baudRate = 1200;
    line.dataBits = 8;
    line.parity = Parity::None;
    line.stopBits = StopBits::One;
    return line;
}

std::vector<uint8_t> RadexModel::takeOutput() {
    std::vector<uint8_t> out;
    out.swap(output_);
    return out;
}

uint8_t RadexModel::code(uint8_t family) const {
    // The family's high nibble with the channel count in the low bits, e.g. 0xC0 | 4 gives 0xC4.
    return static_cast<uint8_t>(family | options_.channels);
}

void RadexModel::send(std::vector<uint8_t> response) {
    response.push_back(sum(response));
    output_.insert(output_.end(), response.begin(), response.end());
}

void RadexModel::receive(std::span<const uint8_t> bytes, Millis now) {
    pressUpTo(now);
    received_.insert(received_.end(), bytes.begin(), bytes.end());
    std::size_t at = 0;
    // A byte that starts no valid request (unknown command or bad sum) is skipped alone, so a
    // later 0x55 can still start a frame. An incomplete frame stops the scan and waits in
    // received_.
    while (at < received_.size()) {
        if (received_[at] != kStart) {
            ++at;
            continue;
        }
        if (received_.size() - at < 2)
            break;
        const uint8_t command = received_[at + 1];
        const std::size_t size = command == 0x00 ? kReadSize : command == 0x01 ? kWriteSize : 0;
        if (size == 0) {
            ++ignored_;
            ++at;
            continue;
        }
        if (received_.size() - at < size)
            break;
        const std::span<const uint8_t> request(received_.data() + at, size);
        if (sum(request.first(size - 1)) != request[size - 1]) {
            ++ignored_;
            ++at;
            continue;
        }
        handleRequest(request, now);
        at += size;
    }
    // Only bytes before the stop point go; an unfinished frame stays for the next call.
    received_.erase(received_.begin(), received_.begin() + static_cast<std::ptrdiff_t>(at));
}

void RadexModel::pressUpTo(Millis now) {
    if (!options_.teach)
        return;
    // Two presses, two seconds apart, each with the next rolling counter.
    while (presses_ < 2 && now >= options_.teach->at + Millis(2000) * presses_) {
        ++presses_;
        lastHeard_ = remoteCode(options_.teach->serial, 1, static_cast<uint16_t>(100 + presses_));
        heardUnreported_ = true;
    }
    // A press is reported only while a poll is pending; otherwise it waits, flagged in
    // heardUnreported_.
    if (heardUnreported_ && askedForHeard_)
        reportHeard();
}

// A press is reported as the learning state "heard" followed by the remote's code.
void RadexModel::reportHeard() {
    send({code(0xB0), 0xFF, 0, 0, 0, 0, 0, 0, 0});
    send({code(0xA0), 0, lastHeard_[0], lastHeard_[1], lastHeard_[2], lastHeard_[3], lastHeard_[4],
          lastHeard_[5], 0});
    heardUnreported_ = false;
    // Clearing both flags gives each poll at most one report.
    askedForHeard_ = false;
}

void RadexModel::handleRequest(std::span<const uint8_t> request, Millis now) {
    const unsigned address = static_cast<unsigned>(request[2]) << 8 | request[3];
    if (request[1] == 0x00 && address == 0xFFFF) {
        if (!options_.teach) {
            // No remote about: the learning state says nothing was heard.
            send({code(0xB0), 0, 0, 0, 0, 0, 0, 0, 0});
            return;
        }
        // The answer waits for the next press.
        askedForHeard_ = true;
        pressUpTo(now);
        return;
    }
    const int n = entryOf(address);
    if (n < 0) {
        ++ignored_;
        return;
    }
    // A write stores request bytes 4 to 9; either way the reply carries the entry's contents as
    // they now stand.
    if (request[1] == 0x01) {
        std::copy(request.begin() + 4, request.begin() + 10, table_[static_cast<std::size_t>(n)].begin());
        ++writes_;
    } else {
        ++reads_;
    }
    answerContents(static_cast<uint16_t>(address));
}

void RadexModel::answerContents(uint16_t address) {
    const Entry& e = table_[static_cast<std::size_t>(entryOf(address))];
    send({code(0xC0), static_cast<uint8_t>(address >> 8), static_cast<uint8_t>(address), e[0], e[1], e[2],
          e[3], e[4], e[5]});
}

}  // namespace panlink::sim
