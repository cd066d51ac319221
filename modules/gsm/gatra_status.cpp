/*
 * Applies the short and long status payloads of the module to a `GatraIndicators`. The short form
 * sets each input's state, the output states, signal level, line icon and an 8-bit diagnostic
 * string; the long form sets the line and GSM texts, the GSM icon and a timestamped dump. Both
 * return false and leave the indicators unchanged when the payload is shorter than needed, and
 * some texts depend on the version string.
 */
#include "modules/gsm/gatra_status.h"

#include "modules/gsm/gatra_frame.h"

namespace panlink::gsm {

// Normal, and any value not listed, falls through to 'i'.
char inputLetter(InputState state) {
    switch (state) {
        case InputState::Violated:
            return 'I';
        case InputState::Blocked:
            return 'b';
        case InputState::Normal:
            break;
    }
    return 'i';
}

char outputLetter(bool on) {
    return on ? 'O' : 'o';
}

bool applyShortStatus(GatraIndicators& indicators, std::span<const uint8_t> payload,
                      std::string_view version) {
    if (payload.size() < kShortStatusPayload)
        return false;
    const uint8_t inputs = payload[1];
    const uint8_t outputs = payload[2];
    const uint8_t lines = payload[3];
    // The blocked bit 4+n takes precedence over the violation bit n; inputs 0x21 gives input 1
    // violated and input 2 blocked.
    for (std::size_t n = 0; n < 4; ++n) {
        if ((inputs >> (4 + n)) & 1)
            indicators.inputs[n] = InputState::Blocked;
        else
            indicators.inputs[n] = ((inputs >> n) & 1) ? InputState::Violated : InputState::Normal;
    }
    for (std::size_t n = 0; n < 3; ++n)
        indicators.outputs[n] = ((outputs >> n) & 1) != 0;
    // The top three bits of the output byte, so the level ranges 0..7.
    indicators.signalLevel = outputs >> 5;
    indicators.lineIcon = (lines & 0x02) ? Indicator::Trouble : Indicator::Normal;
    // Only versions below 4.02 take these texts from the short form; otherwise the previous texts
    // stay.
    if (version < "4.02") {
        indicators.lineText = (lines & 0x08) ? "??" : "OK";
        indicators.gsmText = (lines & 0x04) ? "??" : "OK";
    }
    indicators.outputsShown = !version.empty() && version.front() == '4';
    indicators.diagnostic.clear();
    // Most significant bit first, so 0x0A becomes "00001010".
    for (int bit = 7; bit >= 0; --bit)
        indicators.diagnostic += ((lines >> bit) & 1) ? '1' : '0';
    return true;
}

bool applyLongStatus(GatraIndicators& indicators, std::span<const uint8_t> payload, std::string_view version,
                     std::string_view timeOfDay) {
    if (payload.size() < kLongStatusPayload)
        return false;
    indicators.lineText = (payload[28] & 0x08) ? "??" : "OK";
    const uint8_t gsm = payload[20];
    const unsigned low = gsm & 0x0F;
    const unsigned high = gsm >> 4;
    if (payload[24] & 0x40)
        indicators.gsmText = "??";
    else if (version < "4.09" && low <= 4)
        indicators.gsmText = "??";
    else
        indicators.gsmText = "OK";
    // Registration counts as lost when the high nibble is 0 or above 10 and bit 0 of byte 27 is
    // set; the icon is normal only with low above 4 and no loss.
    const bool registrationLost = (high == 0 || high > 10) && (payload[27] & 0x01);
    indicators.gsmIcon = low > 4 && !registrationLost ? Indicator::Normal : Indicator::Trouble;
    indicators.outputsShown = !version.empty() && version.front() == '4';
    indicators.diagnostic = std::string(timeOfDay) + " " + gatraDump(payload.first(kLongStatusPayload));
    return true;
}

}  // namespace panlink::gsm
