#pragma once

#include <filesystem>

#include "core/virtual_clock.h"
#include "core/workspace.h"
#include "tests/support/recording_host.h"

namespace panlink::testing {

// What a test lends the engine: a recording user interface, a recording trace, a virtual clock and a seeded
// random source, and a fresh temporary directory for the program and data folders, removed afterwards.
struct TestHost {
    TestHost();
    ~TestHost();
    TestHost(const TestHost&) = delete;
    TestHost& operator=(const TestHost&) = delete;

    HostServices services() { return HostServices{&ui, &trace, &clock, &random}; }
    // Points the workspace at the temporary program and data folders and gives it the test password.
    void prepare(Workspace& ws) const;

    RecordingUi ui;
    RecordingTrace trace;
    VirtualScheduler clock;
    SeededRandom random{12345};
    std::filesystem::path root;  // temporary directory
};

// A workspace alone on the test host, for the code that needs no link.
struct TestWorkspace : TestHost {
    TestWorkspace();
    Workspace ws;
};

// A fresh, empty temporary directory removed when the object goes.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// The folder of the built installed data (templates, definition files) beside the binaries.
std::filesystem::path installedDataFolder();

}  // namespace panlink::testing
