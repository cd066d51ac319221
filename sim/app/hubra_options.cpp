/*
 * Turns the radio base's command-line options into a HubraModel. takeHubraArgument takes one
 * option and its value at a time into HubraArguments, storing the value and leaving a message in
 * error instead of stopping. makeHubra then copies those arguments, together with the
 * --module-version text taken by the Gatra parser, into HubraModel::Options and builds the model.
 * It fails only on a badly formed version.
 */
#include "sim/app/hubra_options.h"

#include <cstdlib>

namespace panlink::sim::app {

bool takeHubraArgument(const std::vector<std::string>& args, std::size_t& i, HubraArguments& arguments) {
    const std::string& arg = args[i];
    if (arg != "--devices" && arg != "--identifier" && arg != "--offer-device")
        return false;
    // A flag with no value after it is still reported as taken, so the caller shows this message
    // rather than "unknown option".
    if (i + 1 >= args.size()) {
        arguments.error = arg + " needs a value";
        return true;
    }
    const std::string& value = args[++i];
    if (arg == "--devices") {
        char* end = nullptr;
        const long n = std::strtol(value.c_str(), &end, 10);
        // strtol leaves end after the last digit, so "12x" fails the *end check. The empty check
        // catches "", where nothing is parsed.
        if (value.empty() || *end != '\0' || n < 0 || n > 48)
            arguments.error = "--devices takes 0 to 48";
        arguments.devices = static_cast<int>(n);
    } else if (arg == "--offer-device") {
        const std::size_t at = value.find('@');
        char* end = nullptr;
        const long type = std::strtol(value.substr(0, at).c_str(), &end, 10);
        // For "4@30", at is 1, the type text "4" parses fully and lies in 1..255, and seconds "30"
        // gives s = 30. Without an '@', substr(0, npos) is the whole value and typeOk is false.
        const bool typeOk = at != std::string::npos && at > 0 && *end == '\0' && type >= 1 && type <= 255;
        const std::string seconds = at == std::string::npos ? std::string() : value.substr(at + 1);
        const long s = std::strtol(seconds.c_str(), &end, 10);
        if (!typeOk || seconds.empty() || *end != '\0' || s < 0 || s > 86400)
            arguments.error = "--offer-device takes TYPE@SECONDS";
        arguments.offerType = static_cast<int>(type);
        arguments.offerSeconds = static_cast<int>(s);
    } else {
        // Sixteen hex digits are the eight bytes that makeHubra reads back in pairs.
        if (value.size() != 16 || value.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
            arguments.error = "--identifier takes 16 hexadecimal digits";
        arguments.identifier = value;
    }
    return true;
}

std::unique_ptr<HubraModel> makeHubra(const HubraArguments& arguments, const std::string& version,
                                      std::string& error) {
    HubraModel::Options options;
    options.devices = arguments.devices;
    // offerType stays at its default of -1 unless --offer-device was taken, so by default no
    // device is offered.
    if (arguments.offerType >= 0) {
        options.offerType = arguments.offerType;
        // Type 4 gets serial 500 and every other type 654321, as kHubraUsage describes.
        options.offerSerial = arguments.offerType == 4 ? 500 : 654321;
        options.offerAt = Millis(1000LL * arguments.offerSeconds);
    }
    if (!version.empty()) {
        // Only the form D.DD is accepted. "1.06" gives major 1 and minor 0*10+6 = 6.
        if (version.size() != 4 || version[1] != '.' || version[0] < '0' || version[0] > '9' ||
            version[2] < '0' || version[2] > '9' || version[3] < '0' || version[3] > '9') {
            error = "--module-version takes a version such as 1.06";
            return nullptr;
        }
        options.major = static_cast<uint8_t>(version[0] - '0');
        options.minor = static_cast<uint8_t>((version[2] - '0') * 10 + (version[3] - '0'));
    }
    // Runs only for a 16-character identifier. Byte k comes from the hex pair at offset 2k, so a
    // leading "0A" gives identifier[0] = 10.
    for (std::size_t k = 0; k < options.identifier.size() && arguments.identifier.size() == 16; ++k)
        options.identifier[k] =
            static_cast<uint8_t>(std::strtoul(arguments.identifier.substr(2 * k, 2).c_str(), nullptr, 16));
    return std::make_unique<HubraModel>(options);
}

}  // namespace panlink::sim::app
