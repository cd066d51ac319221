#pragma once

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <memory>

#include "core/qt/settings_qt.h"
#include "core/virtual_clock.h"
#include "core/workspace.h"
#include "shell/ui/main_window.h"
#include "shell/ui/shell_services.h"
#include "shell/ui/sound_player.h"

namespace panlink::testing {

// The application lives until the process ends: destroyed among the static objects it would outlive Qt's
// own and crash the exit.
inline QApplication& widgetApplication() {
    static int argc = 1;
    static char name[] = "panlink";
    static char* argv[] = {name, nullptr};
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

// The program with settings and a data folder of its own, logged in as the given user, its questions and
// messages answered and recorded by the test.
struct ShellFixture {
    explicit ShellFixture(int user = 1, std::function<void(QSettings&)> prepare = {})
        : ShellFixture(nullptr, nullptr, user, std::move(prepare)) {}
    // The program on a line of the test's own (a simulated panel on the virtual wire) and its clock.
    ShellFixture(SerialDevice& device, Scheduler& scheduler, int user = 1)
        : ShellFixture(&device, &scheduler, user, {}) {}

    // `beforeWindows` sets up the services as the program does before its windows exist (the edition).
    ShellFixture(SerialDevice* device, Scheduler* scheduler, int user, std::function<void(QSettings&)> prepare,
                 const std::function<void(ShellServices&)>& beforeWindows = {}) {
        widgetApplication();
        auto settings = openSettings(dir.filePath("panlink.ini"));
        settings->setValue("DataPath", dir.filePath("Dane"));
        if (prepare)
            prepare(*settings);
        services = device ? std::make_unique<ShellServices>(std::move(settings), *device, *scheduler)
                          : std::make_unique<ShellServices>(std::move(settings));
        if (beforeWindows)
            beforeWindows(*services);
        services->sounds().setMuted(true);
        services->setQuestionHook([this](const std::string& text, Buttons) {
            questions.push_back(text);
            const Answer answer = answers.empty() ? Answer::No : answers.front();
            if (!answers.empty())
                answers.erase(answers.begin());
            return answer;
        });
        services->setMessageHook([this](MessageKind, const QString& text) { messages << text; });
        services->loadSettings();
        services->logIn(user);
        StartOptions options;
        options.login = false;
        options.splash = false;
        window = std::make_unique<TForm1>(*services, options);
        window->show();
        waitUntil([this] { return window->loggedIn(); });
    }
    ~ShellFixture() {
        window.reset();
        services.reset();
    }

    Workspace& ws() { return services->ws(); }
    // Settings that map the port name to a device (a pseudo-terminal of panlink-sim).
    static std::function<void(QSettings&)> mapPort(const QString& name, const std::string& device) {
        return [=](QSettings& settings) {
            settings.setValue(QStringLiteral("PortMap/") + name, QString::fromStdString(device));
        };
    }
    // The modem record of panlink-sim --modem's Hayes modem on the named port.
    void useSimulatedModem(const char* portName) {
        LinkSettings& record = services->port().modemSettings;
        record.port.portName.assign(portName);
        record.modemName.assign("Orvex V56");
        record.resetCommand.assign("ATZ");
        record.init1.assign("E0V1Q0&D2\\N0\\V2");
        record.init2.assign("S0=0S9=1S7=120S10=255");
    }
    bool enabled(const char* id) {
        window->idlePass();
        return window->commandAction(id)->isEnabled();
    }
    // Advances a virtual clock in steps of 10 ms while the event loop runs, until the condition holds or the
    // virtual time is up; nothing waits for real time.
    static bool runVirtual(VirtualScheduler& clock, const std::function<bool()>& done,
                           Millis limit = Millis(120'000)) {
        const Millis end = clock.now() + limit;
        while (!done() && clock.now() < end) {
            clock.advance(Millis(10));
            QCoreApplication::processEvents(QEventLoop::AllEvents);
        }
        return done();
    }
    // Runs the event loop until the condition holds or the time is up.
    static bool waitUntil(const std::function<bool()>& done, int limitMs = 20000) {
        QElapsedTimer timer;
        timer.start();
        while (!done() && timer.elapsed() < limitMs)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        return done();
    }

    QTemporaryDir dir;
    std::unique_ptr<ShellServices> services;
    std::unique_ptr<TForm1> window;
    std::vector<std::string> questions;
    std::vector<Answer> answers;
    QStringList messages;
};

}  // namespace panlink::testing
