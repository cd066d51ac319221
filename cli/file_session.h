#pragma once

#include <filesystem>

#include "cli/cli.h"
#include "core/data_file.h"
#include "core/data_file_layouts.h"

namespace panlink::cli {

// The command line works as program user 1 with every right; the program password is --password or user 1's
// stored one.
void logInAsMainUser(Context& context);

// Opens a data file as "Otwórz..." does (as user 1); false with the message pending when it does not open.
bool openAsMainUser(Context& context, const std::filesystem::path& path, DataFileLayout* layout = nullptr);

// Saves the containers where the program's "Zapisz" would: beside the opened file, under its name without
// ".BAK", the previous version kept as the ".BAK" copy. Returns the exit status.
int saveBesideOpened(Context& context, const std::filesystem::path& opened);

// Reports a data file that was not written and returns kFailed.
int reportWriteFailure(Context& context, const std::filesystem::path& path, WriteStatus status);

}  // namespace panlink::cli
