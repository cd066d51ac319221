/*
 * Parses the three on-line options into OnlineArguments, then gives a panel those options and a
 * clock set from the computer's local time.
 */
#include "sim/app/online_options.h"

#include <ctime>

namespace panlink::sim::app {

namespace {

// Only plain digits, at most six of them, so the value stays at or below 999999 and fits an int; a
// sign, spaces or an empty string are refused.
bool wholeNumber(const std::string& text, int& value) {
    if (text.empty() || text.size() > 6)
        return false;
    value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + (c - '0');
    }
    return true;
}

}  // namespace

// Returns true for any of its three names even when the value is bad, so the caller must check
// arguments.error. i is left on the value taken.
bool takeOnlineArgument(const std::vector<std::string>& args, std::size_t& i, OnlineArguments& arguments) {
    const std::string& arg = args[i];
    if (arg != "--violate" && arg != "--trouble" && arg != "--ng-every")
        return false;
    if (i + 1 >= args.size()) {
        arguments.error = arg + " needs a value";
        return true;
    }
    const std::string value = args[++i];
    int number = 0;
    if (arg == "--violate") {
        // "3@120" splits into input 3 and second 120; the input must then lie from 1 to 16.
        const std::size_t at = value.find('@');
        int input = 0;
        if (at == std::string::npos || !wholeNumber(value.substr(0, at), input) ||
            !wholeNumber(value.substr(at + 1), number) || input < 1 || input > 16) {
            arguments.error = "--violate takes INPUT@SECONDS, the input 1 to 16";
            return true;
        }
        // Each --violate adds a pair, so the option can be repeated.
        arguments.options.violations.emplace_back(input, number);
    } else if (arg == "--trouble") {
        if (!wholeNumber(value, number) || number > 15) {
            arguments.error = "--trouble takes a bit number from 0 to 15";
            return true;
        }
        arguments.options.troubleBits.push_back(number);
    } else {
        if (!wholeNumber(value, number) || number < 1) {
            arguments.error = "--ng-every takes a whole number from 1 on";
            return true;
        }
        // A later --ng-every replaces an earlier one.
        arguments.options.ngEvery = number;
    }
    return true;
}

void applyOnline(OnlinePanel& panel, const OnlineOptions& options) {
    panel.options = options;
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // localtime_r fills the caller's tm. tm_year counts from 1900 and tm_mon from 0, hence the
    // offsets below.
    localtime_r(&now, &local);
    panel.setClock(
        {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec});
}

}  // namespace panlink::sim::app
