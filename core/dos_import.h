#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace panlink {

class Workspace;

struct DosImportResult {
    std::size_t written = 0;
    std::size_t found = 0;  // "*.sad" files in the folder
};

// "Importuj dane DOS": every "*.sad" file of the folder becomes a data file in the data folder, named after
// its first info line, with its ten info lines as the info text, packed with the program password. Files
// that do not read are skipped; an existing name gets "~1", "~2"... before its extension. Ends with the
// pending information "Przepisano N plików".
DosImportResult importDosFolder(Workspace& ws, const std::filesystem::path& folder);

// The base name a DOS file's first info line gives: converted from the DOS code page, and each of
// * , . / : < > ? \ | replaced by "_" (as is a zero byte, which no file system takes).
std::string dosImportBaseName(std::string_view firstInfoLine);

}  // namespace panlink
