#include "transfer/panel_file_match.h"

#include "core/protected_bytes.h"
#include "core/workspace.h"

namespace panlink {

void matchPanelToDataFile(Workspace& ws) {
    if (!ws.currentFileName.empty() && passwordsMatchPanel(ws))
        return;
    ws.currentFileName.clear();
}

}  // namespace panlink
