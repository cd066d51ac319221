/*
 * Implements the virtual-clock scheduler and the entropy-seeded random source. Pending steps sit
 * in a map keyed by due time, then by issue sequence, and the clock moves only inside advance,
 * runUntilIdle and runUntil, each of which drains steps through runNext.
 */
#include "core/virtual_clock.h"

namespace panlink {

TimerId VirtualScheduler::runAfter(Millis delay, std::function<void()> step) {
    const uint64_t id = nextSequence_++;
    // A negative delay is clamped to zero, so no step is ever due before now.
    if (delay < Millis(0))
        delay = Millis(0);
    steps_.emplace(std::make_pair(now_ + delay, id), std::move(step));
    return id;
}

void VirtualScheduler::cancel(TimerId id) {
    // A linear scan, because the map is ordered by time rather than by id; an unknown or already
    // run id changes nothing.
    for (auto it = steps_.begin(); it != steps_.end(); ++it) {
        if (it->first.second == id) {
            steps_.erase(it);
            return;
        }
    }
}

bool VirtualScheduler::runNext(Millis deadline) {
    if (steps_.empty())
        return false;
    auto it = steps_.begin();
    if (it->first.first > deadline)
        return false;
    now_ = it->first.first;
    // The step is moved out and erased before it runs, so it can schedule or cancel others without
    // touching its own entry.
    auto step = std::move(it->second);
    steps_.erase(it);
    step();
    return true;
}

void VirtualScheduler::advance(Millis duration) {
    const Millis deadline = now_ + duration;
    while (runNext(deadline)) {
    }
    // The clock ends at the deadline even when no step was due.
    now_ = deadline;
}

bool VirtualScheduler::runUntilIdle(Millis limit) {
    const Millis deadline = now_ + limit;
    while (runNext(deadline)) {
    }
    return steps_.empty();
}

bool VirtualScheduler::runUntil(const std::function<bool()>& condition, Millis limit) {
    const Millis deadline = now_ + limit;
    while (!condition()) {
        if (!runNext(deadline))
            return condition();
    }
    return true;
}

SystemRandom::SystemRandom() {
    std::random_device device;
    std::seed_seq seed{device(), device(), device(), device()};
    engine_.seed(seed);
}

}  // namespace panlink
