/*
 * Implements Scheduler with one heap-allocated single-shot QTimer per pending step, kept in
 * timers_ under its id. The entry is erased before its step runs, so a later cancel of that id
 * does nothing.
 */
#include "core/qt/qt_scheduler.h"

namespace panlink {

QtScheduler::QtScheduler() {
    clock_.start();
}

QtScheduler::~QtScheduler() {
    for (auto& [id, timer] : timers_)
        delete timer;
}

Millis QtScheduler::now() const {
    return Millis(clock_.elapsed());
}

TimerId QtScheduler::runAfter(Millis delay, std::function<void()> step) {
    const TimerId id = nextId_++;
    auto* timer = new QTimer;
    timer->setSingleShot(true);
    timer->setTimerType(Qt::PreciseTimer);
    // The timer is the connection's context, so a deleted timer never calls this lambda. Erasing
    // first lets step() schedule or cancel freely.
    QObject::connect(timer, &QTimer::timeout, timer, [this, id, step = std::move(step)]() {
        auto it = timers_.find(id);
        if (it == timers_.end())
            return;
        it->second->deleteLater();
        timers_.erase(it);
        step();
    });
    timers_.emplace(id, timer);
    // A negative delay is clamped to 0.
    timer->start(static_cast<int>(std::max<Millis::rep>(0, delay.count())));
    return id;
}

void QtScheduler::cancel(TimerId id) {
    auto it = timers_.find(id);
    if (it == timers_.end())
        return;
    it->second->stop();
    it->second->deleteLater();
    timers_.erase(it);
}

}  // namespace panlink
