#pragma once

#include <QCoreApplication>
#include <QTimer>
#include <functional>
#include <optional>
#include <ostream>
#include <string>

#include "cli/cli.h"
#include "engine/engine.h"
#include "transfer/direct_transfers.h"

namespace panlink::cli {

// The engine's direct port on the port the command names, and the transfers over it.
class DirectLink {
public:
    DirectLink(Context& context, const std::string& portArgument)
        : context_(context),
          name_(settingsPortName(portArgument)),
          shownName_(name_.value_or(portArgument)),
          transfers_(context.engine.direct()) {
        // The record keeps a port name; a device path is opened by the device itself.
        context.device.path = name_ ? std::nullopt : std::optional<std::string>(portArgument);
        context.engine.port().directSettings.port.portName.assign(name_.value_or("Com2"));
    }

    // Opens the port as the main window opens the direct cable.
    bool open() {
        if (context_.engine.openDirectPort())
            return true;
        context_.err << portUnavailableText(context_, shownName_) << '\n';
        return false;
    }

    // Starts a transfer and runs the event loop until it is over. True when it completed.
    bool run(const std::function<DirectTransfers::Refusal(DirectTransfers&)>& start, int limitSeconds) {
        switch (start(transfers_)) {
            case DirectTransfers::Refusal::None:
                break;
            case DirectTransfers::Refusal::NotTarn:
                context_.err << "panlink-cli: the direct cable serves Tarn panels; the data is of kind "
                             << kindHex(context_.ws.deviceKind) << '\n';
                return false;
            case DirectTransfers::Refusal::NoSuchKeypad:
                context_.err << "panlink-cli: keypads are numbered 1 to 4\n";
                return false;
            default:
                context_.err << "panlink-cli: the transfer could not start\n";
                return false;
        }
        waitForTransfer(
            context_, [&] { return transfers_.busy(); }, [&] { transfers_.cancel(); }, limitSeconds);
        return transfers_.lastCompleted();
    }

private:
    Context& context_;
    std::optional<std::string> name_;
    std::string shownName_;
    DirectTransfers& transfers_;
};

}  // namespace panlink::cli
