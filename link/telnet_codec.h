#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace panlink::telnet {

// Commands and options of the Telnet protocol that a serial port over the network needs.
inline constexpr uint8_t kIac = 255;
inline constexpr uint8_t kDont = 254;
inline constexpr uint8_t kDo = 253;
inline constexpr uint8_t kWont = 252;
inline constexpr uint8_t kWill = 251;
inline constexpr uint8_t kSb = 250;
inline constexpr uint8_t kSe = 240;

inline constexpr uint8_t kOptionBinary = 0;
inline constexpr uint8_t kOptionEcho = 1;
inline constexpr uint8_t kOptionSuppressGoAhead = 3;
inline constexpr uint8_t kOptionComPort = 44;

enum class Side : uint8_t { Local, Remote };

// One end of a Telnet connection, without the connection: bytes that arrived are fed to receive(), which
// hands back the data among them; what the end has to say (escaped data, negotiation answers) collects in
// the outgoing bytes, which the host takes and writes. Options are negotiated by the "Q method" of
// RFC 1143, so that two ends never answer each other in a loop. Commands may arrive split over any number of
// reads.
//
// Data is escaped both ways (0xFF doubled). A side that has not agreed to binary transmission speaks
// network virtual terminal text, in which a carriage return goes out as CR NUL; both rules are kept, so
// that every byte value passes either way.
class TelnetEndpoint {
public:
    // Longest subnegotiation kept; the rest of a longer one is dropped (nothing of the COM-PORT option comes
    // near, a signature text aside).
    static constexpr std::size_t kMaxSubnegotiation = 128;

    virtual ~TelnetEndpoint() = default;

    // Bytes from the connection; the data among them is appended to `data`.
    void receive(std::span<const uint8_t> bytes, std::vector<uint8_t>& data);
    // Data for the other end, escaped into the outgoing bytes.
    void sendData(std::span<const uint8_t> data);

    std::vector<uint8_t> takeOutgoing();
    bool hasOutgoing() const { return !outgoing_.empty(); }

    // Whether an option is in effect: on this side (we said WILL, the peer DO) or the peer's.
    bool enabled(Side side, uint8_t option) const;

protected:
    // Asks the peer to agree to an option on our side (WILL) or on its own (DO).
    void request(Side side, uint8_t option);
    void sendSubnegotiation(uint8_t option, std::span<const uint8_t> payload);

    // Whether we agree when the peer asks for an option on our side (DO) or offers one on its own (WILL).
    virtual bool accepts(Side side, uint8_t option) const = 0;
    // An option came into effect or went out of it (refused, or switched off).
    virtual void optionChanged(Side /*side*/, uint8_t /*option*/, bool /*enabled*/) {}
    virtual void subnegotiation(uint8_t /*option*/, std::span<const uint8_t> /*payload*/) {}

private:
    // RFC 1143's states of one option on one side.
    enum class Q : uint8_t { No, Yes, WantNo, WantYes };
    enum class Parse : uint8_t { Data, Command, Negotiation, SubOption, Sub, SubCommand };

    Q& state(Side side, uint8_t option) {
        return side == Side::Local ? local_[option] : remote_[option];
    }
    Q state(Side side, uint8_t option) const {
        return side == Side::Local ? local_[option] : remote_[option];
    }
    void negotiation(uint8_t verb, uint8_t option);
    void sendNegotiation(uint8_t verb, uint8_t option);
    void command(uint8_t byte);
    void appendData(uint8_t byte, std::vector<uint8_t>& data);

    std::array<Q, 256> local_{};
    std::array<Q, 256> remote_{};
    Parse parse_ = Parse::Data;
    uint8_t verb_ = 0;
    uint8_t subOption_ = 0;
    std::vector<uint8_t> subPayload_;
    bool subTooLong_ = false;
    bool afterCr_ = false;
    std::vector<uint8_t> outgoing_;
};

}  // namespace panlink::telnet
