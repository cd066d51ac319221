/*
 * Starts a fresh panel image from a kind's template file. selectNewDevice refuses during a
 * transfer, closes module windows and asks about unsaved changes. It then resets the workspace,
 * opens the template through openDataFile and applies the Mira 6 and Vela revision adjustments.
 * Finally it copies the work image into the panel image and loads the kind's definitions.
 * selectGsmModule does the shorter path for the Gatra template. Both finish with
 * forgetCurrentFile, so no template stays the current file.
 */
#include "core/new_device.h"

#include "core/data_file_open.h"
#include "core/transfer_pin.h"
#include "core/workspace.h"

namespace panlink {

namespace {

// Only windows marked open are closed, and each is also marked closed so later engine decisions
// see it gone.
void closeModuleWindows(Workspace& ws) {
    for (const Window window : {Window::RadioReceiver, Window::Gsm, Window::RadioBase}) {
        if (ws.isWindowOpen(window)) {
            ws.ui().closeWindow(window);
            ws.markWindowClosed(window);
        }
    }
}

}  // namespace

std::string templateFileName(DeviceKind kind) {
    // For Tarn kinds the file name carries the kind's numeric value.
    if (kind >= kind::TarnV2 && kind <= kind::TarnV6)
        return "tarnv" + std::to_string(kind) + ".wzr";
    if (isVela(kind))
        return "Velav1.wzr";
    if (kind == kind::MiraV2)
        return "mirav2_3.wzr";
    if (kind == kind::MiraPlus || kind == kind::MiraV6)
        return "mirav4.wzr";
    if (isGsm(kind))
        return "Gatra.wzr";
    return {};
}

bool selectNewDevice(Workspace& ws, int tag) {
    // Checked before any window closes or question appears, so a refusal changes nothing.
    if (refusedDuringTransfer(ws))
        return false;
    closeModuleWindows(ws);
    if (askToSaveChanges(ws) == Answer::Cancel)
        return false;

    const DeviceKind kind = kindFromNewDeviceTag(tag);
    ws.deviceKind = kind;
    ws.clearContainers();
    // Written after clearContainers, which clears every container.
    if (isTarn(kind) || isMira(kind))
        writeVersionTag(ws.workImage.all(), kind);
    ws.dialNumber.clear();

    if (ws.isWindowOpen(Window::EventList))
        ws.ui().closeWindow(Window::EventList);
    forgetCurrentFile(ws);
    ws.ui().refresh(View::Editor);

    // Mira 6 starts from the Mira+ template and is then marked as version 6.
    openDataFile(ws, ws.programFolder / templateFileName(kind));
    // The kind is set again after the open, and image byte 5, the second version digit, becomes
    // '6'.
    if (kind == kind::MiraV6) {
        ws.deviceKind = kind::MiraV6;
        ws.workImage.at(5) = '6';
    }

    if (isVela(kind)) {
        // Tag 80 selects key row 1 and tag 88 selects row 8. For tag 88 the last two characters of
        // the version text become "08", so "1.00" turns into "1.08". A text shorter than two
        // characters is kept as it is.
        if (tag == 80) {
            ws.velaVersionIndex = 1;
        } else if (tag == 88) {
            if (ws.velaVersionText.size() >= 2)
                ws.velaVersionText.replace(ws.velaVersionText.size() - 2, 2, "08");
            ws.velaVersionIndex = 8;
        }
    }

    // Copied only after every edit above, so the panel image equals the finished work image.
    ws.panelImage = ws.workImage;
    LoadDefinitions(ws, ws.deviceKind);
    ws.revisionByte = revisionByteOf(ws);
    ws.ui().refresh(View::StatusBar);
    ws.ui().refresh(View::Editor);
    ws.sessionFlag = false;
    ws.readFromPanel = false;
    // Forgotten again so the template opened above does not remain the current file.
    forgetCurrentFile(ws);
    return true;
}

bool selectGsmModule(Workspace& ws) {
    // The result is returned, but the panel image copy and the Gsm kind are applied even when the
    // open failed.
    const bool opened = openDataFile(ws, ws.programFolder / templateFileName(kind::Gsm));
    ws.panelImage = ws.workImage;
    forgetCurrentFile(ws);
    ws.deviceKind = kind::Gsm;
    ws.ui().refresh(View::StatusBar);
    return opened;
}

}  // namespace panlink
