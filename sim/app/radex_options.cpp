#include "sim/app/radex_options.h"

#include <cstdlib>

namespace panlink::sim::app {

bool takeRadexArgument(const std::vector<std::string>& args, std::size_t& i, RadexArguments& arguments) {
    if (args[i] != "--remotes")
        return false;
    if (i + 1 >= args.size()) {
        arguments.error = "--remotes needs a value";
        return true;
    }
    const std::string& value = args[++i];
    char* end = nullptr;
    const long remotes = std::strtol(value.c_str(), &end, 10);
    if (value.empty() || *end != '\0' || remotes < 0 || remotes > RadexModel::kEntries - 1)
        arguments.error = "--remotes takes 0 to 340";
    else
        arguments.remotes = static_cast<int>(remotes);
    return true;
}

std::unique_ptr<RadexModel> makeRadex(const std::string& device, const RadexArguments& arguments) {
    const auto channels = radexChannelsNamed(device);
    if (!channels)
        return nullptr;
    return std::make_unique<RadexModel>(RadexModel::Options{*channels, arguments.remotes});
}

}  // namespace panlink::sim::app
