/*
 * Gives each test a fresh temporary directory that is removed afterwards, and points a workspace
 * at program and data folders inside it, with the test password.
 */
#include "tests/support/test_workspace.h"

#ifdef _WIN32
#include <process.h>
#define getpid _getpid
#else
#include <unistd.h>
#endif

#include <atomic>
#include <cstdlib>
#include <random>
#include <string>

namespace panlink::testing {

namespace {

std::filesystem::path makeTempDir() {
    // The process id, a per-process counter and a random number keep names apart across parallel
    // runs; the loop tries a new name whenever creation fails.
    static std::atomic<unsigned> counter{0};
    std::random_device device;
    for (;;) {
        auto path = std::filesystem::temp_directory_path() /
                    ("panlink-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + "-" +
                     std::to_string(device() % 100000));
        std::error_code error;
        if (std::filesystem::create_directory(path, error))
            return path;
    }
}

}  // namespace

TempDir::TempDir() : path_(makeTempDir()) {}
TempDir::~TempDir() {
    std::error_code error;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(path_, error);
}

TestHost::TestHost() : root(makeTempDir()) {}

TestHost::~TestHost() {
    std::error_code error;
    std::filesystem::remove_all(root, error);
}

void TestHost::prepare(Workspace& ws) const {
    ws.programFolder = root / "program";
    ws.dataFolder = root / "data";
    std::filesystem::create_directories(ws.programFolder);
    std::filesystem::create_directories(ws.dataFolder);
    ws.programPassword = "1234";
}

TestWorkspace::TestWorkspace() : ws(services()) {
    prepare(ws);
}

std::filesystem::path installedDataFolder() {
    // The environment variable takes precedence over the build-time folder.
    if (const char* folder = std::getenv("PANLINK_INSTALLED_DATA"))
        return folder;
    return PANLINK_INSTALLED_DATA_DIR;
}

}  // namespace panlink::testing
