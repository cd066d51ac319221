/*
 * Simulates the module on its serial line. receive gathers bytes into "$" … CR LF frames,
 * handleFrame checks each frame's checksum and turns its hex pairs into a payload whose first byte
 * is the request code, and answer encodes the reply the same way into output_ until takeOutput
 * hands it over. The 1024-byte memory is filled by factoryMemory at construction, then read or
 * written in 16-byte blocks once a login request (0x01) has succeeded. The status replies are
 * computed from the time passed in, so the same time always gives the same answer.
 */
#include "sim/gatra_model.h"

#include <algorithm>
#include <cstring>

namespace panlink::sim {

namespace {

// The module's memory as it leaves the factory: texts blank, every telephone nibble the filler F.
void factoryMemory(std::array<uint8_t, 1024>& memory, GatraModel::Variant variant) {
    // Zeroing first leaves every byte that the variant's layout below does not set at 0.
    memory.fill(0);
    if (variant == GatraModel::Variant::Gatra) {
        // The first 320 bytes are 32-byte text slots. The four input texts go into the slots at 0,
        // 32, 64 and 96 without a terminator, so the rest of each slot stays blank.
        for (std::size_t i = 0; i < 320; ++i)
            memory[i] = ' ';
        const char* texts[] = {"Wejscie 1 naruszone", "Wejscie 2 naruszone", "Wejscie 3 naruszone",
                               "Wejscie 4 naruszone"};
        for (std::size_t n = 0; n < 4; ++n)
            std::memcpy(&memory[32 * n], texts[n], std::strlen(texts[n]));
        std::fill(memory.begin() + 320, memory.begin() + 624, 0xFF);  // numbers, SMS centre
        std::fill(memory.begin() + 762, memory.begin() + 856, 0xFF);  // passwords, prefixes, codes, PIN
        memory[856] = 2;
        memory[857] = 5;
        memory[858] = 30;
        std::fill(memory.begin() + 864, memory.begin() + 869, 0xFF);
        std::fill(memory.begin() + 872, memory.begin() + 877, 0xFF);
        memory[877] = 0xE0;  // no blocking input
    } else {
        // The S1 and S2 layout only marks these ranges with the 0xFF filler and sets two bytes;
        // everything else stays zero.
        std::fill(memory.begin(), memory.begin() + 8, 0xFF);
        std::fill(memory.begin() + 26, memory.begin() + 35, 0xFF);
        std::fill(memory.begin() + 40, memory.begin() + 80, 0xFF);
        memory[110] = memory[111] = 0x33;
    }
}

// Accepts both letter cases because incoming digits and checksums may use either, though answer
// always writes uppercase. Any other character gives nullopt, which makes handleFrame drop the
// whole frame.
std::optional<unsigned> digitValue(char c) {
    if (c >= '0' && c <= '9')
        return static_cast<unsigned>(c - '0');
    if (c >= 'A' && c <= 'F')
        return static_cast<unsigned>(c - 'A' + 10);
    if (c >= 'a' && c <= 'f')
        return static_cast<unsigned>(c - 'a' + 10);
    return std::nullopt;
}

}  // namespace

// Exact, case-sensitive comparison, so "Gatra" gives nullopt.
std::optional<GatraModel::Variant> gatraVariantNamed(std::string_view name) {
    if (name == "gatra")
        return GatraModel::Variant::Gatra;
    if (name == "gatra-s1")
        return GatraModel::Variant::S1;
    if (name == "gatra-s2")
        return GatraModel::Variant::S2;
    return std::nullopt;
}

// version_ starts as the variant's default. An options version is used only if it has exactly four
// characters, so "4.1" is silently ignored and the default stays.
GatraModel::GatraModel(Options options) : options_(std::move(options)) {
    switch (options_.variant) {
        case Variant::Gatra:
            name_ = "gatra";
            version_ = "4.09";
            break;
        case Variant::S1:
            name_ = "gatra-s1";
            version_ = "1.10";
            break;
        case Variant::S2:
            name_ = "gatra-s2";
            version_ = "2.10";
            break;
    }
    if (options_.version.size() == 4)
        version_ = options_.version;
    factoryMemory(memory_, options_.variant);
    if (options_.variant == Variant::Gatra) {
        // The DWNL password at 756, six characters: blank-padded by the 4.00 to 4.08 firmware.
        const bool blanks = version_ < "4.09";
        // A longer code is cut to six characters. A shorter one is padded, so "1234" on 4.05
        // becomes "1234  ", and on 4.09 becomes "1234" followed by two zero bytes.
        for (std::size_t i = 0; i < 6; ++i)
            memory_[756 + i] = i < options_.loginCode.size() ? static_cast<uint8_t>(options_.loginCode[i])
                                                             : (blanks ? ' ' : 0);
    }
}

std::size_t GatraModel::memorySize() const {
    switch (options_.variant) {
        case Variant::Gatra:
            return 1024;
        case Variant::S2:
            return 528;
        case Variant::S1:
            // For S1 the size depends on the firmware: "1.05" gives 80, "1.08" gives 112, and
            // "1.10" gives 160.
            if (version_ < "1.08")
                return 80;
            return version_ == "1.08" ? 112 : 160;
    }
    // Reached only for a value outside the three enumerators.
    return 1024;
}

LineSettings GatraModel::line() const {
    LineSettings line;
    line.baudRate = options_.speed;
    line.dataBits = 8;
    line.parity = Parity::None;
    line.stopBits = StopBits::One;
    return line;
}

std::vector<uint8_t> GatraModel::takeOutput() {
    std::vector<uint8_t> out;
    // Swapping hands over everything gathered so far and leaves output_ empty for the next
    // replies.
    out.swap(output_);
    return out;
}

void GatraModel::receive(std::span<const uint8_t> bytes, Millis now) {
    // The buffer persists across calls, so a frame may arrive split over several chunks, and one
    // chunk may hold several frames; the loop takes them in turn.
    received_.append(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    for (;;) {
        const auto dollar = received_.find('$');
        if (dollar == std::string::npos) {
            // Without any '$' nothing in the buffer can start a frame, so all of it is dropped.
            received_.clear();
            return;
        }
        received_.erase(0, dollar);
        const auto end = received_.find("\r\n");
        if (end == std::string::npos) {
            // A frame that never gets its CR LF would grow without bound. Beyond 256 bytes the
            // leading '$' is dropped, so the next call searches from a later '$'.
            if (received_.size() > 256)
                received_.erase(0, 1);
            return;
        }
        const std::string frame = received_.substr(0, end);
        // The frame passed on excludes the CR LF; erasing end + 2 removes those two bytes as well.
        received_.erase(0, end + 2);
        handleFrame(frame, now);
    }
}

// Appends "$", the hex digits, the checksum that makes their character sum 255, CR LF.
void GatraModel::answer(std::vector<uint8_t> payload) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string text = "$";
    unsigned sum = 0;
    for (uint8_t byte : payload) {
        for (char c : {kDigits[byte >> 4], kDigits[byte & 15]}) {
            text += c;
            sum += static_cast<unsigned char>(c);
        }
    }
    // Example: for payload {0x81} the digits "81" sum to 56 + 49 = 105, so check = 150 = 0x96 and
    // the text sent is "$8196\r\n". A sum of 0 mod 256 gives "FF".
    const unsigned check = 255 - sum % 256;
    text += kDigits[check >> 4];
    text += kDigits[check & 15];
    text += "\r\n";
    output_.insert(output_.end(), text.begin(), text.end());
}

bool GatraModel::loginMatches(std::span<const uint8_t> code) const {
    std::string expected;
    if (options_.variant == Variant::Gatra) {
        // Reads at most six bytes and stops at the first one outside printable ASCII, so the zero
        // padding written by newer firmware ends the expected code.
        for (std::size_t i = 0; i < 6 && memory_[756 + i] >= 0x20 && memory_[756 + i] < 0x80; ++i)
            expected += static_cast<char>(memory_[756 + i]);
    } else {
        expected = options_.loginCode.empty() ? "000000" : options_.loginCode;
    }
    std::string given(code.begin(), code.end());
    // Trailing blanks pad the code on the line and in the memory alike.
    while (!given.empty() && given.back() == ' ')
        given.pop_back();
    // Both sides lose their blanks, so "1234" matches "1234  ". The comparison is case-sensitive,
    // and an empty given code matches an empty expected one.
    while (!expected.empty() && expected.back() == ' ')
        expected.pop_back();
    return given == expected;
}

void GatraModel::handleFrame(std::string_view frame, Millis now) {
    // "$", the digits, two checksum digits.
    if (frame.size() < 5)
        return;
    // The digits are everything between the '$' and the two checksum characters; the size check
    // above guarantees at least two of them.
    const std::string_view digits = frame.substr(1, frame.size() - 3);
    unsigned sum = 0;
    for (char c : digits)
        sum += static_cast<unsigned char>(c);
    const auto high = digitValue(frame[frame.size() - 2]);
    const auto low = digitValue(frame[frame.size() - 1]);
    // Valid when the digit sum mod 256 plus the checksum value equals 255, mirroring answer.
    // Frames that fail this, or have an odd digit count, are dropped without a reply and without
    // counting in ignored_.
    if (!high || !low || sum % 256 + (*high * 16 + *low) != 255 || digits.size() % 2 != 0)
        return;
    std::vector<uint8_t> payload;
    for (std::size_t i = 0; i < digits.size(); i += 2) {
        const auto a = digitValue(digits[i]);
        const auto b = digitValue(digits[i + 1]);
        if (!a || !b)
            return;
        payload.push_back(static_cast<uint8_t>(*a * 16 + *b));
    }

    // payload is never empty here, because at least two digits were decoded.
    const uint8_t code = payload[0];
    switch (code) {
        case 0x00: {
            std::vector<uint8_t> reply{0x80};
            reply.insert(reply.end(), version_.begin(), version_.end());
            if (options_.variant == Variant::Gatra) {
                // The identity record: version, a text, an unused position, a second text, the engine.
                std::string record = version_ + "GSM Gatra  " + " " + "Orvex modul GSM - karta SIM OK   ";
                record.resize(48, ' ');
                // assign replaces the version-only reply built above for the other variants.
                reply.assign({0x80});
                reply.insert(reply.end(), record.begin(), record.end());
                reply.push_back(40);  // SIM300C
            }
            answer(std::move(reply));
            return;
        }
        case 0x01:
            // Every attempt replaces the login state, so a wrong code also logs out a session that
            // had succeeded.
            loggedIn_ = loginMatches(std::span<const uint8_t>(payload).subspan(1));
            answer({static_cast<uint8_t>(loggedIn_ ? 0x81 : 0x82)});
            return;
        case 0x03:
        case 0x04: {
            // A read carries the code and two address bytes; a write carries those plus the 16
            // data bytes.
            const std::size_t expected = code == 0x03 ? 3 : 3 + 16;
            // The address is big-endian. A payload too short to hold it gets memorySize(), which
            // the range check below is sure to reject.
            const std::size_t address = payload.size() >= 3 ? (payload[1] << 8 | payload[2]) : memorySize();
            // Blocks must be 16-aligned and lie wholly inside the variant's size; on an S1 at
            // "1.08" (112 bytes) the last block starts at 96. Refused requests get no reply.
            if (!loggedIn_ || payload.size() != expected || address % 16 != 0 ||
                address + 16 > memorySize()) {
                ++ignored_;
                return;
            }
            if (code == 0x03) {
                std::vector<uint8_t> reply{0x83};
                reply.insert(reply.end(), memory_.begin() + static_cast<std::ptrdiff_t>(address),
                             memory_.begin() + static_cast<std::ptrdiff_t>(address + 16));
                answer(std::move(reply));
            } else {
                std::copy(payload.begin() + 3, payload.end(),
                          memory_.begin() + static_cast<std::ptrdiff_t>(address));
                ++writes_;
                answer({0x84});
            }
            return;
        }
        case 0x05:
            if (!loggedIn_) {
                ++ignored_;
                return;
            }
            answer(shortStatus(now));
            return;
        case 0x0D:
            // Only the Gatra from firmware 4.04 knows the long form.
            if (!loggedIn_ || options_.variant != Variant::Gatra || version_ < "4.04") {
                ++ignored_;
                return;
            }
            answer(longStatus(now));
            return;
        default:
            ++ignored_;
            return;
    }
}

// The signal level wanders over 0..7 once a minute, input 1 is violated for 4 s of every 10, and the
// registration drops for 5 s of every 30.
std::vector<uint8_t> GatraModel::shortStatus(Millis now) const {
    // Example at 100 s: level = 100 / 8 % 8 = 4, so outputs = 4 << 5 | 0x02 = 0x82. Input 1 is set
    // because 100 % 10 = 0 < 4, and 100 % 30 = 10 leaves the registration up, giving {0x85, 0x01,
    // 0x82, 0x00}.
    const auto seconds = static_cast<uint64_t>(now.count() / 1000);
    // The level changes every 8 s and runs through 0..7 in 64 s.
    const uint8_t level = static_cast<uint8_t>(seconds / 8 % 8);
    const uint8_t inputs = (seconds % 10) < 4 ? 0x01 : 0x00;
    const bool registrationLost = seconds % 30 >= 25;
    const uint8_t outputs = static_cast<uint8_t>(level << 5 | 0x02);
    const uint8_t lines = registrationLost ? 0x04 : 0x00;
    return {0x85, inputs, outputs, lines};
}

std::vector<uint8_t> GatraModel::longStatus(Millis now) const {
    const auto seconds = static_cast<uint64_t>(now.count() / 1000);
    const bool registrationLost = seconds % 30 >= 25;
    // The reply is 29 bytes; every byte not set below stays 0.
    std::vector<uint8_t> reply(29, 0);
    reply[0] = 0x8D;
    // The signal runs over 5..14 and changes every 8 s, so OR-ing it with 0x10 never touches bit
    // 4. At 100 s it is 5 + 12 % 10 = 7, so byte 20 is 0x17.
    const uint8_t signal = static_cast<uint8_t>(5 + seconds / 8 % 10);
    // At 27 s, 27 % 30 = 27 ≥ 25, so byte 20 becomes 0x02 and byte 27 becomes 1.
    reply[20] = registrationLost ? 0x02 : static_cast<uint8_t>(0x10 | signal);
    reply[27] = registrationLost ? 0x01 : 0x00;
    return reply;
}

}  // namespace panlink::sim
