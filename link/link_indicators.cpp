/*
 * Advances the transfer progress bar by the received byte count, capped per refresh by the step.
 */
#include "link/link_indicators.h"

#include <algorithm>

namespace panlink {

void ProgressBar::advanceBy(std::size_t received) {
    if (!autoAdvance)
        return;
    const int gain =
        static_cast<int>(std::min<std::size_t>(received, static_cast<std::size_t>(std::max(step, 0))));
    // A limit of 0, as after reset, keeps the bar still until the protocol sets one.
    const int ceiling = std::min(limit, maximum);
    if (position >= ceiling)
        return;
    position = std::min(position + gain, ceiling);
}

}  // namespace panlink
