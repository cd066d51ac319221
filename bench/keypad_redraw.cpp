// The Tarn keypad's LED step (every 128 ms while it shows) with every LED blinking and the details panel
// open, drawn offscreen by the event loop, against a baseline measured in the same run: one widget that
// toggles as many round lamps as the window has and draws them all. The goal is a tick under a millisecond;
// the last line gives the keypad's time over the baseline's. Run with QT_QPA_PLATFORM=offscreen on a machine
// without a screen.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QGridLayout>
#include <QPainter>
#include <QPushButton>
#include <QTemporaryDir>
#include <memory>

#include "core/qt/settings_qt.h"
#include "engine/engine.h"
#include "online/ui/panel_keypads.h"
#include "shell/ui/shell_services.h"
#include "shell/ui/sound_player.h"
#include "sim/tarn_model.h"
#include "sim/virtual_wire.h"

namespace {

using namespace panlink;

QApplication& application() {
    static int argc = 1;
    static char name[] = "keypad_redraw_bench";
    static char* argv[] = {name, nullptr};
    static auto* app = new QApplication(argc, argv);
    return *app;
}

// The program's services over a simulated Tarn that is never polled: the bench fills the shown state itself.
struct Program {
    Program() : panel(4), wire(clock, panel) {
        application();
        auto settings = openSettings(dir.filePath(QStringLiteral("panlink.ini")));
        services = std::make_unique<ShellServices>(std::move(settings), wire.hostPort(), clock);
        services->sounds().setMuted(true);
        services->ws().programFolder = QCoreApplication::applicationDirPath().toStdString();
    }
    ~Program() { services.reset(); }

    VirtualScheduler clock;
    sim::TarnModel panel;
    sim::VirtualWire wire;
    QTemporaryDir dir;
    std::unique_ptr<ShellServices> services;
};

// Every LED blinking: the session's rows with the blink bits, inputs 13 to 16 from their state bytes.
void blinkEverything(OnlineStatus& status) {
    status.sessionForm = true;
    for (int k = 0; k < 4; ++k) {
        status.ledRows[0][static_cast<std::size_t>(k)] = 0xFF;
        status.ledRows[2][static_cast<std::size_t>(k)] = 0xFF;
    }
    for (std::size_t i = 0; i < 16; ++i)
        status.inputs[i] = i % 2 ? 0x20 : 0x08;
    status.partitions = {0x80, 0x20, 0x80, 0x20};
    status.freshCount = 1'000'000;
}

void BM_KeypadLedTick(benchmark::State& state) {
    Program program;
    auto* keypad = new TFormKeypad(*program.services, nullptr);
    keypad->show();
    keypad->detailsButton()->setChecked(true);
    QApplication::processEvents();
    blinkEverything(program.services->engine().online().status);
    for (auto _ : state) {
        keypad->ledTick();
        // The changed LEDs are drawn as the event loop draws them after the timer's tick.
        QApplication::processEvents();
    }
    delete keypad;
}

// The same number of round lamps (the keypad's LEDs and the details lamps), each toggled and drawn per tick.
class Lamps : public QWidget {
public:
    explicit Lamps(int count) : on_(static_cast<std::size_t>(count)) { resize(700, 340); }
    void toggle() {
        for (std::size_t i = 0; i < on_.size(); ++i)
            on_[i] = !on_[i];
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        for (std::size_t i = 0; i < on_.size(); ++i) {
            painter.setBrush(on_[i] ? Qt::red : Qt::black);
            painter.drawEllipse(
                QRectF(static_cast<double>(i % 40) * 16, static_cast<double>(i / 40) * 16, 12, 12));
        }
    }

private:
    std::vector<bool> on_;
};

void BM_BaselineLampsTick(benchmark::State& state) {
    application();
    Lamps lamps(22 + 16 * 5 + 4 * 8 + 6);
    lamps.show();
    QApplication::processEvents();
    for (auto _ : state) {
        lamps.toggle();
        QApplication::processEvents();
    }
}

BENCHMARK(BM_KeypadLedTick)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BaselineLampsTick)->Unit(benchmark::kMicrosecond);

// The ratio of the two, reported once both have run.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.benchmark_name().starts_with("BM_KeypadLedTick"))
                keypad_ = run.GetAdjustedRealTime();
            else if (run.benchmark_name().starts_with("BM_BaselineLampsTick"))
                baseline_ = run.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        if (keypad_ > 0 && baseline_ > 0)
            std::printf("keypad LED tick / baseline lamps tick: %.2f (%.1f us against %.1f us per tick)\n",
                        keypad_ / baseline_, keypad_, baseline_);
    }

private:
    double keypad_ = 0;
    double baseline_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
