/*
 * Parses the receiver's --remotes and --teach options and builds a RadexModel for a radex device
 * name with the settings gathered. A bad value leaves its reason in arguments.error.
 */
#include "sim/app/radex_options.h"

#include <cstdlib>

namespace panlink::sim::app {

namespace {

// strtoul quietly negates a leading '-', so that case is refused here. An overflowing value comes
// back as ULONG_MAX and then fails the range checks.
std::optional<unsigned long> wholeNumber(const std::string& text) {
    char* end = nullptr;
    const unsigned long value = std::strtoul(text.c_str(), &end, 10);
    if (text.empty() || text[0] == '-' || *end != '\0')
        return std::nullopt;
    return value;
}

}  // namespace

bool takeRadexArgument(const std::vector<std::string>& args, std::size_t& i, RadexArguments& arguments) {
    if (args[i] != "--remotes" && args[i] != "--teach")
        return false;
    if (i + 1 >= args.size()) {
        arguments.error = args[i] + " needs a value";
        return true;
    }
    const std::string& option = args[i];
    const std::string& value = args[++i];
    if (option == "--teach") {
        const auto at = value.find('@');
        // Without '@', at is npos and substr takes the whole text as the serial. seconds stays
        // empty, so the option is refused.
        const auto serial = wholeNumber(value.substr(0, at));
        const auto seconds = at == std::string::npos ? std::nullopt : wholeNumber(value.substr(at + 1));
        // "42@10" gives serial 42, pressed after 10000 ms. A serial of 0, one above 0x0FFFFFFF, or
        // more than 3600 seconds is refused.
        if (!serial || !seconds || *serial == 0 || *serial > 0x0FFFFFFF || *seconds > 3600)
            arguments.error = "--teach takes SERIAL@SECONDS (a serial number 1 to 268435455)";
        else
            arguments.teach = RadexModel::Options::Press{static_cast<uint32_t>(*serial),
                                                         Millis(static_cast<long long>(*seconds) * 1000)};
        return true;
    }
    char* end = nullptr;
    const long remotes = std::strtol(value.c_str(), &end, 10);
    // The upper limit follows RadexModel::kEntries, leaving one entry free.
    if (value.empty() || *end != '\0' || remotes < 0 || remotes > RadexModel::kEntries - 1)
        arguments.error = "--remotes takes 0 to 340";
    else
        arguments.remotes = static_cast<int>(remotes);
    return true;
}

std::unique_ptr<RadexModel> makeRadex(const std::string& device, const RadexArguments& arguments) {
    // A device name with no known channel count yields null, so the caller can try another kind of
    // device.
    const auto channels = radexChannelsNamed(device);
    if (!channels)
        return nullptr;
    return std::make_unique<RadexModel>(RadexModel::Options{*channels, arguments.remotes, arguments.teach});
}

}  // namespace panlink::sim::app
