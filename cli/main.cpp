// panlink-cli: the headless front end over the engine, for batch work, service laptops without a screen and
// the end-to-end tests.

#include <QCoreApplication>
#include <QGuiApplication>
#include <memory>
#include <iostream>

#include "cli/cli.h"
#include "core/path_text.h"
#include "core/qt/qt_scheduler.h"
#include "core/qt/settings_qt.h"
#include "core/virtual_clock.h"
#include "link/qt/link_settings_qt.h"
#include "users/user_table.h"

using namespace panlink;

namespace {

void printHelp(std::ostream& out) {
    out << "usage: panlink-cli [--settings FILE] [--data-dir DIR] [--password TEXT] [--verbose]\n"
           "                   [--modem P] [--modem-type NAME] [--yes | --no] COMMAND ...\n"
           "\ncommands:\n";
    for (const auto& command : cli::commands())
        out << "  " << command.synopsis << '\n';
}

// Whether the command draws pages: fonts need a GUI application, which on a machine without a display runs
// on the offscreen platform.
bool drawsPages(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::string_view(argv[i]) == "print")
            return true;
    }
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    std::unique_ptr<QCoreApplication> application;
    if (drawsPages(argc, argv)) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        application = std::make_unique<QGuiApplication>(argc, argv);
    } else {
        application = std::make_unique<QCoreApplication>(argc, argv);
    }
    QCoreApplication::setOrganizationName(QStringLiteral("Orvex"));
    QCoreApplication::setApplicationName(QStringLiteral("Panlink"));

    // The arguments as UTF-8 on every system: on Windows argv is in the ANSI code page, which has no room for
    // most Polish file names.
    std::vector<std::string> args;
    for (const QString& argument : QCoreApplication::arguments().mid(1))
        args.push_back(argument.toStdString());
    cli::GlobalOptions options;
    // Global options stand before the command.
    while (!args.empty() && args.front().rfind("--", 0) == 0) {
        const std::string flag = args.front();
        auto takeValue = [&](std::optional<std::string>& target) {
            if (args.size() < 2)
                return false;
            target = args[1];
            args.erase(args.begin(), args.begin() + 2);
            return true;
        };
        bool ok = true;
        if (flag == "--settings") {
            ok = takeValue(options.settingsFile);
        } else if (flag == "--data-dir") {
            ok = takeValue(options.dataDir);
        } else if (flag == "--password") {
            ok = takeValue(options.password);
        } else if (flag == "--modem") {
            ok = takeValue(options.modem);
        } else if (flag == "--modem-type") {
            ok = takeValue(options.modemType);
        } else if (flag == "--verbose") {
            options.verbose = true;
            args.erase(args.begin());
        } else if (flag == "--yes" || flag == "--no") {
            options.yes = flag == "--yes";
            args.erase(args.begin());
        } else if (flag == "--help") {
            printHelp(std::cout);
            return cli::kSuccess;
        } else {
            std::cerr << "panlink-cli: unknown option " << flag << '\n';
            printHelp(std::cerr);
            return cli::kUsage;
        }
        if (!ok) {
            std::cerr << "panlink-cli: " << flag << " needs a value\n";
            return cli::kUsage;
        }
    }
    if (args.empty() || args.front() == "help") {
        printHelp(args.empty() ? std::cerr : std::cout);
        return args.empty() ? cli::kUsage : cli::kSuccess;
    }

    const std::string name = args.front();
    args.erase(args.begin());
    const cli::Command* command = nullptr;
    for (const auto& candidate : cli::commands()) {
        if (candidate.name == name)
            command = &candidate;
    }
    if (!command) {
        std::cerr << "panlink-cli: unknown command " << name << '\n';
        printHelp(std::cerr);
        return cli::kUsage;
    }

    auto settings = openSettings(options.settingsFile
                                     ? std::optional<QString>(QString::fromStdString(*options.settingsFile))
                                     : std::nullopt);
    cli::CliUi ui(std::cerr);
    ui.yes = options.yes;
    cli::CliTrace trace(std::cerr);
    trace.enabled = options.verbose;
    QtScheduler scheduler;
    SystemRandom random;
    cli::CliSerialDevice device{PortMap(settings.get())};
    Engine engine(HostServices{&ui, &trace, &scheduler, &random}, device);
    Workspace& ws = engine.workspace();
    // A folder given with --data-dir is taken as it is: the settings' folder is then neither used nor made.
    loadEngineSettings(*settings, ws,
                       options.dataDir ? std::optional(pathFromText(*options.dataDir)) : std::nullopt);
    engine.setLinkSettings(loadLinkSettings(*settings, PortRole::Direct).settings,
                           loadLinkSettings(*settings, PortRole::Modem).settings);
    if (options.password) {
        // Data files are packed with the password's bytes in the stored code page, as the window program
        // packs them, so that a password with Polish letters opens the same files in both.
        if (!users::isStorableText(*options.password)) {
            std::cerr << "panlink-cli: --password: a character of the password cannot be stored\n";
            return 2;
        }
        ws.programPassword = users::passwordBytes(*options.password);
    }

    cli::Context context{options, *settings, ws, ui, std::cout, std::cerr, engine, device};
    return command->run(context, args);
}
