// The whole settings report of a Tarn 6 written to a PDF by panlink-cli (every section, a process started
// each time), against panlink-cli dump of the same file started the same way: the same start-up, file opening
// and map work without the pages. The ratio and the absolute time are printed at the end; the goal is under
// 0.5 s for the report.

#if !defined(PANLINK_CLI_PROGRAM)
#include <cstdio>
// Built where panlink-cli or process spawning is not available.
int main() {
    std::puts("print_report_bench: panlink-cli is not part of this build");
    return 0;
}
#else

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

double reportSeconds = 0;
double dumpSeconds = 0;

// Runs panlink-cli with the bench's settings and data folder, its output thrown away.
bool cli(std::vector<std::string> args) {
    static const fs::path folder = [] {
        auto path = fs::temp_directory_path() / ("panlink-print-bench-" + std::to_string(getpid()));
        fs::create_directories(path / "Dane");
        return path;
    }();
    std::vector<std::string> all = {PANLINK_CLI_PROGRAM, "--settings", (folder / "panlink.ini").string(),
                                    "--data-dir", (folder / "Dane").string()};
    for (std::string& arg : args)
        all.push_back(arg.starts_with("@") ? (folder / arg.substr(1)).string() : arg);
    std::vector<char*> argv;
    for (std::string& arg : all)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const bool started = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    if (!started)
        return false;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool prepared() {
    static const bool made = cli({"new", "tarn6", "@Dane/sklep"}) &&
                             cli({"set", "@Dane/sklep.CT6", "lcd1.nazwa_wejscia[1]=Drzwi wejściowe",
                                  "nr_tel_s1=600700800", "ee_gt_we=45"});
    return made;
}

void timed(benchmark::State& state, const std::vector<std::string>& args, double& mean) {
    if (!prepared()) {
        state.SkipWithError("the Tarn 6 file could not be made");
        return;
    }
    double total = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        if (!cli(args)) {
            state.SkipWithError("panlink-cli did not end cleanly");
            return;
        }
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    mean = total / static_cast<double>(state.iterations());
}

void BM_DumpBaseline(benchmark::State& state) {
    timed(state, {"dump", "@Dane/sklep.CT6"}, dumpSeconds);
}

void BM_WholeReportToPdf(benchmark::State& state) {
    timed(state, {"print", "@Dane/sklep.CT6", "--out", "@raport.pdf"}, reportSeconds);
}

BENCHMARK(BM_DumpBaseline)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);
BENCHMARK(BM_WholeReportToPdf)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

}  // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (dumpSeconds > 0 && reportSeconds > 0) {
        std::printf(
            "whole Tarn 6 report to PDF: %.3f s, %.2f x panlink-cli dump of the same file (%.3f s); goal "
            "under 0.5 s\n",
            reportSeconds, reportSeconds / dumpSeconds, dumpSeconds);
    }
    return 0;
}

#endif
