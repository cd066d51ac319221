/*
 * Decides, for each command, whether it is enabled in one CommandContext snapshot. A table in
 * CommandId order pairs each id with its trace name and a predicate composed from the small helper
 * predicates. commandEnabled first refuses the commands that need the direct cable while the radio
 * receiver's window is open, then indexes the table by the id and calls that row's predicate. Two
 * compile-time checks keep the table's length and order matched to the enum, and commandName reads
 * the same rows.
 */
#include "commands/command_rules.h"

#include <array>

#include "core/user_rights.h"

namespace panlink {

namespace {

namespace right = users::right;
using C = CommandContext;

// Passes only when every bit of the mask is granted: rights 0b0101 pass bits 0b0001, but fail bits
// 0b0011, since 0b0101 & 0b0011 gives 0b0001.
bool has(const C& c, uint16_t bits) {
    return (c.rights & bits) == bits;
}
// Unlike nothingRuns, TransferState::Modem does not qualify here, only Idle or ModemReady with
// nothing busy.
bool idleOrSession(const C& c) {
    return (c.state == TransferState::Idle || c.state == TransferState::ModemReady) && !c.transferBusy;
}
// The kinds the direct cable speaks to as panels: Tarn, and Mira+ and Mira 6.
bool directPanelKind(DeviceKind k) {
    // Two inclusive ranges of kind values; a kind outside both, such as 0x10, leaves Rs232
    // disabled.
    return (k >= 0x01 && k <= 0x0F) || (k >= 0x64 && k <= 0x6F);
}
// GSM modules and radio bases are kept off the panel read, event and print rules.
bool module(DeviceKind k) {
    return isGsm(k) || isRadioBase(k);
}
// Stricter than idleOrSession: a ready modem session does not count, only the Idle state.
bool idleLine(const C& c) {
    return c.state == TransferState::Idle && !c.transferBusy;
}
// Also the whole rule for Online, so on-line mode never opens for a module kind.
bool panelReadRule(const C& c) {
    return has(c, right::kRead) && idleOrSession(c) && !module(c.kind);
}
// The GSM module's window takes Read and Write on the direct cable once it is logged in to the module, the
// radio base's window once the base answered with a version it serves.
bool moduleReadRule(const C& c) {
    // Needs moduleReady, which CommandContext::of leaves false, so module Read and Write stay off
    // unless the caller sets it.
    return module(c.kind) && has(c, right::kRead) && idleLine(c) && c.moduleReady;
}
// Either path enables Read; Write demands the write right on top of it.
bool readRule(const C& c) {
    return panelReadRule(c) || moduleReadRule(c);
}
// Shared by EventList and ReadEvents, so the two are enabled and disabled together.
bool eventRule(const C& c) {
    return has(c, right::kEvents) && idleOrSession(c) && !module(c.kind);
}
bool always(const C&) {
    return true;
}
// Printing needs the right and a family with a settings report; some sections belong to some families only.
bool printRule(const C& c) {
    // The base of every print command; the section rows narrow it further by family.
    return has(c, right::kPrint) && !module(c.kind);
}
bool reportFamily(DeviceKind k) {
    return isTarn(k) || isMira(k) || isVela(k);
}
// Tarn only, on an Idle line; KeypadWrite adds the write right.
bool keypadTransfer(const C& c) {
    return idleLine(c) && isTarn(c.kind) && has(c, right::kRead);
}

// A plain function pointer lets the captureless lambdas in the table convert into it inside the
// constexpr array.
struct Rule {
    CommandId id;
    std::string_view name;
    bool (*enabled)(const C&);
};

// In the order of CommandId; the static_assert below and the test keep the two in step.
constexpr Rule kRules[] = {
    {CommandId::Open, "open", nothingRuns},
    {CommandId::OpenRecent, "openRecent", nothingRuns},
    {CommandId::Save, "save", [](const C& c) { return has(c, right::kSave) && c.hasCurrentFile; }},
    {CommandId::SaveAs, "saveAs", [](const C& c) { return has(c, right::kSave); }},
    {CommandId::NewDevice, "newDevice", idleOrSession},
    {CommandId::NewReceiver, "newReceiver", idleLine},
    {CommandId::NewGsm, "newGsm", idleLine},
    {CommandId::NewRadioBase, "newRadioBase", idleLine},
    {CommandId::ChangePassword, "changePassword", idleLine},
    {CommandId::Users, "users", always},
    {CommandId::DosImport, "dosImport", [](const C& c) { return has(c, right::kSave); }},
    {CommandId::Exit, "exit", always},
    {CommandId::Editor, "editor", [](const C& c) { return c.editorAvailable; }},
    {CommandId::EventList, "events", eventRule},
    {CommandId::ConvertUp, "convertUp", nothingRuns},
    {CommandId::ConvertDown, "convertDown", nothingRuns},
    {CommandId::PortSettings, "portSettings",
     [](const C& c) { return has(c, right::kPorts) && idleLine(c); }},
    {CommandId::Rs232, "rs232", [](const C& c) { return directPanelKind(c.kind); }},
    {CommandId::Modem, "modem",
     [](const C& c) { return has(c, right::kModem) && !c.modemOverRs && !isGsm(c.kind) && nothingRuns(c); }},
    {CommandId::LocalTarn, "localTarn",
     [](const C& c) { return isTarn(c.kind) && c.directPortOpen && idleLine(c); }},
    {CommandId::LocalMira, "localMira", [](const C& c) { return !c.modemPortOpen && nothingRuns(c); }},
    {CommandId::LocalVela, "localVela", [](const C& c) { return !c.modemPortOpen && nothingRuns(c); }},
    {CommandId::EndSession, "endSession", [](const C& c) { return c.modemOverRs; }},
    {CommandId::Read, "read", readRule},
    {CommandId::Write, "write", [](const C& c) { return readRule(c) && has(c, right::kWrite); }},
    {CommandId::ReadEvents, "readEvents", eventRule},
    {CommandId::Online, "online", panelReadRule},
    {CommandId::Cancel, "cancel", [](const C& c) { return isCancelEnabled(c.state); }},
    {CommandId::About, "about", always},
    {CommandId::Help, "help", always},
    {CommandId::HexTable, "hexTable", always},
    {CommandId::Diagnostics, "diagnostics", always},
    {CommandId::Print, "print", printRule},
    {CommandId::PrintOptions, "printOptions", [](const C& c) { return printRule(c) && reportFamily(c.kind); }},
    {CommandId::PrintKeypad, "printKeypad", [](const C& c) { return printRule(c) && isTarn(c.kind); }},
    {CommandId::PrintInputsOutputs, "printInputsOutputs",
     [](const C& c) { return printRule(c) && (isTarn(c.kind) || isMira(c.kind)); }},
    {CommandId::PrintMonitoring, "printMonitoring", [](const C& c) { return printRule(c) && reportFamily(c.kind); }},
    {CommandId::PrintNotification, "printNotification",
     [](const C& c) { return printRule(c) && (isTarn(c.kind) || isMira(c.kind)); }},
    {CommandId::PrintSelection, "printSelection", [](const C& c) { return printRule(c) && reportFamily(c.kind); }},
    {CommandId::PortIndicator, "portIndicator", nothingRuns},
    {CommandId::KeypadRead, "keypadRead", keypadTransfer},
    {CommandId::KeypadWrite, "keypadWrite", [](const C& c) { return keypadTransfer(c) && has(c, right::kWrite); }},
    {CommandId::KeypadCancel, "keypadCancel",
     [](const C& c) { return c.state == TransferState::LcdRead || c.state == TransferState::LcdWrite; }},
};
// kCommandCount follows KeypadCancel, the last enumerator, so a command added to the enum without
// a row fails the build here.
static_assert(std::size(kRules) == kCommandCount, "every command has its rule");

// Requires row i to hold the id whose value is i, which is what lets ruleOf index instead of
// search; two swapped rows fail the build.
constexpr bool inOrder() {
    for (std::size_t i = 0; i < std::size(kRules); ++i) {
        if (static_cast<std::size_t>(kRules[i].id) != i)
            return false;
    }
    return true;
}
static_assert(inOrder(), "the rules are in the order of CommandId");

// A direct index, valid for every enumerator because of the two asserts above.
const Rule& ruleOf(CommandId id) {
    return kRules[static_cast<std::size_t>(id)];
}

}  // namespace

// Broader than idleOrSession: the Modem state also counts as quiet, so Open, Modem and the Mira
// and Vela local starts stay available there; still false while transferBusy.
bool nothingRuns(const CommandContext& c) {
    const bool quietLine = c.state == TransferState::Idle || c.state == TransferState::Modem ||
                           c.state == TransferState::ModemReady;
    return quietLine && !c.transferBusy;
}

// While the receiver's window holds the cable, no other connection, transfer, event read or on-line mode
// may start on it.
bool takenByReceiver(CommandId id) {
    // Each listed command starts a connection or work on the direct cable; every other command
    // keeps whatever its own rule decides.
    switch (id) {
        case CommandId::Read:
        case CommandId::Write:
        case CommandId::ReadEvents:
        case CommandId::Online:
        case CommandId::Modem:
        case CommandId::LocalTarn:
        case CommandId::LocalMira:
        case CommandId::LocalVela:
        case CommandId::Rs232:
        case CommandId::KeypadRead:
        case CommandId::KeypadWrite:
            return true;
        default:
            return false;
    }
}

// The receiver check runs first and overrides every rule: Read with all rights on an Idle line is
// still false while receiverOpen holds.
bool commandEnabled(CommandId id, const CommandContext& context) {
    if (context.receiverOpen && takenByReceiver(id))
        return false;
    return ruleOf(id).enabled(context);
}

// Reads the same row as commandEnabled, so a command's name and its rule can never belong to
// different ids.
std::string_view commandName(CommandId id) {
    return ruleOf(id).name;
}

}  // namespace panlink
