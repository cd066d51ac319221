#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "core/data_file_layouts.h"
#include "core/data_file_record.h"
#include "core/path_text.h"

namespace panlink {

class Workspace;

// Whether a failed read tells the user (the quiet form serves the background checks: the data-file list,
// the unsaved-changes test, the DOS import).
enum class ReadMode { Report, Quiet };

// Reads a data file of any layout into `record`, trying the given password and then the default file
// passwords. On failure the record is left as it was and, unless quiet, the pending error says why.
bool readDataFile(Workspace& ws, const std::filesystem::path& path, std::string_view password, ReadMode mode,
                  DataFileRecord& record, DataFileLayout* layout = nullptr);

enum class WriteStatus {
    Ok,
    NoCurrentFile,
    NoSaveRight,
    PasswordTooShort,
    CannotCreate,
    WriteFailed,
    BackupFailed,
    InUse,
    RenameFailed
};
std::string writeStatusText(WriteStatus status);

// Writes a record packed with the password, the previous file kept as the ".BAK" copy. Needs the save right
// of the logged-in user. Failures are traced and returned and show the user nothing, except a file that
// another program holds open: the user can act on that, so the pending error names the file.
WriteStatus writeDataFile(Workspace& ws, const std::filesystem::path& path, const DataFileRecord& record,
                          std::string_view password);

}  // namespace panlink
