// The on-line command: the panel's keypad on the command line. It prints what the keypad shows with every
// status reply, sends the keys given, reads the troubles and sets the clock when asked, and ends the on-line
// mode as closing the keypad window does.

#include <QDateTime>
#include <atomic>
#include <csignal>
#include <filesystem>
#include <limits>
#include <optional>
#include <sstream>
#include <string>

#include "cli/cli.h"
#include "cli/direct_link.h"
#include "cli/file_session.h"
#include "cli/modem_link.h"
#include "core/data_file_list.h"
#include "core/qt/event_wait.h"
#include "online/keypad_display.h"
#include "online/online_service.h"

namespace panlink::cli {

namespace {

namespace fs = std::filesystem;

// The handler writes this flag and runKeypad's wait condition reads it. volatile sig_atomic_t is
// the type a signal handler may write.
volatile std::sig_atomic_t interrupted = 0;

// The first Ctrl+C only sets the flag. The keypad loop sees it at its next poll and ends in order,
// closing the on-line mode.
void onInterrupt(int) {
    interrupted = 1;
    // A second Ctrl+C ends the program at once.
    std::signal(SIGINT, SIG_DFL);
}

enum class Format { Text, Json };

// keypad is the index 0 to 3 for keypads A to D. keys holds characters already checked against
// keyCodeOf.
struct KeypadOptions {
    int keypad = 0;
    std::string keys;
    int seconds = 0;  // 0: until Ctrl+C
    bool troubles = false;
    std::optional<ClockTime> clock;
    Format format = Format::Text;
    // "--end download" maps to this default, and "--end online" maps to StayOnline.
    OnlineEnding ending = OnlineEnding::EndCommunication;
};

constexpr std::string_view kSynopsis =
    "online (--port P | --modem P (--dial N | --answer) | --port P --local mira|vela) FILE [--keypad "
    "A|B|C|D] "
    "[--keys \"1234#\"] [--seconds S] [--troubles] [--set-clock now|\"YYYY-MM-DD HH:MM\"] [--format "
    "text|json] "
    "[--end download|online]";

// "now" takes the local date and time. Anything else must match "yyyy-MM-dd HH:mm" exactly, so
// text such as "12:30" alone gives nullopt. ClockTime is filled as hour, minute, day, month, year.
std::optional<ClockTime> parseClock(const std::string& text) {
    if (text == "now") {
        const QDateTime now = QDateTime::currentDateTime();
        return ClockTime{now.time().hour(), now.time().minute(), now.date().day(), now.date().month(),
                         now.date().year()};
    }
    const QDateTime parsed = QDateTime::fromString(QString::fromStdString(text), "yyyy-MM-dd HH:mm");
    if (!parsed.isValid())
        return std::nullopt;
    return ClockTime{parsed.time().hour(), parsed.time().minute(), parsed.date().day(), parsed.date().month(),
                     parsed.date().year()};
}

// Any invalid option value returns nullopt, which runOnline turns into the usage text. Options
// that are not given keep the defaults of KeypadOptions.
std::optional<KeypadOptions> takeOnlineOptions(std::vector<std::string>& args) {
    KeypadOptions options;
    std::string value;
    if (takeOption(args, "keypad", value)) {
        if (value.size() != 1 || std::string_view("ABCDabcd").find(value[0]) == std::string_view::npos)
            return std::nullopt;
        // OR-ing with 0x20 lower-cases an ASCII letter. For example, 'C' (0x43) becomes 'c', and
        // 'c' - 'a' gives keypad index 2.
        options.keypad = (value[0] | 0x20) - 'a';
    }
    // Every character of --keys must map to a key code. One unknown character rejects the whole
    // option.
    if (takeOption(args, "keys", options.keys)) {
        for (const char c : options.keys)
            if (keyCodeOf(c) == key::None)
                return std::nullopt;
    }
    // --seconds must be at least 1. When it is omitted, seconds stays 0, which means running until
    // Ctrl+C or line loss.
    if (takeOption(args, "seconds", value)) {
        const auto seconds = parseNumber(value);
        if (!seconds || *seconds < 1)
            return std::nullopt;
        options.seconds = *seconds;
    }
    options.troubles = takeFlag(args, "troubles");
    if (takeOption(args, "set-clock", value)) {
        options.clock = parseClock(value);
        if (!options.clock)
            return std::nullopt;
    }
    if (takeOption(args, "format", value)) {
        if (value != "text" && value != "json")
            return std::nullopt;
        options.format = value == "json" ? Format::Json : Format::Text;
    }
    if (takeOption(args, "end", value)) {
        if (value != "download" && value != "online")
            return std::nullopt;
        options.ending = value == "online" ? OnlineEnding::StayOnline : OnlineEnding::EndCommunication;
    }
    return options;
}

// Off prints '.', on prints '*', and any other pattern prints '~'.
char ledSymbol(uint8_t pattern) {
    return pattern == led::Off ? '.' : pattern == led::On ? '*' : '~';
}

std::string ledText(std::span<const uint8_t> patterns) {
    std::string text;
    for (const uint8_t p : patterns)
        text += ledSymbol(p);
    return text;
}

// Bytes are printed as decimal numbers, so the values {3,0,128} give "[3,0,128]".
template <std::size_t N>
std::string jsonArray(const std::array<uint8_t, N>& values) {
    std::string text = "[";
    for (std::size_t i = 0; i < N; ++i) {
        if (i != 0)
            text += ",";
        text += std::to_string(values[i]);
    }
    return text + "]";
}

// Only double quotes and backslashes are escaped, the same way quotedValue does in the map
// commands.
std::string jsonText(const std::string& text) {
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\')
            out += '\\';
        out += c;
    }
    return out + "\"";
}

// One line per status reply, and one for the troubles and the clock when they come.
class OnlinePrinter {
public:
    OnlinePrinter(Context& context, OnlineService& online, Format format)
        : context_(context), online_(online), format_(format) {}

    // A Vela is printed from online_.vela. A Tarn or Mira is printed from online_.status with the
    // LED set of its family.
    void status() {
        const Workspace& ws = context_.ws;
        std::ostream& out = context_.out;
        if (online_.family() == KeypadFamily::Vela) {
            const VelaOnlineState& v = online_.vela;
            const VelaLeds leds = velaKeypadLeds(v, ws.velaVersionIndex);
            // The first two characters of the caption are dropped. The JSON then uses the last
            // eight characters of what remains as "clock" and its first five as "date".
            const std::string clock = velaClockCaption(v).substr(2);
            if (format_ == Format::Json) {
                out << "{\"clock\":" << jsonText(clock.substr(clock.size() - 8))
                    << ",\"date\":" << jsonText(clock.substr(0, 5)) << ",\"inputs\":" << jsonArray(v.inputs)
                    << ",\"outputs\":[" << int(v.output1) << "," << int(v.output2) << "],\"partitions\":["
                    << int(v.systemFlags) << "],\"leds\":{\"inputs\":" << jsonArray(leds.inputs)
                    << ",\"alarm\":" << int(leds.alarm) << ",\"armed\":" << int(leds.armed)
                    << ",\"power\":" << int(leds.power) << ",\"trouble\":" << int(leds.trouble)
                    << ",\"program\":" << int(leds.program) << "},\"mode\":" << v.mode;
                if (troublesRead_)
                    out << ",\"troubles\":" << v.troubles;
                out << "}" << std::endl;
                return;
            }
            out << clock << " leds=" << ledText(leds.inputs) << " alarm=" << ledSymbol(leds.alarm)
                << " armed=" << ledSymbol(leds.armed) << " power=" << ledSymbol(leds.power)
                << " trouble=" << ledSymbol(leds.trouble) << " program=" << ledSymbol(leds.program)
                << " system=" << ((v.systemFlags & 0x48) ? "armed" : "-")
                << " violated=" << violated(v.inputs) << " mode=" << v.mode << std::endl;
            return;
        }
        const OnlineStatus& s = online_.status;
        const bool mira = online_.family() == KeypadFamily::Mira;
        // A Mira has a single keypad, so index 0 is shown. A Tarn shows the keypad the panel
        // currently reports, and only a Tarn gets the "keypad" field.
        const int shown = mira ? 0 : s.currentKeypad;
        const KeypadLeds leds = mira ? miraKeypadLeds(s) : tarnKeypadLeds(s, shown);
        const std::string clock = bcdText(s.clockHour) + ":" + bcdText(s.clockMinute);
        const std::string keypad(1, static_cast<char>('A' + shown));
        // A Mira prints 8 inputs and 2 partitions, and a Tarn prints 16 inputs and 4 partitions.
        const std::size_t inputs = mira ? 8 : 16;
        const std::size_t partitions = mira ? 2 : 4;
        if (format_ == Format::Json) {
            out << "{\"clock\":" << jsonText(clock);
            if (!mira)
                out << ",\"keypad\":" << jsonText(keypad);
            out << ",\"inputs\":" << jsonArray(s.inputs) << ",\"outputs\":" << jsonArray(s.outputs)
                << ",\"partitions\":" << jsonArray(s.partitions)
                << ",\"leds\":{\"inputs\":" << jsonArray(leds.inputs)
                << ",\"partitions\":" << jsonArray(leds.partitions) << ",\"alarm\":" << int(leds.alarm);
            if (mira)
                out << ",\"telephone\":" << int(leds.telephone);
            // The "}" closes the leds object. "troubles" is then added to the outer object, but
            // only once troubles() has run.
            out << ",\"trouble\":" << int(leds.trouble)
                << ",\"service\":" << (leds.service ? "true" : "false") << "}";
            if (troublesRead_)
                out << ",\"troubles\":" << s.troubles;
            out << "}" << std::endl;
            return;
        }
        out << clock;
        if (!mira)
            out << " keypad=" << keypad;
        // The text line prints the first 12 input LED patterns for a Mira and 16 for a Tarn. A
        // Mira labels leds.alarm as "power".
        out << " leds=" << ledText(std::span<const uint8_t>(leds.inputs).first(mira ? 12 : 16))
            << (mira ? " power=" : " alarm=") << ledSymbol(leds.alarm);
        if (mira)
            out << " telephone=" << ledSymbol(leds.telephone);
        else
            out << " partition=" << ledSymbol(leds.partitions[static_cast<std::size_t>(shown)]);
        out << " trouble=" << ledSymbol(leds.trouble) << " partitions=";
        // Partitions are printed by letter, for example "A:armed,B:-".
        for (std::size_t p = 0; p < partitions; ++p) {
            if (p != 0)
                out << ",";
            out << static_cast<char>('A' + p) << ":" << partitionWord(s.partitions[p]);
        }
        out << " violated=" << violated(std::span<const uint8_t>(s.inputs).first(inputs)) << std::endl;
    }

    // After the first trouble reply, every later status line also carries the trouble word. A
    // Vela's texts also take its trouble memory.
    void troubles() {
        troublesRead_ = true;
        const Workspace& ws = context_.ws;
        const bool vela = online_.family() == KeypadFamily::Vela;
        const uint16_t word = vela ? online_.vela.troubles : online_.status.troubles;
        const std::vector<std::string> texts =
            vela ? velaTroubleTexts(ws, word, online_.vela.troublesMemory) : troubleTexts(ws, word);
        if (format_ == Format::Json) {
            context_.out << "{\"troubles\":" << word << ",\"texts\":[";
            for (std::size_t i = 0; i < texts.size(); ++i)
                context_.out << (i ? "," : "") << jsonText(texts[i]);
            context_.out << "]}" << std::endl;
            return;
        }
        // The text form is "troubles <bits>: " followed by the texts joined with "; ". When there
        // are no texts, it ends with the no-trouble message instead.
        context_.out << "troubles " << troubleBits(word) << ": ";
        if (texts.empty())
            context_.out << ws.tr("Nie zgłoszono awarii.");
        for (std::size_t i = 0; i < texts.size(); ++i)
            context_.out << (i ? "; " : "") << texts[i];
        context_.out << std::endl;
    }

    // For a Tarn or Mira, the confirmation carries the clock from the last status reply. For a
    // Vela it carries no time.
    void clockSet() {
        const bool vela = online_.family() == KeypadFamily::Vela;
        const std::string time =
            vela ? "" : bcdText(online_.status.clockHour) + ":" + bcdText(online_.status.clockMinute);
        if (format_ == Format::Json)
            context_.out << "{\"clockSet\":true}" << std::endl;
        else
            context_.out << "clock set" << (time.empty() ? "" : " " + time) << std::endl;
    }

private:
    // The names of the set bits are joined with '+' in this fixed order, not in bit order. State
    // 0x48 gives "armed+alarm", and state 0 gives "-".
    static std::string partitionWord(uint8_t state) {
        std::string word;
        for (const auto& [bit, name] : {std::pair{0x40, "armed"}, std::pair{0x10, "armed-silent"},
                                        std::pair{0x08, "alarm"}, std::pair{0x04, "fire"},
                                        std::pair{0x80, "exit-time"}, std::pair{0x20, "entry-time"}}) {
            if (state & bit)
                word += (word.empty() ? "" : "+") + std::string(name);
        }
        return word.empty() ? "-" : word;
    }
    // Violated inputs are listed by their 1-based numbers. A 16-input span with bit 7 set in its
    // first and third bytes gives "1,3", and none gives "-".
    static std::string violated(std::span<const uint8_t> inputs) {
        std::string text;
        for (std::size_t i = 0; i < inputs.size(); ++i) {
            // A Vela marks a violation with bit 5, the Tarn and Mira with bit 7.
            if (inputs[i] & (inputs.size() == 5 ? 0x20 : 0x80))
                text += (text.empty() ? "" : ",") + std::to_string(i + 1);
        }
        return text.empty() ? "-" : text;
    }

    Context& context_;
    OnlineService& online_;
    Format format_;
    // This stays false until the first trouble reply reaches troubles().
    bool troublesRead_ = false;
};

// Runs the keypad until the time is up, Ctrl+C is pressed or the line is lost; false when it was lost.
bool runKeypad(Context& context, const KeypadOptions& options) {
    Workspace& ws = context.ws;
    OnlineService& online = context.engine.online();
    OnlinePrinter printer(context, online, options.format);
    bool askTroubles = options.troubles;
    // The lambda captures printer and online by reference. It is removed before runKeypad returns,
    // so it never outlives them.
    const int listener = online.addListener([&](OnlineEvent event) {
        switch (event) {
            case OnlineEvent::Status:
                printer.status();
                break;
            case OnlineEvent::Troubles:
                printer.troubles();
                // Read once: the request is not repeated.
                online.closeTroubles();
                break;
            case OnlineEvent::Clock:
                printer.clockSet();
                break;
            default:
                break;
        }
    });
    // The listener is in place before the on-line mode opens. After opening, the keypad is
    // selected and then the trouble and clock requests are made, each only when it was asked for.
    online.open();
    online.selectKeypad(options.keypad);
    if (askTroubles)
        online.showTroubles();
    if (options.clock)
        online.setClock(*options.clock);
    std::size_t nextKey = 0;
    // The flag is cleared before the handler is installed, so a Ctrl+C from an earlier run cannot
    // end this one. The default handler is restored after the wait.
    interrupted = 0;
    std::signal(SIGINT, onInterrupt);
    // Each poll tops up the queue from where the previous one stopped. With 14 keys and an empty
    // queue, the first ten go in at once and the other four go in as queued keys are sent.
    runEventsUntil(
        [&] {
            // The keys go in as the queue makes room: at most ten wait.
            while (nextKey < options.keys.size() && online.shownQueue().size() < KeyQueue::kCapacity)
                online.pressKey(keyCodeOf(options.keys[nextKey++]), KeyInput::Keyboard);
            return interrupted != 0 || online.stopped();
        },
        options.seconds > 0 ? options.seconds * 1000 : std::numeric_limits<int>::max());
    std::signal(SIGINT, SIG_DFL);
    online.removeListener(listener);
    // Whether the line was lost is read before close(). On loss, the workspace's pending error is
    // printed and the pending message is then taken.
    const bool lost = online.stopped();
    online.close();
    if (lost) {
        context.err << ws.pendingError() << '\n';
        ws.takePendingMessage();
    }
    return !lost;
}

// The device line and the options are taken from the arguments first. Exactly one argument, the
// data file, must remain.
int runOnline(Context& context, std::span<const std::string> args) {
    std::vector<std::string> rest(args.begin(), args.end());
    const auto line = takeDeviceLine(context, rest);
    const auto options = takeOnlineOptions(rest);
    if (!line || !options || rest.size() != 1)
        return context.usage(kSynopsis);
    const fs::path file = fs::absolute(pathFromText(rest[0]));
    if (!openAsMainUser(context, file))
        return context.finish(false);
    Workspace& ws = context.ws;

    // Over the direct cable, only Tarn data is accepted. Other kinds are refused after the file is
    // opened, before the port is opened.
    if (line->kind == DeviceLine::Kind::Direct) {
        if (!isTarn(ws.deviceKind)) {
            context.err
                << "panlink-cli: the direct cable's on-line mode serves Tarn panels; the data is of kind "
                << kindHex(ws.deviceKind) << '\n';
            return kFailed;
        }
        DirectLink link(context, line->port);
        if (!link.open())
            return kFailed;
        const bool kept = runKeypad(context, *options);
        // The on-line mode is ended only when the line was kept. During endOnline, showTarnKeypad
        // is an empty function, and it is reset afterwards. The wait gives the pending frame up to
        // 3 seconds to go out.
        if (kept) {
            // As the end-of-on-line dialog's choice: the panel leaves the on-line mode or stays in it.
            OnlineService& online = context.engine.online();
            online.showTarnKeypad = [] {};
            online.endOnline(options->ending);
            runEventsUntil([&] { return !context.engine.port().framePending(); }, 3000);
            online.showTarnKeypad = {};
        }
        return kept ? kSuccess : kFailed;
    }

    // The panel is matched against the data files of the folder when the open data is not its own.
    rebuildDataFileList(ws);
    // A choice already set is kept, and only an unset choice becomes 0.
    if (!context.ui.choice)
        context.ui.choice = 0;
    // A local session uses the line's own port, and a modem session uses the port of the modem
    // call.
    ModemLink link(context, line->kind == DeviceLine::Kind::Local ? line->port : line->modem.port);
    const bool connected = line->kind == DeviceLine::Kind::Local
                               ? link.connectLocal(line->local, line->limitSeconds)
                               : link.connect(line->modem);
    if (!connected)
        return kFailed;
    ws.takePendingMessage();
    const bool kept = runKeypad(context, *options);
    // The session is ended only when the line was kept. The exit code depends on kept alone, not
    // on endSession's result.
    if (kept)
        link.endSession();
    ws.takePendingMessage();
    return kept ? kSuccess : kFailed;
}

// The help line is the full synopsis followed by a short description.
const CommandRegistrar registerOnline{
    {"online", std::string(kSynopsis) + "  the panel's keypad on the command line", runOnline}};

}  // namespace

}  // namespace panlink::cli
