#pragma once

#include <QCoreApplication>
#include <QTimer>
#include <functional>
#include <optional>
#include <ostream>
#include <string>

#include "cli/cli.h"
#include "engine/engine.h"
#include "commands/panel_commands.h"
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

    // Starts a transfer through the panel commands and runs the event loop until it is over. True when it
    // completed; a refusal is said with its text.
    bool run(const std::function<PanelCommands::Refusal(PanelCommands&)>& start, int limitSeconds) {
        PanelCommands& commands = context_.engine.panelCommands();
        if (const PanelCommands::Refusal refused = start(commands)) {
            context_.err << "panlink-cli: ";
            switch (refused.reason) {
                case PanelCommands::Refusal::Reason::NoSuchKeypad:
                    context_.err << "keypads are numbered 1 to 4";
                    break;
                case PanelCommands::Refusal::Reason::NotTarn:
                    context_.err << refused.text << " (" << kindHex(context_.ws.deviceKind) << ")";
                    break;
                default:
                    context_.err << (refused.text.empty() ? "the transfer could not start" : refused.text);
                    break;
            }
            context_.err << '\n';
            return false;
        }
        waitForTransfer(
            context_, [&] { return commands.busy(); }, [&] { commands.cancel(); }, limitSeconds);
        return transfers_.lastCompleted();
    }

private:
    Context& context_;
    std::optional<std::string> name_;
    std::string shownName_;
    DirectTransfers& transfers_;
};

}  // namespace panlink::cli
