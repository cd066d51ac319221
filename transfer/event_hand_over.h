#pragma once

#include <filesystem>
#include <string>

#include "core/host.h"

namespace panlink {

class Workspace;

// What an event read tells the user when it ends.
struct EventReadEnd {
    MessageKind kind = MessageKind::Information;
    std::string text;
};

// Hands a freshly normalised `EventList` to the event list window, which merges it into `file` (the event
// file of the data file that was current when the read started) and shows it. `newestFound` is false when
// the panel's ring had no newest record, in which case the list was left as it was and nothing is stored.
// The message says which of these happened, and whether the history could be written.
EventReadEnd handOverEventList(Workspace& workspace, bool newestFound, const std::filesystem::path& file);

}  // namespace panlink
