#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <functional>

namespace panlink {

// Runs the Qt event loop until the condition holds or the time limit has passed; whether it held. For the
// programs that drive the engine without a window of their own (the command line, benchmarks, screenshots).
inline bool runEventsUntil(const std::function<bool()>& condition, int limitMillis) {
    QElapsedTimer elapsed;
    elapsed.start();
    while (!condition()) {
        if (elapsed.elapsed() >= limitMillis)
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    }
    return true;
}

}  // namespace panlink
