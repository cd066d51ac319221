// Commands over a Radex-2 or Radex-4 radio receiver on the direct cable: read its remote table into a data
// file, write the entries of a file that differ from the receiver, list a file, delete remotes from a file.

#include <QCoreApplication>
#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

#include "cli/cli.h"
#include "core/code_pages.h"
#include "core/path_text.h"
#include "link/serial_port.h"
#include "modules/receiver/radex_link.h"
#include "modules/receiver/remote_files.h"
#include "modules/receiver/remote_table.h"
#include "modules/receiver/remote_teaching.h"

namespace panlink::cli {

namespace {

namespace fs = std::filesystem;
using receiver::RadexEvent;
using receiver::RadexLink;
using receiver::RadexVariant;
using receiver::RemoteTable;

// Drives a receiver over the direct serial port through a link owned by ReceiverLine. ReceiverLine
// turns silence or a lost line into the one failure it reports, and closes the link when a run
// ends. The read, write and teach commands fill or load a remote table, open the line, and run the
// event loop until a listener sees the awaited event. The list, delete and name commands work
// offline: they load a receiver file, print or change its table, and save it back. A write reads
// the receiver first, checks that the variant matches, and sends only the entries that differ.
constexpr int kDefaultTimeLimitSeconds = 300;
// A receiver that gives no whole answer for this long is not there (or not in its communication mode).
constexpr Millis kSilenceLimit{5000};

struct ReceiverOptions {
    std::string port;
    std::optional<std::string> names;  // --names FILE: the name list; default Plt.lst in the program folder
    // Limit in seconds for a whole transfer. A --timeout of 1 or more replaces it.
    int limitSeconds = kDefaultTimeLimitSeconds;
    std::vector<std::string> rest;
};

// --port is always required here and must not be empty. Every argument not taken as an option
// stays in rest.
std::optional<ReceiverOptions> parseOptions(std::span<const std::string> args) {
    ReceiverOptions options;
    options.rest.assign(args.begin(), args.end());
    if (!takeOption(options.rest, "port", options.port) || options.port.empty())
        return std::nullopt;
    std::string text;
    if (takeOption(options.rest, "names", text))
        options.names = text;
    if (takeOption(options.rest, "timeout", text)) {
        const auto seconds = parseNumber(text);
        if (!seconds || *seconds < 1)
            return std::nullopt;
        options.limitSeconds = *seconds;
    }
    return options;
}

std::string variantName(RadexVariant variant) {
    // Every variant other than TwoChannel is named as the four-channel model.
    return variant == RadexVariant::TwoChannel ? "Radex-2" : "Radex-4";
}

// The receiver on the direct cable, with the link the receiver window would hold, and what became of it.
class ReceiverLine {
public:
    // The link is given the table by reference, so the table must outlive this line. A read fills
    // that table. Port naming follows the same rule as for the radio base: an unrecognised port
    // text becomes the device path, and Com2 is put in the settings.
    ReceiverLine(Context& context, const ReceiverOptions& options, RemoteTable& table) : context_(context) {
        const auto name = settingsPortName(options.port);
        shownName_ = name.value_or(options.port);
        context.device.path = name ? std::nullopt : std::optional<std::string>(options.port);
        context.engine.port().directSettings.port.portName.assign(name.value_or("Com2"));
        link_ = std::make_unique<RadexLink>(context.ws, context.engine.port(), context.engine.scheduler(),
                                            table, RadexLink::Settings{kSilenceLimit});
        link_->onEvent = [this](RadexEvent event) { onEvent(event); };
    }

    RadexLink& link() { return *link_; }

    bool open() {
        if (!context_.engine.openDirectPort()) {
            context_.err << portUnavailableText(context_, shownName_) << '\n';
            return false;
        }
        link_->open();
        return true;
    }

    // Runs the event loop until `done` says so or the link fails; false on a failure (reported).
    bool runUntil(const std::function<bool()>& done, int limitSeconds) {
        bool timedOut = false;
        waitForTransfer(
            context_, [&] { return !failure_ && !done(); },
            [&] {
                timedOut = true;
                link_->abort();
                fail("no end after " + std::to_string(limitSeconds) + " s");
            },
            limitSeconds);
        // A failure caused by the timeout is not printed here; any other failure is printed once.
        if (failure_ && !timedOut)
            context_.err << "panlink-cli: " << *failure_ << '\n';
        // The link is closed whether the run ended, failed or timed out.
        link_->close();
        return !failure_;
    }

    void fail(std::string why) {
        if (!failure_)
            failure_ = std::move(why);
    }

    std::function<void(RadexEvent)> listener;

private:
    // Silence and a lost line are recorded as failures and kept from the listener. Every other
    // event is forwarded.
    void onEvent(RadexEvent event) {
        switch (event) {
            case RadexEvent::DeviceSilent:
                fail("the receiver on " + shownName_ + " does not answer (is it in its communication mode?)");
                break;
            case RadexEvent::LineLost:
                fail(portUnavailableText(context_, shownName_));
                break;
            default:
                if (listener)
                    listener(event);
                break;
        }
    }

    Context& context_;
    std::string shownName_;
    std::unique_ptr<RadexLink> link_;
    std::optional<std::string> failure_;
};

// A --names path wins. Otherwise the list's fixed file name in the program folder is used.
fs::path nameListPath(const Context& context, const ReceiverOptions& options) {
    if (options.names)
        return fs::absolute(pathFromText(*options.names));
    return context.ws.programFolder / std::string(receiver::NameList::kFileName);
}

// The file a read of a receiver goes to: the name given, with the extension of the receiver's variant.
fs::path fileForVariant(fs::path path, RadexVariant variant) {
    const std::string extension(receiver::remoteFileExtension(variant));
    // When variantOfRemoteFile recognises the path, its extension is replaced by the extension of
    // the variant read. Any other path has that extension appended to the whole name.
    if (receiver::variantOfRemoteFile(path))
        path.replace_extension(extension);
    else
        path += extension;
    return path;
}

// Prints the translated load message followed by the file name, adding the expected size for
// WrongSize. Always returns kFailed.
int loadFailure(Context& context, const fs::path& file, receiver::RemoteFileStatus status) {
    context.err << context.ws.tr(std::string(receiver::remoteFileMessage(status, false)));
    if (status == receiver::RemoteFileStatus::WrongSize)
        context.err << " (" << pathText(file) << " is not a 17732-byte receiver file)";
    else
        context.err << " (" << pathText(file) << ")";
    context.err << '\n';
    return kFailed;
}

int runRead(Context& context, std::span<const std::string> args) {
    static constexpr std::string_view kSynopsis =
        "receiver-read --port P --out FILE [--names FILE] [--timeout S]";
    auto options = parseOptions(args);
    std::string outText;
    if (!options || !takeOption(options->rest, "out", outText) || outText.empty() || !options->rest.empty())
        return context.usage(kSynopsis);
    receiver::NameList names;
    // A name list that cannot be read is only a warning, and the read goes on.
    if (!names.load(nameListPath(context, *options)))
        context.err << "panlink-cli: the name list " << pathText(nameListPath(context, *options))
                    << " cannot be read; the remotes keep their numbers\n";

    RemoteTable table;
    ReceiverLine line(context, *options, table);
    // The link keeps a pointer to names, which lives until the end of this function.
    line.link().setNames(&names);
    if (!line.open())
        return kFailed;
    bool read = false;
    line.listener = [&](RadexEvent event) { read = read || event == RadexEvent::ReadCompleted; };
    // read() must be started before the loop runs. A false return ends the command at once with
    // kFailed.
    if (!line.link().read() || !line.runUntil([&] { return read; }, options->limitSeconds))
        return kFailed;

    // Only a whole read reaches the file.
    const fs::path out = fileForVariant(fs::absolute(pathFromText(outText)), table.variant);
    const auto saved = receiver::saveRemoteFile(out, table);
    if (saved != receiver::RemoteFileStatus::Ok) {
        context.err << context.ws.tr(std::string(receiver::remoteFileMessage(saved, true))) << " ("
                    << pathText(out) << ")\n";
        return kFailed;
    }
    // Any pending message left by the read is taken and discarded.
    context.ws.takePendingMessage();
    context.out << pathText(out) << '\n';
    context.out << variantName(table.variant) << ": " << table.remoteCount() << " remotes\n";
    return kSuccess;
}

int runWrite(Context& context, std::span<const std::string> args) {
    static constexpr std::string_view kSynopsis = "receiver-write --port P FILE [--timeout S]";
    auto options = parseOptions(args);
    if (!options || options->rest.size() != 1)
        return context.usage(kSynopsis);
    const fs::path file = fs::absolute(pathFromText(options->rest[0]));
    RemoteTable wanted;
    if (const auto status = receiver::loadRemoteFile(file, wanted); status != receiver::RemoteFileStatus::Ok)
        return loadFailure(context, file, status);

    // The receiver is read first, so that only the entries that differ from it are written.
    RemoteTable present;
    ReceiverLine line(context, *options, present);
    if (!line.open())
        return kFailed;
    bool read = false;
    bool written = false;
    int differing = 0;
    line.listener = [&](RadexEvent event) {
        // On the first ReadCompleted, present holds the receiver's table. A different variant
        // fails the line before anything is sent.
        if (event == RadexEvent::ReadCompleted && !read) {
            read = true;
            if (present.variant != wanted.variant) {
                line.fail("the file holds the remotes of a " + variantName(wanted.variant) +
                          ", the receiver is a " + variantName(present.variant) + "; nothing was written");
                return;
            }
            // The wanted table is compacted before the comparison, so it has no gaps, as the
            // receiver keeps its remotes. markDifferencesFrom returns the number of differing
            // entries.
            wanted.compact();
            differing = wanted.markDifferencesFrom(present);
            // When nothing differs, the run ends at once as a success, without a write.
            if (differing == 0) {
                written = true;
                return;
            }
            // The link is switched to the wanted table only now, after the read has filled
            // present.
            line.link().setTable(wanted);
            if (!line.link().write())
                line.fail("the receiver did not take the write");
        }
        // WriteCompleted ends the run.
        written = written || event == RadexEvent::WriteCompleted;
    };
    // The read is started here, and the listener starts the write from inside the loop.
    if (!line.link().read() || !line.runUntil([&] { return written; }, options->limitSeconds))
        return kFailed;
    context.ws.takePendingMessage();
    if (differing == 0)
        context.out << "nothing differs from the receiver; nothing was written\n";
    else
        context.out << differing << (differing == 1 ? " entry" : " entries") << " written\n";
    return kSuccess;
}

// Escapes double quotes and backslashes, and turns every byte below 0x20 into a space.
std::string jsonString(std::string_view text) {
    std::string quoted = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') {
            quoted += '\\';
            quoted += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            quoted += ' ';
        } else {
            quoted += c;
        }
    }
    return quoted + '"';
}

// Removes only leading spaces; trailing spaces stay. A text made only of spaces gives an empty
// string.
std::string trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(' ');
    return first == std::string_view::npos ? std::string() : std::string(text.substr(first));
}

int runList(Context& context, std::span<const std::string> args) {
    static constexpr std::string_view kSynopsis = "receiver-list FILE [--format text|json]";
    std::vector<std::string> rest(args.begin(), args.end());
    std::string format = "text";
    takeOption(rest, "format", format);
    if (rest.size() != 1 || (format != "text" && format != "json"))
        return context.usage(kSynopsis);
    const fs::path file = fs::absolute(pathFromText(rest[0]));
    RemoteTable table;
    if (const auto status = receiver::loadRemoteFile(file, table); status != receiver::RemoteFileStatus::Ok)
        return loadFailure(context, file, status);

    // Channel times and modes are decoded from the receiver bytes of entry 0; remotes start at
    // entry 1.
    const auto channels = receiver::decodeChannels(table[0].receiverBytes());
    // Two channels for the two-channel variant and four for any other. The decoded channels are
    // read only up to this count.
    const int channelCount = table.variant == RadexVariant::TwoChannel ? 2 : 4;
    std::ostringstream text;
    if (format == "json") {
        text << "{\"receiver\":" << jsonString(variantName(table.variant)) << ",\"channels\":[";
        for (int k = 0; k < channelCount; ++k) {
            const auto& channel = channels[static_cast<std::size_t>(k)];
            text << (k ? "," : "") << "{\"channel\":" << k + 1 << ",\"seconds\":" << channel.seconds
                 << ",\"mode\":" << jsonString(receiver::channelModeText(channel.mode)) << "}";
        }
        text << "],\"remotes\":[";
        bool first = true;
        // Entries 1 through kEntryCount - 1 are listed, and free ones are skipped.
        for (int n = 1; n < receiver::kEntryCount; ++n) {
            const auto& entry = table[n];
            if (entry.isFree())
                continue;
            // A remote with no name is shown under defaultRemoteName of its serial.
            const std::string name =
                entry.name().empty() ? receiver::defaultRemoteName(entry.serial()) : entry.name();
            // first puts a comma before every object except the first one printed. The index n
            // cannot be used for this, because skipped entries leave gaps in it.
            text << (first ? "" : ",") << "{\"entry\":" << n << ",\"name\":" << jsonString(name)
                 << ",\"serial\":" << entry.serial() << ",\"channels\":"
                 << jsonString(trimmed(receiver::channelOptionText(table.variant, entry.channelOption())))
                 << "}";
            first = false;
        }
        text << "]}\n";
    } else {
        text << variantName(table.variant) << ", " << table.remoteCount() << " remotes\n";
        for (int k = 0; k < channelCount; ++k) {
            const auto& channel = channels[static_cast<std::size_t>(k)];
            // A time of 0 works as one second.
            text << "Kanał " << k + 1 << ": " << std::max(channel.seconds, 1) << " sek. "
                 << receiver::channelModeText(channel.mode) << '\n';
        }
        text << "Nr  Nazwa                            Kanały  Nr seryjny\n";
        for (int n = 1; n < receiver::kEntryCount; ++n) {
            const auto& entry = table[n];
            if (entry.isFree())
                continue;
            std::string name =
                entry.name().empty() ? receiver::defaultRemoteName(entry.serial()) : entry.name();
            char number[8];
            // The entry number is right-aligned in 3 places and the serial in 5, so the columns
            // line up under the header.
            std::snprintf(number, sizeof number, "%3d", n);
            char serial[16];
            std::snprintf(serial, sizeof serial, "%5u", static_cast<unsigned>(entry.serial()));
            // Pads by characters, not bytes: names carry Polish letters.
            const auto shown = decodeUtf8(name).size();
            // Pads the name to 32 characters, or adds a single space when it is already 32 or
            // longer. For example, a 10-character name gets 22 spaces.
            name.append(shown < 32 ? 32 - shown : 1, ' ');
            std::string option = trimmed(receiver::channelOptionText(table.variant, entry.channelOption()));
            const auto optionShown = decodeUtf8(option).size();
            // The channel option is padded the same way, to 7 characters.
            option.append(optionShown < 7 ? 7 - optionShown : 1, ' ');
            text << number << " " << name << " " << option << " " << serial << '\n';
        }
    }
    context.out << text.str();
    return kSuccess;
}

int runDelete(Context& context, std::span<const std::string> args) {
    static constexpr std::string_view kSynopsis = "receiver-delete FILE ENTRY...";
    // Needs FILE and at least one ENTRY.
    if (args.size() < 2)
        return context.usage(kSynopsis);
    const fs::path file = fs::absolute(pathFromText(args[0]));
    RemoteTable table;
    if (const auto status = receiver::loadRemoteFile(file, table); status != receiver::RemoteFileStatus::Ok)
        return loadFailure(context, file, status);
    for (std::size_t i = 1; i < args.size(); ++i) {
        const auto entry = parseNumber(args[i]);
        // Entries must be numbers from 1 to kRemoteCount. The table is saved only at the end, so a
        // later bad entry leaves the file unchanged.
        if (!entry || *entry < 1 || *entry > receiver::kRemoteCount)
            return context.usage(kSynopsis);
        // A free entry stops the whole command, and earlier removals, made only in memory, are
        // never saved.
        if (table[*entry].isFree()) {
            context.err << "panlink-cli: entry " << *entry << " holds no remote; nothing was changed\n";
            return kFailed;
        }
        // Compacting waits until every entry has been removed, so each number given is looked up
        // before any remote moves up.
        table.remove(*entry);
    }
    // The remotes after a deleted one move up, as the receiver keeps them.
    table.compact();
    const auto saved = receiver::saveRemoteFile(file, table);
    // The translated save message is printed whether or not the save worked; the exit code tells
    // which.
    context.out << context.ws.tr(std::string(receiver::remoteFileMessage(saved, true))) << '\n';
    return saved == receiver::RemoteFileStatus::Ok ? kSuccess : kFailed;
}

// A channel option as the list shows it ("1..4", "3 i 4", "2"...).
std::optional<int> channelOptionNamed(RadexVariant variant, const std::string& text) {
    // Compares the trimmed text of each option index (0 to 1 for the two-channel variant, 0 to 3
    // otherwise) with the text given, and returns the first index that matches.
    for (int k = 0; k < (variant == RadexVariant::TwoChannel ? 2 : 4); ++k) {
        if (trimmed(receiver::channelOptionText(variant, k)) == text)
            return k;
    }
    return std::nullopt;
}

// Lists the option texts of the variant and returns kUsage.
int channelOptionsUsage(Context& context, RadexVariant variant) {
    context.err << "panlink-cli: a " << variantName(variant) << " has the channel options "
                << (variant == RadexVariant::TwoChannel ? "\"1 i 2\", \"2\""
                                                        : "\"1..4\", \"2..4\", \"3 i 4\", \"4\"")
                << '\n';
    return kUsage;
}

int runTeach(Context& context, std::span<const std::string> args) {
    static constexpr std::string_view kSynopsis =
        "receiver-teach --port P FILE [--name NAME] [--channels OPTION] [--names FILE] [--timeout S]";
    auto options = parseOptions(args);
    std::string name;
    std::string channels;
    // Options are taken only when parsing succeeded. What is left must then be FILE alone.
    if (options) {
        takeOption(options->rest, "name", name);
        takeOption(options->rest, "channels", channels);
    }
    if (!options || options->rest.size() != 1)
        return context.usage(kSynopsis);
    const fs::path file = fs::absolute(pathFromText(options->rest[0]));
    RemoteTable table;
    if (const auto status = receiver::loadRemoteFile(file, table); status != receiver::RemoteFileStatus::Ok)
        return loadFailure(context, file, status);
    const RadexVariant fileVariant = table.variant;
    int option = 0;
    // Without --channels, option 0 is used.
    if (!channels.empty()) {
        const auto named = channelOptionNamed(fileVariant, channels);
        if (!named)
            return channelOptionsUsage(context, fileVariant);
        option = *named;
    }
    const fs::path listPath = nameListPath(context, *options);
    receiver::NameList names;
    // Unlike a read, teaching needs the name list, because the taught name is saved into it.
    if (!names.load(listPath)) {
        context.err << "panlink-cli: the name list " << pathText(listPath) << " cannot be read\n";
        return kFailed;
    }

    // The table loaded from the file is the link's table, so teaching works on it in place before
    // it is saved.
    ReceiverLine line(context, *options, table);
    if (!line.open())
        return kFailed;
    receiver::RemoteTeaching teaching(context.ws, line.link(), context.engine.scheduler(), names);
    // Each teaching message goes to standard error at once, flushed by endl.
    teaching.onMessage = [&] { context.err << teaching.message() << std::endl; };
    teaching.start();
    // Runs until teaching has an outcome. stop is then called whether the loop ended that way or
    // failed.
    const bool ended = line.runUntil([&] { return teaching.outcome().has_value(); }, options->limitSeconds);
    teaching.stop();
    if (!ended)
        return kFailed;
    const auto outcome = *teaching.outcome();
    if (outcome != receiver::TeachingOutcome::Taught && outcome != receiver::TeachingOutcome::AlreadyPresent)
        return kFailed;  // its message is said already
    // When the variant heard from the receiver differs from the file's, the file is left
    // unchanged.
    if (line.link().variantHeard() && *line.link().variantHeard() != fileVariant) {
        context.err << "panlink-cli: the file holds the remotes of a " << variantName(fileVariant)
                    << ", the receiver is a " << variantName(*line.link().variantHeard())
                    << "; nothing was changed\n";
        return kFailed;
    }
    // The table's variant is set back to the file's before the new entry is stored.
    table.variant = fileVariant;
    teaching.store(name, option);
    const auto saved = receiver::saveRemoteFile(file, table);
    if (saved != receiver::RemoteFileStatus::Ok) {
        context.err << context.ws.tr(std::string(receiver::remoteFileMessage(saved, true))) << '\n';
        return kFailed;
    }
    // A name list that cannot be saved is only a warning, because the receiver file is already
    // saved.
    if (!names.save(listPath))
        context.err << "panlink-cli: the name list " << pathText(listPath) << " cannot be written\n";
    // When teaching reports no entry, the entry falls back to 0, and the line shows entry 0 and
    // its serial.
    const int entry = teaching.entry().value_or(0);
    context.out << "entry " << entry << ": " << teaching.name() << ", serial " << table[entry].serial()
                << " (receiver-write sends it)\n";
    return kSuccess;
}

int runName(Context& context, std::span<const std::string> args) {
    static constexpr std::string_view kSynopsis =
        "receiver-name FILE ENTRY [NAME] [--channels OPTION] [--names FILE]";
    std::vector<std::string> rest(args.begin(), args.end());
    std::string listText;
    std::string channels;
    const bool listGiven = takeOption(rest, "names", listText);
    takeOption(rest, "channels", channels);
    // FILE, ENTRY and an optional NAME: two or three arguments must be left once the options are
    // taken.
    if (rest.size() < 2 || rest.size() > 3)
        return context.usage(kSynopsis);
    const auto entry = parseNumber(rest[1]);
    if (!entry || *entry < 1 || *entry > receiver::kRemoteCount)
        return context.usage(kSynopsis);
    const fs::path file = fs::absolute(pathFromText(rest[0]));
    RemoteTable table;
    if (const auto status = receiver::loadRemoteFile(file, table); status != receiver::RemoteFileStatus::Ok)
        return loadFailure(context, file, status);
    receiver::RemoteEntry& remote = table[*entry];
    if (remote.isFree()) {
        context.err << "panlink-cli: entry " << *entry << " holds no remote; nothing was changed\n";
        return kFailed;
    }
    if (!channels.empty()) {
        const auto option = channelOptionNamed(table.variant, channels);
        if (!option)
            return channelOptionsUsage(context, table.variant);
        remote.setChannelOption(*option);
    }
    // A local options value is built only so that nameListPath chooses between --names and the
    // default path.
    ReceiverOptions options;
    if (listGiven)
        options.names = listText;
    const fs::path listPath = nameListPath(context, options);
    // With a NAME, the remote is renamed and the name list updated. Failing to load or save the
    // list is only a warning, and the file is still saved.
    if (rest.size() == 3) {
        remote.setName(rest[2]);
        receiver::NameList names;
        bool listed = names.load(listPath);
        if (listed) {
            // The list is keyed by serial and takes the name as the remote now holds it.
            names.set(remote.serial(), remote.name());
            listed = names.save(listPath);
        }
        if (!listed)
            context.err << "panlink-cli: the name list " << pathText(listPath) << " cannot be updated\n";
    }
    const auto saved = receiver::saveRemoteFile(file, table);
    context.out << context.ws.tr(std::string(receiver::remoteFileMessage(saved, true))) << '\n';
    return saved == receiver::RemoteFileStatus::Ok ? kSuccess : kFailed;
}

// Each registrar adds its command and its help text to the registry during static initialisation.
const CommandRegistrar registerReceiverName{{"receiver-name",
                                             "receiver-name FILE ENTRY [NAME] [--channels OPTION]  name a "
                                             "remote of FILE (and in the name list) or set its "
                                             "channels",
                                             runName}};
const CommandRegistrar registerReceiverTeach{{"receiver-teach",
                                              "receiver-teach --port P FILE [--name NAME] [--channels "
                                              "OPTION]  teach the receiver a remote pressed twice "
                                              "and add it to FILE",
                                              runTeach}};
const CommandRegistrar registerReceiverRead{{"receiver-read",
                                             "receiver-read --port P --out FILE [--names FILE]  read a Radex "
                                             "receiver's remotes and channel times into "
                                             "FILE (.RD2 or .RD4)",
                                             runRead}};
const CommandRegistrar registerReceiverWrite{
    {"receiver-write",
     "receiver-write --port P FILE  write the entries of FILE that differ from the Radex receiver",
     runWrite}};
const CommandRegistrar registerReceiverList{
    {"receiver-list",
     "receiver-list FILE [--format text|json]  the channel times and the remotes of a receiver file",
     runList}};
const CommandRegistrar registerReceiverDelete{
    {"receiver-delete",
     "receiver-delete FILE ENTRY...  delete remotes from a receiver file (receiver-write sends it)",
     runDelete}};

}  // namespace

}  // namespace panlink::cli
