// The enabling table, command by command: by transfer state, by kind and by right, then the conditions of
// the ports, the line, the current file and a transfer whose completion is still due.

#include <gtest/gtest.h>

#include <string>

#include "commands/command_rules.h"
#include "core/user_rights.h"

namespace panlink {
namespace {

namespace right = users::right;

// A Tarn 4 on an open direct cable, every right, a current file: the context most commands are offered in.
CommandContext baseline() {
    // The baseline leaves state and the remaining flags at their defaults. The kind loop relies on
    // this, since the kinds column is defined in state 0.
    CommandContext c;
    c.kind = kind::TarnV4;
    c.rights = right::kAll;
    c.directPortOpen = true;
    c.hasCurrentFile = true;
    c.editorAvailable = true;
    return c;
}

struct Expected {
    CommandId id;
    // Index s of the string is TransferState s. For example, kQuiet has '1' at indexes 0, 8 and 9.
    const char* states;  // states 0 to 15: '1' where the command is enabled
    const char* kinds;   // Tarn 4, Mira 6, Vela, GSM module, radio base, in state 0
    // Only the eight bits listed in the first test are checked one by one against this mask.
    uint16_t rights;     // the rights the command needs
};

// "1000000011000000": the line is idle, or the modem waits or holds an idle session (0, 8, 9).
constexpr const char* kQuiet = "1000000011000000";
// Enabled only in states 0 and 9.
constexpr const char* kIdleOrSession = "1000000001000000";
constexpr const char* kIdle = "1000000000000000";
constexpr const char* kAlways = "1111111111111111";
constexpr const char* kNever = "0000000000000000";

// Each row's position must equal its CommandId value, and the row count must equal kCommandCount;
// both are asserted below.
const Expected kTable[] = {
    {CommandId::Open, kQuiet, "11111", 0},
    {CommandId::OpenRecent, kQuiet, "11111", 0},
    {CommandId::Save, kAlways, "11111", right::kSave},
    {CommandId::SaveAs, kAlways, "11111", right::kSave},
    {CommandId::NewDevice, kIdleOrSession, "11111", 0},
    {CommandId::NewReceiver, kIdle, "11111", 0},
    {CommandId::NewGsm, kIdle, "11111", 0},
    {CommandId::NewRadioBase, kIdle, "11111", 0},
    {CommandId::ChangePassword, kIdle, "11111", 0},
    {CommandId::Users, kAlways, "11111", 0},
    {CommandId::DosImport, kAlways, "11111", right::kSave},
    {CommandId::Exit, kAlways, "11111", 0},
    {CommandId::Editor, kAlways, "11111", 0},
    {CommandId::EventList, kIdleOrSession, "11100", right::kEvents},
    {CommandId::ConvertUp, kQuiet, "11111", 0},
    {CommandId::ConvertDown, kQuiet, "11111", 0},
    {CommandId::PortSettings, kIdle, "11111", right::kPorts},
    {CommandId::Rs232, kAlways, "11000", 0},
    {CommandId::Modem, kQuiet, "11101", right::kModem},
    {CommandId::LocalTarn, kIdle, "10000", 0},
    {CommandId::LocalMira, kQuiet, "11111", 0},
    {CommandId::LocalVela, kQuiet, "11111", 0},
    {CommandId::EndSession, kNever, "00000", 0},
    {CommandId::Read, kIdleOrSession, "11100", right::kRead},
    {CommandId::Write, kIdleOrSession, "11100", right::kRead | right::kWrite},
    {CommandId::ReadEvents, kIdleOrSession, "11100", right::kEvents},
    {CommandId::Online, kIdleOrSession, "11100", right::kRead},
    {CommandId::Cancel, "0111110001111101", "00000", 0},
    {CommandId::About, kAlways, "11111", 0},
    {CommandId::Help, kAlways, "11111", 0},
    {CommandId::HexTable, kAlways, "11111", 0},
    {CommandId::Diagnostics, kAlways, "11111", 0},
    {CommandId::Print, kAlways, "11100", right::kPrint},
    {CommandId::PrintOptions, kAlways, "11100", right::kPrint},
    {CommandId::PrintKeypad, kAlways, "10000", right::kPrint},
    {CommandId::PrintInputsOutputs, kAlways, "11000", right::kPrint},
    {CommandId::PrintMonitoring, kAlways, "11100", right::kPrint},
    {CommandId::PrintNotification, kAlways, "11000", right::kPrint},
    {CommandId::PrintSelection, kAlways, "11100", right::kPrint},
    {CommandId::PortIndicator, kQuiet, "11111", 0},
    {CommandId::KeypadRead, kIdle, "10000", right::kRead},
    {CommandId::KeypadWrite, kIdle, "10000", right::kRead | right::kWrite},
    {CommandId::KeypadCancel, "0000001100000000", "00000", 0},
};

TEST(CommandRules, everyCommandByStateKindAndRight) {
    // Guards against a command added to CommandId without a row here.
    ASSERT_EQ(std::size(kTable), kCommandCount) << "every command has its row";
    // The second entry fills the Mira 6 column of the kinds strings.
    const DeviceKind kinds[] = {kind::TarnV4, 0x66, kind::Vela, kind::Gsm, kind::RadioBase};
    const uint16_t rights[] = {right::kCommunicationPasswords, right::kRead,  right::kWrite, right::kEvents,
                               right::kModem,                  right::kSave,  right::kPrint, right::kPorts};
    for (std::size_t i = 0; i < std::size(kTable); ++i) {
        const Expected& e = kTable[i];
        // Rows are matched to commands by position, so a row out of order fails here rather than
        // comparing the wrong command.
        ASSERT_EQ(static_cast<std::size_t>(e.id), i) << "rows in the order of CommandId";
        const std::string name(commandName(e.id));

        std::string states;
        // Builds the 16-character enable string in the same format as the table, so one mismatch
        // shows the whole row.
        for (int s = 0; s < 16; ++s) {
            CommandContext c = baseline();
            c.state = static_cast<TransferState>(s);
            states += commandEnabled(e.id, c) ? '1' : '0';
        }
        EXPECT_EQ(states, e.states) << name << " by state";

        std::string byKind;
        for (const DeviceKind k : kinds) {
            CommandContext c = baseline();
            c.kind = k;
            byKind += commandEnabled(e.id, c) ? '1' : '0';
        }
        EXPECT_EQ(byKind, e.kinds) << name << " by kind";

        // Each right taken away alone, in a state where the command is otherwise offered.
        CommandContext offered = baseline();
        // Picks the first state where the command is enabled, or 0 if there is none. Cancel's
        // "0111110001111101" gives state 1, and KeypadCancel gives state 6.
        offered.state = static_cast<TransferState>(std::string(e.states).find('1') == std::string::npos
                                                       ? 0
                                                       : std::string(e.states).find('1'));
        // The baseline result with every right; a command disabled here stays disabled whichever
        // right is removed.
        const bool withAll = commandEnabled(e.id, offered);
        for (const uint16_t bit : rights) {
            CommandContext c = offered;
            c.rights = static_cast<uint16_t>(right::kAll & ~bit);
            // Enabled only if it was enabled with all rights and does not need the removed bit.
            // Write needs kRead | kWrite, so removing kRead or kWrite disables it, while removing
            // kPrint leaves it enabled.
            EXPECT_EQ(commandEnabled(e.id, c), withAll && !(e.rights & bit))
                << name << " without right " << bit;
        }
        CommandContext none = offered;
        none.rights = 0;
        // With no rights at all, only commands whose row needs no right stay enabled.
        EXPECT_EQ(commandEnabled(e.id, none), withAll && e.rights == 0) << name << " without any right";
    }
}

TEST(CommandRules, portsLineFileAndADueCompletion) {
    struct Case {
        const char* what;
        CommandId id;
        // A plain function pointer, so each case's lambda must capture nothing.
        void (*change)(CommandContext&);
        bool enabled;
    };
    const Case cases[] = {
        {"no current file: nothing to save to", CommandId::Save, [](CommandContext& c) { c.hasCurrentFile = false; },
         false},
        {"save as needs no file", CommandId::SaveAs, [](CommandContext& c) { c.hasCurrentFile = false; }, true},
        {"the local Tarn connection needs the direct port", CommandId::LocalTarn,
         [](CommandContext& c) { c.directPortOpen = false; }, false},
        {"Mira over the cable waits for the modem port to close", CommandId::LocalMira,
         [](CommandContext& c) { c.modemPortOpen = true; }, false},
        {"Vela over the cable likewise", CommandId::LocalVela, [](CommandContext& c) { c.modemPortOpen = true; },
         false},
        {"a session over the cable: the modem waits", CommandId::Modem,
         [](CommandContext& c) { c.modemOverRs = true; }, false},
        {"a session over the cable: it can be ended", CommandId::EndSession,
         [](CommandContext& c) { c.modemOverRs = true; }, true},
        {"no editor for the family", CommandId::Editor, [](CommandContext& c) { c.editorAvailable = false; },
         false},
        {"a completion still due: no file is opened", CommandId::Open,
         [](CommandContext& c) { c.transferBusy = true; }, false},
        {"a completion still due: no conversion", CommandId::ConvertUp,
         [](CommandContext& c) { c.transferBusy = true; }, false},
        {"a completion still due: no second read", CommandId::Read, [](CommandContext& c) { c.transferBusy = true; },
         false},
        {"a completion still due: the port stays", CommandId::PortIndicator,
         [](CommandContext& c) { c.transferBusy = true; }, false},
        {"a completion still due: no keypad transfer", CommandId::KeypadRead,
         [](CommandContext& c) { c.transferBusy = true; }, false},
        {"a completion still due: no new device", CommandId::NewDevice,
         [](CommandContext& c) { c.transferBusy = true; }, false},
        {"the GSM module's window logged in reads", CommandId::Read,
         [](CommandContext& c) {
             c.kind = kind::Gsm;
             c.moduleReady = true;
         },
         true},
        {"and writes", CommandId::Write,
         [](CommandContext& c) {
             c.kind = kind::Gsm;
             c.moduleReady = true;
         },
         true},
        {"but only on the idle direct line", CommandId::Read,
         [](CommandContext& c) {
             c.kind = kind::Gsm;
             c.moduleReady = true;
             // Even with the module ready, a state other than idle turns Read off again.
             c.state = TransferState::ModemReady;
         },
         false},
        {"and never on-line", CommandId::Online,
         [](CommandContext& c) {
             c.kind = kind::Gsm;
             c.moduleReady = true;
         },
         false},
        {"the radio base's window connected reads", CommandId::Read,
         [](CommandContext& c) {
             c.kind = kind::RadioBase;
             c.moduleReady = true;
         },
         true},
        {"and writes with the right", CommandId::Write,
         [](CommandContext& c) {
             c.kind = kind::RadioBase;
             c.moduleReady = true;
         },
         true},
        {"but not without it", CommandId::Write,
         [](CommandContext& c) {
             c.kind = kind::RadioBase;
             c.moduleReady = true;
             // Clears only kWrite; kRead stays, so the failure comes from the write right alone.
             c.rights &= static_cast<uint16_t>(~right::kWrite);
         },
         false},
        {"and not while the base is not connected", CommandId::Read,
         [](CommandContext& c) { c.kind = kind::RadioBase; }, false},
        {"the receiver's window holds the cable: no read", CommandId::Read,
         [](CommandContext& c) { c.receiverOpen = true; }, false},
        {"no modem", CommandId::Modem, [](CommandContext& c) { c.receiverOpen = true; }, false},
        {"no on-line mode", CommandId::Online, [](CommandContext& c) { c.receiverOpen = true; }, false},
        {"but files still open", CommandId::Open, [](CommandContext& c) { c.receiverOpen = true; }, true},
        {"a logged-in module window says nothing for a panel", CommandId::Online,
         [](CommandContext& c) { c.moduleReady = true; }, true},
        {"a session of a Vela reads", CommandId::Read,
         [](CommandContext& c) {
             c.kind = kind::Vela;
             // The session state allows Read for a Vela, as the Vela column of Read's kinds string
             // does in state 0.
             c.state = TransferState::ModemReady;
         },
         true},
    };
    // Each case starts again from the baseline, so no change carries over to the next case.
    for (const Case& c : cases) {
        CommandContext context = baseline();
        c.change(context);
        EXPECT_EQ(commandEnabled(c.id, context), c.enabled) << c.what;
    }
}

TEST(CommandRules, theSnapshotTakesTheWorkingState) {
    Workspace ws;
    ws.deviceKind = kind::Vela;
    ws.userRights = right::kRead;
    ws.modemPortOpen = true;
    ws.modemOverRs = true;
    ws.currentFileName = "dom.CV1";
    ws.setTransferState(TransferState::ModemRead);
    // Only the modem port is opened on the workspace, so directPortOpen is expected false while
    // modemPortOpen is true. A set currentFileName is expected to show up as hasCurrentFile.
    const CommandContext c = CommandContext::of(ws, true, false);
    EXPECT_EQ(c.state, TransferState::ModemRead);
    EXPECT_EQ(c.kind, kind::Vela);
    EXPECT_EQ(c.rights, right::kRead);
    EXPECT_FALSE(c.directPortOpen);
    EXPECT_TRUE(c.modemPortOpen);
    EXPECT_TRUE(c.modemOverRs);
    EXPECT_TRUE(c.hasCurrentFile);
    EXPECT_TRUE(c.transferBusy);
    EXPECT_FALSE(c.editorAvailable);
}

}  // namespace
}  // namespace panlink
