// Building the data-file list of a folder of 10,000 data files, against merely reading the same bytes.
// The list is rebuilt at start, after every save and after every password change, so its cost per file is
// what a large installation base pays each time.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <vector>

#include "core/data_file_list.h"
#include "core/device_kind.h"
#include "core/record_pack.h"
#include "core/workspace.h"

namespace {

namespace fs = std::filesystem;
using namespace panlink;

// The count is used three ways: files the folder gets, entries each build must list, and the
// divisor for every per-file figure.
constexpr int kFiles = 10'000;
constexpr const char* kPassword = "hasło123";

// One folder of data files for the whole run, removed at exit.
struct Folder {
    Folder() {
        // The process id in the name keeps two runs at once from sharing or removing each other's
        // folder.
        path = fs::temp_directory_path() / ("panlink-list-bench-" + std::to_string(::getpid()));
        fs::create_directories(path);
        // A fixed seed makes every run write the same bytes, so timings compare between runs.
        std::mt19937 random(7);
        std::vector<uint8_t> record(record_layout::kSize);
        for (int i = 0; i < kFiles; ++i) {
            for (auto& byte : record)
                byte = static_cast<uint8_t>(random());
            const DeviceKind kind = i % 3 == 0 ? kind::MiraPlus : kind::TarnV4 + (i % 3);
            // The tag is written before PackRecord, so it is packed with the rest of the record
            // under the password.
            writeVersionTag(std::span(record).subspan(record_layout::kWorkImage, 1024), kind);
            PackRecord(record, kPassword);
            const fs::path file = path / ("instalacja" + std::to_string(i) + "." + dataExtension(kind));
            // The temporary stream is closed at the end of the statement, so each file is complete
            // before the next is written.
            std::ofstream(file, std::ios::binary)
                .write(reinterpret_cast<const char*>(record.data()),
                       static_cast<std::streamsize>(record.size()));
        }
    }
    ~Folder() {
        std::error_code error;
        fs::remove_all(path, error);
    }
    fs::path path;
};

// A function-local static builds the folder on first call and removes it at exit; main calls this
// before any benchmark so that building the folder is never timed.
Folder& folder() {
    static Folder instance;
    return instance;
}

void readEveryFile(benchmark::State& state) {
    std::vector<char> buffer(record_layout::kSize);
    for (auto _ : state) {
        std::size_t total = 0;
        for (const auto& entry : fs::directory_iterator(folder().path)) {
            std::ifstream stream(entry.path(), std::ios::binary);
            // Reads at most one record's worth; gcount gives what was really read, so a shorter
            // file only lowers the total.
            stream.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
            total += static_cast<std::size_t>(stream.gcount());
        }
        benchmark::DoNotOptimize(total);
    }
    // Iterations times kFiles over the elapsed time, inverted, gives seconds per file; the console
    // prints it with an SI prefix.
    state.counters["per_file_us"] = benchmark::Counter(
        kFiles, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void buildDataFileList(benchmark::State& state) {
    Workspace ws;
    ws.dataFolder = folder().path;
    ws.programPassword = kPassword;
    for (auto _ : state) {
        // Emptying the cache makes the build open and check every file, as on the first build at
        // start.
        ws.dataFileListCache = {};  // as at start: every file is opened
        rebuildDataFileList(ws);
        // A build that lists fewer files than were written did less work, so its time is not
        // reported.
        if (ws.dataFileList.size() != static_cast<std::size_t>(kFiles))
            state.SkipWithError("files left out");
    }
    state.counters["per_file_us"] = benchmark::Counter(
        kFiles, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// The rebuild after a save: one file changed, the others are known from the previous build.
void rebuildAfterSave(benchmark::State& state) {
    Workspace ws;
    ws.dataFolder = folder().path;
    ws.programPassword = kPassword;
    // This untimed first build fills the cache, so each timed build only has to open the changed
    // file.
    rebuildDataFileList(ws);
    const fs::path saved = folder().path / "instalacja1.CT5";
    for (auto _ : state) {
        state.PauseTiming();
        // Moving the modification time one second on marks the file as changed; timing is paused
        // so the file-system call stays out of the figure. The call throws if no file of that name
        // was written.
        fs::last_write_time(saved, fs::last_write_time(saved) + std::chrono::seconds(1));
        state.ResumeTiming();
        rebuildDataFileList(ws);
        if (ws.dataFileList.size() != static_cast<std::size_t>(kFiles))
            state.SkipWithError("files left out");
    }
    state.counters["per_file_us"] = benchmark::Counter(
        kFiles, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

BENCHMARK(readEveryFile)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(buildDataFileList)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(rebuildAfterSave)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Prints the console report and, at the end, the ratio of building the list to reading the bytes.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        // The base report is printed first; the times are kept for the summary main prints after
        // all runs.
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
            times[run.run_name.function_name] = run.GetAdjustedRealTime();
    }
    std::map<std::string, double> times;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    folder();
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto read = reporter.times.find("readEveryFile");
    const auto cold = reporter.times.find("buildDataFileList");
    const auto warm = reporter.times.find("rebuildAfterSave");
    const auto end = reporter.times.end();
    // A filter on the command line can leave a benchmark out, so the summary needs all three, and
    // a zero read time would make the ratio meaningless.
    if (read != end && cold != end && warm != end && read->second > 0) {
        std::printf("reading the bytes of %d files: %.1f us per file\n", kFiles,
                    read->second * 1000.0 / kFiles);
        std::printf("data-file list at start:     %.1f us per file, %.2f times reading the bytes\n",
                    cold->second * 1000.0 / kFiles, cold->second / read->second);
        std::printf("data-file list after a save: %.1f us per file, %.2f times reading the bytes\n",
                    warm->second * 1000.0 / kFiles, warm->second / read->second);
    }
    benchmark::Shutdown();
    return 0;
}
