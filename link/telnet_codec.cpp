/*
 * Parses a Telnet byte stream one byte at a time, keeping its place in parse_ so that a command
 * split across calls resumes where it stopped, and separates data from commands, negotiations and
 * subnegotiations. Data goes into the caller's vector through appendData, which drops the NUL
 * after a CR. Negotiations go through per-side, per-option Q states that decide the answers
 * appended to outgoing_. outgoing_ also collects escaped data and subnegotiations until
 * takeOutgoing empties it. Subclasses decide acceptance and learn of changes and subnegotiations
 * through the virtual hooks.
 */
#include "link/telnet_codec.h"

#include <utility>

namespace panlink::telnet {

namespace {

constexpr uint8_t kCr = 0x0D;
constexpr uint8_t kNul = 0x00;

}  // namespace

bool TelnetEndpoint::enabled(Side side, uint8_t option) const {
    // An option counts only once agreed; in WantYes, with our request still unanswered, it is not
    // enabled.
    return state(side, option) == Q::Yes;
}

std::vector<uint8_t> TelnetEndpoint::takeOutgoing() {
    // Hands over the collected bytes and leaves outgoing_ empty, so each byte is taken once.
    return std::exchange(outgoing_, {});
}

void TelnetEndpoint::receive(std::span<const uint8_t> bytes, std::vector<uint8_t>& data) {
    for (const uint8_t byte : bytes) {
        switch (parse_) {
            case Parse::Data:
                if (byte == kIac) {
                    parse_ = Parse::Command;
                } else {
                    appendData(byte, data);
                }
                break;
            case Parse::Command:
                parse_ = Parse::Data;
                // IAC IAC is one literal 0xFF data byte; any other byte is a command.
                if (byte == kIac) {
                    appendData(kIac, data);
                } else {
                    command(byte);
                }
                break;
            case Parse::Negotiation:
                parse_ = Parse::Data;
                // verb_ was stored by command(), and this byte is the option.
                negotiation(verb_, byte);
                break;
            case Parse::SubOption:
                // The first byte after SB names the option; each subnegotiation starts with an
                // empty payload and no overflow.
                subOption_ = byte;
                subPayload_.clear();
                subTooLong_ = false;
                parse_ = Parse::Sub;
                break;
            case Parse::Sub:
                if (byte == kIac) {
                    parse_ = Parse::SubCommand;
                } else if (subPayload_.size() < kMaxSubnegotiation) {
                    subPayload_.push_back(byte);
                } else {
                    // Past 128 bytes the rest is dropped and the whole subnegotiation is marked
                    // too long, so it is not delivered at all.
                    subTooLong_ = true;
                }
                break;
            case Parse::SubCommand:
                // IAC IAC inside a subnegotiation is an escaped 0xFF in the payload, under the
                // same length cap.
                if (byte == kIac) {
                    parse_ = Parse::Sub;
                    if (subPayload_.size() < kMaxSubnegotiation) {
                        subPayload_.push_back(kIac);
                    } else {
                        subTooLong_ = true;
                    }
                } else if (byte == kSe) {
                    parse_ = Parse::Data;
                    // Only a complete subnegotiation that is not too long reaches the subclass.
                    if (!subTooLong_)
                        subnegotiation(subOption_, subPayload_);
                    subPayload_.clear();
                } else {
                    // A command inside a subnegotiation ends it unfinished; the command itself still counts.
                    subPayload_.clear();
                    parse_ = Parse::Data;
                    command(byte);
                }
                break;
        }
    }
}

// Without binary transmission the peer sends a carriage return as CR NUL (and CR LF stays as it is).
void TelnetEndpoint::appendData(uint8_t byte, std::vector<uint8_t>& data) {
    // Example: received 0D 00 41 gives 0D 41 while the peer has no binary, but stays 0D 00 41 with
    // binary on. An escaped 0xFF also passes here and ends the after-CR state.
    const bool dropNul = afterCr_ && byte == kNul && !enabled(Side::Remote, kOptionBinary);
    afterCr_ = byte == kCr;
    if (!dropNul)
        data.push_back(byte);
}

void TelnetEndpoint::command(uint8_t byte) {
    switch (byte) {
        case kWill:
        case kWont:
        case kDo:
        case kDont:
            // The verb is kept until the option byte arrives, possibly in a later receive.
            verb_ = byte;
            parse_ = Parse::Negotiation;
            return;
        case kSb:
            parse_ = Parse::SubOption;
            return;
        default:
            // NOP, go-ahead, data mark, break and the rest carry nothing for a serial line.
            return;
    }
}

void TelnetEndpoint::sendData(std::span<const uint8_t> data) {
    // Example without local binary: 0D FF goes out as 0D 00 FF FF; with binary it goes out as 0D
    // FF FF.
    const bool binary = enabled(Side::Local, kOptionBinary);
    for (const uint8_t byte : data) {
        outgoing_.push_back(byte);
        if (byte == kIac)
            outgoing_.push_back(kIac);
        else if (byte == kCr && !binary)
            outgoing_.push_back(kNul);
    }
}

void TelnetEndpoint::sendNegotiation(uint8_t verb, uint8_t option) {
    outgoing_.insert(outgoing_.end(), {kIac, verb, option});
}

void TelnetEndpoint::sendSubnegotiation(uint8_t option, std::span<const uint8_t> payload) {
    outgoing_.insert(outgoing_.end(), {kIac, kSb, option});
    for (const uint8_t byte : payload) {
        outgoing_.push_back(byte);
        // A 0xFF in the payload is doubled so that it cannot be read as the closing IAC SE.
        if (byte == kIac)
            outgoing_.push_back(kIac);
    }
    outgoing_.insert(outgoing_.end(), {kIac, kSe});
}

void TelnetEndpoint::request(Side side, uint8_t option) {
    Q& q = state(side, option);
    // Only from No: an option already agreed or under negotiation is not asked for again, so
    // repeated calls send nothing.
    if (q != Q::No)
        return;
    q = Q::WantYes;
    sendNegotiation(side == Side::Local ? kWill : kDo, option);
}

// RFC 1143: an answer to our own request is never answered again, and a request for what is already in
// effect is ignored, so that the two ends settle.
void TelnetEndpoint::negotiation(uint8_t verb, uint8_t option) {
    const bool enable = verb == kWill || verb == kDo;
    // The peer's WILL and WONT are about its side; its DO and DONT about ours.
    const Side side = (verb == kWill || verb == kWont) ? Side::Remote : Side::Local;
    const uint8_t agree = side == Side::Remote ? kDo : kWill;
    const uint8_t refuse = side == Side::Remote ? kDont : kWont;
    Q& q = state(side, option);
    if (enable) {
        switch (q) {
            case Q::No:
                // The peer asks and we have not: agreed when accepts says so; otherwise refused,
                // with the state left No.
                if (accepts(side, option)) {
                    q = Q::Yes;
                    sendNegotiation(agree, option);
                    optionChanged(side, option, true);
                } else {
                    sendNegotiation(refuse, option);
                }
                return;
            case Q::Yes:
                return;
            case Q::WantNo:
                q = Q::No;
                return;
            case Q::WantYes:
                // The peer's answer to our own request: the option comes on and no reply is sent.
                q = Q::Yes;
                optionChanged(side, option, true);
                return;
        }
    } else {
        switch (q) {
            case Q::No:
                return;
            case Q::Yes:
                // Switching off an agreed option is acknowledged with the refuse verb.
                q = Q::No;
                sendNegotiation(refuse, option);
                optionChanged(side, option, false);
                return;
            case Q::WantNo:
                q = Q::No;
                return;
            case Q::WantYes:
                // Our own request was refused, and optionChanged hears it as disabled.
                q = Q::No;
                optionChanged(side, option, false);
                return;
        }
    }
}

}  // namespace panlink::telnet
