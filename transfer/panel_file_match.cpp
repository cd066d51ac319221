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
    for (const DataFileListEntry& entry : ws.dataFileList) {
        if (entry.kind != ws.deviceKind)
            continue;
        if (entry.panelPasswordText().starts_with(panel) &&
            entry.computerPasswordText().starts_with(computer))
            names.push_back(entry.fileName);
    }
    return names;
}

}  // namespace

namespace {

// Opens the chosen file under the panel's image: the file brings its info text, dial number and keypad
// memories; the images stay the panel's.
void openChosenFile(Workspace& ws, const std::string& name) {
    const Image readImage = ws.panelImage;
    const auto path = ws.dataFolder / pathFromText(name + "." + dataExtension(ws.deviceKind));
    if (openMatchedDataFile(ws, path)) {
        ws.ui().addRecentFile(pathText(path));
    } else {
        // The images were left alone; they belong to no file now.
        forgetCurrentFile(ws);
    }
    ws.workImage = readImage;
    ws.panelImage = readImage;
    ws.revisionByte = revisionByteOf(ws);
    ws.ui().refresh(View::Editor);
    ws.ui().refresh(View::StatusBar);
}

}  // namespace

void matchPanelToDataFile(Workspace& ws, std::weak_ptr<bool> wanted, std::function<void()> done) {
    if (!ws.currentFileName.empty() && passwordsMatchPanel(ws)) {
        done();
        return;
    }

    const std::vector<std::string> files = candidateFiles(ws);
    if (files.empty()) {
        forgetCurrentFile(ws);
        done();
        return;
    }
    std::vector<std::string> items;
    for (const std::string& name : files)
        items.push_back(withoutExtension(name));
    ws.ui().chooseThen(ws.tr("Odebrano zgłoszenie centrali") + ":", items, Sound::Tududu,
                       [&ws, items, wanted, done = std::move(done)](std::optional<std::size_t> choice) {
                           if (wanted.expired())
                               return;
                           if (!choice || *choice >= items.size())
                               forgetCurrentFile(ws);
                           else
                               openChosenFile(ws, items[*choice]);
                           done();
                       });
}

}  // namespace panlink
