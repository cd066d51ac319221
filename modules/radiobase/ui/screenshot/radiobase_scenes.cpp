// The radio base window as an installer sees it on site, for panlink-screenshot: panlink-sim serves a Hubra
// base with twelve devices on the cable; the window connects, reads the base's memory and polls it until
// every group has answered. For "radiobase-nowe" the base then hears a WM-32 (serial 654321) whose serial
// number the installer typed into "Nowe urządzenie".

#include <QApplication>
#include <QCoreApplication>
#include <QLineEdit>
#include <QKeyEvent>
#include <cstdio>
#include <memory>

#include "core/qt/event_wait.h"
#include "modules/radiobase/hubra_memory.h"
#include "modules/radiobase/ui/hubra_window.h"
#include "modules/radiobase/ui/new_device_dialog.h"
#include "shell/ui/main_window.h"
#include "shell/ui/shell_services.h"
#include "shell/workbench/feature_registry.h"
#include "sim/process/sim_process.h"

namespace panlink {
namespace {

std::unique_ptr<sim::SimProcess> simulator;

// Types into a field key by key, as the installer does.
void type(QWidget* field, const QString& text) {
    field->setFocus();
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(field, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(field, &release);
    }
}

void showTheBase(ShellServices& services, const QString& window) {
    std::vector<std::string> args{"--device", "hubra", "--devices", "12"};
    if (window == QStringLiteral("radiobase-nowe"))
        args.insert(args.end(), {"--offer-device", "3@0"});
    simulator = std::make_unique<sim::SimProcess>(PANLINK_SIM_PROGRAM, args);
    const std::string& pty = simulator->waitForPty();
    if (pty.empty()) {
        std::fprintf(stderr, "panlink-screenshot: no simulated radio base\n");
        return;
    }
    qputenv("PANLINK_PORT_COM1", QByteArray::fromStdString(pty));
    services.port().directSettings.port.portName.assign("Com1");
    radiobase::selectRadioBase(services.ws());
    services.openDirectPort(TSerialPort::OpenFailure::Report);
    auto* base = qobject_cast<TFormRbz*>(services.showWindow(QStringLiteral("radiobase")));
    if (base == nullptr)
        return;
    radiobase::HubraLink& link = base->link();
    const bool polled = runEventsUntil(
        [&] { return services.ws().readFromPanel && !link.busy() && link.pollCycles() >= 1; }, 30'000);
    if (!polled)
        std::fprintf(stderr, "panlink-screenshot: the simulated radio base was not read\n");
    if (window != QStringLiteral("radiobase-nowe"))
        return;
    TFormNowaCz* dialog = base->openNewDeviceDialog();
    if (dialog == nullptr)
        return;
    type(dialog->findChild<QLineEdit*>(QStringLiteral("serial")), QStringLiteral("654321"));
    auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("name"));
    name->selectAll();
    type(name, QStringLiteral("Okno łazienka"));
    if (!runEventsUntil([&] { return dialog->deviceAccepted(); }, 15'000))
        std::fprintf(stderr, "panlink-screenshot: the simulated device was not heard\n");
}

void prepare(Workbench& workbench) {
    const QStringList args = QCoreApplication::arguments();
    if (args.size() < 2)
        return;
    const QString window = args[1];
    if (window != QStringLiteral("radiobase") && window != QStringLiteral("radiobase-nowe"))
        return;
    auto& services = static_cast<ShellServices&>(workbench);
    auto* main = static_cast<TForm1*>(services.dialogParent());
    QObject::connect(main, &TForm1::startFinished, &services,
                     [&services, window] { showTheBase(services, window); });
}

const bool registered = registerSetUp(prepare);

}  // namespace
}  // namespace panlink
