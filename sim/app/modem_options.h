#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "sim/hayes_modem_model.h"

namespace panlink::sim::app {

// The options of `panlink-sim --modem`: the panels on the telephone line and how they call.
struct ModemArguments {
    struct Panel {
        std::string kind;
        std::string number;
        std::optional<std::string> image;
    };
    std::vector<Panel> panels;
    std::optional<std::string> callIn;
    double callInAfterSeconds = 2;
    std::vector<std::string> doubleCall;
    std::vector<std::string> callback;
    std::vector<std::string> armed;
    std::size_t velaKeyRow = 8;
    uint32_t connectSpeed = 2400;
    // Transfer faults of every panel: an "NG" to every Nth unit frame, a changed byte in every Nth unit read.
    int refuseEvery = 0;
    int differEvery = 0;
    // Every Nth transfer reply with an echoed byte damaged; the carrier dropped S seconds after CONNECT.
    int corruptEchoEvery = 0;
    std::optional<double> noCarrierAfterSeconds;
    std::string error;  // a problem with the last option taken
};

// Takes args[i] (and its value) when it is a modem option; true when taken. A bad value leaves a text in
// `arguments.error`.
bool takeModemArgument(const std::vector<std::string>& args, std::size_t& i, ModemArguments& arguments);

struct MadeModem {
    std::unique_ptr<HayesModem> model;
    std::string error;
};
MadeModem makeModem(const ModemArguments& arguments, uint32_t seed);

}  // namespace panlink::sim::app
