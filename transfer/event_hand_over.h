#pragma once

namespace panlink {

class Workspace;

// Hands a freshly normalised `EventList` to the event list window, which merges it into the event file of
// the current data file and shows it. `newestFound` is false when the panel's ring had no newest record, in
// which case the list was left as it was.
//
// The event store and its merge are not built yet: for now the window is only asked to refresh.
void handOverEventList(Workspace& workspace, bool newestFound);

}  // namespace panlink
