// The event history at its largest: a million records stored, loaded, decoded and filtered. Each measure has
// a baseline over the same bytes in the same run (a plain read of the file, a plain loop over the records),
// so the figures compare across machines as ratios.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <vector>

#include "core/workspace.h"
#include "events/event_filter.h"
#include "events/event_store.h"
#include "events/event_text.h"

namespace panlink {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t kRecords = 1'000'000;

// Records of a Tarn over a year: every group, valid dates, positions round the ring.
std::vector<StoredEvent> history() {
    std::mt19937 random(42);
    std::vector<StoredEvent> events(kRecords);
    for (std::size_t i = 0; i < kRecords; ++i) {
        const unsigned month = 1 + random() % 12;
        const unsigned minute = random() % 1440;
        const unsigned day = 1 + random() % 28;
        const unsigned group = random() % 6;
        events[i].bytes = {static_cast<uint8_t>(month << 4 | minute >> 8), static_cast<uint8_t>(minute),
                           static_cast<uint8_t>(group << 5 | day), static_cast<uint8_t>(random() % 0xE0)};
        events[i].position = static_cast<uint16_t>(i % 256 * 4);
    }
    return events;
}

EventNames names() {
    EventNames n;
    for (int i = 1; i <= 64; ++i) {
        n.inputs.push_back("Czujka " + std::to_string(i) + "       ");
        n.partitions.push_back("Strefa " + std::to_string(i) + "       ");
        n.users.push_back("Użytkownik " + std::to_string(i) + "    ");
    }
    return n;
}

struct Files {
    Files() {
        folder = fs::temp_directory_path() / "panlink_events_bench";
        fs::create_directories(folder);
        file = folder / "OBIEKT.ET4";
        all = history();
        const auto bytes = encodeEventFile(all);
        std::ofstream(file, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    ~Files() {
        std::error_code ec;
        fs::remove_all(folder, ec);
    }
    fs::path folder;
    fs::path file;
    std::vector<StoredEvent> all;
};

Files& files() {
    static Files f;
    return f;
}

void BM_Baseline_PlainRead(benchmark::State& state) {
    for (auto _ : state) {
        std::ifstream in(files().file, std::ios::binary);
        std::vector<char> bytes(kRecords * kStoredEventSize);
        in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        benchmark::DoNotOptimize(bytes.data());
    }
}
BENCHMARK(BM_Baseline_PlainRead)->Unit(benchmark::kMillisecond);

void BM_Load(benchmark::State& state) {
    Workspace ws;
    for (auto _ : state) {
        auto list = loadEvents(ws, files().file);
        benchmark::DoNotOptimize(list.data());
    }
}
BENCHMARK(BM_Load)->Unit(benchmark::kMillisecond);

// A read of a full ring stored after a million records: the file is read, cut and replaced whole.
void BM_Store(benchmark::State& state) {
    Workspace ws;
    const fs::path target = files().folder / "STORE.ET4";
    const auto bytes = encodeEventFile(files().all);
    EventMemory list;
    for (std::size_t k = 0; k < kEventRecords; ++k) {
        const StoredEvent& e = files().all[kRecords - 1 - k];
        for (std::size_t b = 0; b < 4; ++b) {
            list.data[k * 4 + b] = e.bytes[b];
            list.origin[k * 4 + b] = static_cast<uint16_t>(e.position + b);
        }
    }
    for (auto _ : state) {
        state.PauseTiming();
        std::ofstream(target, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        state.ResumeTiming();
        benchmark::DoNotOptimize(storeEvents(ws, target, list));
    }
}
BENCHMARK(BM_Store)->Unit(benchmark::kMillisecond);

void BM_Baseline_PlainLoop(benchmark::State& state) {
    const auto& all = files().all;
    for (auto _ : state) {
        uint32_t sum = 0;
        for (const StoredEvent& e : all)
            sum += e.value() ^ e.position;
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_Baseline_PlainLoop)->Unit(benchmark::kMillisecond);

void BM_Decode(benchmark::State& state) {
    const auto& all = files().all;
    const EventNames n = names();
    std::string line;
    for (auto _ : state) {
        std::size_t length = 0;
        for (const StoredEvent& e : all) {
            appendEventText(line, e.record(), kind::TarnV4, n);
            length += line.size();
        }
        benchmark::DoNotOptimize(length);
    }
}
BENCHMARK(BM_Decode)->Unit(benchmark::kMillisecond);

// The heaviest pass: a date range and a text searched in every line.
void BM_Filter(benchmark::State& state) {
    const auto& all = files().all;
    const EventNames n = names();
    EventFilter filter;
    filter.classes[static_cast<std::size_t>(EventClass::Function)] = false;
    filter.useDates = true;
    filter.from = "01-03";
    filter.to = "30-09";
    filter.useText = true;
    filter.mode = TextMode::Also;
    filter.text = "czujka 1";
    for (auto _ : state) {
        auto result = filterEvents(all, kind::TarnV4, n, filter);
        benchmark::DoNotOptimize(result.kept.data());
    }
}
BENCHMARK(BM_Filter)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace panlink

BENCHMARK_MAIN();
