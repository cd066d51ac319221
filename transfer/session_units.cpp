/*
 * Sizes and builds the unit requests of a Tarn or Mira session: the last configuration unit of
 * each kind, the WB cap that keeps a range inside its 256-byte page and the Tarn 6 memory, the
 * next write range picked from the changed-unit flags, and the frame that carries unit data.
 */
#include "transfer/session_units.h"

#include <algorithm>

#include "core/scramble.h"
#include "modem/session_frames.h"

namespace panlink {

int lastSessionUnit(DeviceKind kind) {
    if (isMira(kind))
        return 31;
    if (kind >= 0x06 && kind <= 0x0F)
        return 51;
    return 47;
}

int limitedWb(int nb, int wb) {
    int most = kLargestWb;
    // nb % 16 is the unit's place in its 16-unit page. From place 9 at most 4 units fit (9+4=13),
    // from 13 at most 2, and from 15 only one, so 2^WB never runs past the page.
    switch (nb % 16) {
        case 9:
        case 10:
        case 11:
        case 12:
            most = 2;
            break;
        case 13:
        case 14:
            most = 1;
            break;
        case 15:
            most = 0;
            break;
        default:
            break;
    }
    // Units 48 to 51 end the Tarn 6 memory: from 48 four units reach 51 exactly, from 49 or 50 two
    // units fit, and 51 takes one.
    if (nb == 48)
        most = std::min(most, 2);
    if (nb == 49 || nb == 50)
        most = std::min(most, 1);
    if (nb == 51)
        most = 0;
    return std::clamp(wb, 0, most);
}

WriteRange chooseWriteRange(std::span<const bool, kSessionUnits> changed, int last, int maxWb) {
    WriteRange range;
    range.nb = last + 1;
    for (int unit = 0; unit <= last && unit < kSessionUnits; ++unit) {
        if (changed[static_cast<std::size_t>(unit)]) {
            range.nb = unit;
            break;
        }
    }
    // Counts flags up to unit 63, not only up to last.
    auto flagged = [&](int count) {
        int n = 0;
        for (int unit = range.nb; unit < range.nb + count && unit < kSessionUnits; ++unit)
            n += changed[static_cast<std::size_t>(unit)] ? 1 : 0;
        return n;
    };
    // WB 0 always scores 33 (one unit for three). With units 5 and 6 changed and 7 not, the scores
    // are 33, 50, 33 and 20; >= keeps the larger WB on a tie, so WB 1 wins.
    range.scores = {33, flagged(2) * 100 / 4, flagged(4) * 100 / 6, flagged(8) * 100 / 10};
    int best = 0;
    for (int wb = 1; wb <= kLargestWb; ++wb) {
        if (range.scores[static_cast<std::size_t>(wb)] >= range.scores[static_cast<std::size_t>(best)])
            best = wb;
    }
    range.wb = std::min(limitedWb(range.nb, best), maxWb);
    return range;
}

std::vector<uint8_t> unitDataFrame(uint8_t command, uint8_t wb, uint8_t nb, uint8_t key,
                                   std::span<const uint8_t, 3> computerPassword,
                                   std::span<const uint8_t> data) {
    std::vector<uint8_t> frame(kTarnMiraCommandSize + data.size(), 0);
    frame[0] = frame[1] = frame[2] = 0x01;
    frame[3] = command;
    frame[4] = wb;
    frame[5] = nb;
    frame[6] = static_cast<uint8_t>(key & 0x7F);
    for (std::size_t i = 0; i < 3; ++i)
        frame[7 + i] = computerPassword[i];
    for (std::size_t i = 0; i < 7; ++i)
        frame[10 + i] = frame[3 + i];
    frame[17] = '=';
    std::copy(data.begin(), data.end(), frame.begin() + 18);
    const std::size_t lastData = 17 + data.size();
    frame[lastData + 1] = frame[lastData + 2] = frame[lastData + 3] = 0xFF;
    DescrambleReply(frame, lastData, 6);
    return frame;
}

}  // namespace panlink
