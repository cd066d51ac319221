/*
 * Simulates a tarn, mira or vela panel on its session line. connected sends a header, and receive
 * buffers bytes and finds frames that start with three 0x01 bytes, passing them to the Tarn/Mira
 * or Vela handlers. The handlers append replies to output_, which takeOutput drains. They share
 * the memory image, the event ring and the session state: sessionOpen_, awaitingStart_ and the
 * pending first write. Hang-up and call-back wishes wait in lineRequest_ until takeLineRequest
 * collects them. Test settings such as refuseEvery, ignoreNext, differEvery and corruptEchoEvery
 * inject refusals, silence, altered reads and damaged echoes.
 */
#include "sim/session_panel_model.h"

#include <algorithm>

#include "core/scramble.h"

namespace panlink::sim {

namespace {

// Where each family keeps its communication passwords: the panel's own (sent in the header) and the one the
// computer must present.
struct PasswordPlaces {
    std::size_t panel;
    std::size_t computer;
    std::size_t size;
};
// Vela keeps 8-byte passwords, the computer's at 144 before the panel's at 152. Kinds 0x60 to 0x6F
// keep 3 bytes at 120 and 123, every other kind at 216 and 219.
PasswordPlaces placesOf(DeviceKind kind) {
    if (kind == kind::Vela)
        return {152, 144, 8};
    if (kind >= 0x60 && kind <= 0x6F)
        return {120, 123, 3};
    return {216, 219, 3};
}

constexpr std::size_t kCommandFrame = 21;
constexpr std::size_t kVelaCommandFrame = 18;

}  // namespace

std::vector<std::string> SessionPanel::kindNames() {
    return {"tarn1", "tarn2", "tarn3", "tarn4", "tarn5", "tarn6", "mira2", "mira4", "mira6", "vela"};
}

std::unique_ptr<SessionPanel> SessionPanel::make(std::string_view name, uint32_t seed) {
    DeviceKind kind = 0;
    // A tarn name maps to kinds 1 to 6 by its digit, e.g. "tarn3" gives kind 3; an unknown name
    // leaves kind 0 and yields nullptr.
    if (name.size() == 5 && name.starts_with("tarn") && name[4] >= '1' && name[4] <= '6')
        kind = static_cast<DeviceKind>(name[4] - '0');
    if (name == "mira2")
        kind = kind::MiraV2;
    if (name == "mira4")
        kind = kind::MiraPlus;
    if (name == "mira6")
        kind = kind::MiraV6;
    if (name == "vela")
        kind = kind::Vela;
    if (kind == 0)
        return nullptr;
    return std::unique_ptr<SessionPanel>(new SessionPanel(kind, seed));
}

SessionPanel::SessionPanel(DeviceKind kind, uint32_t seed) : kind_(kind), random_(seed) {
    // A recognisable memory with the version tag the panel reports and passwords of its own.
    for (std::size_t i = 0; i < kImageSize; ++i)
        image_.at(i) = static_cast<uint8_t>(i * 7 + 3);
    static constexpr char kDigits[] = "0123456789ABCDEF";
    // The fill gives byte 0 the value 3 and byte 1 the value 10. The tag then writes the kind as
    // two hex digits, e.g. kind 5 gives "VER.05".
    const std::string tag = std::string("VER.") + kDigits[kind >> 4] + kDigits[kind & 0x0F];
    for (std::size_t i = 0; i < tag.size(); ++i)
        image_.at(i) = static_cast<uint8_t>(tag[i]);
    const std::vector<uint8_t> panel{0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC, 0xDE, 0xF0};
    const std::vector<uint8_t> computer{0x65, 0x43, 0x21, 0x0F, 0xED, 0xCB, 0xA9, 0x87};
    // The passwords are written after the fill so they overwrite it; only the first p.size bytes
    // are taken, so Tarn and Mira keep three of the eight.
    setPanelPassword(panel);
    setComputerPassword(computer);
    if (kind == kind::Vela) {
        // A Vela tags its memory "Velv", a byte and the version digit.
        const uint8_t tag[] = {'V', 'e', 'l', 'v', 0x01, '0'};
        // This overwrites the first six bytes again, replacing the VER tag. Only then is the
        // memory model made from image_, events_ and a seed one above the panel's.
        image_.write(0, tag);
        velaMemory_ = std::make_unique<VelaMemoryModel>(image_, events_, seed + 1);
    }
    // Forty events in the ring from its start; the rest of the ring is empty.
    for (uint8_t i = 0; i < 40; ++i)
        addEvent({static_cast<uint8_t>(0x10 + i % 32), static_cast<uint8_t>(i + 1), 0x0C, 0x21});
}

void SessionPanel::addEvent(std::array<uint8_t, 4> record) {
    // The newest record is the one followed by an empty record; a ring without one starts at record 0.
    std::size_t next = 0;
    for (std::size_t n = 0; n < kEventRecords; ++n) {
        const bool filled =
            std::any_of(events_.begin() + static_cast<long>(n * 4),
                        events_.begin() + static_cast<long>(n * 4 + 4), [](uint8_t b) { return b != 0; });
        const std::size_t after = (n + 1) % kEventRecords;
        const bool afterEmpty =
            std::all_of(events_.begin() + static_cast<long>(after * 4),
                        events_.begin() + static_cast<long>(after * 4 + 4), [](uint8_t b) { return b == 0; });
        if (filled && afterEmpty) {
            next = after;
            break;
        }
    }
    std::copy(record.begin(), record.end(), events_.begin() + static_cast<long>(next * 4));
    // Clearing the record after the new one makes the next call find this one as the newest.
    const std::size_t cleared = (next + 1) % kEventRecords;
    std::fill(events_.begin() + static_cast<long>(cleared * 4),
              events_.begin() + static_cast<long>(cleared * 4 + 4), uint8_t{0});
}

// Number of 16-byte configuration units a transfer may reach, e.g. 48 units cover image bytes 0 to
// 767.
int SessionPanel::configurationUnits() const {
    if (kind_ >= 0x60 && kind_ <= 0x6F)
        return 32;
    if (kind_ >= 0x06 && kind_ <= 0x0F)
        return 52;
    return 48;
}

std::vector<uint8_t> SessionPanel::panelPassword() const {
    const PasswordPlaces p = placesOf(kind_);
    const auto bytes = image_.span(p.panel, p.size);
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

std::vector<uint8_t> SessionPanel::computerPassword() const {
    const PasswordPlaces p = placesOf(kind_);
    const auto bytes = image_.span(p.computer, p.size);
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

void SessionPanel::setPanelPassword(std::span<const uint8_t> bytes) {
    const PasswordPlaces p = placesOf(kind_);
    for (std::size_t i = 0; i < p.size && i < bytes.size(); ++i)
        image_.at(p.panel + i) = bytes[i];
}

void SessionPanel::setComputerPassword(std::span<const uint8_t> bytes) {
    const PasswordPlaces p = placesOf(kind_);
    for (std::size_t i = 0; i < p.size && i < bytes.size(); ++i)
        image_.at(p.computer + i) = bytes[i];
}

uint8_t SessionPanel::key() {
    return static_cast<uint8_t>(random_() % 127);
}

void SessionPanel::connected(bool panelCalled) {
    // A new connection drops buffered input and any open session. awaitingStart_ lets repeatHeader
    // resend the header until a start command arrives.
    panelCalled_ = panelCalled;
    input_.clear();
    sessionOpen_ = false;
    awaitingStart_ = true;
    sendHeader();
}

void SessionPanel::disconnected() {
    input_.clear();
    sessionOpen_ = false;
    awaitingStart_ = false;
}

void SessionPanel::repeatHeader() {
    if (awaitingStart_)
        sendHeader();
}

void SessionPanel::sendHeader() {
    std::vector<uint8_t> header(13, 0);
    header[0] = 0x01;
    if (isVela()) {
        // State letter: 'a' armed, 'b' after three or more wrong passwords, 'c' otherwise. Then
        // come '5', a key, the 8-byte panel password, and an XOR of bytes 1 to 11 in byte 12,
        // taken before scrambling.
        header[1] = armed ? 'a' : (wrongPasswords >= 3 ? 'b' : 'c');
        header[2] = '5';
        header[3] = key();
        const auto password = panelPassword();
        std::copy(password.begin(), password.end(), header.begin() + 4);
        uint8_t check = 0;
        for (std::size_t i = 1; i <= 11; ++i)
            check ^= header[i];
        header[12] = check;
        ScrambleVelaFrame(header, 11, 3, keyRow_);
    } else {
        // The Tarn/Mira header carries "HI", the kind, the key, the 3-byte panel password and
        // random filler, with the key repeated at byte 11.
        header[1] = 'H';
        header[2] = 'I';
        header[3] = kind_;
        header[4] = key();
        const auto password = panelPassword();
        std::copy(password.begin(), password.end(), header.begin() + 5);
        for (std::size_t i : {8u, 9u, 10u, 12u})
            header[i] = static_cast<uint8_t>(random_());
        header[11] = header[4];
        DescrambleReply(header, 12, 4);
    }
    output_.insert(output_.end(), header.begin(), header.end());
}

void SessionPanel::receive(std::span<const uint8_t> bytes) {
    input_.insert(input_.end(), bytes.begin(), bytes.end());
    for (;;) {
        // A frame starts with three 0x01 bytes; anything before them is line noise.
        auto start = input_.begin();
        while (start != input_.end() && *start != 0x01)
            ++start;
        input_.erase(input_.begin(), start);
        // A run of more than three 0x01 bytes is cut to its last three, e.g. 01 01 01 01 X becomes
        // 01 01 01 X.
        while (input_.size() > 3 && input_[0] == 1 && input_[1] == 1 && input_[2] == 1 && input_[3] == 1)
            input_.erase(input_.begin());
        // Frame length: 21 for Tarn/Mira and 18 for a Vela command. For Vela, the block-request
        // size for the bytes at 3 and 4 takes over, or 19 for "OL", once five bytes are there to
        // read.
        std::size_t size = isVela() ? kVelaCommandFrame : kCommandFrame;
        if (isVela() && input_.size() >= 5 && VelaMemoryModel::requestSize(input_[3], input_[4]) != 0)
            size = VelaMemoryModel::requestSize(input_[3], input_[4]);
        if (isVela() && input_.size() >= 5 && input_[3] == 'O' && input_[4] == 'L')
            size = 19;
        if (input_.size() < size)
            return;
        // Without three leading 0x01 bytes there is no frame start: one byte is dropped and the
        // search repeats.
        if (!(input_[0] == 1 && input_[1] == 1 && input_[2] == 1)) {
            input_.erase(input_.begin());
            continue;
        }
        if (isVela()) {
            velaFrame();
        } else {
            // A frame is tried as on-line, then as a unit transfer, then as a plain command. When
            // a handler claims the frame but leaves consumed at 0, it needs more bytes, so the
            // loop waits for the next receive.
            std::size_t consumed = 0;
            if (onlineFrame(consumed)) {
                if (consumed == 0)
                    return;
            } else if (!unitFrame(consumed))
                tarnMiraFrame();
            else if (consumed == 0)
                return;  // the rest of a data frame is still on its way
        }
    }
}

void SessionPanel::tarnMiraFrame() {
    std::vector<uint8_t> frame(input_.begin(), input_.begin() + kCommandFrame);
    // Only a copy is descrambled, so input_ keeps the raw bytes when the check fails.
    DescrambleReply(frame, 16, 6);
    const bool intact = std::equal(frame.begin() + 3, frame.begin() + 10, frame.begin() + 10) &&
                        frame[17] == '!' && frame[18] == 0xFF && frame[19] == 0xFF && frame[20] == 0xFF;
    if (!intact) {
        // Not a whole frame: look for the next start.
        input_.erase(input_.begin());
        return;
    }
    input_.erase(input_.begin(), input_.begin() + kCommandFrame);
    const uint8_t command = frame[3];
    commands.push_back(command);
    const auto expected = computerPassword();
    // The computer password sits at bytes 7 to 9. A mismatch counts in wrongPasswords and gets
    // "NG" with error 4, which byte 4 of the reply carries as 0x84.
    if (!std::equal(expected.begin(), expected.end(), frame.begin() + 7)) {
        ++wrongPasswords;
        tarnMiraReply("NG", command, frame[4], 4);
        return;
    }
    switch (command) {
        case '1':
            awaitingStart_ = false;
            // A panel that was called and is set to call back answers "OK" and asks for the
            // call-back instead of opening the session.
            if (callsBack && !panelCalled_) {
                tarnMiraReply("OK", command, frame[4]);
                lineRequest_ = LineRequest::CallBack;
                return;
            }
            sessionOpen_ = true;
            // A panel that called the computer confirms with "OK", one that was called with "ST".
            tarnMiraReply(panelCalled_ ? "OK" : "ST", command, frame[4]);
            return;
        case 'A':
        case '&':
            tarnMiraReply("OK", command, frame[4]);
            sessionOpen_ = false;
            lineRequest_ = LineRequest::HangUp;
            return;
        case 0xAA:
            // Outside an open session this command gets no answer at all.
            if (sessionOpen_)
                tarnMiraReply("OK", command, frame[4]);
            return;
        default:
            // Commands of the transfers are not served by this panel yet.
            tarnMiraReply("NG", command, frame[4], 1);
            return;
    }
}

std::span<uint8_t> SessionPanel::units(int nb, int count) {
    // Units below 64 are the image in 16-byte steps; units from 64 on are the event ring, unit 64
    // its byte 0 and unit 65 its byte 16.
    if (nb < 64)
        return image_.span(static_cast<std::size_t>(nb) * 16, static_cast<std::size_t>(count) * 16);
    return std::span<uint8_t>(events_).subspan(static_cast<std::size_t>(nb - 64) * 16,
                                               static_cast<std::size_t>(count) * 16);
}

bool SessionPanel::refuseNow() {
    ++transferFrames_;
    // refuseNext is used up first. Then every refuseEvery-th frame counted here is refused, the
    // frames refuseNext took included; e.g. with refuseEvery 3, frames 3, 6 and 9.
    if (refuseNext > 0) {
        --refuseNext;
        return true;
    }
    return refuseEvery > 0 && transferFrames_ % refuseEvery == 0;
}

bool SessionPanel::unitFrame(std::size_t& consumed) {
    // Offsets 3..9 and their copy at 10..16 are scrambled the same way in every request.
    std::vector<uint8_t> head(input_.begin(), input_.begin() + kCommandFrame);
    DescrambleReply(head, 16, 6);
    const uint8_t command = head[3];
    // 'u' and 'R' are only the 21-byte head. 0xA5 and 'Z' add 16 << wb data bytes; e.g. wb 2 adds
    // 64, making an 85-byte frame.
    const bool carriesData = command == 0xA5 || command == 'Z';
    if (!carriesData && command != 'u' && command != 'R')
        return false;
    if (!std::equal(head.begin() + 3, head.begin() + 10, head.begin() + 10))
        return false;
    const uint8_t wb = head[4];
    const uint8_t nb = head[5];
    std::vector<uint8_t> frame;
    if (carriesData) {
        // A wb above 3 cannot start a data frame: one byte is dropped, and consumed 1 keeps the
        // receive loop going.
        if (wb > 3) {
            input_.erase(input_.begin());
            consumed = 1;
            return true;
        }
        const std::size_t length = std::size_t{16} << wb;
        // True with consumed still 0 makes receive wait for the rest of the data.
        if (input_.size() < kCommandFrame + length)
            return true;
        frame.assign(input_.begin(), input_.begin() + static_cast<long>(kCommandFrame + length));
        DescrambleReply(frame, 17 + length, 6);
        const bool intact = frame[17] == '=' && frame[18 + length] == 0xFF && frame[19 + length] == 0xFF &&
                            frame[20 + length] == 0xFF;
        if (!intact) {
            input_.erase(input_.begin());
            consumed = 1;
            return true;
        }
    } else {
        if (!(input_[17] == '!' && input_[18] == 0xFF && input_[19] == 0xFF && input_[20] == 0xFF))
            return false;
        frame = head;
    }
    consumed = frame.size();
    input_.erase(input_.begin(), input_.begin() + static_cast<long>(frame.size()));
    commands.push_back(command);
    // The frame is logged in commands, then dropped without an answer.
    if (ignoreNext > 0) {
        --ignoreNext;
        return true;
    }

    const auto expected = computerPassword();
    if (!std::equal(expected.begin(), expected.end(), frame.begin() + 7)) {
        ++wrongPasswords;
        tarnMiraReply("NG", command, wb, 4, nb);
        return true;
    }
    if (!sessionOpen_) {
        tarnMiraReply("NG", command, wb, 1, nb);
        return true;
    }
    // The range must end within configurationUnits, or for 'u' lie in units 64 to 127; e.g. nb 64
    // with wb 3 reads event bytes 0 to 127.
    const int count = wb <= 3 ? 1 << wb : 0;
    const bool configuration = nb + count <= configurationUnits();
    const bool events = nb >= 64 && nb + count <= 128;
    // 'R' is acknowledged once the password and session checks pass, with no range or refusal
    // check.
    if (command == 'R') {
        tarnMiraReply("OK", command, wb, 0, nb);
        return true;
    }
    if (count == 0 || (!configuration && !(command == 'u' && events)) || refuseNow()) {
        tarnMiraReply("NG", command, wb, 0, nb);
        return true;
    }
    const std::span<const uint8_t> data(frame.begin() + 18, frame.size() - kCommandFrame);
    switch (command) {
        case 'u': {
            std::vector<uint8_t> bytes;
            const auto memory = units(nb, count);
            bytes.assign(memory.begin(), memory.end());
            // The middle byte of every differEvery-th read reply is flipped with 0x5A, byte 8 of a
            // 16-byte read; the memory itself stays as it was.
            if (differEvery > 0 && ++unitReads_ % differEvery == 0)
                bytes[bytes.size() / 2] ^= 0x5A;
            tarnMiraReply("OK", command, wb, 0, nb, bytes);
            return true;
        }
        case 0xA5:
            // The first step only keeps its data and unit; memory is not touched yet.
            firstWrite_.assign(data.begin(), data.end());
            firstWriteNb_ = nb;
            tarnMiraReply("OK", command, wb, 0, nb);
            return true;
        default:
            // The second write step commits what both steps carried alike.
            if (firstWriteNb_ != nb ||
                !std::equal(data.begin(), data.end(), firstWrite_.begin(), firstWrite_.end())) {
                tarnMiraReply("NG", command, wb, 0, nb);
                return true;
            }
            // Resetting firstWriteNb_ makes a repeated 'Z' without a new 0xA5 be refused.
            std::copy(data.begin(), data.end(), units(nb, count).begin());
            writes.emplace_back(nb, count);
            firstWriteNb_ = -1;
            tarnMiraReply("OK", command, wb, 0, nb);
            return true;
    }
}

void SessionPanel::tarnMiraReply(const char* tag, uint8_t command, uint8_t param, uint8_t error, uint8_t nb,
                                 std::span<const uint8_t> data) {
    // The command, param and nb are echoed at bytes 8 to 10 over the random filler, and any data
    // follows from byte 16.
    std::vector<uint8_t> reply(16 + data.size(), 0);
    reply[0] = 0x01;
    reply[1] = static_cast<uint8_t>(tag[0]);
    reply[2] = static_cast<uint8_t>(tag[1]);
    reply[3] = kind_;
    reply[4] = error != 0 ? static_cast<uint8_t>(0x80 | error) : key();
    for (std::size_t i = 5; i < 16; ++i)
        reply[i] = static_cast<uint8_t>(random_());
    reply[8] = command;
    reply[9] = param;
    reply[10] = nb;
    std::copy(data.begin(), data.end(), reply.begin() + 16);
    DescrambleReply(reply, reply.size() - 1, 4);
    const bool transfer = command == 'u' || command == 0xA5 || command == 'Z' || command == 'R';
    // The damaged byte cycles with the count; e.g. with corruptEchoEvery 1, reply 1 hits byte 9,
    // reply 2 byte 10 and reply 3 byte 8.
    if (transfer && corruptEchoEvery > 0 && ++transferReplies_ % corruptEchoEvery == 0) {
        // The answered command, WB and NB in turn, damaged after scrambling as the line would.
        reply[8 + static_cast<std::size_t>(transferReplies_ / corruptEchoEvery % 3)] ^= 0x24;
    }
    output_.insert(output_.end(), reply.begin(), reply.end());
}

void SessionPanel::velaFrame() {
    if (input_[3] == 'O' && input_[4] == 'L') {
        velaOnlineFrame();
        return;
    }
    const std::size_t blockRequest = VelaMemoryModel::requestSize(input_[3], input_[4]);
    if (blockRequest != 0) {
        const std::vector<uint8_t> request(input_.begin(), input_.begin() + blockRequest);
        input_.erase(input_.begin(), input_.begin() + blockRequest);
        commands.push_back(request[3]);
        // Block requests are served only inside an open session.
        if (!sessionOpen_)
            return;
        // The status blocks are refreshed from the on-line panel first: block i from on-line block
        // 0x41 + 2i.
        for (std::size_t i = 0; i < velaMemory_->status.size(); ++i)
            velaMemory_->status[i] = online_.velaBlock(static_cast<uint8_t>(0x41 + 2 * i));
        auto reply = velaMemory_->answer(request, keyRow_);
        if (corruptEchoEvery > 0 && !reply.empty() && ++transferReplies_ % corruptEchoEvery == 0) {
            // The block number the reply echoes, after the leading 0x01 bytes and the tag.
            std::size_t start = 0;
            // start ends on the last leading 0x01, e.g. a reply opening 01 01 01 gives start 2 and
            // damages byte 6.
            while (start + 1 < reply.size() && reply[start + 1] == 0x01)
                ++start;
            if (start + 4 < reply.size())
                reply[start + 4] ^= 0x24;
        }
        output_.insert(output_.end(), reply.begin(), reply.end());
        return;
    }
    std::vector<uint8_t> frame(input_.begin(), input_.begin() + kVelaCommandFrame);
    // After ScrambleVelaFrame on the copy, bytes 3 to 14 must XOR to zero and be followed by three
    // 0xFF.
    ScrambleVelaFrame(frame, 13, 5, keyRow_);
    uint8_t check = 0;
    for (std::size_t i = 3; i <= 14; ++i)
        check ^= frame[i];
    if (check != 0 || frame[15] != 0xFF || frame[16] != 0xFF || frame[17] != 0xFF) {
        input_.erase(input_.begin());
        return;
    }
    input_.erase(input_.begin(), input_.begin() + kVelaCommandFrame);
    const std::string command{static_cast<char>(frame[3]), static_cast<char>(frame[4])};
    commands.push_back(frame[3]);
    const auto expected = computerPassword();
    // The 8-byte password is at 6 to 13. A correct one resets wrongPasswords, which the next
    // header's state letter reads.
    if (!std::equal(expected.begin(), expected.end(), frame.begin() + 6)) {
        ++wrongPasswords;
        velaReply("ng");
        return;
    }
    wrongPasswords = 0;
    if (command == "ST") {
        // The call-back answer comes only while a start is awaited; since it clears
        // awaitingStart_, a later ST opens the session.
        if (awaitingStart_ && callsBack && !panelCalled_) {
            awaitingStart_ = false;
            velaReply("sd");
            lineRequest_ = LineRequest::CallBack;
            return;
        }
        awaitingStart_ = false;
        sessionOpen_ = true;
        velaReply("st");
    } else if (command == "SP" || command == "SZ") {
        velaReply(command == "SP" ? "sp" : "sz");
        sessionOpen_ = false;
        lineRequest_ = LineRequest::HangUp;
    } else {
        velaReply("ng");
    }
}

void SessionPanel::velaReply(const char* tag) {
    // Same layout as the Vela header: the tag, a key, eight random bytes and the XOR of bytes 1 to
    // 11 at byte 12, then scrambled with keyRow_.
    std::vector<uint8_t> reply(13, 0);
    reply[0] = 0x01;
    reply[1] = static_cast<uint8_t>(tag[0]);
    reply[2] = static_cast<uint8_t>(tag[1]);
    reply[3] = key();
    for (std::size_t i = 4; i < 12; ++i)
        reply[i] = static_cast<uint8_t>(random_());
    uint8_t check = 0;
    for (std::size_t i = 1; i <= 11; ++i)
        check ^= reply[i];
    reply[12] = check;
    ScrambleVelaFrame(reply, 11, 3, keyRow_);
    output_.insert(output_.end(), reply.begin(), reply.end());
}

std::vector<uint8_t> SessionPanel::takeOutput() {
    std::vector<uint8_t> out;
    out.swap(output_);
    return out;
}

SessionPanel::LineRequest SessionPanel::takeLineRequest() {
    // The pending request is handed out once and reset to None.
    const LineRequest request = lineRequest_;
    lineRequest_ = LineRequest::None;
    return request;
}

}  // namespace panlink::sim
