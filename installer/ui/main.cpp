// Setup: installs Panlink from the payload it carries.
//     Setup                                                   the windows
//     Setup --unattended --lang pl|en --target DIR [--no-shortcuts]   the same without windows
//     Setup --screenshot main|installed|failed|shortcuts|licence-pl|licence-en OUT.png [--lang pl|en]

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QResource>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>
#include <memory>

#include "installer/ui/agreement_page.h"
#include "installer/ui/setup_resources.h"
#include "installer/ui/setup_window.h"
#include "installer/ui/shortcuts_dialog.h"

// The resource data linked into the executable; main registers it before anything reads
// ":/payload" or ":/setup/" paths.
extern "C" const unsigned char panlink_setup_payload[];

using namespace panlink::installer;

namespace {

// Returns the argument that follows the first occurrence of name. It returns an empty string when
// the option is absent or is the last argument. For example, {"Setup","--lang","pl"} with "--lang"
// gives "pl", while {"Setup","--lang"} gives "".
QString optionValue(const QStringList& arguments, const QString& name) {
    const auto index = arguments.indexOf(name);
    return index >= 0 && index + 1 < arguments.size() ? arguments[index + 1] : QString();
}

// Prints each line on its own line and skips lines that are empty or hold only spaces.
void printLines(std::FILE* stream, const std::vector<std::string>& lines) {
    for (const std::string& line : lines) {
        if (line.find_first_not_of(' ') != std::string::npos)
            std::fprintf(stream, "%s\n", line.c_str());
    }
}

// Always returns 2, so callers return it directly as the exit status for bad arguments.
int usage(const char* problem) {
    std::fprintf(stderr,
                 "Setup: %s\nusage: Setup --unattended --lang pl|en --target DIR [--no-shortcuts]\n"
                 "       Setup --screenshot main|installed|failed|shortcuts|licence-pl|licence-en OUT.png "
                 "[--lang pl|en]\n",
                 problem);
    return 2;
}

// Only the exact values "pl" and "en" are recognised; anything else gives no language, including
// the empty string of a missing option.
std::optional<Language> languageOption(const QString& value) {
    if (value == QLatin1String("pl"))
        return Language::Polish;
    if (value == QLatin1String("en"))
        return Language::English;
    return std::nullopt;
}

// Runs an installation without windows: it checks the options, installs the embedded payload, then
// imports settings and writes shortcuts. The exit status is 0 on success, 1 when the installation
// or the shortcuts fail, and 2 for bad arguments.
int unattended(const QStringList& arguments, const SetupStart& start) {
    const auto language = languageOption(optionValue(arguments, QStringLiteral("--lang")));
    const QString target = optionValue(arguments, QStringLiteral("--target"));
    if (!language)
        return usage("--lang pl or --lang en is needed");
    if (target.isEmpty())
        return usage("--target DIR is needed");
    const ResourcePayload payload;
    // The target is made absolute against the current directory and cleaned, so a relative
    // "out/../Panlink" becomes "<current>/Panlink".
    const std::filesystem::path folder =
        pathFromUtf8(QDir::cleanPath(QDir(target).absolutePath()).toStdString());
    const InstallReport report = install(payload, folder, *language);
    for (const std::string& skipped : report.skippedDataFiles) {
        std::fprintf(stderr, "%s%s\n",
                     *language == Language::Polish ? "Pozostawiono istniejący plik danych: "
                                                   : "Kept the existing data file: ",
                     skipped.c_str());
    }
    // A failed installation's lines may hold carriage returns. Each one is turned into a newline,
    // so every part prints on its own line on stderr.
    if (report.status != InstallStatus::Installed) {
        std::vector<std::string> lines = report.lines;
        for (std::string& line : lines) {
            for (char& c : line) {
                if (c == '\r')
                    c = '\n';
            }
        }
        printLines(stderr, lines);
        return 1;
    }
    // A failed settings import only prints the settings file's path; it does not change the exit
    // status.
    if (!start.regFilePath.isEmpty() && !importProgramSettings(start.regFilePath))
        std::fprintf(stderr, "%s\n", start.regFilePath.toStdString().c_str());
    printLines(stdout, report.lines);
    if (!arguments.contains(QStringLiteral("--no-shortcuts"))) {
        const QByteArray icon = setupResourceText(QStringLiteral("panlink.svg")).toUtf8();
        std::string problem;
        // The empty braces pass a default-constructed ShortcutChoice.
        if (!writeShortcuts(start.places, folder, *language,
                            std::string_view(icon.constData(), static_cast<std::size_t>(icon.size())), {},
                            problem)) {
            std::fprintf(stderr, "%s\n", problem.c_str());
            return 1;
        }
    }
    return 0;
}

// Accepts the agreement and declines the shortcuts as they show, for the screenshots of the main window after
// an installation.
void answerDialogs() {
    // The timer belongs to the application and checks every 20 ms which modal dialog is active. It
    // keeps answering, so it handles the agreement page and then the shortcuts dialog as each
    // opens inside next().
    auto* poll = new QTimer(qApp);
    QObject::connect(poll, &QTimer::timeout, poll, [] {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* agreement = qobject_cast<AgreementPage*>(modal)) {
            agreement->acceptButton()->setChecked(true);
            agreement->nextButton()->click();
        } else if (auto* shortcuts = qobject_cast<TForm3*>(modal)) {
            shortcuts->noButton()->click();
        }
    });
    poll->start(20);
}

// Builds the main window, runs an installation for "installed" and "failed", then grabs the chosen
// window into the output file. start is taken by value, so the locale and target changes stay
// local.
int screenshot(const QStringList& arguments, SetupStart start) {
    const int index = static_cast<int>(arguments.indexOf(QStringLiteral("--screenshot")));
    // Both a window name and an output file must follow --screenshot; with "--screenshot main" as
    // the last two arguments, the check fails.
    if (index + 2 >= arguments.size())
        return usage("--screenshot needs a window name and an output file");
    const QString name = arguments[index + 1];
    const QString output = arguments[index + 2];
    const QString lang = optionValue(arguments, QStringLiteral("--lang"));
    // Any --lang value other than "pl" picks the British English locale.
    if (!lang.isEmpty())
        start.localeName = lang == QLatin1String("pl") ? QStringLiteral("pl_PL") : QStringLiteral("en_GB");
    // "installed" and "failed" install into a scratch folder (the failure: the program's file cannot be
    // written) and make no shortcuts.
    QTemporaryDir scratch;
    const bool installs = name == QLatin1String("installed") || name == QLatin1String("failed");
    if (installs) {
        start.targetFolder = scratch.filePath(QStringLiteral("Orvex/Panlink"));
        // Clearing the settings file path keeps a screenshot run from importing settings.
        start.regFilePath.clear();
        // For "failed", a folder is made where the program's file would be written, so writing
        // that file fails.
        if (name == QLatin1String("failed"))
            QDir().mkpath(start.targetFolder + QLatin1Char('/') +
                          QString::fromLatin1(kProgramFile.data(), kProgramFile.size()) +
                          QStringLiteral("/w użyciu"));
    }
    const ResourcePayload payload;
    TForm2 window(payload, start);
    window.show();
    if (installs) {
        // The dialogs that next() opens are modal and block inside click(), so the timer that
        // answers them must be started before the click.
        answerDialogs();
        window.findChild<QPushButton*>(QStringLiteral("next"))->click();
    }
    QWidget* shown = &window;
    if (name == QLatin1String("shortcuts"))
        shown = window.shortcutsDialog();
    else if (name == QLatin1String("licence-pl"))
        shown = window.polishAgreement();
    else if (name == QLatin1String("licence-en"))
        shown = window.englishAgreement();
    else if (name != QLatin1String("main") && !installs)
        return usage("the windows are main, installed, failed, shortcuts, licence-pl and licence-en");
    shown->show();
    // Grows the window to at least its minimum size hint, so the grab is not clipped.
    shown->resize(shown->size().expandedTo(shown->minimumSizeHint()));
    // Lets pending layout and paint events run before the window is grabbed.
    QApplication::processEvents();
    if (!shown->grab().save(output)) {
        std::fprintf(stderr, "Setup: cannot write %s\n", output.toStdString().c_str());
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    QResource::registerResource(panlink_setup_payload);
    // Looks for --unattended in the raw argv before any application object exists, because the
    // answer decides which application class is created.
    const bool withoutWindows = [&] {
        for (int i = 1; i < argc; ++i) {
            if (std::string_view(argv[i]) == "--unattended")
                return true;
        }
        return false;
    }();
    // Without windows only a QCoreApplication is built, so no display is needed.
    std::unique_ptr<QCoreApplication> app = withoutWindows ? std::make_unique<QCoreApplication>(argc, argv)
                                                           : std::make_unique<QApplication>(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    // The caption is the executable's name without its extension, e.g. "Setup" for "Setup.exe".
    const QString caption = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
    const SetupStart start = setupStartFromSettings(QCoreApplication::applicationDirPath(), caption);
    if (withoutWindows)
        return unattended(arguments, start);
    if (arguments.contains(QStringLiteral("--screenshot")))
        return screenshot(arguments, start);

    const ResourcePayload payload;
    TForm2 window(payload, start);
    window.show();
    return QApplication::exec();
}
