/*
 * Starts a child program with its standard output, and on request its standard error, on a pipe,
 * then reads that pipe one byte at a time. readLine and waitForPty read the same descriptor, so
 * waitForPty finds the path only if no line was taken before it. stop sends SIGTERM and reaps the
 * child once; later calls, and the destructor, return the stored status.
 */
#include "sim/process/sim_process.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace panlink::sim {

using Clock = std::chrono::steady_clock;

SimProcess::SimProcess(std::string program, std::vector<std::string> args, bool withDiagnostics) {
    int out[2];
    // When the pipe fails no child starts: pid_ and stdout_ stay -1, so readLine returns empty and
    // stop returns -1.
    if (::pipe(out) != 0)
        return;
    pid_ = ::fork();
    if (pid_ == 0) {
        ::dup2(out[1], STDOUT_FILENO);
        if (withDiagnostics)
            ::dup2(out[1], STDERR_FILENO);
        ::close(out[0]);
        ::close(out[1]);
        args.insert(args.begin(), program);
        std::vector<char*> argv;
        for (std::string& arg : args)
            argv.push_back(arg.data());
        argv.push_back(nullptr);
        ::execv(program.c_str(), argv.data());
        ::_exit(127);
    }
    ::close(out[1]);
    stdout_ = out[0];
}

SimProcess::~SimProcess() {
    stop();
    if (stdout_ >= 0)
        ::close(stdout_);
}

std::string SimProcess::readLine(std::chrono::milliseconds limit) {
    std::string line;
    if (stdout_ < 0)
        return line;
    const auto end = Clock::now() + limit;
    while (Clock::now() < end) {
        pollfd p{stdout_, POLLIN, 0};
        // Polling in 50 ms slices lets the deadline be rechecked while no byte arrives; a partial
        // line is dropped on timeout or end of input.
        if (::poll(&p, 1, 50) <= 0)
            continue;
        char c;
        if (::read(stdout_, &c, 1) != 1)
            break;
        if (c == '\n')
            return line;
        line += c;
    }
    return {};
}

const std::string& SimProcess::waitForPty(std::chrono::milliseconds limit) {
    const std::string line = readLine(limit);
    if (line.rfind("PTY ", 0) == 0)
        ptyPath_ = line.substr(4);
    return ptyPath_;
}

int SimProcess::stop() {
    if (pid_ <= 0)
        return status_;
    ::kill(pid_, SIGTERM);
    int status = 0;
    ::waitpid(pid_, &status, 0);
    pid_ = -1;
    status_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return status_;
}

}  // namespace panlink::sim
