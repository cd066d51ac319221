// The on-line cycle through panlink-sim on a pseudo-terminal, paced at 4800 baud, with the engine on Qt's
// event loop and serial port: status replies per second against what the line allows.
//
// The line's limit counts the request and the reply at 10 bits a byte: (9 + 42) bytes a cycle on the direct
// cable, (21 + 44) in a session (a Mira 6 on the cable after its service function, so that no modem adds its
// own delay). Beside it, the limit with the 50 ms the sender waits before each frame, which the program keeps
// on purpose (the panel needs the pause between its answer and the next request), shows the program's own
// overhead.
//
//   build/bin/online_pty_bench      (about 30 s)

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <chrono>
#include <string>
#include <vector>

#include "core/qt/event_wait.h"
#include "core/qt/qt_scheduler.h"
#include "core/workspace.h"
#include "engine/engine.h"
#include "link/qt/qt_serial_device.h"
#include "sim/process/sim_process.h"

namespace {

using namespace panlink;
using Clock = std::chrono::steady_clock;

constexpr double kBaud = 4800.0;
constexpr double kBitsPerByte = 10.0;
constexpr double kSenderDelay = 0.050;
constexpr int kRepliesPerIteration = 20;

class PathDevice : public QtSerialDevice {
public:
    explicit PathDevice(std::string path) : path_(std::move(path)) {}
    bool open(const std::string&, const LineSettings& line) override {
        return QtSerialDevice::open(path_, line);
    }

private:
    std::string path_;
};

// Runs the keypad and times the status replies; false (with the reason given to the state) when it cannot.
void measure(benchmark::State& state, Engine& engine, double cycleBytes) {
    OnlineService& online = engine.online();
    int replies = 0;
    const int listener = online.addListener([&](OnlineEvent event) {
        if (event == OnlineEvent::Status)
            ++replies;
    });
    online.open();
    // The first replies settle the line.
    runEventsUntil([&] { return replies >= 5; }, 10'000);
    if (replies < 5) {
        state.SkipWithError("no status replies");
        online.removeListener(listener);
        return;
    }
    double total = 0;
    for (auto _ : state) {
        const int from = replies;
        const auto start = Clock::now();
        runEventsUntil([&] { return replies >= from + kRepliesPerIteration; }, 30'000);
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        total += seconds;
        state.SetIterationTime(seconds);
    }
    online.close();
    online.removeListener(listener);
    const double perSecond = kRepliesPerIteration * static_cast<double>(state.iterations()) / total;
    const double lineLimit = kBaud / (cycleBytes * kBitsPerByte);
    const double withSenderDelay = 1.0 / (cycleBytes * kBitsPerByte / kBaud + kSenderDelay);
    state.counters["replies_per_s"] = perSecond;
    state.counters["line_limit_per_s"] = lineLimit;
    state.counters["ratio"] = perSecond / lineLimit;
    state.counters["ratio_with_sender_delay"] = perSecond / withSenderDelay;
}

void DirectCableStatusReplies(benchmark::State& state) {
    sim::SimProcess sim(PANLINK_SIM_PROGRAM, {"--device", "tarn4", "--pace"});
    if (sim.waitForPty().empty()) {
        state.SkipWithError("panlink-sim did not start");
        return;
    }
    QtScheduler scheduler;
    PathDevice device(sim.ptyPath());
    Engine engine(HostServices{nullptr, nullptr, &scheduler, nullptr}, device);
    engine.setLinkSettings(loadLinkSettings(StoredValue::unreadable(), PortRole::Direct).settings,
                           loadLinkSettings(StoredValue::unreadable(), PortRole::Modem).settings);
    engine.workspace().deviceKind = kind::TarnV4;
    if (!engine.openDirectPort()) {
        state.SkipWithError("the pseudo-terminal did not open");
        return;
    }
    measure(state, engine, 9 + 42);
}

void SessionStatusReplies(benchmark::State& state) {
    sim::SimProcess sim(PANLINK_SIM_PROGRAM,
                        {"--device", "mira6", "--service-function", "--speed", "4800", "--pace"});
    if (sim.waitForPty().empty()) {
        state.SkipWithError("panlink-sim did not start");
        return;
    }
    QtScheduler scheduler;
    PathDevice device(sim.ptyPath());
    Engine engine(HostServices{nullptr, nullptr, &scheduler, nullptr}, device);
    engine.setLinkSettings(loadLinkSettings(StoredValue::unreadable(), PortRole::Direct).settings,
                           loadLinkSettings(StoredValue::unreadable(), PortRole::Modem).settings);
    Workspace& ws = engine.workspace();
    ws.deviceKind = kind::MiraV6;
    ws.definitions.buildMira();
    // The simulated panel's passwords.
    const uint8_t panel[] = {0x12, 0x34, 0x56};
    const uint8_t computer[] = {0x65, 0x43, 0x21};
    for (std::size_t i = 0; i < 3; ++i) {
        ws.workImage.at(ws.definitions.offset("has_cent") + i) = panel[i];
        ws.workImage.at(ws.definitions.offset("has_komp") + i) = computer[i];
    }
    ws.localSpeedIndex = 4;
    if (!engine.localStart().start(LocalStart::Family::Mira)) {
        state.SkipWithError("the local start did not begin");
        return;
    }
    if (!runEventsUntil([&] { return ws.transferState() == TransferState::ModemReady; }, 20'000)) {
        state.SkipWithError("no session with the panel");
        return;
    }
    measure(state, engine, 21 + 44);
}

BENCHMARK(DirectCableStatusReplies)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(SessionStatusReplies)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
