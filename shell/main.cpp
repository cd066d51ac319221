// panlink: the service and configuration program. The main window grows with the shell; until then it shows
// the working state the program starts with.

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QStatusBar>

#include "core/edition.h"
#include "core/qt/qt_scheduler.h"
#include "core/qt/settings_qt.h"
#include "core/virtual_clock.h"
#include "core/workspace.h"
#include "engine/engine.h"
#include "link/qt/link_settings_qt.h"
#include "link/qt/qt_serial_device.h"

using namespace panlink;

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Orvex"));
    QApplication::setApplicationName(QStringLiteral("Panlink"));

    std::optional<QString> settingsFile;
    const QStringList arguments = app.arguments();
    const auto settingsIndex = arguments.indexOf(QStringLiteral("--settings"));
    if (settingsIndex >= 0 && settingsIndex + 1 < arguments.size())
        settingsFile = arguments[settingsIndex + 1];
    auto settings = openSettings(settingsFile);

    QtScheduler scheduler;
    SystemRandom random;
    QtSerialDevice device{PortMap(settings.get())};
    Engine engine(HostServices{nullptr, nullptr, &scheduler, &random}, device);
    Workspace& ws = engine.workspace();
    loadEngineSettings(*settings, ws);
    engine.setLinkSettings(loadLinkSettings(*settings, PortRole::Direct).settings,
                           loadLinkSettings(*settings, PortRole::Modem).settings);
    ws.deviceKind = kind::TarnV4;

    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Panlink"));
    auto* label =
        new QLabel(QString::fromStdString(modelText(ws.edition, ws.deviceKind, ws.velaVersionText)));
    label->setAlignment(Qt::AlignCenter);
    window.setCentralWidget(label);
    window.statusBar()->showMessage(QString::fromStdString(ws.dataFolder.string()));
    window.resize(800, 600);
    window.show();
    return app.exec();
}
