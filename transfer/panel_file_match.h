#pragma once

#include <functional>
#include <memory>

namespace panlink {

class Workspace;

// At the end of a direct configuration read: finds the data file the panel belongs to by its passwords.
// The open file keeps the panel when its passwords (still in `WorkImage`) equal the panel's. Otherwise the
// data files of the kind whose password fields begin with the panel's are offered; the chosen one is opened
// and the read image laid over it. With no candidate, or when the choice is cancelled, the image belongs to
// no file.
//
// The choice is asked without blocking: `done` runs once the match is settled, at once when there is nothing
// to ask, otherwise when the user has answered (bytes and timer steps may run in between). An answer that
// comes after `wanted` has gone (the read was cancelled meanwhile) changes nothing and `done` does not run.
void matchPanelToDataFile(Workspace& workspace, std::weak_ptr<bool> wanted, std::function<void()> done);

}  // namespace panlink
