// The remote change an installer makes most: in one connection, read the panel, set fields by name, write
// back what changed and keep the result in the data file.

#include <filesystem>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "cli/cli.h"
#include "cli/direct_link.h"
#include "cli/file_session.h"
#include "cli/modem_link.h"
#include "core/data_file.h"
#include "core/data_file_list.h"
#include "core/data_file_open.h"
#include "core/new_device.h"
#include "core/path_text.h"
#include "editors/field_commands.h"

namespace panlink::cli {

namespace {

namespace fs = std::filesystem;

// Tarn 4, as the program starts with when there is no data file yet.
constexpr int kStartingTag = 4;

// The image fields by name with their shown values.
std::map<std::string, FieldDump> fieldsByName(const Workspace& ws) {
    std::map<std::string, FieldDump> fields;
    for (FieldDump& field : dumpFields(ws))
        fields.emplace(field.name, std::move(field));
    return fields;
}

std::string quotedText(std::string_view value) {
    std::string text = "\"";
    for (char c : value) {
        if (c == '"' || c == '\\')
            text += '\\';
        text += c;
    }
    return text + '"';
}

// The panel on the line the command names: read, write and the end of the connection, whichever line it is.
class PanelLine {
public:
    PanelLine(Context& context, const DeviceLine& line) : context_(context), line_(line) {
        if (line.kind == DeviceLine::Kind::Local) {
            modem_.emplace(context, line.port);
        } else if (line.kind == DeviceLine::Kind::Modem) {
            modem_.emplace(context, line.modem.port);
        } else {
            direct_.emplace(context, line.port);
        }
    }

    bool open() {
        if (modem_) {
            prepareDataFileChoice(context_, line_);
            const bool connected = line_.kind == DeviceLine::Kind::Local
                                       ? modem_->connectLocal(line_.local, line_.limitSeconds)
                                       : modem_->connect(line_.modem);
            reportDataFileChoice(context_, connected);
            return connected;
        }
        return direct_->open();
    }
    bool read() {
        if (modem_)
            return modem_->runTransfer(ModemLink::Operation::Read, line_.limitSeconds);
        return direct_->run([](PanelCommands& t) { return t.read(); }, line_.limitSeconds);
    }
    bool write() {
        if (modem_)
            return modem_->runTransfer(ModemLink::Operation::Write, line_.limitSeconds);
        return direct_->run([](PanelCommands& t) { return t.write(); }, line_.limitSeconds);
    }
    // Ends the session (the direct cable needs nothing), keeping the message of the transfers for the exit.
    void close() {
        if (!modem_)
            return;
        const auto message = context_.ws.takePendingMessage();
        modem_->endSession();
        context_.ws.takePendingMessage();
        if (message) {
            if (message->kind == MessageKind::Information) {
                context_.ws.setPendingInfo(message->text);
            } else {
                context_.ws.setPendingError(message->text);
            }
        }
    }

private:
    Context& context_;
    const DeviceLine& line_;
    std::optional<ModemLink> modem_;
    std::optional<DirectLink> direct_;
};

int runChange(Context& context, std::span<const std::string> args) {
    const std::string synopsis =
        "change " + std::string(kDeviceLineSynopsis) + " FILE NAME=VALUE... [--timeout S]";
    std::vector<std::string> rest(args.begin(), args.end());
    auto line = takeDeviceLine(context, rest);
    if (!line || rest.size() < 2)
        return context.usage(synopsis);
    std::vector<Assignment> assignments;
    for (std::size_t i = 1; i < rest.size(); ++i) {
        const auto assignment = parseAssignment(rest[i]);
        if (!assignment) {
            context.err << "panlink-cli: " << rest[i] << " is not NAME=VALUE\n";
            return context.usage(synopsis);
        }
        assignments.push_back(*assignment);
    }

    Workspace& ws = context.ws;
    logInAsMainUser(context);
    // An existing file stays the panel's file when the passwords say so; otherwise the read starts from the
    // Tarn 4 template, as the program does.
    const fs::path file = fs::absolute(pathFromText(rest[0]));
    std::error_code error;
    line->namedFileExists = fs::exists(file, error);
    if (line->namedFileExists) {
        if (!openDataFile(ws, file))
            return context.finish(false);
    } else {
        selectNewDevice(ws, kStartingTag);
        if (auto message = ws.takePendingMessage())
            context.err << message->text << '\n';
    }
    rebuildDataFileList(ws);

    PanelLine panel(context, *line);
    if (!panel.open())
        return context.finish(false);
    if (!panel.read()) {
        panel.close();
        return context.finish(false);
    }
    ws.takePendingMessage();

    const auto before = fieldsByName(ws);
    const KeypadMemories keypads = ws.keypadMemories;
    const AssignmentOutcome outcome = applyAssignments(ws, assignments);
    if (outcome.stored && ws.keypadMemories != keypads) {
        // The keypad memories travel with lcd-write, never with the panel's configuration.
        ws.keypadMemories = keypads;
        panel.close();
        ws.takePendingMessage();
        context.err << "panlink-cli: keypad fields are written with lcd-write; nothing was written\n";
        return kFailed;
    }
    if (!outcome.stored) {
        panel.close();
        ws.takePendingMessage();
        for (const auto& refusal : outcome.errors)
            context.err << "panlink-cli: " << refusal << '\n';
        context.err << "panlink-cli: nothing was written\n";
        return kFailed;
    }

    // The fields whose shown value or bytes the assignments changed, as "name, old value, new value".
    std::vector<std::string> changes;
    for (const auto& [name, field] : fieldsByName(ws)) {
        const auto old = before.find(name);
        if (old == before.end() || old->second.bytes != field.bytes || old->second.value != field.value) {
            changes.push_back(name + '\t' +
                              (old == before.end() ? std::string("-") : quotedText(old->second.value)) +
                              '\t' + quotedText(field.value));
        }
    }
    bool written = true;
    if (changes.empty()) {
        context.err << "panlink-cli: the panel already holds these values; nothing was written\n";
    } else {
        written = panel.write();
    }
    panel.close();

    // The read and the values are kept whatever the write did: the file's panel copy says what the panel has.
    const auto message = ws.takePendingMessage();
    // A panel of another data file (--any-file) was worked with that file: the named one stays as it was.
    fs::path target = file;
    if (line->namedFileExists) {
        if (const auto used = swappedDataFile(context, file))
            target = *used;
    }
    const SaveAsResult saved = saveDataFileAs(ws, target);
    if (saved.status != WriteStatus::Ok)
        return reportWriteFailure(context, saved.written, saved.status);
    for (const std::string& change : changes)
        context.out << change << '\n';
    context.out << pathText(saved.written) << '\n';
    if (message) {
        if (message->kind == MessageKind::Information) {
            ws.setPendingInfo(message->text);
        } else {
            ws.setPendingError(message->text);
        }
    }
    return context.finish(written);
}

const CommandRegistrar registerChange{{"change",
                                       "change (--port P | --modem P (--dial N | --answer)) FILE "
                                       "NAME=VALUE...  read the panel, set the fields, "
                                       "write back what changed and save FILE",
                                       runChange}};

}  // namespace

}  // namespace panlink::cli
