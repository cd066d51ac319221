#pragma once

#include "core/host.h"
#include "core/workspace.h"
#include "link/port_settings.h"
#include "link/serial_device.h"
#include "link/serial_port.h"
#include "modem/modem_session.h"
#include "online/online_service.h"
#include "transfer/direct_transfers.h"
#include "transfer/local_start.h"
#include "transfer/local_tarn_wizard.h"
#include "transfer/session_commands.h"
#include "transfer/session_transfers.h"
#include "transfer/vela_transfer.h"

namespace panlink {

// The response interval the direct cable gets whenever its port is opened: long enough for a Tarn to answer a
// block request at 4800 baud. Each protocol may set its own before it sends.
inline constexpr Millis kDirectResponseInterval{2000};

// The running engine: the working state, the serial link, the transfers over the direct cable and the modem
// procedure with its panel session, wired together once.
// panlink, panlink-cli, the tests, the fuzz targets and the benchmarks all build this one object and drive
// the panel through it. The host lends its services and the platform's serial device; the engine owns the
// rest.
//
// There is one link for both lines: only one port is open at a time, the direct cable or the modem, each
// with its own settings record in the link.
class Engine {
public:
    // The host must supply a scheduler: every protocol step is a deferred step.
    Engine(HostServices host, SerialDevice& device);
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    Workspace& workspace() { return ws_; }
    const Workspace& workspace() const { return ws_; }
    TSerialPort& port() { return port_; }
    DirectTransfers& direct() { return direct_; }
    // The modem procedure and the panel session; the session transfers hang off it.
    ModemSession& modem() { return modem_; }
    // The Tarn and Mira transfers inside the session.
    SessionTransfers& sessionTransfers() { return sessionTransfers_; }
    // The Vela block transfers inside the session.
    VelaBlockTransfer& velaTransfer() { return vela_; }
    // The Mira and Vela starts over the cable, and the local Tarn connection window's steps.
    LocalStart& localStart() { return localStart_; }
    LocalTarnWizard& localTarnWizard() { return localTarnWizard_; }
    // The session's read, write, event read and cancel for whichever family the panel is.
    SessionCommands& sessionCommands() { return sessionCommands_; }
    // The on-line service: the remote keypad, troubles and clock of a Tarn, Mira or Vela.
    OnlineService& online() { return online_; }
    Scheduler& scheduler() { return scheduler_; }

    // The two settings records as the host loaded them ("PortRS" and "ModemRS").
    void setLinkSettings(const LinkSettings& direct, const LinkSettings& modem);

    // Opens the direct cable the way the main window does at start and from its menu: the per-kind line of
    // the current device and the direct response interval. A port that stays closed is reported when asked.
    bool openDirectPort(TSerialPort::OpenFailure failure = TSerialPort::OpenFailure::Silent);
    // Opens the modem port with the modem record (closing the direct cable first). The procedure sets its own
    // response intervals as it goes.
    bool openModemPort(TSerialPort::OpenFailure failure = TSerialPort::OpenFailure::Silent);

private:
    static Scheduler& requireScheduler(const HostServices& host);

    Scheduler& scheduler_;
    Workspace ws_;
    TSerialPort port_;
    DirectTransfers direct_;
    ModemSession modem_;
    SessionTransfers sessionTransfers_;
    VelaBlockTransfer vela_;
    LocalStart localStart_;
    LocalTarnWizard localTarnWizard_;
    SessionCommands sessionCommands_{ws_, sessionTransfers_, vela_, localStart_};
    OnlineService online_{ws_, port_, scheduler_, modem_, vela_};
};

}  // namespace panlink
