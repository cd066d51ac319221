// The on-line windows as an installer sees them on a call-out, for panlink-screenshot: panlink-sim serves a
// Tarn on the cable (an input violated, a trouble reported), or a Mira or Vela behind its modem; the program
// opens the keypad of the family, the user code "1234#" is typed on its face, and the window is rendered once
// the panel has armed its partition and the LEDs show it.

#include <QApplication>
#include <QCoreApplication>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <cstdio>
#include <memory>

#include "core/new_device.h"
#include "core/passwords.h"
#include "core/qt/event_wait.h"
#include "engine/engine.h"
#include "modem/modem_list.h"
#include "online/ui/keypad_window.h"
#include "online/ui/online_dialogs.h"
#include "shell/ui/main_window.h"
#include "shell/ui/shell_services.h"
#include "shell/workbench/feature_registry.h"
#include "sim/process/sim_process.h"

namespace panlink {
namespace {

constexpr const char* kNumber = "5551234";

struct Scene {
    const char* kind;  // panlink-sim's device
    int tag;           // the "Nowy" item of the kind
    const char* panelPassword;
    const char* computerPassword;
};

// The window the tool was asked for, and the panel it is seen with.
std::optional<Scene> sceneOf(const QString& window) {
    if (window == QStringLiteral("keypad-tarn") || window == QStringLiteral("troubles") ||
        window == QStringLiteral("clock"))
        return Scene{"tarn4", 4, nullptr, nullptr};
    if (window == QStringLiteral("keypad-mira"))
        return Scene{"mira6", 102, "123456", "654321"};
    if (window == QStringLiteral("keypad-vela"))
        return Scene{"vela", 88, "123456789ABCDEF0", "6543210FEDCBA987"};
    return std::nullopt;
}

std::unique_ptr<sim::SimProcess> simulator;

bool connectCable(ShellServices& services) {
    simulator = std::make_unique<sim::SimProcess>(
        PANLINK_SIM_PROGRAM, std::vector<std::string>{"--device", "tarn4", "--violate", "9@0", "--trouble",
                                                      "7", "--trouble", "12"});
    const std::string& pty = simulator->waitForPty();
    if (pty.empty())
        return false;
    qputenv("PANLINK_PORT_COM1", QByteArray::fromStdString(pty));
    services.port().directSettings.port.portName.assign("Com1");
    return services.openDirectPort(TSerialPort::OpenFailure::Report);
}

bool connectSession(ShellServices& services, const Scene& scene) {
    simulator = std::make_unique<sim::SimProcess>(
        PANLINK_SIM_PROGRAM,
        std::vector<std::string>{"--modem", "--panel", std::string(scene.kind) + "@" + kNumber, "--violate",
                                 "2@0"});
    const std::string& pty = simulator->waitForPty();
    if (pty.empty())
        return false;
    Workspace& ws = services.ws();
    writePassword(ws, PasswordRole::Panel, scene.panelPassword);
    writePassword(ws, PasswordRole::Computer, scene.computerPassword);
    ws.dialNumber = kNumber;
    LinkSettings& record = services.port().modemSettings;
    ModemList list(ws.programFolder / "modem.ini");
    list.load();
    if (!list.types().empty()) {
        const ModemType type = list.type(list.types().front().name);
        record.modemName.assign(type.name);
        record.resetCommand.assign(type.reset);
        record.init1.assign(type.init1);
        record.init2.assign(type.init2);
    }
    record.port.portName.assign("Com4");
    forceLineParameters(record, PortRole::Modem);
    qputenv("PANLINK_PORT_COM4", QByteArray::fromStdString(pty));
    services.port().openPort(PortRole::Modem, TSerialPort::OpenFailure::Report);
    ModemSession& modem = services.modem();
    modem.start(record);
    if (!runEventsUntil([&] { return modem.phase() == ModemPhase::Idle; }, 20'000))
        return false;
    modem.pressCall();
    return runEventsUntil([&] { return ws.transferState() == TransferState::ModemReady; }, 60'000);
}

KeypadWindow* shownKeypad() {
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (auto* keypad = qobject_cast<KeypadWindow*>(top); keypad && keypad->isVisible())
            return keypad;
    }
    return nullptr;
}

// Types the user code on the keypad's face once it shows, and waits for the panel to arm.
void armFromTheFace(ShellServices& services, const QString& window) {
    KeypadWindow* keypad = shownKeypad();
    if (!keypad) {
        std::fprintf(stderr, "panlink-screenshot: no keypad showing\n");
        return;
    }
    OnlineService& online = services.engine().online();
    runEventsUntil([&] { return online.status.freshCount > 0 || online.vela.freshCount > 0; }, 20'000);
    for (uint8_t code : {1, 2, 3, 4, int(key::Hash)}) {
        keypad->keyButton(code)->click();
        runEventsUntil([] { return false; }, 150);
    }
    const bool armed = runEventsUntil(
        [&] { return (online.status.partitions[0] & 0x40) != 0 || (online.vela.systemFlags & 0x08) != 0; },
        30'000);
    if (!armed)
        std::fprintf(stderr, "panlink-screenshot: the simulated panel did not arm\n");
    if (window.startsWith(QStringLiteral("keypad"))) {
        keypad->detailsButton()->setChecked(true);
        // A lit phase of the blinking LEDs, and a details refresh.
        runEventsUntil([] { return false; }, 700);
    }
    if (window == QStringLiteral("troubles")) {
        auto* troubles = keypad->troublesWindow();
        runEventsUntil([&] { return troubles && troubles->list()->count() > 1; }, 10'000);
    }
}

void prepare(Workbench& workbench) {
    const QStringList args = QCoreApplication::arguments();
    if (args.size() < 2)
        return;
    const QString window = args[1];
    const std::optional<Scene> scene = sceneOf(window);
    if (!scene)
        return;
    auto& services = static_cast<ShellServices&>(workbench);
    // After the start's template: the kind of the scene, and its line.
    auto* main = static_cast<TForm1*>(services.dialogParent());
    QObject::connect(main, &TForm1::startFinished, &services, [&services, window, scene = *scene] {
        selectNewDevice(services.ws(), scene.tag);
        const bool connected = scene.panelPassword ? connectSession(services, scene) : connectCable(services);
        if (!connected)
            std::fprintf(stderr, "panlink-screenshot: no line to the simulated %s\n", scene.kind);
        // The keypad shows next (the tool opens the window); it is worked once it does.
        QTimer::singleShot(0, &services, [&services, window] { armFromTheFace(services, window); });
    });
}

const bool registered = registerSetUp(prepare);

}  // namespace
}  // namespace panlink
