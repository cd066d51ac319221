#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

namespace panlink::sim {

// A running panlink-sim as its clients meet it (tests, benchmarks): started as a program, its standard output
// read line by line, found through its "PTY <path>" line, ended with SIGTERM. POSIX only.
class SimProcess {
public:
    // With `withDiagnostics` its standard error (what --verbose logs) joins the lines readLine returns.
    SimProcess(std::string program, std::vector<std::string> args, bool withDiagnostics = false);
    ~SimProcess();
    SimProcess(const SimProcess&) = delete;
    SimProcess& operator=(const SimProcess&) = delete;

    // The next line of standard output, or empty when none comes within the time.
    std::string readLine(std::chrono::milliseconds limit = std::chrono::milliseconds(5000));
    // Reads the first line and keeps the path it names; empty when it is not a "PTY" line.
    const std::string& waitForPty(std::chrono::milliseconds limit = std::chrono::milliseconds(5000));
    const std::string& ptyPath() const { return ptyPath_; }
    // Ends it with SIGTERM; its exit status (-1 when it did not exit normally).
    int stop();

private:
    pid_t pid_ = -1;
    int stdout_ = -1;
    int status_ = -1;
    std::string ptyPath_;
};

}  // namespace panlink::sim
