#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <map>

#include "core/host.h"

namespace panlink {

// The engine's scheduler on Qt timers and a monotonic clock; steps run in the Qt event loop of the thread
// that created it.
class QtScheduler : public Scheduler {
public:
    QtScheduler();
    ~QtScheduler() override;
    Millis now() const override;
    TimerId runAfter(Millis delay, std::function<void()> step) override;
    void cancel(TimerId id) override;

private:
    QElapsedTimer clock_;
    TimerId nextId_ = 1;
    std::map<TimerId, QTimer*> timers_;
};

}  // namespace panlink
