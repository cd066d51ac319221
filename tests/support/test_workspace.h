#pragma once

#include <filesystem>

#include "core/virtual_clock.h"
#include "core/workspace.h"
#include "tests/support/recording_host.h"

namespace panlink::testing {

// A workspace wired to a recording user interface, a recording trace, a virtual clock and a seeded random
// source, with its program and data folders in a fresh temporary directory that is removed afterwards.
struct TestWorkspace {
    TestWorkspace();
    ~TestWorkspace();
    TestWorkspace(const TestWorkspace&) = delete;
    TestWorkspace& operator=(const TestWorkspace&) = delete;

    RecordingUi ui;
    RecordingTrace trace;
    VirtualScheduler clock;
    SeededRandom random{12345};
    std::filesystem::path root;  // temporary directory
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
