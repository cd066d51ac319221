#pragma once

#include <filesystem>

#include "engine/engine.h"
#include "tests/support/test_workspace.h"

namespace panlink::testing {

// The engine as the programs build it, on a test host and over the device the test supplies (a virtual wire
// to a device model, or a fake device). The members carry the names the workspace tests use.
struct TestEngine {
    TestEngine(TestHost& host, SerialDevice& device)
        : engine(host.services(), device),
          ui(host.ui),
          trace(host.trace),
          clock(host.clock),
          root(host.root),
          ws(engine.workspace()) {
        host.prepare(ws);
    }
    TestEngine(const TestEngine&) = delete;
    TestEngine& operator=(const TestEngine&) = delete;

    Engine engine;
    RecordingUi& ui;
    RecordingTrace& trace;
    VirtualScheduler& clock;
    const std::filesystem::path& root;
    Workspace& ws;
};

}  // namespace panlink::testing
