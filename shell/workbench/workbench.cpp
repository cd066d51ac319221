/*
 * Defines Workbench's one non-virtual helper, which reaches the workspace through the engine.
 */
#include "shell/workbench/workbench.h"

#include "engine/engine.h"

namespace panlink {

Workspace& Workbench::ws() {
    return engine().workspace();
}

}  // namespace panlink
