#pragma once

#include <functional>
#include <string>

#include "core/host.h"
#include "core/workspace.h"
#include "link/serial_port.h"

namespace panlink {

// The Mira and Vela starts over the direct cable ("Mira - RS232(TTL)", "Vela - RS232(TTL)"): the installer
// starts the service function on the panel ("FS112" on a Mira, "FS78" on a Vela), the panel sends its
// identification header and the session continues over the cable with `ModemOverRs` set. While the prompt
// shows, the link looks for the panel's speed (2400 or 4800 baud); the session's header check closes it.
class LocalStart {
public:
    enum class Family { Mira, Vela };

    LocalStart(Workspace& workspace, TSerialPort& port);
    LocalStart(const LocalStart&) = delete;
    LocalStart& operator=(const LocalStart&) = delete;

    // Opens the direct port when it is closed (a failure is reported), selects a Mira+ or a Vela 1.01 as the
    // "Nowy" menu does when another family is open, sets the cable to 2400 baud and waits for the header in
    // `TransferState` 15 with the prompt showing. False when nothing started.
    bool start(Family family);
    // The prompt's "Abort": back to `stop_`; the cable keeps the speed last tried.
    void abort();

    // The prompt's text: "Uruchom funkcję serwisową " and the service function.
    std::string promptText(Family family) const;

    // The host shows the prompt (a modal information window with a single "Abort" button) with this text; its
    // "Abort" calls abort(). The session's header check closes it through UserInterface::closeWindow.
    std::function<void(const std::string& text)> showPrompt;

private:
    Workspace& ws_;
    TSerialPort& port_;
};

}  // namespace panlink
