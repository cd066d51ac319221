#include "transfer/panel_file_match.h"

#include <string>
#include <vector>

#include "core/data_file_list.h"
#include "core/data_file_open.h"
#include "core/hex.h"
#include "core/image.h"
#include "core/passwords.h"
#include "core/path_text.h"
#include "core/protected_bytes.h"
#include "core/workspace.h"

namespace panlink {

namespace {

// A password field of the panel's image as upper-case hexadecimal text; empty when the kind has none.
std::string panelImagePassword(const Workspace& ws, PasswordRole role) {
    const auto field = passwordField(ws, role);
    if (!field || !Image::contains(field->offset, field->size))
        return {};
    return hexText(ws.panelImage.span(field->offset, field->size));
}

std::string withoutExtension(const std::string& name) {
    const auto point = name.rfind('.');
    return point == std::string::npos ? name : name.substr(0, point);
}

// The data files of the current kind whose password fields begin with the panel's passwords.
std::vector<std::string> candidateFiles(const Workspace& ws) {
    const std::string panel = panelImagePassword(ws, PasswordRole::Panel);
    const std::string computer = panelImagePassword(ws, PasswordRole::Computer);
    std::vector<std::string> names;
    if (panel.empty() || computer.empty())
        return names;
    const std::string kind = kindHex(ws.deviceKind);
    for (const std::string& entry : ws.dataFileList) {
        const auto fields = splitDataFileListEntry(entry);
        if (!fields || fields->kindHex != kind)
            continue;
        if (fields->panelPassword.starts_with(panel) && fields->computerPassword.starts_with(computer))
            names.push_back(fields->fileName);
    }
    return names;
}

}  // namespace

void matchPanelToDataFile(Workspace& ws) {
    if (!ws.currentFileName.empty() && passwordsMatchPanel(ws))
        return;

    const std::vector<std::string> files = candidateFiles(ws);
    if (files.empty()) {
        ws.currentFileName.clear();
        return;
    }
    std::vector<std::string> items;
    for (const std::string& name : files)
        items.push_back(withoutExtension(name));
    const auto choice = ws.ui().choose(ws.tr("Odebrano zgłoszenie centrali") + ":", items, Sound::Tududu);
    if (!choice || *choice >= items.size()) {
        ws.currentFileName.clear();
        return;
    }

    // The file brings its info text, dial number and keypad memories; the images stay the panel's.
    const Image readImage = ws.panelImage;
    const auto path = ws.dataFolder / pathFromText(items[*choice] + "." + dataExtension(ws.deviceKind));
    if (openDataFile(ws, path)) {
        ws.ui().addRecentFile(pathText(path));
    } else {
        // The images were left alone; they belong to no file now.
        ws.currentFileName.clear();
    }
    ws.workImage = readImage;
    ws.panelImage = readImage;
    ws.revisionByte = revisionByteOf(ws);
    ws.ui().refresh(View::Editor);
    ws.ui().refresh(View::StatusBar);
}

}  // namespace panlink
