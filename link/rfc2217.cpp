/*
 * Converts line settings to COM-PORT wire codes and back; each decoder returns nullopt for a code
 * it does not know.
 */
#include "link/rfc2217.h"

namespace panlink::rfc2217 {

uint8_t parityCode(Parity parity) {
    // The code is the enumeration's value plus one, so that no code is 0.
    return static_cast<uint8_t>(static_cast<uint8_t>(parity) + 1);
}

std::optional<Parity> parityFromCode(uint8_t code) {
    // Code 0, a query, and anything above 5 have no parity.
    if (code < 1 || code > 5)
        return std::nullopt;
    return static_cast<Parity>(code - 1);
}

uint8_t stopSizeCode(StopBits stopBits) {
    switch (stopBits) {
        case StopBits::One:
            return 1;
        case StopBits::Two:
            return 2;
        case StopBits::OneAndHalf:
            return 3;
    }
    return 1;
}

std::optional<StopBits> stopBitsFromCode(uint8_t code) {
    switch (code) {
        case 1:
            return StopBits::One;
        case 2:
            return StopBits::Two;
        case 3:
            return StopBits::OneAndHalf;
        default:
            return std::nullopt;
    }
}

}  // namespace panlink::rfc2217
