#pragma once

#include <QSettings>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/workspace.h"
#include "engine/engine.h"
#include "link/qt/qt_serial_device.h"

namespace panlink::cli {

// Exit statuses of panlink-cli.
inline constexpr int kSuccess = 0;
inline constexpr int kFailed = 1;
inline constexpr int kUsage = 2;

struct GlobalOptions {
    std::optional<std::string> settingsFile;
    std::optional<std::string> dataDir;
    std::optional<std::string> password;
    bool verbose = false;              // the diagnostics trace on standard error
    std::optional<std::string> modem;  // the modem port: a port name of the settings or a device path
    std::optional<std::string>
        modemType;            // a section of modem.ini; default: the modem record of the settings
    std::optional<bool> yes;  // --yes or --no: the answer to the questions a command meets
};

// The command line's user interface: messages go to standard error, questions are answered from flags.
class CliUi : public UserInterface {
public:
    explicit CliUi(std::ostream& err) : err_(err) {}
    void showMessage(MessageKind kind, const std::string& text) override;
    Answer ask(const std::string& text, Buttons buttons, std::optional<Sound> sound) override;
    std::optional<std::size_t> choose(const std::string& caption, const std::vector<std::string>& items,
                                      std::optional<Sound> sound) override;

    // How questions are answered: --yes and --no. Without either a question is not answered for the user:
    // it gets No (Cancel), and standard error says how to answer it.
    std::optional<bool> yes;
    // Which item a choice takes (0-based); none cancels the choice.
    std::optional<std::size_t> choice;
    // The items of the last choice and the one taken (none: it was cancelled).
    std::vector<std::string> lastChoiceItems;
    std::optional<std::string> lastChosen;

private:
    std::ostream& err_;
};

class CliTrace : public TraceSink {
public:
    explicit CliTrace(std::ostream& err) : err_(err) {}
    void traceLine(std::string_view line) override;
    bool enabled = false;

private:
    std::ostream& err_;
};

// The platform serial device of the command line. A port named on the command line by a device path rather
// than "Com1".."Com6" is opened by that path; the settings record itself only holds a short port name.
class CliSerialDevice : public QtSerialDevice {
public:
    using QtSerialDevice::QtSerialDevice;
    bool open(const std::string& name, const LineSettings& line) override {
        return QtSerialDevice::open(path.value_or(name), line);
    }
    std::optional<std::string> path;
};

// What a command works with.
struct Context {
    GlobalOptions options;
    QSettings& settings;
    Workspace& ws;
    CliUi& ui;
    std::ostream& out;
    std::ostream& err;
    Engine& engine;
    CliSerialDevice& device;

    // Prints the pending message of the workspace (information to standard output, an error to standard
    // error) and turns the outcome into an exit status.
    int finish(bool succeeded);
    // Prints a usage error for the command and returns kUsage.
    int usage(std::string_view synopsis);
};

using CommandFunction = std::function<int(Context&, std::span<const std::string> args)>;

struct Command {
    std::string name;
    std::string synopsis;  // shown by "help" and on usage errors
    CommandFunction run;
};

// Commands register themselves from their own source files.
class CommandRegistrar {
public:
    explicit CommandRegistrar(Command command);
};
const std::vector<Command>& commands();

// Takes "--name value" or "--name=value" out of the argument list; true when found.
bool takeOption(std::vector<std::string>& args, std::string_view name, std::string& value);
// Takes a flag "--name" out of the argument list.
bool takeFlag(std::vector<std::string>& args, std::string_view name);

// The kind names the command line accepts: tarn2..tarn6, mira2, mira4, mira6, vela101, vela108, gatra.
// Returns the "Nowy" tag of the name (vela101 is 80, vela108 is 88, mira4 is 100...), or 0 for gatra's
// module item; empty for an unknown name.
std::optional<int> newDeviceTagFromName(std::string_view name);
// "Com1".."Com6" (any case) name a port of the settings, given back as "ComN"; anything else is a device
// path.
std::optional<std::string> settingsPortName(const std::string& text);
// A whole decimal number; empty for anything else.
std::optional<int> parseNumber(const std::string& text);

// The message for a port that did not open: "Port:" + name + " niedostępny lub już w użyciu!", and for a port
// over the network the address and what went wrong there on the next line.
std::string portUnavailableText(const Context& context, const std::string& shownName);

// Runs the event loop while a started transfer is busy. After the time limit the transfer is cancelled and
// the limit is reported on standard error; the caller then reads whether the transfer completed.
void waitForTransfer(Context& context, const std::function<bool()>& busy, const std::function<void()>& cancel,
                     int limitSeconds);
std::string kindNames();

}  // namespace panlink::cli
