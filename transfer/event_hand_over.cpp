#include "transfer/event_hand_over.h"

#include "core/workspace.h"

namespace panlink {

void handOverEventList(Workspace& workspace, bool /*newestFound*/) {
    workspace.ui().refresh(View::EventList);
}

}  // namespace panlink
