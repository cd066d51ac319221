/*
 * Parses the --modem family of options and builds a HayesModem with the panels on its telephone
 * line. The main parser calls takeModemArgument once per argument. It recognises twelve flags,
 * consumes the flag's value, and stores it in ModemArguments or leaves a message in error.
 * makeModem then turns the collected arguments into HayesOptions: one SessionPanel per --panel,
 * each with its own seed, an optional image, the key row and faults chosen by number, followed by
 * the call-in and carrier timings. Any failure returns a MadeModem with a null model and error
 * set.
 */
#include "sim/app/modem_options.h"

#include <cstdlib>
#include <fstream>
#include <iterator>

namespace panlink::sim::app {

namespace {

// Empty text and trailing characters fail.
bool parseCount(const std::string& text, unsigned long& value) {
    char* end = nullptr;
    value = std::strtoul(text.c_str(), &end, 10);
    return !text.empty() && end && *end == '\0';
}

}  // namespace

bool takeModemArgument(const std::vector<std::string>& args, std::size_t& i, ModemArguments& arguments) {
    const std::string& arg = args[i];
    static const char* const kOptions[] = {"--panel",        "--call-in",       "--after",
                                           "--double-call",  "--callback",      "--armed",
                                           "--vela-version", "--connect-speed", "--refuse-every",
                                           "--differ-every", "--corrupt-echo",  "--no-carrier-after"};
    // A linear scan of the twelve flags; anything else is left for the other parsers.
    bool known = false;
    for (const char* option : kOptions)
        known = known || arg == option;
    if (!known)
        return false;
    // A flag with no value is still reported as taken, so the caller shows this message.
    if (i + 1 >= args.size()) {
        arguments.error = arg + " needs a value";
        return true;
    }
    const std::string value = args[++i];
    unsigned long number = 0;
    if (arg == "--panel") {
        // KIND@NUMBER[:IMAGE]
        const auto at = value.find('@');
        // Refuses "@5", "vela@" and values with no '@'. "tarn1@5:img.bin" gives kind "tarn1",
        // number "5" and image "img.bin".
        if (at == std::string::npos || at == 0 || at + 1 >= value.size()) {
            arguments.error = "--panel takes KIND@NUMBER[:IMAGE]";
            return true;
        }
        ModemArguments::Panel panel;
        panel.kind = value.substr(0, at);
        const std::string rest = value.substr(at + 1);
        const auto colon = rest.find(':');
        // With no colon, substr(0, npos) makes the whole rest the number.
        panel.number = rest.substr(0, colon);
        if (colon != std::string::npos)
            panel.image = rest.substr(colon + 1);
        // --panel may repeat, and each one adds a panel in the order given. That order sets the
        // panel seeds in makeModem.
        arguments.panels.push_back(panel);
    } else if (arg == "--call-in") {
        arguments.callIn = value;
    } else if (arg == "--after") {
        char* end = nullptr;
        arguments.callInAfterSeconds = std::strtod(value.c_str(), &end);
        if (!end || *end != '\0' || arguments.callInAfterSeconds < 0)
            arguments.error = "--after takes seconds";
    } else if (arg == "--double-call") {
        // These lists keep number texts that makeModem compares exactly against each panel's
        // number.
        arguments.doubleCall.push_back(value);
    } else if (arg == "--callback") {
        arguments.callback.push_back(value);
    } else if (arg == "--armed") {
        arguments.armed.push_back(value);
    } else if (arg == "--vela-version") {
        // Key rows run from 0 to 11, so 12 is refused. On a bad value the previous row, 8 by
        // default, stays.
        if (!parseCount(value, number) || number > 11) {
            arguments.error = "--vela-version takes a key row from 0 to 11";
        } else {
            arguments.velaKeyRow = number;
        }
    } else if (arg == "--refuse-every" || arg == "--differ-every" || arg == "--corrupt-echo") {
        // 0 is refused, because "every 0th" has no meaning. The upper bound of 1,000,000 keeps the
        // value within the int it is stored in.
        if (!parseCount(value, number) || number < 1 || number > 1'000'000) {
            arguments.error = arg + " takes a frame count of 1 or more";
        } else {
            (arg == "--refuse-every"   ? arguments.refuseEvery
             : arg == "--differ-every" ? arguments.differEvery
                                       : arguments.corruptEchoEvery) = static_cast<int>(number);
        }
    } else if (arg == "--no-carrier-after") {
        char* end = nullptr;
        const double seconds = std::strtod(value.c_str(), &end);
        if (!end || *end != '\0' || seconds < 0) {
            arguments.error = "--no-carrier-after takes seconds";
        } else {
            arguments.noCarrierAfterSeconds = seconds;
        }
    } else if (arg == "--connect-speed") {
        // Any speed from 300 up is accepted; it is not checked against a list of standard rates.
        if (!parseCount(value, number) || number < 300) {
            arguments.error = "--connect-speed takes a speed in baud";
        } else {
            arguments.connectSpeed = static_cast<uint32_t>(number);
        }
    }
    return true;
}

MadeModem makeModem(const ModemArguments& arguments, uint32_t seed) {
    MadeModem made;
    // With no panels there is nothing on the telephone line to call, so no modem is built.
    if (arguments.panels.empty()) {
        made.error = "--modem needs at least one --panel KIND@NUMBER";
        return made;
    }
    HayesOptions options;
    options.connectSpeed = arguments.connectSpeed;
    // An exact text comparison, so "05" does not match a panel numbered "5".
    auto listed = [](const std::vector<std::string>& numbers, const std::string& number) {
        for (const std::string& n : numbers) {
            if (n == number)
                return true;
        }
        return false;
    };
    // Panels get consecutive seeds after the given one. With seed 7, the first panel gets 8 and
    // the second 9, so a run repeats for the same --seed and panel order.
    uint32_t panelSeed = seed;
    for (const auto& p : arguments.panels) {
        LinePanel line;
        line.number = p.number;
        line.panel = SessionPanel::make(p.kind, ++panelSeed);
        if (!line.panel) {
            made.error = "unknown panel kind " + p.kind + " (tarn1..tarn6, mira2, mira4, mira6, vela)";
            return made;
        }
        if (p.image) {
            std::ifstream file(*p.image, std::ios::binary);
            const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(file), {}};
            // Only a file that could not be opened fails here. An existing empty file fails the
            // size check next.
            if (!file && bytes.empty()) {
                made.error = "cannot read " + *p.image;
                return made;
            }
            if (bytes.size() != kImageSize) {
                made.error = *p.image + " is not a 1024-byte image";
                return made;
            }
            line.panel->image().write(0, bytes);
        }
        // The key row and fault counters are set on every panel, whatever its kind.
        line.panel->setKeyRow(arguments.velaKeyRow);
        line.doubleCall = listed(arguments.doubleCall, p.number);
        line.panel->callsBack = listed(arguments.callback, p.number);
        line.panel->armed = listed(arguments.armed, p.number);
        line.panel->refuseEvery = arguments.refuseEvery;
        line.panel->differEvery = arguments.differEvery;
        line.panel->corruptEchoEvery = arguments.corruptEchoEvery;
        options.panels.push_back(std::move(line));
    }
    // Stays unset unless --no-carrier-after was given. 1.5 s becomes Millis(1500), and a fraction
    // of a millisecond is truncated.
    if (arguments.noCarrierAfterSeconds)
        options.noCarrierAfter = Millis(static_cast<long long>(*arguments.noCarrierAfterSeconds * 1000));
    options.callInNumber = arguments.callIn;
    // Set even without --call-in. With the default 2 seconds it becomes Millis(2000).
    options.callInAfter = Millis(static_cast<long long>(arguments.callInAfterSeconds * 1000));
    made.model = std::make_unique<HayesModem>(std::move(options));
    return made;
}

}  // namespace panlink::sim::app
