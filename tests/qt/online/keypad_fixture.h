#pragma once

// The program's main window over a simulated panel in virtual time: a Tarn on the direct cable (the virtual
// wire), or a Tarn, Mira or Vela behind a simulated modem with the session open. The keypad windows run on
// Qt's timers; the panel, the line and the on-line cycle on the virtual clock, which the fixture advances
// while it lets the event loop run.

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "core/qt/settings_qt.h"
#include "core/workspace.h"
#include "online/ui/keypad_window.h"
#include "shell/ui/main_window.h"
#include "shell/ui/shell_services.h"
#include "shell/ui/sound_player.h"
#include "sim/hayes_modem_model.h"
#include "sim/tarn_model.h"
#include "sim/virtual_wire.h"
#include "tests/modem/simulated_modem_line.h"

namespace panlink::testing {

inline QApplication& keypadApplication() {
    static int argc = 1;
    static char name[] = "qt_online_test";
    static char* argv[] = {name, nullptr};
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

class KeypadFixture {
public:
    // A Tarn of the given version on the direct cable.
    explicit KeypadFixture(int tarnVersion) {
        tarn_ = std::make_unique<sim::TarnModel>(tarnVersion);
        wire_ = std::make_unique<sim::VirtualWire>(clock, *tarn_, 7);
        start(wire_->hostPort());
        services->openDirectPort(TSerialPort::OpenFailure::Silent);
        panel = &tarn_->online();
    }

    // A session panel ("tarn4", "mira6", "vela") behind the simulated modem, the session open.
    explicit KeypadFixture(const std::string& kindName) {
        sim::LinePanel line;
        line.number = "5551234";
        line.panel = sim::SessionPanel::make(kindName, 3);
        sim::HayesOptions options;
        options.panels.push_back(std::move(line));
        modem_ = std::make_unique<sim::HayesModem>(std::move(options));
        sim::SessionPanel* session = modem_->panel("5551234");
        modemLine_ = std::make_unique<SimulatedModemLine>(clock, *modem_);
        start(*modemLine_);
        panel = &session->online();
        Workspace& w = ws();
        w.deviceKind = session->kind();
        const bool vela = session->isVela();
        if (vela) {
            w.definitions.buildVela();
            w.velaVersionIndex = 8;
        } else if (isMira(session->kind())) {
            w.definitions.buildMira();
        } else {
            w.definitions.buildTarn();
        }
        const auto panelPassword = session->panelPassword();
        const auto computerPassword = session->computerPassword();
        const uint16_t panelAt = w.definitions.offset(vela ? "HasCent" : "has_cent");
        const uint16_t computerAt = w.definitions.offset(vela ? "HasKomp" : "has_komp");
        for (std::size_t i = 0; i < panelPassword.size(); ++i) {
            w.workImage.at(panelAt + i) = panelPassword[i];
            w.workImage.at(computerAt + i) = computerPassword[i];
        }
        TSerialPort& port = services->port();
        port.modemSettings.resetCommand.assign("ATZ");
        port.modemSettings.init1.assign("E0V1Q0&D2\\N0\\V2");
        port.modemSettings.init2.assign("S0=0S9=1S7=120S10=255");
        EXPECT_TRUE(port.openPort(PortRole::Modem));
        ModemSession& modem = services->modem();
        modem.start(port.modemSettings);
        EXPECT_TRUE(clock.runUntil([&] { return modem.phase() == ModemPhase::Idle; }, Millis(20'000)));
        w.dialNumber = "5551234";
        modem.pressCall();
        EXPECT_TRUE(
            clock.runUntil([&] { return w.transferState() == TransferState::ModemReady; }, Millis(60'000)));
    }

    ~KeypadFixture() {
        window.reset();
        services.reset();
    }

    Workspace& ws() { return services->ws(); }
    // The direct cable of a Tarn fixture.
    sim::VirtualWire& wire() { return *wire_; }

    // Runs the virtual clock and the event loop together for `ms` of both.
    void run(int ms) {
        QElapsedTimer timer;
        timer.start();
        for (int passed = 0; passed < ms; passed += 20) {
            clock.advance(Millis(20));
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            const qint64 lag = passed + 20 - timer.elapsed();
            if (lag > 0)
                QTest::qWait(static_cast<int>(lag));
        }
    }
    bool runUntil(const std::function<bool()>& done, int limitMs = 15'000) {
        for (int passed = 0; passed < limitMs && !done(); passed += 100)
            run(100);
        return done();
    }

    // "On-Line" from the main window: the keypad of the family it opened.
    template <class Keypad>
    Keypad* openKeypad() {
        window->idlePass();
        if (!window->trigger(QStringLiteral("online")))
            return nullptr;
        QCoreApplication::processEvents();
        return find<Keypad>();
    }
    // The shown window of the class, wherever it sits.
    template <class Window>
    static Window* find() {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (auto* window = qobject_cast<Window*>(top); window && window->isVisible())
                return window;
            if (auto* child = top->findChild<Window*>(); child && child->isVisible())
                return child;
        }
        return nullptr;
    }

    VirtualScheduler clock;
    QTemporaryDir dir;
    std::unique_ptr<ShellServices> services;
    std::unique_ptr<TForm1> window;
    sim::OnlinePanel* panel = nullptr;

private:
    void start(SerialDevice& device) {
        keypadApplication();
        auto settings = openSettings(dir.filePath("panlink.ini"));
        settings->setValue("DataPath", dir.filePath("Dane"));
        services = std::make_unique<ShellServices>(std::move(settings), device, clock);
        services->sounds().setMuted(true);
        services->setQuestionHook([this](const std::string& text, Buttons) { return answer(text); });
        services->setMessageHook([this](MessageKind, const QString& text) { messages << text; });
        services->loadSettings();
        services->port().directSettings.port.portName.assign("Com1");
        services->port().modemSettings.port.portName.assign("Com2");
        services->logIn(1);
        StartOptions options;
        options.login = false;
        options.splash = false;
        window = std::make_unique<TForm1>(*services, options);
        window->show();
        QElapsedTimer timer;
        timer.start();
        while (!window->loggedIn() && timer.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }

    std::unique_ptr<sim::TarnModel> tarn_;
    std::unique_ptr<sim::VirtualWire> wire_;
    std::unique_ptr<sim::HayesModem> modem_;
    std::unique_ptr<SimulatedModemLine> modemLine_;

public:
    QStringList messages;
    // The answer to the program's questions.
    std::function<Answer(const std::string&)> answer = [](const std::string&) { return Answer::No; };
};

}  // namespace panlink::testing
