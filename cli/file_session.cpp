/*
 * Opens data files and saves them as program user 1 with every right: openAsMainUser logs in
 * before opening, and saveBesideOpened writes the workspace's record back into the opened file's
 * folder.
 */
#include "cli/file_session.h"

#include <ostream>

#include "core/data_file_open.h"
#include "users/qt/users_settings_qt.h"
#include "users/user_table.h"

namespace panlink::cli {

namespace fs = std::filesystem;

void logInAsMainUser(Context& context) {
    // Without --password the stored program users are loaded; with it, main has already set the
    // program password.
    if (!context.options.password)
        loadProgramUsers(context.settings, context.ws);
    context.ws.currentUser = 1;
    context.ws.userRights = users::right::kAll;
}

bool openAsMainUser(Context& context, const fs::path& path, DataFileLayout* layout) {
    logInAsMainUser(context);
    return openDataFile(context.ws, path, layout);
}

int reportWriteFailure(Context& context, const fs::path& path, WriteStatus status) {
    // The pending message is dropped so that this line is the only report of the failure.
    context.ws.takePendingMessage();
    context.err << "panlink-cli: " << pathText(path) << " not written: " << writeStatusText(status) << '\n';
    return kFailed;
}

int saveBesideOpened(Context& context, const fs::path& opened) {
    // Copies the containers into the record first, so the write carries the current data.
    fillRecordFromContainers(context.ws);
    // The folder of the opened file, under the workspace's current file name.
    const fs::path target = opened.parent_path() / pathFromText(context.ws.currentFileName);
    const WriteStatus status =
        writeDataFile(context.ws, target, context.ws.dataFileRecord, context.ws.programPassword);
    if (status != WriteStatus::Ok)
        return reportWriteFailure(context, target, status);
    return context.finish(true);
}

}  // namespace panlink::cli
