#include "link/response_timer.h"

#include <utility>

namespace panlink {

ResponseTimer::ResponseTimer(Scheduler& scheduler, std::function<void()> onTimeout)
    : scheduler_(scheduler), onTimeout_(std::move(onTimeout)) {}

ResponseTimer::~ResponseTimer() {
    stop();
}

void ResponseTimer::setInterval(Millis interval) {
    interval_ = interval.count() > 0 ? interval : Millis(1);
    if (running())
        start();
}

void ResponseTimer::start() {
    stop();
    pending_ = scheduler_.runAfter(interval_ + allowance_, [this] { fire(); });
}

void ResponseTimer::stop() {
    if (pending_ != 0)
        scheduler_.cancel(pending_);
    pending_ = 0;
}

void ResponseTimer::fire() {
    // The timer repeats: the next tick is armed before the policy runs, so that the policy can stop it.
    pending_ = scheduler_.runAfter(interval_ + allowance_, [this] { fire(); });
    if (onTimeout_)
        onTimeout_();
}

}  // namespace panlink
