#include "transfer/event_hand_over.h"

#include "events/event_store.h"

namespace panlink {

void handOverEventList(Workspace& workspace, bool newestFound) {
    mergeEventRead(workspace, newestFound);
}

}  // namespace panlink
