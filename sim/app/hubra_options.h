#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "sim/hubra_model.h"

namespace panlink::sim::app {

inline constexpr const char* kHubraUsage =
    "usage: panlink-sim --device hubra [--devices N] [--module-version 1.0N] [--identifier HEX16]\n"
    "                   [--unplug N] [--pace] [--pace-requests] [--noise R] [--flip R] [--drop R] "
    "[--silent]\n"
    "                   [--offer-device TYPE@SECONDS]\n"
    "  a Hubra radio base (1.06 unless --module-version says) at 9600 bps with N wireless devices (default\n"
    "  4) registered in slots 1 to N, whose signal levels drift; --identifier is its access identifier;\n"
    "  --offer-device: a device of TYPE (1-16) is heard from SECONDS on, serial 654321 (a WT-31 tester,\n"
    "  type 4: 500), until it is registered\n";

// The options of `panlink-sim --device hubra`.
struct HubraArguments {
    int devices = 4;         // --devices N
    std::string identifier;  // --identifier HEX16
    int offerType = -1;      // --offer-device TYPE@SECONDS
    int offerSeconds = 0;
    std::string error;
};

// Takes args[i] (and its value) when it is a radio base option; true when taken.
bool takeHubraArgument(const std::vector<std::string>& args, std::size_t& i, HubraArguments& arguments);

// The base the options ask for (`version` as "1.06", empty for the newest); null with `error` set when they
// do not fit.
std::unique_ptr<HubraModel> makeHubra(const HubraArguments& arguments, const std::string& version,
                                      std::string& error);

}  // namespace panlink::sim::app
