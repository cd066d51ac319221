#pragma once

#include <functional>

#include "core/host.h"

namespace panlink {

// `ResponseTimer`: a repeating timer on the engine's scheduler. Each protocol sets its interval before it
// sends; the sender starts it once a frame is written; a reply stops or restarts it. Its count (the tag of
// the original timer) counts timeouts; the policy that reads it lives in the serial port.
class ResponseTimer {
public:
    static constexpr Millis kDefaultInterval{700};

    ResponseTimer(Scheduler& scheduler, std::function<void()> onTimeout);
    ~ResponseTimer();
    ResponseTimer(const ResponseTimer&) = delete;
    ResponseTimer& operator=(const ResponseTimer&) = delete;

    // A running timer starts its new interval from now.
    void setInterval(Millis interval);
    Millis interval() const { return interval_; }
    // Added to every interval: what the open line adds to each round trip (a port over the network).
    void setAllowance(Millis allowance) { allowance_ = allowance.count() > 0 ? allowance : Millis(0); }
    Millis allowance() const { return allowance_; }

    // Starts, or restarts, a full interval from now.
    void start();
    void stop();
    bool running() const { return pending_ != 0; }

    int count() const { return count_; }
    void setCount(int count) { count_ = count; }
    void clearCount() { count_ = 0; }

private:
    void fire();

    Scheduler& scheduler_;
    std::function<void()> onTimeout_;
    Millis interval_ = kDefaultInterval;
    Millis allowance_{0};
    TimerId pending_ = 0;
    int count_ = 0;
};

}  // namespace panlink
