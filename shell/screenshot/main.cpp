// panlink-screenshot [--lang en|pl] WINDOW OUT.png [DATAFILE]: renders one registered window offscreen, with the
// data file open, to a PNG at 1366x768 for review; "--lang en" shows it with the English text module.

#include <QApplication>
#include <QDialog>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTemporaryDir>
#include <QTimer>
#include <QTranslator>
#include <cstdio>

#include "core/qt/settings_qt.h"
#include "shell/ui/main_window.h"
#include "shell/ui/shell_services.h"
#include "shell/ui/sound_player.h"
#include "shell/workbench/feature_registry.h"
#include "translations/text_module.h"

using namespace panlink;

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Orvex"));
    QApplication::setApplicationName(QStringLiteral("panlink"));
    QStringList args = app.arguments();
    // "--lang en|pl" before the window's name; without it the texts are the program's own (Polish).
    TextModule englishTexts;
    bool english = false;
    if (const auto index = args.indexOf(QStringLiteral("--lang")); index >= 0) {
        const LanguageChoice language = startLanguage(args, QString());
        if (!language.problem.isEmpty()) {
            std::fprintf(stderr, "panlink-screenshot: %s\n", qPrintable(language.problem));
            return 2;
        }
        args.remove(index, std::min<qsizetype>(2, args.size() - index));
        if (language.language == TextLanguage::English) {
            if (!installTextModule(app, englishTexts, QCoreApplication::applicationDirPath())) {
                std::fprintf(stderr, "panlink-screenshot: no English text module beside the program\n");
                return 1;
            }
            english = true;
        }
    }
    if (args.size() < 3 || args.size() > 4) {
        std::fprintf(stderr, "usage: panlink-screenshot [--lang en|pl] WINDOW OUT.png [DATAFILE]\nwindows: %s\n",
                     qPrintable(registeredWindows().join(QStringLiteral(", "))));
        return 2;
    }
    const RegisteredWindow* registered = findWindow(args[1]);
    if (!registered) {
        std::fprintf(stderr, "panlink-screenshot: no window \"%s\"; windows: %s\n", qPrintable(args[1]),
                     qPrintable(registeredWindows().join(QStringLiteral(", "))));
        return 2;
    }

    // Settings of its own, so a screenshot never touches an installation's settings.
    QTemporaryDir scratch;
    auto settings = openSettings(scratch.filePath(QStringLiteral("panlink.ini")));
    if (args.size() == 4)
        settings->setValue(QStringLiteral("DataPath"), QFileInfo(args[3]).absolutePath());
    ShellServices services(std::move(settings));
    services.ws().edition.code = english ? "EN" : "PL";
    services.sounds().setMuted(true);
    services.loadSettings();
    services.logIn(1);
    StartOptions options;
    options.login = false;
    options.splash = false;
    TForm1 main(services, options);
    // The windows show their service columns and pages, the main window no service toolbar.
    services.setServiceMode(true);
    main.resize(1366, 768);
    main.show();
    QApplication::processEvents();
    if (args.size() == 4)
        main.openFile(QFileInfo(args[3]).absoluteFilePath());
    main.idlePass();

    QWidget* window = registered->single ? services.showWindow(args[1]) : registered->create(services);
    QWidget* shot = window ? window : &main;
    if (window && window != &main) {
        if (!window->isVisible())
            window->show();
        if (window->isWindow() && window->size().width() < 200)
            window->adjustSize();
    }
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
    main.idlePass();
    QApplication::processEvents();
    // An MDI child is seen inside the main window, as the user sees it.
    if (window && !window->isWindow())
        shot = &main;
    if (!shot->grab().save(args[2])) {
        std::fprintf(stderr, "panlink-screenshot: cannot write %s\n", qPrintable(args[2]));
        return 1;
    }
    return 0;
}
