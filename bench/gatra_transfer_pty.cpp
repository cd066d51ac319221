// A whole read and a whole write of a Gatra module's 1024 bytes through panlink-sim on a pseudo-terminal,
// paced at 4800 baud 8N1 in both directions, with the engine on Qt's event loop and serial port: the time
// each takes against the least the line allows.
//
// The least is what cannot be avoided: every character of the hex frames on the wire at 10 bits (start, 8
// data, stop) at 4800 baud (a read request of 11 characters and its answer of 39; a write of 43 and its
// acknowledgement of 7), the 50 ms the sender waits before each request, and the 500 ms after the last block.
//
//   build/bin/gatra_transfer_pty_bench      (about a minute: three reads and three writes of some 10 s each)

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "core/qt/qt_scheduler.h"
#include "core/workspace.h"
#include "engine/engine.h"
#include "link/qt/qt_serial_device.h"
#include "modules/gsm/gatra_link.h"
#include "sim/process/sim_process.h"

namespace {

using namespace panlink;
using Clock = std::chrono::steady_clock;

constexpr double kBlocks = 64;
constexpr double kBitsPerCharacter = 10.0;
constexpr double kBaud = 4800.0;

double lineMinimumSeconds(double requestCharacters, double answerCharacters) {
    const double wire = kBlocks * (requestCharacters + answerCharacters) * kBitsPerCharacter / kBaud;
    return wire + kBlocks * 0.050 + 0.500;
}

// Sleeps until the next event (the link's poll tick comes every 500 ms at the latest), so that the CPU time
// reported is the program's and not a loop's spinning; processEvents with a time limit never sleeps.
void waitForEvents() {
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

class PathDevice : public QtSerialDevice {
public:
    explicit PathDevice(std::string path) : path_(std::move(path)) {}
    bool open(const std::string&, const LineSettings& line) override {
        return QtSerialDevice::open(path_, line);
    }

private:
    std::string path_;
};

// A paced Gatra on a pty and the program's link to it, logged in.
struct Setup {
    Setup()
        : sim(PANLINK_SIM_PROGRAM, {"--device", "gatra", "--pace", "--pace-requests"}),
          device(sim.waitForPty()),
          engine(HostServices{nullptr, nullptr, &scheduler, nullptr}, device) {
        engine.setLinkSettings(loadLinkSettings(StoredValue::unreadable(), PortRole::Direct).settings,
                               loadLinkSettings(StoredValue::unreadable(), PortRole::Modem).settings);
        engine.workspace().deviceKind = kind::Gsm;
        ready = engine.openDirectPort();
        gsm::GatraLink::Settings settings;
        settings.readAfterLogin = false;
        link = std::make_unique<gsm::GatraLink>(engine.workspace(), engine.port(), scheduler, settings);
        link->onEvent = [this](gsm::GatraEvent event) { last = event; };
        link->open();
        const auto until = Clock::now() + std::chrono::seconds(10);
        while (!link->state().loggedIn && Clock::now() < until)
            waitForEvents();
        ready = ready && link->state().loggedIn;
    }

    // Runs one transfer to its end; its seconds, or a negative number when it did not complete.
    double time(bool read) {
        last.reset();
        const auto start = Clock::now();
        if (!(read ? link->read() : link->write()))
            return -1;
        const auto done = read ? gsm::GatraEvent::ReadCompleted : gsm::GatraEvent::WriteCompleted;
        const auto until = start + std::chrono::seconds(60);
        while (last != done && Clock::now() < until)
            waitForEvents();
        return last == done ? std::chrono::duration<double>(Clock::now() - start).count() : -1;
    }

    sim::SimProcess sim;
    QtScheduler scheduler;
    PathDevice device;
    Engine engine;
    std::unique_ptr<gsm::GatraLink> link;
    std::optional<gsm::GatraEvent> last;
    bool ready = false;
};

void run(benchmark::State& state, bool read) {
    Setup setup;
    if (!setup.ready) {
        state.SkipWithError("the simulated Gatra did not answer");
        return;
    }
    double total = 0;
    for (auto _ : state) {
        const double seconds = setup.time(read);
        if (seconds < 0) {
            state.SkipWithError("the transfer did not complete");
            return;
        }
        total += seconds;
        state.SetIterationTime(seconds);
    }
    const double mean = total / static_cast<double>(state.iterations());
    const double minimum = read ? lineMinimumSeconds(11, 39) : lineMinimumSeconds(43, 7);
    state.counters["line_minimum_s"] = minimum;
    state.counters["ratio"] = mean / minimum;
}

void GatraWholeReadOverPty(benchmark::State& state) {
    run(state, true);
}
void GatraWholeWriteOverPty(benchmark::State& state) {
    run(state, false);
}

BENCHMARK(GatraWholeReadOverPty)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(GatraWholeWriteOverPty)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
