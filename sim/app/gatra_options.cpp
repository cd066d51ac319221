/*
 * Parses the two Gatra options from the command line and builds a GatraModel from them, the device
 * name and the speed. takeGatraArgument moves the caller's index past a value it consumes. A bad
 * value is recorded in arguments.error and is still stored, so the scan goes on. makeGatra returns
 * null with error untouched when the device names no Gatra variant, and null with error set for a
 * bad speed or version.
 */
#include "sim/app/gatra_options.h"

namespace panlink::sim::app {

bool takeGatraArgument(const std::vector<std::string>& args, std::size_t& i, GatraArguments& arguments) {
    const std::string& arg = args[i];
    if (arg != "--login" && arg != "--module-version")
        return false;
    // A missing value still returns true, so the flag counts as consumed, with error set.
    if (i + 1 >= args.size()) {
        arguments.error = arg + " needs a value";
        return true;
    }
    const std::string& value = args[++i];
    if (arg == "--login") {
        if (value.size() > 6)
            arguments.error = "--login takes at most six characters";
        arguments.login = value;
    } else {
        // Only the length and the dot in second place are checked, so "4.09" passes, and so does
        // "4.xx".
        if (value.size() != 4 || value[1] != '.')
            arguments.error = "--module-version takes a version such as 4.09";
        arguments.version = value;
    }
    return true;
}

std::unique_ptr<GatraModel> makeGatra(const std::string& device, const GatraArguments& arguments,
                                      unsigned long speed, std::string& error) {
    const auto variant = gatraVariantNamed(device);
    if (!variant)
        return nullptr;
    if (speed != 4800 && speed != 9600 && speed != 19200) {
        error = "a Gatra speaks 4800, 9600 or 19200 bps";
        return nullptr;
    }
    // The version's first character must match the variant: '4' for Gatra, '1' for S1, '2' for any
    // other variant. For example, "1.05" is refused for a Gatra.
    const char first = *variant == GatraModel::Variant::Gatra ? '4'
                       : *variant == GatraModel::Variant::S1  ? '1'
                                                              : '2';
    // An empty version skips this check.
    if (!arguments.version.empty() && arguments.version[0] != first) {
        error = device + " versions begin with " + first;
        return nullptr;
    }
    GatraModel::Options options;
    options.variant = *variant;
    options.version = arguments.version;
    options.loginCode = arguments.login;
    options.speed = static_cast<uint32_t>(speed);
    return std::make_unique<GatraModel>(options);
}

}  // namespace panlink::sim::app
