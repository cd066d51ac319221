#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "sim/radex_model.h"

namespace panlink::sim::app {

// The options of `panlink-sim --device radex2|radex4`.
struct RadexArguments {
    int remotes = 0;  // --remotes N
    // --teach SERIAL@SECONDS
    std::optional<RadexModel::Options::Press> teach;
    std::string error;  // a problem with the last option taken
};

inline constexpr const char* kRadexUsage =
    "usage: panlink-sim --device radex2|radex4 [--remotes N] [--teach SERIAL@SECONDS] [--pace] [--noise R]\n"
    "                   [--flip R] [--drop R] [--silent] [--unplug N]\n"
    "  a Radex-2 or Radex-4 radio receiver on the direct cable (1200 bps, no parity) with N remotes\n"
    "  (0 to 340, default 0) taught in its first entries\n"
    "  --teach SERIAL@SECONDS   a remote with that serial number is pressed SECONDS after the start and\n"
    "                 again two seconds later, for the learning of a new remote\n";

// Takes args[i] (and its value) when it is a receiver option; true when taken.
bool takeRadexArgument(const std::vector<std::string>& args, std::size_t& i, RadexArguments& arguments);

// The receiver the device name asks for; null for another name.
std::unique_ptr<RadexModel> makeRadex(const std::string& device, const RadexArguments& arguments);

}  // namespace panlink::sim::app
