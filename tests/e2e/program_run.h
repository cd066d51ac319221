#pragma once

// How the end-to-end tests run a program of ours to its end: its standard output and error caught in files of
// the test's folder, its exit status kept; and how they read the files it wrote.

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace panlink::e2e {

// A program run to its end with its output.
struct Finished {
    int status = -1;  // the exit status; -1 when it ended by a signal
    std::string out;
    std::string err;
};

inline std::string readText(const std::filesystem::path& path) {
    std::ifstream stream(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
}

inline std::vector<uint8_t> readBytes(const std::filesystem::path& path) {
    std::ifstream stream(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
}

// Runs `program` with `args`, its output going to stdout.txt and stderr.txt in `dir` (prefixed with
// `outputPrefix`); `during` runs meanwhile with the child's pid (to interrupt it or pull its line).
inline Finished runProgram(const std::string& program, const std::vector<std::string>& args,
                           const std::filesystem::path& dir, const std::function<void(pid_t)>& during = {},
                           const std::string& outputPrefix = {}) {
    const std::filesystem::path outPath = dir / (outputPrefix + "stdout.txt");
    const std::filesystem::path errPath = dir / (outputPrefix + "stderr.txt");
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int out = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(out, STDOUT_FILENO);
        ::dup2(err, STDERR_FILENO);
        std::vector<std::string> all{program};
        all.insert(all.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (std::string& arg : all)
            argv.push_back(arg.data());
        argv.push_back(nullptr);
        ::execv(program.c_str(), argv.data());
        ::_exit(127);
    }
    if (during)
        during(pid);
    int status = 0;
    ::waitpid(pid, &status, 0);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, readText(outPath), readText(errPath)};
}

}  // namespace panlink::e2e
