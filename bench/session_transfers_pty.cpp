// A Tarn 6 configuration read, and the write part of a change of fields in three units, inside a modem
// session with panlink-sim --modem --pace on a pseudo-terminal, with the engine on Qt's event loop and serial
// port: the time each takes against the least the line allows.
//
// The least is what cannot be avoided: every byte on the wire at the CONNECT speed (10 bits a character,
// 2400 baud), the 350 ms the sender waits before each frame in a session, and the 500 ms after the last
// reply. The modem is initialised and the panel called once, outside the measured time.
//
//   build/bin/session_transfers_pty_bench      (about a minute: the call, then five reads and five writes)

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <chrono>
#include <functional>
#include <memory>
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

constexpr double kBaud = 2400.0;
constexpr double kBitsPerByte = 10.0;
constexpr double kFrameDelay = 0.350;
constexpr double kCompletion = 0.500;
constexpr double kRequest = 21;  // a request without data; a write carries its data on top
constexpr double kReplyHead = 16;
// Units far apart, so that each is a range of its own.
constexpr int kChangedUnits[] = {1, 20, 40};

struct Exchange {
    double requestBytes;
    double replyBytes;
};

double minimumSeconds(const std::vector<Exchange>& exchanges, bool countRequests) {
    double bytes = 0;
    for (const Exchange& e : exchanges)
        bytes += e.replyBytes + (countRequests ? e.requestBytes : 0);
    return bytes * kBitsPerByte / kBaud + static_cast<double>(exchanges.size()) * kFrameDelay + kCompletion;
}

// A Tarn 6 read: units 0 to 47 in ranges of eight, 48 to 51 in one of four, each range twice.
std::vector<Exchange> readExchanges() {
    std::vector<Exchange> exchanges;
    for (int nb = 0; nb < 48; nb += 8) {
        for (int pass = 0; pass < 2; ++pass)
            exchanges.push_back({kRequest, kReplyHead + 128});
    }
    for (int pass = 0; pass < 2; ++pass)
        exchanges.push_back({kRequest, kReplyHead + 64});
    return exchanges;
}

// The write of three single changed units: unit 15 read twice first, then for each unit the two writes and
// the read-back, and the end of the write.
std::vector<Exchange> writeExchanges() {
    std::vector<Exchange> exchanges;
    exchanges.push_back({kRequest, kReplyHead + 16});
    exchanges.push_back({kRequest, kReplyHead + 16});
    for (std::size_t i = 0; i < std::size(kChangedUnits); ++i) {
        exchanges.push_back({kRequest + 16, kReplyHead});
        exchanges.push_back({kRequest + 16, kReplyHead});
        exchanges.push_back({kRequest, kReplyHead + 16});
    }
    exchanges.push_back({kRequest, kReplyHead});
    return exchanges;
}

// QSerialPort takes a device path as the port name.
class PathDevice : public QtSerialDevice {
public:
    explicit PathDevice(std::string path) : path_(std::move(path)) {}
    bool open(const std::string&, const LineSettings& line) override {
        return QtSerialDevice::open(path_, line);
    }

private:
    std::string path_;
};

// panlink-sim with a paced Tarn 6 behind its modem, and the engine in a session with it.
class Session {
public:
    Session()
        : sim_(PANLINK_SIM_PROGRAM, {"--modem", "--panel", "tarn6@5551234", "--pace"}),
          device_(sim_.waitForPty()),
          engine_(HostServices{nullptr, nullptr, &scheduler_, nullptr}, device_) {
        Workspace& ws = engine_.workspace();
        LinkSettings modem = loadLinkSettings(StoredValue::unreadable(), PortRole::Modem).settings;
        modem.port.portName.assign("Com4");
        modem.resetCommand.assign("ATZ");
        modem.init1.assign("E0V1Q0&D2\\N0\\V2");
        modem.init2.assign("S0=0S9=1S7=120S10=255");
        engine_.setLinkSettings(loadLinkSettings(StoredValue::unreadable(), PortRole::Direct).settings,
                                modem);
        ws.deviceKind = kind::TarnV6;
        ws.definitions.buildTarn();
        // The open data is the panel's: its passwords.
        const uint8_t panel[] = {0x12, 0x34, 0x56};
        const uint8_t computer[] = {0x65, 0x43, 0x21};
        for (std::size_t i = 0; i < 3; ++i) {
            ws.workImage.at(ws.definitions.offset("has_cent") + i) = panel[i];
            ws.workImage.at(ws.definitions.offset("has_komp") + i) = computer[i];
        }
        ws.dialNumber = "5551234";
        if (sim_.ptyPath().empty() || !engine_.openModemPort())
            return;
        ModemSession& session = engine_.modem();
        session.start(engine_.port().modemSettings);
        if (!runEventsUntil([&] { return session.phase() == ModemPhase::Idle; }, 30'000))
            return;
        session.pressCall();
        open_ = runEventsUntil([&] { return ws.transferState() == TransferState::ModemReady; }, 60'000);
    }

    bool open() const { return open_; }
    Engine& engine() { return engine_; }

    // Runs one transfer to its end; the seconds it took, or a negative number when it failed.
    double timed(const std::function<SessionTransfers::Refusal(SessionTransfers&)>& start) {
        SessionTransfers& transfers = engine_.sessionTransfers();
        const auto begin = Clock::now();
        if (start(transfers) != SessionTransfers::Refusal::None)
            return -1;
        while (transfers.busy())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        const double seconds = std::chrono::duration<double>(Clock::now() - begin).count();
        engine_.workspace().takePendingMessage();
        return transfers.lastCompleted() ? seconds : -1;
    }

private:
    sim::SimProcess sim_;
    QtScheduler scheduler_;
    PathDevice device_;
    Engine engine_;
    bool open_ = false;
};

// One call serves both benchmarks; main ends it (and the simulator with it) before Qt goes.
std::unique_ptr<Session> shared;

Session& session() {
    if (!shared)
        shared = std::make_unique<Session>();
    return *shared;
}

void report(benchmark::State& state, double total, const std::vector<Exchange>& exchanges) {
    const double mean = total / static_cast<double>(state.iterations());
    state.counters["line_minimum_s"] = minimumSeconds(exchanges, true);
    state.counters["ratio"] = mean / minimumSeconds(exchanges, true);
    // A pseudo-terminal delivers the program's requests at once; only the simulator paces its replies.
    state.counters["ratio_replies_paced"] = mean / minimumSeconds(exchanges, false);
}

void TarnV6ReadInSession(benchmark::State& state) {
    Session& s = session();
    if (!s.open()) {
        state.SkipWithError("no session with the simulated panel");
        return;
    }
    double total = 0;
    for (auto _ : state) {
        const double seconds = s.timed([](SessionTransfers& t) { return t.read(); });
        if (seconds < 0) {
            state.SkipWithError("the read failed");
            return;
        }
        total += seconds;
        state.SetIterationTime(seconds);
    }
    report(state, total, readExchanges());
}

void TarnV6ChangeOfThreeUnitsInSession(benchmark::State& state) {
    Session& s = session();
    if (!s.open()) {
        state.SkipWithError("no session with the simulated panel");
        return;
    }
    Workspace& ws = s.engine().workspace();
    if (!ws.readFromPanel && s.timed([](SessionTransfers& t) { return t.read(); }) < 0) {
        state.SkipWithError("the read before the change failed");
        return;
    }
    double total = 0;
    for (auto _ : state) {
        state.PauseTiming();
        for (int unit : kChangedUnits)
            ws.workImage.at(static_cast<std::size_t>(unit) * 16 + 3) ^= 0x01;
        state.ResumeTiming();
        const double seconds = s.timed([](SessionTransfers& t) { return t.write(); });
        if (seconds < 0) {
            state.SkipWithError("the write failed");
            return;
        }
        total += seconds;
        state.SetIterationTime(seconds);
    }
    report(state, total, writeExchanges());
}

BENCHMARK(TarnV6ReadInSession)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(TarnV6ChangeOfThreeUnitsInSession)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    shared.reset();
    return 0;
}
