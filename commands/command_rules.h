#pragma once

#include "commands/command_context.h"
#include "commands/command_id.h"

namespace panlink {

// The enabling rules of every command: one table, read by the main window's idle pass, the editor's keypad
// buttons and the panel commands alike.
bool commandEnabled(CommandId id, const CommandContext& context);

// Nothing runs that a change of the image or the line would spoil: the line is idle, or the modem waits or
// holds an idle session, and no transfer's completion is still due. Commands that replace or abandon the
// image (opening, converting, a new line) wait for it, so that a write never sends a mix of two
// configurations.
bool nothingRuns(const CommandContext& context);

}  // namespace panlink
