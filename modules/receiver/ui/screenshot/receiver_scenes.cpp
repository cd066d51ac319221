// The receiver window as an installer sees it, for panlink-screenshot: panlink-sim serves a Radex-4 with
// twelve remotes on the cable; "&Odczyt pilotów" reads them and three get names. For "receiver-nowy" a remote
// is then pressed twice while "Nowy pilot" listens.

#include <QAbstractItemModel>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <cstdio>
#include <memory>

#include "core/qt/event_wait.h"
#include "modules/receiver/ui/new_remote_dialog.h"
#include "modules/receiver/ui/receiver_window.h"
#include "shell/ui/main_window.h"
#include "shell/ui/shell_services.h"
#include "shell/workbench/feature_registry.h"
#include "sim/process/sim_process.h"

namespace panlink {
namespace {

// Kept at file scope so the simulator process outlives showTheReceiver and stays up while the
// screenshot is taken.
std::unique_ptr<sim::SimProcess> simulator;

// Starts a simulator, points Com1 at its pseudo-terminal through an environment variable, opens
// the receiver window, reads the remotes and names the first three rows; the "receiver-nowy" scene
// then also opens teaching.
void showTheReceiver(ShellServices& services, const QString& window) {
    std::vector<std::string> args{"--device", "radex4", "--remotes", "12"};
    if (window == QStringLiteral("receiver-nowy"))
        args.insert(args.end(), {"--teach", "70123@6"});
    simulator = std::make_unique<sim::SimProcess>(PANLINK_SIM_PROGRAM, args);
    const std::string& pty = simulator->waitForPty();
    // An empty path means no simulator came up, and the scene is abandoned after the message.
    if (pty.empty()) {
        std::fprintf(stderr, "panlink-screenshot: no simulated receiver\n");
        return;
    }
    qputenv("PANLINK_PORT_COM1", QByteArray::fromStdString(pty));
    services.port().directSettings.port.portName.assign("Com1");
    services.openDirectPort(TSerialPort::OpenFailure::Report);
    // Null when the window shown is missing or is not a TFormRadio.
    auto* receiverWindow = qobject_cast<TFormRadio*>(services.showWindow(QStringLiteral("receiver")));
    if (receiverWindow == nullptr)
        return;
    receiverWindow->findChild<QPushButton*>(QStringLiteral("readRemotes"))->click();
    // Runs events for up to 30 seconds, until the variant has been heard and the link is idle; on
    // timeout it only reports and carries on.
    if (!runEventsUntil([&] { return receiverWindow->link().variantHeard() && !receiverWindow->link().busy(); },
                        30'000))
        std::fprintf(stderr, "panlink-screenshot: the simulated receiver was not read\n");
    QAbstractItemModel* model = receiverWindow->remotes()->model();
    const char* names[] = {"Brama wjazdowa", "Garaż - Kowalski", "Szlaban parking"};
    // Names go through the model's setData, so they also reach the name list; a table with fewer
    // than three rows is handled.
    for (int row = 0; row < 3 && row < model->rowCount(); ++row)
        model->setData(model->index(row, 0), QString::fromUtf8(names[row]), Qt::EditRole);
    if (window != QStringLiteral("receiver-nowy"))
        return;
    TFormNewPlt* dialog = receiverWindow->openTeaching();
    if (dialog == nullptr)
        return;
    // Waits up to 20 seconds for the teaching to produce an outcome before typing the new name.
    if (!runEventsUntil([&] { return dialog->teaching().outcome().has_value(); }, 20'000))
        std::fprintf(stderr, "panlink-screenshot: the simulated remote was not heard\n");
    dialog->findChild<QLineEdit*>(QStringLiteral("name"))->setText(QStringLiteral("Furtka ogród"));
}

void prepare(Workbench& workbench) {
    const QStringList args = QCoreApplication::arguments();
    // The scene is chosen by args[1]; with no argument, or an unknown one, nothing is scheduled.
    if (args.size() < 2)
        return;
    const QString window = args[1];
    if (window != QStringLiteral("receiver") && window != QStringLiteral("receiver-nowy"))
        return;
    auto& services = static_cast<ShellServices&>(workbench);
    auto* main = static_cast<TForm1*>(services.dialogParent());
    // The scene waits for startFinished, so the shell has finished starting before the port is
    // opened.
    QObject::connect(main, &TForm1::startFinished, &services,
                     [&services, window] { showTheReceiver(services, window); });
}

// The initialiser of this flag registers prepare during static initialisation.
const bool registered = registerSetUp(prepare);

}  // namespace
}  // namespace panlink
