#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>
#include <functional>

namespace panlink {

// Runs the Qt event loop until the condition holds or the time limit has passed; whether it held. For the
// programs that drive the engine without a window of their own (the command line, benchmarks, screenshots).
//
// The loop sleeps until an event comes (bytes on the port, a timer of the engine, the limit's own timer) and
// looks at the condition after each one: only events change what the condition reads. A wait with a time
// argument would return at once when nothing is pending and spin a core for the whole limit.
inline bool runEventsUntil(const std::function<bool()>& condition, int limitMillis) {
    if (condition())
        return true;
    const QDeadlineTimer deadline(limitMillis);
    QTimer limit;
    limit.setSingleShot(true);
    limit.start(limitMillis);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return true;
}

}  // namespace panlink
