#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "cli/cli.h"
#include "link/serial_port.h"
#include "modem/modem_session.h"
#include "transfer/local_start.h"
#include "transfer/session_transfers.h"

namespace panlink::cli {

// How the modem reaches the panel: the modem port (a port name of the settings or a device path), an optional
// modem.ini type, and whether the panel is dialled or its call answered.
struct ModemCall {
    std::string port;
    std::optional<std::string> type;
    std::optional<std::string> dial;
    bool answer = false;
    ConnectOption option = ConnectOption::Remote;
    int limitSeconds = 300;
};

// The engine's modem port on the port the command names, its profile, the procedure and the transfers inside
// the session, as the modem window and the main window have them.
class ModemLink {
public:
    ModemLink(Context& context, const std::string& portArgument);
    ~ModemLink();
    ModemLink(const ModemLink&) = delete;
    ModemLink& operator=(const ModemLink&) = delete;

    LinkSettings& profile() { return port_.modemSettings; }
    ModemSession& session() { return session_; }
    SessionTransfers& transfers() { return transfers_; }

    // Takes the strings, speed and port of a modem.ini type into the profile.
    bool applyType(const std::string& typeName);
    // Opens the modem port; reports a port that stays closed.
    bool open();
    // Runs the event loop until the condition holds or the time is up; true when it held.
    // The initialisation; true when the modem is ready.
    bool initialise(bool test);
    // From the port to an open session with the panel: the type, the port, the initialisation, the call or
    // the answer and the panel's header. On failure the reason is on standard error and the modem is left.
    bool connect(const ModemCall& call);
    // From the direct cable to an open session with a Mira or Vela whose service function is started by hand
    // ("FS112", "FS78"): the local start, the panel's speed and header. The installer has the time limit to
    // start it. On failure the reason is on standard error.
    bool connectLocal(LocalStart::Family family, int limitSeconds);
    // Ends the session with the disconnect (a second press forces the hang-up); true when the panel
    // confirmed. Over the cable, "Zakończ komunikację" ends it.
    bool endSession();
    // Leaves the modem as closing the window does.
    void close();
    // Runs one transfer inside the open session until it is over; true when it completed. A transfer that
    // does not end within the time limit is cancelled.
    bool runTransfer(const std::function<SessionTransfers::Refusal(SessionTransfers&)>& start,
                     int limitSeconds);
    // The same by what it does, for any family: a Vela moves its blocks, a Tarn or Mira its units.
    // A Vela's event memory can also be erased (the service window's tool).
    enum class Operation { Read, Write, ReadEvents, EraseVelaEvents };
    bool runTransfer(Operation operation, int limitSeconds);

    const std::string& lastLine() const { return lastLine_; }

private:
    Context& context_;
    std::optional<std::string> name_;
    std::string shownName_;
    TSerialPort& port_;
    ModemSession& session_;
    SessionTransfers& transfers_;
    std::string lastLine_;
};

// The line of a device command: the direct cable (--port P), a session over it with a Mira or Vela started
// by its service function (--port P --local mira|vela), or a session over the modem (--modem P with
// --dial NUMBER or --answer, and --modem-type NAME). The options are read here, in one place, so that every
// device command accepts the same ways to reach a panel.
struct DeviceLine {
    enum class Kind { Direct, Modem, Local };
    Kind kind = Kind::Direct;
    std::string port;                                     // --port
    LocalStart::Family local = LocalStart::Family::Vela;  // --local
    ModemCall modem;                                      // --modem and its options
    int limitSeconds = 300;
    // --any-file: a panel that is not the named file's may be worked with its own data file of the folder.
    bool anyFile = false;
    // Set by the command when it names an existing data file: the session must be that file's panel.
    bool namedFileExists = false;
};
inline constexpr std::string_view kDeviceLineSynopsis =
    "(--port P [--local mira|vela] | --modem P (--dial NUMBER | --answer)) [--any-file] [--yes|--no]";
// Which data file a session may work with: the named file's panel only, unless --any-file (or no file is
// named); and, once connected or refused, what standard error says about it.
void prepareDataFileChoice(Context& context, const DeviceLine& line);
void reportDataFileChoice(Context& context, bool connected);
// The named file is kept: a session with a panel of another data file worked with that file, which is
// where the results belong. The file the session ended with, when that is not `named`.
std::optional<std::filesystem::path> swappedDataFile(Context& context, const std::filesystem::path& named);
// Takes the line options (and --timeout) out of the arguments; empty on a usage error.
std::optional<DeviceLine> takeDeviceLine(Context& context, std::vector<std::string>& args);

// Reaches the panel over the modem or, with --local, over the cable (the open data or a matching data file of
// the folder must belong to it), runs one transfer inside the session and ends the session. True when the
// transfer completed; its message stays pending for the exit status.
bool transferOverSession(Context& context, const DeviceLine& line,
                         const std::function<SessionTransfers::Refusal(SessionTransfers&)>& start);
bool transferOverSession(Context& context, const DeviceLine& line, ModemLink::Operation operation);

}  // namespace panlink::cli
