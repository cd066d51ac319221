// panlink-sim: serves a simulated device on a new pseudo-terminal (or an existing serial device, or a
// loopback network port) until it is ended with SIGTERM or SIGINT. The first line it prints is "PTY <path>",
// the device a client opens ("PTY rfc2217://127.0.0.1:4001" over the network).

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "sim/app/gatra_options.h"
#include "sim/app/hubra_options.h"
#include "sim/app/line.h"
#include "sim/app/modem_options.h"
#include "sim/app/online_options.h"
#include "sim/app/radex_options.h"
#include "sim/app/server.h"
#include "sim/local_panel_model.h"
#include "sim/model_catalogue.h"
#include "sim/tarn_model.h"

namespace {

using namespace panlink;
using namespace panlink::sim;

// Written once by the signal handler and polled through app::serve. sig_atomic_t keeps that write
// indivisible, and volatile makes every read fetch the current value.
volatile std::sig_atomic_t stopRequested = 0;

void requestStop(int) {
    stopRequested = 1;
}

// Printed by --help, followed by the Hubra, Radex and online usages, and to stderr after any
// command-line problem.
constexpr const char* kUsage =
    "usage: panlink-sim --device KIND [--image FILE] [--port DEV] [--pace] [--noise R] [--flip R] [--drop "
    "R]\n"
    "                   [--silent] [--seed N] [--turnaround MS] [--verbose]\n"
    "  KIND: tarn1 .. tarn6\n"
    "  --image FILE   a raw 1024-byte memory image for the device\n"
    "  --port DEV     serve on an existing serial device instead of a new pseudo-terminal\n"
    "  --listen tcp:PORT | rfc2217:PORT   serve on 127.0.0.1 as a serial port over the network, raw or with\n"
    "                 the Telnet COM-PORT option (RFC 2217); PORT 0 takes a free port (any device, --modem "
    "too)\n"
    "  --pace         send at the line's character rate\n"
    "  --noise/--flip/--drop R   chance per character of an inserted, bit-flipped or lost character\n"
    "  --silent       the device never answers\n"
    "\n"
    "usage: panlink-sim --device mira4|mira6|vela|vela1NN --service-function [--speed 2400|4800] [...]\n"
    "  a Mira or Vela on the direct cable after its service function (FS112, FS78) was started: it sends\n"
    "  its header every second at its speed (default 2400) and then speaks the session over the cable;\n"
    "  vela108 is a Vela with firmware 1.08 (--vela-version ROW picks the key row of \"vela\")\n"
    "\n"
    "usage: panlink-sim --modem --panel KIND@NUMBER[:IMAGE]... [--call-in NUMBER [--after S]]\n"
    "                   [--double-call NUMBER] [--callback NUMBER] [--vela-version ROW] [--armed NUMBER]\n"
    "                   [--connect-speed BAUD] [--refuse-every N] [--differ-every N] [--corrupt-echo N]\n"
    "                   [--no-carrier-after S]\n"
    "                   [--pace] [--noise R] [--flip R] [--drop R] [--silent]\n"
    "  a Hayes modem with panels behind it on a simulated telephone line\n"
    "  KIND: tarn1 .. tarn6, mira2, mira4, mira6, vela\n"
    "  --call-in NUMBER   that panel calls the computer S seconds (default 2) after the start\n"
    "  --double-call NUMBER   that panel answers only a second call\n"
    "  --callback NUMBER  that panel announces a call-back when called, then calls\n"
    "  --vela-version ROW the key row (0 to 11) of the Vela panels' firmware\n"
    "  --armed NUMBER     that Vela is armed and refuses the call\n"
    "  --refuse-every N   the panels answer \"NG\" to every Nth unit frame of a transfer\n"
    "  --differ-every N   every Nth unit the panels read comes back with one byte changed\n"
    "  --corrupt-echo N   every Nth transfer reply has its echoed command, WB, NB or block damaged\n"
    "  --no-carrier-after S   the far end drops the carrier S seconds after CONNECT (\"NO CARRIER\")\n"
    "\n"
    "usage: panlink-sim --device gatra|gatra-s1|gatra-s2 [--login CODE] [--speed 4800|9600|19200]\n"
    "                   [--module-version V] [--unplug N] [--pace] [--pace-requests]\n"
    "                   [--noise R] [--flip R] [--drop R] [--silent]\n"
    "  a Gatra GSM module (4.09), Gatra S1 (1.10) or Gatra S2 (2.10) on the direct cable; --login is the\n"
    "  code it accepts (a Gatra's DWNL password; default: none, or 000000 for S1 and S2)\n"
    "  --unplug N     the line goes dead after the device received N characters\n"
    "  --pace-requests   answer only once a request could have come in at the line's rate\n";

// Every family's options are collected, whichever device is named. Only the branch of main that
// matches the device reads its own part, so options meant for another device are silently ignored.
struct Options {
    bool modem = false;
    app::ModemArguments modemArguments;
    std::string device;
    std::optional<std::string> image;
    std::optional<std::string> port;
    std::optional<std::string> listen;
    app::ServerOptions server;
    bool serviceFunction = false;
    // 0 means not given. makeGatra then gets 4800 and the service function 2400.
    unsigned long speed = 0;  // the device's own when not given
    app::GatraArguments gatra;
    app::HubraArguments hubra;
    app::OnlineArguments online;
    app::RadexArguments radex;
};

// Exit status 2 marks a usage problem. main uses 1 for an image or line that cannot be opened.
int usage(const std::string& problem) {
    if (!problem.empty())
        std::cerr << "panlink-sim: " << problem << "\n";
    std::cerr << kUsage;
    return 2;
}

// Both ends of the range 0 to 1 are allowed. The text must be parsed to its end, so "0.5x" is
// refused.
bool parseRate(const std::string& text, double& rate) {
    char* end = nullptr;
    rate = std::strtod(text.c_str(), &end);
    return end && *end == '\0' && rate >= 0 && rate <= 1;
}

// Empty text and trailing characters fail, so "" and "12a" are both refused.
bool parseNumber(const std::string& text, unsigned long& value) {
    char* end = nullptr;
    value = std::strtoul(text.c_str(), &end, 10);
    return !text.empty() && end && *end == '\0';
}

// Walks the arguments once and returns the first problem found, or nullopt when they fit together.
// The family parsers are tried first, in a fixed order, so a flag one of them knows never reaches
// the generic chain below. The first of them to claim a flag wins.
std::optional<std::string> parse(int argc, char** argv, Options& options) {
    std::vector<std::string> args(argv + 1, argv + argc);
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Each call consumes the next argument by advancing i, so the loop's own ++i moves past
        // that value.
        auto value = [&]() -> std::optional<std::string> {
            if (i + 1 >= args.size())
                return std::nullopt;
            return args[++i];
        };
        // Each take function advances i past the value it consumed. A claimed flag with a bad
        // value stops parsing with that family's message.
        if (app::takeOnlineArgument(args, i, options.online)) {
            if (!options.online.error.empty())
                return options.online.error;
            continue;
        }
        if (app::takeModemArgument(args, i, options.modemArguments)) {
            if (!options.modemArguments.error.empty())
                return options.modemArguments.error;
            continue;
        }
        if (app::takeHubraArgument(args, i, options.hubra)) {
            if (!options.hubra.error.empty())
                return options.hubra.error;
            continue;
        }
        if (app::takeRadexArgument(args, i, options.radex)) {
            if (!options.radex.error.empty())
                return options.radex.error;
            continue;
        }
        if (app::takeGatraArgument(args, i, options.gatra)) {
            if (!options.gatra.error.empty())
                return options.gatra.error;
            continue;
        }
        if (arg == "--modem") {
            options.modem = true;
        } else if (arg == "--pace") {
            options.server.pace = true;
        } else if (arg == "--pace-requests") {
            options.server.paceRequests = true;
        } else if (arg == "--service-function") {
            options.serviceFunction = true;
        } else if (arg == "--speed") {
            // All four speeds are accepted here. Which ones fit is narrowed per device in main,
            // where the service function takes only 2400 or 4800.
            const auto text = value();
            if (!text || !parseNumber(*text, options.speed) ||
                (options.speed != 2400 && options.speed != 4800 && options.speed != 9600 &&
                 options.speed != 19200))
                return std::string("--speed takes 2400, 4800, 9600 or 19200");
        } else if (arg == "--silent") {
            options.server.faults.silent = true;
        } else if (arg == "--verbose") {
            options.server.verbose = true;
        } else if (arg == "--listen") {
            options.listen = value();
            if (!options.listen)
                return arg + " needs a value";
        } else if (arg == "--device" || arg == "--image" || arg == "--port" || arg == "--noise" ||
                   arg == "--flip" || arg == "--drop" || arg == "--seed" || arg == "--turnaround" ||
                   arg == "--unplug") {
            // These flags share one fetch of their value and one missing-value message, then split
            // into plain text, whole-number and rate kinds.
            const auto text = value();
            if (!text)
                return arg + " needs a value";
            double rate = 0;
            unsigned long number = 0;
            if (arg == "--device") {
                options.device = *text;
            } else if (arg == "--image") {
                options.image = *text;
            } else if (arg == "--port") {
                options.port = *text;
            } else if (arg == "--seed" || arg == "--turnaround" || arg == "--unplug") {
                if (!parseNumber(*text, number))
                    return arg + " takes a whole number";
                if (arg == "--unplug") {
                    options.server.unplugAfter = number;
                } else if (arg == "--seed") {
                    options.server.seed = static_cast<uint32_t>(number);
                } else {
                    // --turnaround is in milliseconds, so 250 gives Millis(250).
                    options.server.turnaround = Millis(static_cast<long long>(number));
                }
            } else {
                if (!parseRate(*text, rate))
                    return arg + " takes a rate from 0 to 1";
                if (arg == "--noise")
                    options.server.faults.noise = rate;
                if (arg == "--flip")
                    options.server.faults.flip = rate;
                if (arg == "--drop")
                    options.server.faults.drop = rate;
            }
        } else {
            return "unknown option " + arg;
        }
    }
    // --modem and --device exclude each other. With --modem no device name is needed, because the
    // panels come from --panel.
    if (options.modem) {
        if (!options.device.empty())
            return std::string("--modem serves panels on a telephone line; --device is for the direct cable");
        return std::nullopt;
    }
    if (options.device.empty())
        return std::string("--device is required");
    return std::nullopt;
}

}  // namespace

// --help is looked for before any parsing, so it prints the usage and exits 0 even alongside
// options that would fail.
int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]) == "--help") {
            std::cout << kUsage << "\n" << app::kHubraUsage << "\n" << app::kRadexUsage << "\n"
                      << app::kOnlineUsage;
            return 0;
        }
    }
    Options options;
    if (auto problem = parse(argc, argv, options))
        return usage(*problem);

    // The first matching branch builds the model: modem, a Gatra name, "hubra", a Radex name, the
    // service function, and otherwise the model catalogue.
    std::unique_ptr<DeviceModel> model;
    if (options.modem) {
        auto modem = app::makeModem(options.modemArguments, options.server.seed);
        if (!modem.model) {
            std::cerr << "panlink-sim: " << modem.error << "\n";
            return 2;
        }
        // Online settings reach only panels the modem can find by number. A listed number with no
        // panel is skipped without a message.
        for (const auto& panel : options.modemArguments.panels)
            if (SessionPanel* p = modem.model->panel(panel.number))
                app::applyOnline(p->online(), options.online.options);
        model = std::move(modem.model);
    } else if (gatraVariantNamed(options.device)) {
        std::string error;
        // A missing --speed becomes 4800 for the Gatra family.
        model = app::makeGatra(options.device, options.gatra, options.speed ? options.speed : 4800, error);
        if (!model) {
            std::cerr << "panlink-sim: " << error << "\n";
            return 2;
        }
    } else if (options.device == "hubra") {
        std::string error;
        // The version comes from gatra.version because takeGatraArgument is the parser that takes
        // --module-version.
        model = app::makeHubra(options.hubra, options.gatra.version, error);
        if (!model) {
            std::cerr << "panlink-sim: " << error << "\n";
            return 2;
        }
    } else if (radexChannelsNamed(options.device)) {
        model = app::makeRadex(options.device, options.radex);
    } else if (options.serviceFunction) {
        // parse also allows 9600 and 19200, so the service function narrows --speed here. An unset
        // speed (0) becomes 2400 below.
        if (options.speed != 0 && options.speed != 2400 && options.speed != 4800)
            return usage("--speed takes 2400 or 4800 for a panel's service function");
        auto local = LocalPanel::make(
            options.device, static_cast<uint32_t>(options.speed ? options.speed : 2400), options.server.seed);
        if (!local) {
            std::cerr << "panlink-sim: --service-function serves mira4, mira6, vela or vela1NN, not "
                      << options.device << "\n";
            return 2;
        }
        // The --vela-version key row is applied only to the name "vela". Other names keep whatever
        // LocalPanel::make set.
        if (options.device == "vela")
            local->panel().setKeyRow(options.modemArguments.velaKeyRow);
        if (options.image) {
            std::ifstream file(*options.image, std::ios::binary);
            const std::vector<uint8_t> bytes(std::istreambuf_iterator<char>(file), {});
            // The iterator reads the stream buffer and does not change the stream's state, so
            // !file is true only when opening failed. An existing empty file passes this check and
            // fails the size check instead.
            if (!file && bytes.empty()) {
                std::cerr << "panlink-sim: cannot read " << *options.image << "\n";
                return 1;
            }
            if (bytes.size() != kImageSize) {
                std::cerr << "panlink-sim: " << *options.image << " is not a 1024-byte image\n";
                return 2;
            }
            // The image replaces the panel memory from offset 0. This happens before the service
            // function starts, so the panel runs with these contents.
            local->panel().image().write(0, bytes);
        }
        app::applyOnline(local->panel().online(), options.online.options);
        // Started at time 0, before the line is opened, so the panel is already in its service
        // function when a client first connects.
        local->startServiceFunction(Millis(0));
        model = std::move(local);
    } else {
        ModelOptions modelOptions;
        // Unlike the service-function branch, this branch makes no size or empty-file check; the
        // bytes go to makeDeviceModel unchanged.
        if (options.image) {
            std::ifstream file(*options.image, std::ios::binary);
            if (!file) {
                std::cerr << "panlink-sim: cannot read " << *options.image << "\n";
                return 1;
            }
            modelOptions.image = std::vector<uint8_t>(std::istreambuf_iterator<char>(file), {});
        }
        MadeModel made = makeDeviceModel(options.device, modelOptions);
        if (!made.model) {
            std::cerr << "panlink-sim: " << made.error << "\n";
            return 2;
        }
        // Online settings apply only when the catalogue made a TarnModel; other kinds ignore them.
        if (auto* tarn = dynamic_cast<TarnModel*>(made.model.get()))
            app::applyOnline(tarn->online(), options.online.options);
        model = std::move(made.model);
    }

    // SIGTERM and SIGINT are held back except while the server waits, so that a stop is never missed
    // between checking the flag and waiting.
    sigset_t stopSignals, waitMask;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGINT);
    // Blocks both signals and saves the previous mask in waitMask. The next two lines remove them
    // from that copy, so waitMask is the old mask with SIGTERM and SIGINT allowed, which serve
    // uses while it waits.
    sigprocmask(SIG_BLOCK, &stopSignals, &waitMask);
    sigdelset(&waitMask, SIGTERM);
    sigdelset(&waitMask, SIGINT);
    // No SA_RESTART flag is set, so a stop signal interrupts the blocked wait instead of resuming
    // it.
    struct sigaction action {};
    action.sa_handler = requestStop;
    sigemptyset(&action.sa_mask);
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);

    // --listen takes precedence over --port, and a pseudo-terminal is the fallback. Both the
    // network and device lines use the model's own line settings.
    app::Line line = options.listen ? app::listenOnNetwork(*options.listen, model->line())
                     : options.port ? app::openSerialDevice(*options.port, model->line())
                                    : app::openPseudoTerminal();
    if (!line.error.empty()) {
        std::cerr << "panlink-sim: " << line.error << "\n";
        return 1;
    }
    // The first stdout line. It is flushed at once so that a parent reading through a pipe sees
    // the path before serve starts.
    std::printf("PTY %s\n", line.path.c_str());
    std::fflush(stdout);
    if (options.server.verbose)
        std::cerr << "panlink-sim: " << model->name() << " on " << line.path << "\n";

    // serve's return value becomes the exit status.
    return app::serve(line, *model, options.server, stopRequested, waitMask);
}
