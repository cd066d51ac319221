// panlink: the service and configuration program.

#include <QApplication>
#include <QFileInfo>
#include <QMessageBox>

#include "core/qt/settings_qt.h"
#include "shell/ui/main_window.h"
#include "shell/ui/shell_services.h"
#include "shell/ui/single_instance.h"

using namespace panlink;

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Orvex"));
    QApplication::setApplicationName(QFileInfo(QApplication::applicationFilePath()).completeBaseName());

    std::optional<QString> settingsFile;
    StartOptions options;
    const QStringList arguments = app.arguments();
    const auto settingsIndex = arguments.indexOf(QStringLiteral("--settings"));
    if (settingsIndex >= 0 && settingsIndex + 1 < arguments.size())
        settingsFile = arguments[settingsIndex + 1];
    options.serviceToolbar =
        arguments.size() > 1 && arguments[1].compare(QStringLiteral("/serw"), Qt::CaseInsensitive) == 0;
    auto settings = openSettings(settingsFile);

    SingleInstance instance(settings->fileName());
    if (!instance.acquired()) {
        QMessageBox::information(nullptr, QObject::tr("Informacja"),
                                 alreadyRunningText(QApplication::applicationName(), QStringLiteral("PL")));
        return 0;
    }

    ShellServices services(std::move(settings));
    services.loadSettings();
    TForm1 window(services, options);
    window.show();
    return app.exec();
}
