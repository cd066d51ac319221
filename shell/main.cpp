// panlink: the service and configuration program.

#include <QApplication>
#include <QEvent>
#include <QFileInfo>
#include <QMessageBox>
#include <QTimer>
#include <QTranslator>
#include <cstdio>

#include "core/qt/settings_qt.h"
#include "shell/ui/main_window.h"
#include "shell/ui/shell_services.h"
#include "shell/ui/single_instance.h"
#include "translations/text_module.h"

using namespace panlink;

namespace {

class QuitWhenStarted : public QObject {
public:
    void started() {
        started_ = true;
        quitWhenDone();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && !painted_) {
            painted_ = true;
            quitWhenDone();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void quitWhenDone() {
        if (started_ && painted_)
            QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
    }

    bool started_ = false;
    bool painted_ = false;
};

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Orvex"));
    QApplication::setApplicationName(QFileInfo(QApplication::applicationFilePath()).completeBaseName());

    // The language of the texts: "--lang en|pl", else the English text module beside the program decides;
    // `EditionCode` follows the texts.
    QTranslator englishTexts;
    const LanguageChoice language = startLanguage(app.arguments(), QCoreApplication::applicationDirPath());
    if (!language.problem.isEmpty())
        std::fprintf(stderr, "panlink: %s\n", qPrintable(language.problem));
    const bool english = language.language == TextLanguage::English &&
                         installTextModule(app, englishTexts, QCoreApplication::applicationDirPath());
    const QString edition =
        QString::fromLatin1(editionCode(english ? TextLanguage::English : TextLanguage::Polish));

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
                                 alreadyRunningText(QApplication::applicationName(), edition));
        return 0;
    }

    ShellServices services(std::move(settings));
    services.ws().edition.code = edition.toStdString();
    services.loadSettings();
    // "--demo" spares the demonstration the login, but only while user 1 still has the initial password,
    // where an empty entry logs in anyway: it opens nothing a changed password protects.
    if (arguments.contains(QStringLiteral("--demo")) &&
        services.users().programPassword() == services.ws().secrets.initialMainUserPassword) {
        options.login = false;
        services.logIn(1);
    }
    TForm1 window(services, options);
    // For the start-up benchmark: the program ends at the first idle moment once the start is done and the
    // window has painted.
    QuitWhenStarted quitWhenStarted;
    if (arguments.contains(QStringLiteral("--quit-when-started"))) {
        window.installEventFilter(&quitWhenStarted);
        QObject::connect(&window, &TForm1::startFinished, &quitWhenStarted, &QuitWhenStarted::started);
    }
    window.show();
    return app.exec();
}
