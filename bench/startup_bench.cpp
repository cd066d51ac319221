// Start-up of panlink to its main window shown and idle (logged in, the Tarn 4 template selected, the data
// list built), against a bare QMainWindow started the same way, offscreen. Each iteration starts a process.
// The ratio of the two is printed at the end; the goal is at most 1.5.

#if !defined(PANLINK_PROGRAM)
#include <cstdio>
// Built where panlink or process spawning is not available.
int main() {
    std::puts("startup_bench: panlink is not part of this build");
    return 0;
}
#else

#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

double panlinkSeconds = 0;
double bareSeconds = 0;

bool run(std::vector<std::string> args) {
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
        return false;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

const std::filesystem::path& scratch() {
    static const std::filesystem::path folder = [] {
        auto path = std::filesystem::temp_directory_path() / ("panlink-startup-" + std::to_string(getpid()));
        std::filesystem::create_directories(path / "Dane");
        std::ofstream(path / "panlink.ini") << "[General]\nDataPath=" << (path / "Dane").string() << "\n";
        return path;
    }();
    return folder;
}

void timed(benchmark::State& state, const std::vector<std::string>& args, double& mean) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    double total = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        if (!run(args)) {
            state.SkipWithError("the program did not end cleanly");
            return;
        }
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    mean = total / static_cast<double>(state.iterations());
}

void BM_BareMainWindow(benchmark::State& state) {
    timed(state, {PANLINK_BARE_WINDOW_PROGRAM}, bareSeconds);
}

void BM_PanlinkStartup(benchmark::State& state) {
    const std::string settings = (scratch() / "panlink.ini").string();
    timed(state, {PANLINK_PROGRAM, "--settings", settings, "--demo", "--quit-when-started"}, panlinkSeconds);
}

BENCHMARK(BM_BareMainWindow)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);
BENCHMARK(BM_PanlinkStartup)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (bareSeconds > 0 && panlinkSeconds > 0) {
        std::printf("panlink start-up / bare QMainWindow: %.2f (goal: at most 1.5)\n",
                    panlinkSeconds / bareSeconds);
    }
    std::error_code error;
    std::filesystem::remove_all(scratch(), error);
    return 0;
}

#endif
