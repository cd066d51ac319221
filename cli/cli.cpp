/*
 * Shared plumbing for the panlink-cli commands. Each CommandRegistrar adds its command to one list
 * that commands() returns. The terminal versions of the user-interface callbacks print to a stream
 * and answer from preset values instead of waiting for a person. The argument helpers remove what
 * they consume from the argument list. Context::finish turns the workspace's pending message into
 * the exit code, and waitForTransfer turns Qt's event loop until a transfer ends, cancelling it
 * when a timer runs out.
 */
#include "cli/cli.h"

#include <QCoreApplication>
#include <QTimer>
#include <charconv>
#include <iostream>

#include "core/ascii_case.h"

namespace panlink::cli {

namespace {

// A function-local static is built on first use, so registrars constructed during static
// initialisation in any file find the list ready, whatever the order of initialisation.
std::vector<Command>& registry() {
    static std::vector<Command> all;
    return all;
}

// Messages separate their lines with carriage returns (as the message boxes show them); a terminal needs
// line feeds.
std::string terminalText(const std::string& text) {
    std::string result;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // "a\r\nb" drops the carriage return and copies the line feed, while a lone "a\rb" becomes
        // "a\nb".
        if (text[i] == '\r') {
            if (i + 1 < text.size() && text[i + 1] == '\n')
                continue;
            result += '\n';
        } else {
            result += text[i];
        }
    }
    return result;
}

}  // namespace

CommandRegistrar::CommandRegistrar(Command command) {
    registry().push_back(std::move(command));
}

const std::vector<Command>& commands() {
    return registry();
}

void CliUi::showMessage(MessageKind kind, const std::string& text) {
    (void)kind;
    err_ << terminalText(text) << '\n';
}

// With neither --yes nor --no, yes is empty: OkCancel answers Cancel, other two-button questions
// answer No, and an Ok-only question answers Ok.
Answer CliUi::ask(const std::string& text, Buttons buttons, std::optional<Sound>) {
    Answer given = Answer::Ok;
    if (buttons == Buttons::OkCancel) {
        given = yes.value_or(false) ? Answer::Ok : Answer::Cancel;
    } else if (buttons != Buttons::Ok) {
        given = yes.value_or(false) ? Answer::Yes : Answer::No;
    }
    err_ << terminalText(text) << " -> "
         << (given == Answer::Yes  ? "Tak"
             : given == Answer::No ? "Nie"
             : given == Answer::Ok ? "OK"
                                   : "Anuluj");
    // The hint is printed only when the question had a real choice and nothing preset the answer.
    if (!yes && buttons != Buttons::Ok)
        err_ << " (--yes or --no answers it)";
    err_ << '\n';
    return given;
}

std::optional<std::size_t> CliUi::choose(const std::string& caption, const std::vector<std::string>& items,
                                         std::optional<Sound>) {
    err_ << caption << '\n';
    for (std::size_t i = 0; i < items.size(); ++i)
        err_ << "  " << i + 1 << ". " << items[i] << '\n';
    lastChoiceItems = items;
    lastChosen.reset();
    // choice is a zero-based index while the list shows numbers from 1, so choice 0 picks the item
    // shown as "1.". An index past the end returns nothing and leaves lastChosen empty.
    if (choice && *choice < items.size()) {
        lastChosen = items[*choice];
        return choice;
    }
    return std::nullopt;
}

void CliTrace::traceLine(std::string_view line) {
    if (enabled)
        err_ << "trace: " << line << '\n';
}

int Context::finish(bool succeeded) {
    // An Information message goes to out and keeps the result. Any other kind goes to err and
    // fails the command even when it succeeded.
    if (auto message = ws.takePendingMessage()) {
        if (message->kind == MessageKind::Information) {
            out << terminalText(message->text) << '\n';
        } else {
            err << terminalText(message->text) << '\n';
            succeeded = false;
        }
    }
    return succeeded ? kSuccess : kFailed;
}

int Context::usage(std::string_view synopsis) {
    err << "usage: panlink-cli " << synopsis << '\n';
    return kUsage;
}

// Takes the first "--name value" or "--name=value" and erases it. A bare "--out" as the last
// argument has no value and stays in args.
bool takeOption(std::vector<std::string>& args, std::string_view name, std::string& value) {
    const std::string flag = "--" + std::string(name);
    for (auto it = args.begin(); it != args.end(); ++it) {
        if (*it == flag && it + 1 != args.end()) {
            value = *(it + 1);
            args.erase(it, it + 2);
            return true;
        }
        // rfind at position 0 is a prefix test, so "--out=raport.pdf" yields "raport.pdf".
        if (it->rfind(flag + "=", 0) == 0) {
            value = it->substr(flag.size() + 1);
            args.erase(it);
            return true;
        }
    }
    return false;
}

bool takeFlag(std::vector<std::string>& args, std::string_view name) {
    const std::string flag = "--" + std::string(name);
    for (auto it = args.begin(); it != args.end(); ++it) {
        if (*it == flag) {
            args.erase(it);
            return true;
        }
    }
    return false;
}

std::optional<int> newDeviceTagFromName(std::string_view name) {
    struct Entry {
        std::string_view name;
        int tag;
    };
    static constexpr Entry kNames[] = {
        {"tarn2", 2},   {"tarn3", 3},   {"tarn4", 4},    {"tarn5", 5},    {"tarn6", 6}, {"mira2", 98},
        {"mira4", 100}, {"mira6", 102}, {"vela101", 80}, {"vela108", 88}, {"gatra", 0},
    };
    // The match is exact and case-sensitive, so "Tarn6" gives nothing.
    for (const auto& entry : kNames) {
        if (entry.name == name)
            return entry.tag;
    }
    return std::nullopt;
}

std::string kindNames() {
    return "tarn2..tarn6, mira2, mira4, mira6, vela101, vela108, gatra";
}

std::string portUnavailableText(const Context& context, const std::string& shownName) {
    std::string text = context.ws.tr("Port:") + shownName + context.ws.tr(" niedostępny lub już w użyciu!");
    const std::string detail = context.device.failureText();
    if (!detail.empty())
        text += "\n" + detail;
    return text;
}

std::optional<std::string> settingsPortName(const std::string& text) {
    // Accepts "com1" to "com6" in any case and returns "COM3" as "Com3". "com7" and "com10" fail.
    if (text.size() != 4 || !startsWithIgnoringCase(text, "com") || text[3] < '1' || text[3] > '6') {
        return std::nullopt;
    }
    return std::string("Com") + text[3];
}

std::optional<int> parseNumber(const std::string& text) {
    int value = 0;
    // The whole text must be a number. "12x", "", "+5" and values beyond int all give nothing.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

void waitForTransfer(Context& context, const std::function<bool()>& busy, const std::function<void()>& cancel,
                     int limitSeconds) {
    bool timedOut = false;
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, [&] {
        timedOut = true;
        cancel();
    });
    // The limit is in milliseconds, so 60 s becomes 60000. After a timeout the loop still waits
    // until cancel() has made busy() false.
    limit.start(limitSeconds * 1000);
    while (busy())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    if (timedOut)
        context.err << "panlink-cli: no end of the transfer after " << limitSeconds << " s; cancelled\n";
}

}  // namespace panlink::cli
