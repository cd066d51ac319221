#pragma once

namespace panlink {

class Workspace;

// Hands a freshly normalised `EventList` to the event list window, which merges it into the event file of
// the current data file and shows it. `newestFound` is false when the panel's ring had no newest record, in
// which case the list was left as it was and nothing is stored.
void handOverEventList(Workspace& workspace, bool newestFound);

}  // namespace panlink
