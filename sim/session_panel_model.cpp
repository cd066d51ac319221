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
    return {"tarn2", "tarn3", "tarn4", "tarn5", "tarn6", "mira2", "mira4", "mira6", "vela"};
}

std::unique_ptr<SessionPanel> SessionPanel::make(std::string_view name, uint32_t seed) {
    DeviceKind kind = 0;
    if (name.size() == 5 && name.starts_with("tarn") && name[4] >= '2' && name[4] <= '6')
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
    const std::string tag = std::string("VER.") + kDigits[kind >> 4] + kDigits[kind & 0x0F];
    for (std::size_t i = 0; i < tag.size(); ++i)
        image_.at(i) = static_cast<uint8_t>(tag[i]);
    const std::vector<uint8_t> panel{0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC, 0xDE, 0xF0};
    const std::vector<uint8_t> computer{0x65, 0x43, 0x21, 0x0F, 0xED, 0xCB, 0xA9, 0x87};
    setPanelPassword(panel);
    setComputerPassword(computer);
    if (kind == kind::Vela) {
        // A Vela tags its memory "Velv", a byte and the version digit.
        const uint8_t tag[] = {'V', 'e', 'l', 'v', 0x01, '0'};
        image_.write(0, tag);
        velaMemory_ = std::make_unique<VelaMemoryModel>(image_, seed + 1);
        velaMemory_->fillEvents(40);
    }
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
        while (input_.size() > 3 && input_[0] == 1 && input_[1] == 1 && input_[2] == 1 && input_[3] == 1)
            input_.erase(input_.begin());
        std::size_t size = isVela() ? kVelaCommandFrame : kCommandFrame;
        if (isVela() && input_.size() >= 5 && VelaMemoryModel::requestSize(input_[3], input_[4]) != 0)
            size = VelaMemoryModel::requestSize(input_[3], input_[4]);
        if (input_.size() < size)
            return;
        if (!(input_[0] == 1 && input_[1] == 1 && input_[2] == 1)) {
            input_.erase(input_.begin());
            continue;
        }
        if (isVela()) {
            velaFrame();
        } else {
            tarnMiraFrame();
        }
    }
}

void SessionPanel::tarnMiraFrame() {
    std::vector<uint8_t> frame(input_.begin(), input_.begin() + kCommandFrame);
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
    if (!std::equal(expected.begin(), expected.end(), frame.begin() + 7)) {
        ++wrongPasswords;
        tarnMiraReply("NG", command, frame[4], 4);
        return;
    }
    switch (command) {
        case '1':
            awaitingStart_ = false;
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
            if (sessionOpen_)
                tarnMiraReply("OK", command, frame[4]);
            return;
        default:
            // Commands of the transfers are not served by this panel yet.
            tarnMiraReply("NG", command, frame[4], 1);
            return;
    }
}

void SessionPanel::tarnMiraReply(const char* tag, uint8_t command, uint8_t param, uint8_t error) {
    std::vector<uint8_t> reply(16, 0);
    reply[0] = 0x01;
    reply[1] = static_cast<uint8_t>(tag[0]);
    reply[2] = static_cast<uint8_t>(tag[1]);
    reply[3] = kind_;
    reply[4] = error != 0 ? static_cast<uint8_t>(0x80 | error) : key();
    for (std::size_t i = 5; i < 16; ++i)
        reply[i] = static_cast<uint8_t>(random_());
    reply[8] = command;
    reply[9] = param;
    DescrambleReply(reply, 15, 4);
    output_.insert(output_.end(), reply.begin(), reply.end());
}

void SessionPanel::velaFrame() {
    const std::size_t blockRequest = VelaMemoryModel::requestSize(input_[3], input_[4]);
    if (blockRequest != 0) {
        const std::vector<uint8_t> request(input_.begin(), input_.begin() + blockRequest);
        input_.erase(input_.begin(), input_.begin() + blockRequest);
        commands.push_back(request[3]);
        // Block requests are served only inside an open session.
        if (!sessionOpen_)
            return;
        const auto reply = velaMemory_->answer(request, keyRow_);
        output_.insert(output_.end(), reply.begin(), reply.end());
        return;
    }
    std::vector<uint8_t> frame(input_.begin(), input_.begin() + kVelaCommandFrame);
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
    if (!std::equal(expected.begin(), expected.end(), frame.begin() + 6)) {
        ++wrongPasswords;
        velaReply("ng");
        return;
    }
    wrongPasswords = 0;
    if (command == "ST") {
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
    const LineRequest request = lineRequest_;
    lineRequest_ = LineRequest::None;
    return request;
}

}  // namespace panlink::sim
