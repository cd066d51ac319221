#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "sim/gatra_model.h"

namespace panlink::sim::app {

// The options of `panlink-sim --device gatra|gatra-s1|gatra-s2`.
struct GatraArguments {
    std::string login;    // --login CODE
    std::string version;  // --module-version V.VV
    std::string error;    // a problem with the last option taken
};

// Takes args[i] (and its value) when it is a Gatra option; true when taken.
bool takeGatraArgument(const std::vector<std::string>& args, std::size_t& i, GatraArguments& arguments);

// The module the device name and options ask for; null with `error` set when they do not fit.
std::unique_ptr<GatraModel> makeGatra(const std::string& device, const GatraArguments& arguments,
                                      unsigned long speed, std::string& error);

}  // namespace panlink::sim::app
