#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <random>
#include <utility>

#include "core/host.h"

namespace panlink {

// A scheduler on a virtual clock: steps run only when the clock is advanced, in time order (and in the order
// they were scheduled when due together). Tests and in-process simulations use it so that a transfer with
// noise, refusals and a one-minute timeout runs deterministically in microseconds.
class VirtualScheduler : public Scheduler {
public:
    Millis now() const override { return now_; }
    TimerId runAfter(Millis delay, std::function<void()> step) override;
    void cancel(TimerId id) override;

    // Runs every step due up to now + duration, advancing the clock to each step's time.
    void advance(Millis duration);
    // Runs steps until none is left or the clock would pass now + limit; returns whether it ran dry.
    bool runUntilIdle(Millis limit = Millis(3'600'000));
    // Runs steps until the condition holds or the limit passes; returns whether the condition held.
    bool runUntil(const std::function<bool()>& condition, Millis limit = Millis(3'600'000));
    std::size_t pending() const { return steps_.size(); }

private:
    bool runNext(Millis deadline);

    Millis now_{0};
    uint64_t nextSequence_ = 1;
    // Keyed by (due time, sequence); the sequence is also the timer id.
    std::map<std::pair<Millis, uint64_t>, std::function<void()>> steps_;
};

// A random source with a fixed seed, for tests and reproducible simulations.
class SeededRandom : public RandomSource {
public:
    explicit SeededRandom(uint32_t seed = 1) : engine_(seed) {}
    uint32_t next() override { return static_cast<uint32_t>(engine_()); }

private:
    std::mt19937 engine_;
};

// A random source seeded from the system's entropy.
class SystemRandom : public RandomSource {
public:
    SystemRandom();
    uint32_t next() override { return static_cast<uint32_t>(engine_()); }

private:
    std::mt19937 engine_;
};

}  // namespace panlink
