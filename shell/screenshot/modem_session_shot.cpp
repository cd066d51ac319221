// The modem window as an installer sees it during a session: panlink-sim serves a Hayes modem with a Tarn 6
// behind it on a pseudo-terminal, the program dials it from its "Modem" command, and the window is rendered
// once the session is open.

#include <cstdio>
#include <memory>

#include "core/new_device.h"
#include "core/passwords.h"
#include "core/qt/event_wait.h"
#include "modem/modem_list.h"
#include "modem/ui/modem_window.h"
#include "shell/ui/main_window.h"
#include "shell/ui/shell_services.h"
#include "shell/workbench/feature_registry.h"
#include "sim/process/sim_process.h"

namespace panlink {
namespace {

constexpr const char* kNumber = "5551234";

QWidget* modemDuringSession(Workbench& workbench) {
    auto& services = static_cast<ShellServices&>(workbench);
    // The simulator lives until the program ends, so the line stays up while the window is rendered.
    static std::unique_ptr<sim::SimProcess> simulator;
    simulator = std::make_unique<sim::SimProcess>(
        PANLINK_SIM_PROGRAM, std::vector<std::string>{"--modem", "--panel", std::string("tarn6@") + kNumber});
    const std::string& pty = simulator->waitForPty();
    if (pty.empty()) {
        std::fprintf(stderr, "panlink-screenshot: panlink-sim did not start\n");
        return nullptr;
    }

    // A Tarn 6 with the simulated panel's passwords, and the modem record of the first modem type on Com4.
    Workspace& ws = services.ws();
    selectNewDevice(ws, kind::TarnV6);
    writePassword(ws, PasswordRole::Panel, "123456");
    writePassword(ws, PasswordRole::Computer, "654321");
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

    static_cast<TForm1*>(services.dialogParent())->trigger(QStringLiteral("modem"));
    ModemSession& modem = services.modem();
    if (!runEventsUntil([&] { return modem.phase() == ModemPhase::Idle; }, 20'000)) {
        std::fprintf(stderr, "panlink-screenshot: the simulated modem did not become ready\n");
        return &services.modemWindow();
    }
    modem.pressCall();
    if (!runEventsUntil([&] { return ws.transferState() == TransferState::ModemReady; }, 60'000))
        std::fprintf(stderr, "panlink-screenshot: no session with the simulated panel\n");
    return &services.modemWindow();
}

const bool registered = registerWindow({.name = "modem", .create = modemDuringSession, .single = false});

}  // namespace
}  // namespace panlink
