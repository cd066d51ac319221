#pragma once

namespace panlink {

class Workspace;

// While a transfer runs (its completion, a moment after its last frame, included), the data file stays the
// one it started with: opening, creating or converting another is refused with a pending error. True when it
// was refused.
bool refusedDuringTransfer(Workspace& ws);

}  // namespace panlink
