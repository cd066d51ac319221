/*
 * Simulates a dial-up modem with panels reachable by number. receive first advances the clock
 * through tick, then routes each byte to the command parser or, in data mode, to the connected
 * panel, and finally collects the panel's output. tick moves the call along by comparing the time
 * with optional deadlines, going from Command through Dialling and WaitCarrier to Data; hangUp
 * returns to Command from any of these. The options_.panels vector owns the panels, while
 * dialled_, connected_, caller_ and callBackPanel_ are plain pointers into it, which nothing here
 * resizes.
 */
#include "sim/hayes_modem_model.h"

#include <algorithm>
#include <cctype>

namespace panlink::sim {

namespace {

// How long the telephone line takes for each step of a call.
constexpr Millis kDialTime{1200};
// The dial time is 1200 ms plus 60 ms for each dialled character. Rings come every 5 s, ten of
// them. An unanswered dial gives up after 120 s, and a callback rings 3 s after the hang-up.
constexpr Millis kCarrierTime{1500};
constexpr Millis kRingCadence{5000};
constexpr int kRingsBeforeGivingUp = 10;
constexpr Millis kNoAnswer{120000};  // S7=120
constexpr Millis kHeaderRepeat{5000};
constexpr int kHeaderRepeats = 6;
constexpr Millis kCallBackDelay{3000};
constexpr Millis kDoubleCallWindow{60000};

// Only decimal digits count, so "12-34 56" and "123456" reach the same panel.
std::string digitsOf(const std::string& number) {
    std::string digits;
    for (char c : number) {
        if (std::isdigit(static_cast<unsigned char>(c)))
            digits += c;
    }
    return digits;
}

}  // namespace

HayesModem::HayesModem(HayesOptions options) : options_(std::move(options)) {}

LineSettings HayesModem::line() const {
    // Paced at the telephone line's speed; the serial side takes whatever the computer sets.
    return LineSettings{options_.connectSpeed, 8, Parity::None, StopBits::One};
}

SessionPanel* HayesModem::panel(const std::string& number) {
    LinePanel* found = find(digitsOf(number));
    return found ? found->panel.get() : nullptr;
}

// When several panels share the same digits, the first one in options_.panels wins.
LinePanel* HayesModem::find(const std::string& digits) {
    for (LinePanel& p : options_.panels) {
        if (digitsOf(p.number) == digits)
            return &p;
    }
    return nullptr;
}

void HayesModem::say(const std::string& text) {
    output_.insert(output_.end(), text.begin(), text.end());
}

void HayesModem::result(Result code) {
    // In V0 form a code is its number and a CR; CONNECT, for example, becomes "1\r".
    if (!verbose_) {
        say(std::to_string(static_cast<int>(code)) + "\r");
        return;
    }
    switch (code) {
        case Result::Ok:
            say("\r\nOK\r\n");
            break;
        case Result::Connect:
            say("\r\nCONNECT " + std::to_string(options_.connectSpeed) + "\r\n");
            break;
        case Result::Ring:
            say("\r\nRING\r\n");
            break;
        case Result::NoCarrier:
            say("\r\nNO CARRIER\r\n");
            break;
        case Result::Error:
            say("\r\nERROR\r\n");
            break;
    }
}

void HayesModem::receive(std::span<const uint8_t> bytes, Millis now) {
    // Timers catch up before any byte is handled, so a byte arriving after a deadline sees the
    // state that deadline produced.
    tick(now);
    for (uint8_t b : bytes) {
        // The state is checked per byte because a hang-up detected by dataByte switches to command
        // mode in the middle of a chunk, and the bytes after it are then parsed as commands.
        if (state_ == State::Data) {
            dataByte(b);
        } else {
            commandByte(b, now);
        }
    }
    pumpPanel(now);
}

void HayesModem::commandByte(uint8_t byte, Millis now) {
    // The echo includes the CR that ends the line.
    if (echo_)
        output_.push_back(byte);
    // Any character ends a dial or an answer in progress, as on a real modem; it then starts a new line.
    if (state_ == State::Dialling || state_ == State::WaitCarrier) {
        // The aborting byte is still added to the command line below.
        hangUp(false);
        result(Result::NoCarrier);
    }
    if (byte == '\r') {
        std::string line;
        line.swap(lineBuffer_);
        // Leading blanks and LFs are stripped. An empty line gives no reply at all, not even OK.
        const auto at = line.find_first_not_of(" \n");
        if (at != std::string::npos)
            line = line.substr(at);
        if (!line.empty())
            execute(line, now);
        return;
    }
    if (byte == '\n')
        return;
    // Characters beyond 256 are dropped until the next CR, so an overlong line is executed cut
    // short.
    if (lineBuffer_.size() < 256)
        lineBuffer_ += static_cast<char>(byte);
}

void HayesModem::execute(const std::string& text, Millis now) {
    // commandLines_ keeps the text as typed; only the copy used for parsing is uppercased, so "at"
    // works too.
    commandLines_.push_back(text);
    std::string line;
    for (char c : text)
        line += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (line.size() < 2 || line.compare(0, 2, "AT") != 0) {
        result(Result::Error);
        return;
    }
    std::size_t i = 2;
    // Reads the digits at i and moves i past them, returning fallback when there are none; "E"
    // alone therefore means E0.
    auto number = [&](int fallback) {
        int value = 0;
        bool any = false;
        while (i < line.size() && std::isdigit(static_cast<unsigned char>(line[i]))) {
            value = value * 10 + (line[i] - '0');
            ++i;
            any = true;
        }
        return any ? value : fallback;
    };
    while (i < line.size()) {
        const char c = line[i++];
        switch (c) {
            case ' ':
                break;
            case 'Z':
                // Z resets echo and verbose and hangs up before the rest of the line is parsed.
                number(0);
                echo_ = true;
                verbose_ = true;
                hangUp(false);
                break;
            case 'E':
                echo_ = number(0) != 0;
                break;
            case 'V':
                verbose_ = number(0) != 0;
                break;
            case 'Q':
            case 'X':
            case 'M':
            case 'L':
            case 'B':
            case 'N':
            case 'W':
                number(0);
                break;
            case 'S': {
                // Register numbers and values are read and discarded: "ATS0=1" and "ATS7?" both
                // just get OK.
                number(0);
                if (i < line.size() && line[i] == '=') {
                    ++i;
                    number(0);
                } else if (i < line.size() && line[i] == '?') {
                    ++i;
                }
                break;
            }
            case '&':
            case '\\':
                // "AT&F" passes and "AT&" gives ERROR. Settings parsed earlier on the same line
                // stay changed, so "ATE0&" turns echo off and still replies ERROR.
                if (i >= line.size() || !std::isalpha(static_cast<unsigned char>(line[i]))) {
                    result(Result::Error);
                    return;
                }
                ++i;
                number(0);
                break;
            case '+':
                // Extended commands take the rest of the line.
                i = line.size();
                break;
            case 'H':
                number(0);
                hangUp(false);
                break;
            case 'A':
            case 'O':
                if (c == 'O')
                    number(0);
                // No OK follows A or O; the result comes later from tick as CONNECT or NO CARRIER.
                startCall(nullptr, false, now);
                return;
            case 'D': {
                if (i < line.size() && line[i] == 'R') {
                    // Originate in answer mode: the same as answering here.
                    startCall(nullptr, false, now);
                    return;
                }
                if (i < line.size() && (line[i] == 'T' || line[i] == 'P'))
                    ++i;
                std::string dialled;
                bool stay = false;
                // "ATDT123;" dials "123" and stops at the ';'. Blanks and dashes stay in dialled,
                // where they lengthen the dial time without changing which panel is found.
                for (; i < line.size(); ++i) {
                    if (line[i] == ';') {
                        stay = true;
                        break;
                    }
                    dialled += line[i];
                }
                dialled_ = find(digitsOf(dialled));
                dialledWithReturn_ = stay;
                // Only a dial that reaches a known panel is recorded for the double-call count.
                if (dialled_)
                    rungAt_.push_back({dialled_, now});
                state_ = State::Dialling;
                // Example: "ATDT5551234" dials seven characters, so dialling takes 1200 + 7 * 60 =
                // 1620 ms.
                dialDoneAt_ = now + kDialTime + Millis(60 * static_cast<long long>(dialled.size()));
                // With ';' there is no give-up timer, because tick returns to command mode with OK
                // once dialling is done. dialled_ then survives for a later ATA, since no hang-up
                // clears it.
                noCarrierAt_ = stay ? std::nullopt : std::optional<Millis>(now + kNoAnswer);
                return;
            }
            default:
                result(Result::Error);
                return;
        }
    }
    result(Result::Ok);
}

void HayesModem::startCall(LinePanel* panel, bool panelCalled, Millis now) {
    (void)panel;
    // Answering: a panel that rings the computer, or the panel whose telephone the computer dialled.
    if (caller_) {
        connected_ = caller_;
        connectedPanelCalled_ = true;
        caller_ = nullptr;
        nextRingAt_.reset();
    } else if (dialled_) {
        bool answers = true;
        if (dialled_->doubleCall) {
            // Only a call that follows an earlier one within the window is taken.
            int recent = 0;
            // The current dial is already in rungAt_, so with a dial at 0 s and another at 40 s
            // the second finds two entries within 60 s and is answered, while the first found one
            // and was not.
            for (const auto& [p, at] : rungAt_) {
                if (p == dialled_ && now - at <= kDoubleCallWindow)
                    ++recent;
            }
            answers = recent >= 2;
        }
        connected_ = answers ? dialled_ : nullptr;
        connectedPanelCalled_ = panelCalled;
    }
    state_ = State::WaitCarrier;
    if (connected_) {
        connectAt_ = now + kCarrierTime;
        noCarrierAt_.reset();
    } else {
        connectAt_.reset();
        noCarrierAt_ = now + Millis(10000);
    }
}

void HayesModem::hangUp(bool report) {
    // The panel is told before the pointer is cleared. caller_, nextRingAt_ and callBackAt_ are
    // left alone, so a pending call-in or callback still rings after a hang-up.
    if (connected_)
        connected_->panel->disconnected();
    connected_ = nullptr;
    dialled_ = nullptr;
    state_ = State::Command;
    dialDoneAt_.reset();
    connectAt_.reset();
    noCarrierAt_.reset();
    headerRepeatAt_.reset();
    carrierDropAt_.reset();
    dataTail_.clear();
    if (report)
        result(Result::NoCarrier);
}

void HayesModem::dataByte(uint8_t byte) {
    // Only the last four bytes are kept, just enough to compare with "ATH\r".
    dataTail_ += static_cast<char>(byte);
    if (dataTail_.size() > 4)
        dataTail_.erase(0, dataTail_.size() - 4);
    if (connected_)
        connected_->panel->receive(std::span<const uint8_t>(&byte, 1));
    if (dataTail_ == "ATH\r") {
        hangUp(false);
        result(Result::Ok);
    }
}

void HayesModem::pumpPanel(Millis now) {
    if (!connected_ || state_ != State::Data)
        return;
    // The panel's output is forwarded before its line request is acted on, so its last bytes
    // precede the NO CARRIER.
    const std::vector<uint8_t> out = connected_->panel->takeOutput();
    output_.insert(output_.end(), out.begin(), out.end());
    switch (connected_->panel->takeLineRequest()) {
        case SessionPanel::LineRequest::None:
            break;
        case SessionPanel::LineRequest::HangUp:
            hangUp(true);
            break;
        case SessionPanel::LineRequest::CallBack:
            callBackPanel_ = connected_;
            // The callback rings from tick once the modem is back in command mode, 3 s after this
            // hang-up.
            callBackAt_ = now + kCallBackDelay;
            hangUp(true);
            break;
    }
}

void HayesModem::tick(Millis now) {
    now_ = now;
    // Every panel gets the time, connected or not.
    for (LinePanel& p : options_.panels)
        p.panel->setTime(now);
    // The call-in happens at most once. If its number matches no panel it is dropped, though
    // callInDone_ is still set.
    if (!callInDone_ && options_.callInNumber && now >= options_.callInAfter) {
        callInDone_ = true;
        if (LinePanel* p = find(digitsOf(*options_.callInNumber))) {
            caller_ = p;
            ringsLeft_ = kRingsBeforeGivingUp;
            nextRingAt_ = now;
        }
    }
    if (callBackAt_ && now >= *callBackAt_ && state_ == State::Command) {
        callBackAt_.reset();
        caller_ = callBackPanel_;
        ringsLeft_ = kRingsBeforeGivingUp;
        nextRingAt_ = now;
    }
    if (caller_ && nextRingAt_ && now >= *nextRingAt_ && state_ == State::Command) {
        // The post-decrement gives ten RINGs; when the eleventh one falls due, the caller gives
        // up. While the modem is not in command mode, ringing waits.
        if (ringsLeft_-- > 0) {
            result(Result::Ring);
            nextRingAt_ = now + kRingCadence;
        } else {
            caller_ = nullptr;
            nextRingAt_.reset();
        }
    }
    if (state_ == State::Dialling && dialDoneAt_ && now >= *dialDoneAt_) {
        dialDoneAt_.reset();
        // Without ';' the modem stays in Dialling until the computer sends ATA or ATO, any other
        // byte aborts it, or noCarrierAt_ falls due.
        if (dialledWithReturn_) {
            state_ = State::Command;
            result(Result::Ok);
        }
    }
    if (connectAt_ && now >= *connectAt_) {
        connectAt_.reset();
        state_ = State::Data;
        result(Result::Connect);
        // connected_ is non-null here, because startCall sets connectAt_ only when it found a
        // panel.
        connected_->panel->connected(connectedPanelCalled_);
        headerRepeatAt_ = now + kHeaderRepeat;
        headerRepeats_ = 0;
        if (options_.noCarrierAfter)
            carrierDropAt_ = now + *options_.noCarrierAfter;
    }
    if (carrierDropAt_ && now >= *carrierDropAt_) {
        carrierDropAt_.reset();
        if (state_ == State::Data)
            hangUp(true);
    }
    if (noCarrierAt_ && now >= *noCarrierAt_) {
        noCarrierAt_.reset();
        hangUp(true);
    }
    if (headerRepeatAt_ && now >= *headerRepeatAt_ && state_ == State::Data && connected_) {
        // Repeats the header every 5 s while the panel still waits for a start, at most six times;
        // the post-increment counts 0..5.
        if (connected_->panel->awaitingStart() && headerRepeats_++ < kHeaderRepeats) {
            connected_->panel->repeatHeader();
            headerRepeatAt_ = now + kHeaderRepeat;
        } else {
            headerRepeatAt_.reset();
        }
    }
    // Output produced by connected() or repeatHeader() above goes out in this same tick.
    pumpPanel(now);
}

std::vector<uint8_t> HayesModem::takeOutput() {
    std::vector<uint8_t> out;
    out.swap(output_);
    return out;
}

}  // namespace panlink::sim
