// A configuration read of a Tarn 6 through panlink-sim on a pseudo-terminal, paced at 4800 baud 8E1, with
// the engine on Qt's event loop and serial port: the time a read takes against the least the line allows.
// The same read again through a serial port over the network: panlink-sim serving RFC 2217 on loopback,
// the program's Telnet client setting the line and unescaping the replies.
//
// The least is what cannot be avoided: every byte on the wire at 11 bits (start, 8 data, even parity, stop)
// at 4800 baud, the 50 ms the sender waits before each request, and the 500 ms after the last block.
//
//   build/bin/tarn_read_pty_bench      (about 40 s: five reads of some 3.2 s each, on each line)

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QCoreApplication>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "core/qt/qt_scheduler.h"
#include "core/workspace.h"
#include "engine/engine.h"
#include "link/qt/qt_serial_device.h"
#include "sim/process/sim_process.h"

namespace {

using namespace panlink;
using Clock = std::chrono::steady_clock;

constexpr int kBlocks = 4;
constexpr double kBitsPerByte = 11.0;
constexpr double kBaud = 4800.0;
constexpr double kRequestBytes = 9;
constexpr double kReplyBytes = 266;

double lineMinimumSeconds(double requestBytes = kRequestBytes) {
    const double wire = kBlocks * (requestBytes + kReplyBytes) * kBitsPerByte / kBaud;
    const double senderDelays = kBlocks * 0.050;
    return wire + senderDelays + 0.500;
}

// panlink-sim serving a paced Tarn 6 until the benchmark ends, on a pseudo-terminal or on a loopback port.
class Simulator : public sim::SimProcess {
public:
    explicit Simulator(std::vector<std::string> line)
        : sim::SimProcess(PANLINK_SIM_PROGRAM, withDevice(std::move(line))) {
        waitForPty();
    }
    const std::string& path() const { return ptyPath(); }

private:
    static std::vector<std::string> withDevice(std::vector<std::string> line) {
        line.insert(line.begin(), {"--device", "tarn6", "--pace"});
        return line;
    }
};

// The device opens the path (a pseudo-terminal, or a network port name) whatever the record names.
class PathDevice : public QtSerialDevice {
public:
    explicit PathDevice(std::string path) : path_(std::move(path)) {}
    bool open(const std::string&, const LineSettings& line) override {
        return QtSerialDevice::open(path_, line);
    }

private:
    std::string path_;
};

void TarnV6ConfigurationRead(benchmark::State& state, std::vector<std::string> line) {
    Simulator sim(std::move(line));
    if (sim.path().empty()) {
        state.SkipWithError("panlink-sim did not start");
        return;
    }
    QtScheduler scheduler;
    PathDevice device(sim.path());
    Engine engine(HostServices{nullptr, nullptr, &scheduler, nullptr}, device);
    Workspace& ws = engine.workspace();
    engine.setLinkSettings(loadLinkSettings(StoredValue::unreadable(), PortRole::Direct).settings,
                           loadLinkSettings(StoredValue::unreadable(), PortRole::Modem).settings);
    ws.deviceKind = kind::TarnV6;
    if (!engine.openDirectPort()) {
        state.SkipWithError("the line did not open");
        return;
    }
    DirectTransfers& transfers = engine.direct();

    double total = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        if (transfers.read() != DirectTransfers::Refusal::None) {
            state.SkipWithError("the read did not start");
            return;
        }
        while (transfers.busy())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        if (!transfers.lastCompleted()) {
            state.SkipWithError(("the read failed: " + ws.pendingError()).c_str());
            return;
        }
        ws.takePendingMessage();
        total += seconds;
        state.SetIterationTime(seconds);
    }
    const double mean = total / static_cast<double>(state.iterations());
    state.counters["line_minimum_s"] = lineMinimumSeconds();
    state.counters["ratio"] = mean / lineMinimumSeconds();
    // A pseudo-terminal delivers the program's requests at once; only the simulator paces its replies.
    // Against the line without the request bytes the overhead of the program itself shows.
    state.counters["ratio_replies_paced"] = mean / lineMinimumSeconds(0);
}

BENCHMARK_CAPTURE(TarnV6ConfigurationRead, OverPty, std::vector<std::string>{})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);
// Loopback only: the figure is the program's and the protocol's share, not a network's.
BENCHMARK_CAPTURE(TarnV6ConfigurationRead, OverRfc2217Loopback,
                  std::vector<std::string>{"--listen", "rfc2217:0"})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
