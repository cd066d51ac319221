/*
 * Sets the device kind from the version digits of a freshly read panel image. When the digits name
 * no kind, the two digit bytes are traced and the kind is left unchanged.
 */
#include "core/panel_kind.h"

#include "core/data_file_open.h"
#include "core/workspace.h"

namespace panlink {

bool applyKindFromPanelImage(Workspace& workspace) {
    const auto code = kindFromVersionDigits(workspace.panelImage.all());
    if (!code) {
        workspace.trace("Nieznana wersja danych centrali: " +
                        std::string{static_cast<char>(workspace.panelImage.at(4)),
                                    static_cast<char>(workspace.panelImage.at(5))});
        return false;
    }
    // A kind change means the open file no longer matches.
    if (*code != workspace.deviceKind)
        forgetCurrentFile(workspace);
    return LoadDefinitions(workspace, *code);
}

}  // namespace panlink
