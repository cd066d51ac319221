#pragma once

#include <string>
#include <vector>

#include "sim/online_panel_model.h"

namespace panlink::sim::app {

// The on-line options of panlink-sim: --violate INPUT@SECONDS, --trouble BIT, --ng-every N.
struct OnlineArguments {
    OnlineOptions options;
    std::string error;  // a problem with the last option taken
};

// Takes args[i] (and its value) when it is an on-line option; true when taken.
bool takeOnlineArgument(const std::vector<std::string>& args, std::size_t& i, OnlineArguments& arguments);

// Gives a panel the options and starts its clock at the computer's local time.
void applyOnline(OnlinePanel& panel, const OnlineOptions& options);

inline constexpr const char* kOnlineUsage =
    "  on-line (every panel): --violate INPUT@SECONDS   the input is violated for 5 s from that second on\n"
    "                         --trouble BIT   the panel reports that trouble bit (0-15; repeatable)\n"
    "                         --ng-every N    every Nth on-line request is refused\n"
    "  the user code 1234 and \"#\" typed on the keypad arms or disarms a partition (on a Vela, 1234 and\n"
    "  \"*\" enters the programming mode); input 2 is violated 2 s out of every 10\n";

}  // namespace panlink::sim::app
