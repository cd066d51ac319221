// Commands over a Gatra GSM module on the direct cable: read its memory into a data file, write a data file's
// changed blocks into it, and watch its status. The configuration map of Gatra files for dump, set and diff.

#include <QCoreApplication>
#include <QTimer>
#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
#include <sstream>
#include <string>

#include "cli/cli.h"
#include "cli/configuration_map.h"
#include "cli/file_session.h"
#include "core/data_file.h"
#include "core/data_file_open.h"
#include "core/new_device.h"
#include "editors/field_commands.h"
#include "link/serial_port.h"
#include "modules/gsm/gatra_data.h"
#include "modules/gsm/gatra_link.h"
#include "modules/gsm/gatra_map.h"

namespace panlink::cli {

// Runs Gatra GSM modules over the direct cable: gsm-read fills a data file from the module's
// memory, gsm-write sends a file's differing blocks, and gsm-status watches the live indicators.
// All three parse the shared --port/--login/--timeout options, then build a ModuleLine that points
// the engine's direct port at the chosen port. ModuleLine owns the GatraLink and turns login
// refusal, unsupported versions, failed speed searches and a lost line into one recorded failure.
// Other events go to the command's listener, which sets flags that runUntil polls. After a run
// succeeds, the line speed is stored in the settings for the next command. configurationMap gives
// Gatra data the map of its data version and other kinds the map from mapForKind.
const FieldMap* configurationMap(const Workspace& ws) {
    if (isGsm(ws.deviceKind))
        return &gsm::gatraMap(gsm::gatraDataVersion(ws));
    return mapForKind(ws.deviceKind);
}

namespace {

namespace fs = std::filesystem;
using gsm::GatraEvent;
using gsm::GatraLink;

// Default limit for one command's whole exchange; --timeout replaces it.
constexpr int kDefaultTimeLimitSeconds = 300;
// The fixed login code of Gatra S1 and S2, a program setting.
constexpr const char* kLiteLoginSetting = "GatraLoginCode";
// Used when the program settings hold no login code for S1 and S2.
constexpr const char* kDefaultLiteLogin = "000000";
// The line speed the module last answered at, where the next search starts.
constexpr const char* kSpeedSetting = "GatraSpeed";

// Options shared by the three GSM commands; rest keeps the arguments that are left for each
// command's own options.
struct GsmOptions {
    std::string port;
    std::optional<std::string> login;
    int limitSeconds = kDefaultTimeLimitSeconds;
    std::vector<std::string> rest;
};

// Returns nullopt when --port is missing or empty, when --login is longer than six characters, or
// when --timeout is not a number of at least 1; e.g. "--timeout 0" is refused. An absent --login
// leaves login empty so the link uses its own codes.
std::optional<GsmOptions> parseOptions(std::span<const std::string> args) {
    GsmOptions options;
    options.rest.assign(args.begin(), args.end());
    if (!takeOption(options.rest, "port", options.port) || options.port.empty())
        return std::nullopt;
    std::string text;
    if (takeOption(options.rest, "login", text)) {
        if (text.size() > 6)
            return std::nullopt;
        options.login = text;
    }
    if (takeOption(options.rest, "timeout", text)) {
        const auto seconds = parseNumber(text);
        if (!seconds || *seconds < 1)
            return std::nullopt;
        options.limitSeconds = *seconds;
    }
    return options;
}

// The module on the direct cable, with the link the Gatra window would hold, and what became of it.
class ModuleLine {
public:
    // When settingsPortName recognises the text, that name is used and device.path is cleared.
    // Otherwise the text is taken as a device path and the port name falls back to "Com2".
    // shownName_ keeps whichever text messages should name.
    ModuleLine(Context& context, const GsmOptions& options, bool readAfterLogin) : context_(context) {
        const auto name = settingsPortName(options.port);
        shownName_ = name.value_or(options.port);
        context.device.path = name ? std::nullopt : std::optional<std::string>(options.port);
        context.engine.port().directSettings.port.portName.assign(name.value_or("Com2"));

        GatraLink::Settings settings;
        // The search starts at the last speed that answered, or 4800 when none is stored.
        settings.lineSpeed = context.settings.value(kSpeedSetting, 4800).toUInt();
        settings.liteLoginCode =
            context.settings.value(kLiteLoginSetting, kDefaultLiteLogin).toString().toStdString();
        settings.loginCode = options.login;
        settings.readAfterLogin = readAfterLogin;
        link_ = std::make_unique<GatraLink>(context.ws, context.engine.port(), context.engine.scheduler(),
                                            settings);
        // The callback captures this, so the link must not outlive the ModuleLine, which holds it
        // in link_.
        link_->onEvent = [this](GatraEvent event) { onEvent(event); };
    }

    GatraLink& link() { return *link_; }

    // The device kind is set to GSM before the port opens. A port that cannot be opened is
    // reported here and the link is never opened.
    bool open() {
        context_.ws.deviceKind = kind::Gsm;
        if (!context_.engine.openDirectPort()) {
            context_.err << context_.ws.tr("Port:") << shownName_
                         << context_.ws.tr(" niedostępny lub już w użyciu!") << '\n';
            return false;
        }
        link_->open();
        return true;
    }

    // Runs the event loop until `done` says so or the link fails; false on a failure (reported).
    bool runUntil(const std::function<bool()>& done, int limitSeconds) {
        bool timedOut = false;
        waitForTransfer(
            context_, [&] { return !failure_ && !done(); },
            [&] {
                timedOut = true;
                link_->abort();
                fail("no end after " + std::to_string(limitSeconds) + " s");
            },
            limitSeconds);
        if (failure_ && !timedOut)
            context_.err << "panlink-cli: " << *failure_ << '\n';
        return !failure_;
    }

    // Only the first reason is kept, so a later failure, such as the abort after a refused login,
    // does not replace the cause.
    void fail(std::string why) {
        if (!failure_)
            failure_ = std::move(why);
    }
    bool failed() const { return failure_.has_value(); }

    // Remembers the speed the module answered at, so that the next command starts there.
    void keepSpeed() { context_.settings.setValue(kSpeedSetting, link_->lineSpeed()); }

private:
    // Four events become failures and are not passed on; every other event goes to the listener
    // when one is set.
    void onEvent(GatraEvent event) {
        switch (event) {
            case GatraEvent::LoginRefused:
                fail("the module refused the login code (--login CODE gives the module's one)");
                break;
            case GatraEvent::UnsupportedVersion:
                fail(context_.ws.tr("Moduł:") + std::string(gsm::moduleNameOf(link_->state().moduleVersion)) +
                     context_.ws.tr("wersja: ") + link_->state().moduleVersion + " - " +
                     context_.ws.tr("program nie obsługuje tej wersji. "));
                break;
            case GatraEvent::SpeedChanged:
                // A single speed change is part of the search; failure comes only after three
                // changes without an answer.
                if (link_->fruitlessSpeedChanges() >= 3)
                    fail("no Gatra module answered at 4800, 9600 or 19200 bps on " + shownName_);
                break;
            case GatraEvent::LineLost:
                fail(context_.ws.tr("Port:") + shownName_ + context_.ws.tr(" niedostępny lub już w użyciu!"));
                break;
            default:
                if (listener)
                    listener(event);
                break;
        }
    }

public:
    // Set by each command to watch for the events that end it, such as ReadCompleted or
    // StatusChanged.
    std::function<void(GatraEvent)> listener;

private:
    Context& context_;
    std::string shownName_;
    std::unique_ptr<GatraLink> link_;
    std::optional<std::string> failure_;
};

int runRead(Context& context, std::span<const std::string> args) {
    static constexpr std::string_view kSynopsis = "gsm-read --port P [--login CODE] --out FILE [--timeout S]";
    auto options = parseOptions(args);
    std::string outText;
    if (!options || !takeOption(options->rest, "out", outText) || outText.empty() || !options->rest.empty())
        return context.usage(kSynopsis);
    Workspace& ws = context.ws;
    logInAsMainUser(context);

    // An existing Gatra file lends its info text and dial number; otherwise the read starts from the
    // module's template, as the "Moduł GSM" item does.
    const fs::path out = fs::absolute(pathFromText(outText));
    std::error_code error;
    // An existing file that does not hold Gatra data is refused before the port is opened, so it
    // is never overwritten.
    if (fs::exists(out, error)) {
        if (!openDataFile(ws, out))
            return context.finish(false);
        if (!isGsm(ws.deviceKind)) {
            context.err << "panlink-cli: " << pathText(out) << " holds no Gatra data\n";
            return kFailed;
        }
    } else if (!selectGsmModule(ws)) {
        if (auto message = ws.takePendingMessage())
            context.err << message->text << '\n';
    }

    // True asks the link to read the memory right after logging in.
    ModuleLine line(context, *options, true);
    if (!line.open())
        return kFailed;
    bool read = false;
    // Once ReadCompleted is seen, read stays true and ends the wait.
    line.listener = [&](GatraEvent event) { read = read || event == GatraEvent::ReadCompleted; };
    if (!line.runUntil([&] { return read; }, options->limitSeconds))
        return kFailed;
    // The speed is saved only after a complete read, before the file is written.
    line.keepSpeed();

    // Only a whole read reaches the file.
    const SaveAsResult saved = saveDataFileAs(ws, out);
    if (saved.status != WriteStatus::Ok)
        return reportWriteFailure(context, saved.written, saved.status);
    context.out << pathText(saved.written) << '\n';
    return context.finish(true);
}

int runWrite(Context& context, std::span<const std::string> args) {
    static constexpr std::string_view kSynopsis = "gsm-write --port P [--login CODE] FILE [--timeout S]";
    auto options = parseOptions(args);
    if (!options || options->rest.size() != 1)
        return context.usage(kSynopsis);
    Workspace& ws = context.ws;
    const fs::path file = fs::absolute(pathFromText(options->rest[0]));
    if (!openAsMainUser(context, file))
        return context.finish(false);
    if (!isGsm(ws.deviceKind)) {
        context.err << "panlink-cli: " << pathText(file) << " holds no Gatra data\n";
        return kFailed;
    }
    const std::string fileVersion = gsm::gatraDataVersion(ws);
    // A copy of the file's image, laid back over ws.workImage once the module has been read.
    const Image wanted = ws.workImage;

    // The module is read first, so that only the blocks that differ from it are written.
    ModuleLine line(context, *options, true);
    if (!line.open())
        return kFailed;
    bool read = false;
    bool written = false;
    line.listener = [&](GatraEvent event) {
        // Only the first ReadCompleted starts the write, so a later read event cannot send the
        // blocks again.
        if (event == GatraEvent::ReadCompleted && !read) {
            read = true;
            const std::string moduleVersion = line.link().state().moduleVersion;
            // Files and modules of different variants are never mixed. The failure ends runUntil
            // before any write.
            if (gsm::variantOf(moduleVersion) != gsm::variantOf(fileVersion)) {
                line.fail("the file holds data of" + std::string(gsm::moduleNameOf(fileVersion)) +
                          fileVersion + ", the module is" + std::string(gsm::moduleNameOf(moduleVersion)) +
                          moduleVersion + "; nothing was written");
                return;
            }
            // The file speaks for the memory of its own version only; a newer module keeps the rest.
            const auto owned =
                static_cast<std::size_t>(gsm::lastBlockOf(fileVersion) + 1) * gsm::kGatraBlockSize;
            ws.workImage.write(0, wanted.span(0, std::min(owned, kImageSize)));
            // ChangedBlocks sends only the blocks where the laid-back image differs from what was
            // read; a refused start is recorded as the failure.
            if (!line.link().write(gsm::GatraWriteScope::ChangedBlocks))
                line.fail("the module did not take the write");
        }
        // Latches true at WriteCompleted, which is what runUntil waits for.
        written = written || event == GatraEvent::WriteCompleted;
    };
    if (!line.runUntil([&] { return written; }, options->limitSeconds))
        return kFailed;
    line.keepSpeed();
    return context.finish(true);
}

// One letter per input in order, as returned by inputLetter.
std::string inputsText(const gsm::GatraIndicators& indicators) {
    std::string text;
    for (const auto state : indicators.inputs)
        text += gsm::inputLetter(state);
    return text;
}

std::string outputsText(const gsm::GatraIndicators& indicators) {
    std::string text;
    for (const bool on : indicators.outputs)
        text += gsm::outputLetter(on);
    return text;
}

// Quotes text for JSON: a quote or backslash is escaped, and each control byte below 0x20 becomes
// a space. For example, a"b becomes "a\"b". Bytes of 0x80 and above pass through unchanged.
std::string jsonString(std::string_view text) {
    std::string quoted = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') {
            quoted += '\\';
            quoted += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            quoted += ' ';
        } else {
            quoted += c;
        }
    }
    return quoted + '"';
}

// A single line separated by pipes. The outputs appear only when the indicators show them, an
// empty line or GSM text prints as "-", and a Trouble icon appends "(awaria)".
std::string statusText(const GatraLink& link) {
    const auto& s = link.indicators();
    std::ostringstream text;
    text << link.statusLine().text << "| wejścia " << inputsText(s);
    if (s.outputsShown)
        text << " wyjścia " << outputsText(s);
    text << " | zasięg " << s.signalLevel << " | linia tel. " << (s.lineText.empty() ? "-" : s.lineText)
         << (s.lineIcon == gsm::Indicator::Trouble ? " (awaria)" : "") << " | GSM "
         << (s.gsmText.empty() ? "-" : s.gsmText)
         << (s.gsmIcon == gsm::Indicator::Trouble ? " (awaria)" : "");
    return text.str();
}

// Same fields as the text line. Outputs are null when not shown, and trouble states become
// booleans instead of suffixes.
std::string statusJson(const GatraLink& link) {
    const auto& s = link.indicators();
    std::ostringstream json;
    json << "{\"status\":" << jsonString(link.statusLine().text)
         << ",\"version\":" << jsonString(link.state().moduleVersion)
         << ",\"loggedIn\":" << (link.state().loggedIn ? "true" : "false")
         << ",\"inputs\":" << jsonString(inputsText(s))
         << ",\"outputs\":" << (s.outputsShown ? jsonString(outputsText(s)) : "null")
         << ",\"signal\":" << s.signalLevel << ",\"line\":" << jsonString(s.lineText)
         << ",\"lineTrouble\":" << (s.lineIcon == gsm::Indicator::Trouble ? "true" : "false")
         << ",\"gsm\":" << jsonString(s.gsmText)
         << ",\"gsmTrouble\":" << (s.gsmIcon == gsm::Indicator::Trouble ? "true" : "false") << "}";
    return json.str();
}

int runStatus(Context& context, std::span<const std::string> args) {
    static constexpr std::string_view kSynopsis =
        "gsm-status --port P [--login CODE] [--seconds S] [--format text|json]";
    auto options = parseOptions(args);
    std::string text;
    // Watches for five seconds unless --seconds gives another count of at least 1.
    int seconds = 5;
    bool json = false;
    // --seconds and --format are taken only from valid options; invalid options still reach the
    // usage check below.
    if (options && takeOption(options->rest, "seconds", text)) {
        const auto value = parseNumber(text);
        if (!value || *value < 1)
            return context.usage(kSynopsis);
        seconds = *value;
    }
    if (options && takeOption(options->rest, "format", text)) {
        if (text != "text" && text != "json")
            return context.usage(kSynopsis);
        json = text == "json";
    }
    if (!options || !options->rest.empty())
        return context.usage(kSynopsis);
    logInAsMainUser(context);
    // A failed template selection is not reported here; its message is discarded and the watch
    // goes ahead.
    if (!selectGsmModule(context.ws))
        context.ws.takePendingMessage();

    // False skips the memory read, since only the status is needed.
    ModuleLine line(context, *options, false);
    if (!line.open())
        return kFailed;
    bool statusSeen = false;
    std::string lastShown;
    line.listener = [&](GatraEvent event) {
        if (event != GatraEvent::StatusChanged)
            return;
        statusSeen = true;
        const std::string shown = statusText(line.link());
        // In text mode a line is printed only when it differs from the last one, and std::endl
        // flushes it at once.
        if (!json && shown != lastShown)
            context.out << shown << std::endl;
        lastShown = shown;
    };
    bool over = false;
    // The timer ends the watch after S seconds. The runUntil limit of S+5 seconds counts as a
    // failure only if the timer does not fire.
    QTimer::singleShot(seconds * 1000, [&] { over = true; });
    if (!line.runUntil([&] { return over; }, seconds + 5))
        return kFailed;
    // Reaching the end without any StatusChanged is a failure, and the speed is not stored.
    if (!statusSeen) {
        context.err << "panlink-cli: no status came from the module in " << seconds << " s\n";
        return kFailed;
    }
    line.keepSpeed();
    // JSON is printed once, from the indicators as they stand at the end.
    if (json)
        context.out << statusJson(line.link()) << '\n';
    return kSuccess;
}

// Help lines for the GSM commands; each one starts with its synopsis.
const CommandRegistrar registerGsmRead{
    {"gsm-read",
     "gsm-read --port P [--login CODE] --out FILE  identify a Gatra module, log in and read its whole memory "
     "into FILE",
     runRead}};
const CommandRegistrar registerGsmWrite{
    {"gsm-write",
     "gsm-write --port P [--login CODE] FILE  write the blocks of FILE that differ from the Gatra module",
     runWrite}};
const CommandRegistrar registerGsmStatus{
    {"gsm-status",
     "gsm-status --port P [--login CODE] [--seconds S] [--format text|json]  the module's live status",
     runStatus}};

}  // namespace

}  // namespace panlink::cli
