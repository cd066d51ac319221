#pragma once

#include <csignal>
#include <cstdint>

#include "core/host.h"
#include "sim/app/line.h"
#include "sim/device_model.h"
#include "sim/line_faults.h"

namespace panlink::sim::app {

struct ServerOptions {
    bool pace = false;  // send at the line's character rate instead of as fast as the line takes it
    // Answer only once the request could have come in at the line's rate: a pseudo-terminal hands the device
    // a request at once, which a real line does not.
    bool paceRequests = false;
    LineFaults faults;  // applied to what the device sends
    uint32_t seed = 1;
    Millis turnaround{2};  // from the end of a request to the first character of its answer
    bool verbose = false;  // what passes, on standard error
    // The line goes dead (the server ends, closing it) once the device received this many characters; 0
    // never.
    std::size_t unplugAfter = 0;
};

// Serves the model on the line until the stop flag is raised (by SIGTERM or SIGINT, whose delivery the
// caller holds back outside the wait). Returns the exit status.
int serve(Line& line, DeviceModel& model, const ServerOptions& options,
          const volatile std::sig_atomic_t& stop, const sigset_t& waitMask);

}  // namespace panlink::sim::app
