#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>
#include <algorithm>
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
    const QDeadlineTimer deadline(limitMillis, Qt::PreciseTimer);
    QTimer limit;
    limit.setSingleShot(true);
    limit.setTimerType(Qt::PreciseTimer);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        // The limit's timer is started again whenever it is not running: one that fired a little before the
        // deadline, or inside a nested loop, would otherwise leave this wait asleep for good once the line
        // has gone quiet.
        if (!limit.isActive())
            limit.start(static_cast<int>(std::max<qint64>(1, deadline.remainingTime())));
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return true;
}

}  // namespace panlink
