/*
 * Re-packs the data files of the data folder under a new password. recodeDataFiles lists the data
 * files. readPackedFile loads one whose size names a packed layout, unpackWithAny opens a copy
 * with the old password or the first default file password, and PackRecord and replaceFile write
 * it back. Any failing step skips only that file.
 */
#include "core/recode.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <vector>

#include "core/data_file_layouts.h"
#include "core/data_file_list.h"
#include "core/file_replace.h"
#include "core/path_text.h"
#include "core/record_pack.h"
#include "core/workspace.h"

namespace panlink {

namespace fs = std::filesystem;

namespace {

// The packed layouts: the current one and the two older ones, which are packed with the program password
// as well and would otherwise become unreadable after the change.
std::vector<uint8_t> readPackedFile(const fs::path& path) {
    std::error_code error;
    const auto size = fs::file_size(path, error);
    // A size that cannot be read is passed as 0; an unknown layout or Dos1536 returns empty, which
    // the caller skips.
    const auto layout = layoutOfSize(error ? 0 : size);
    if (!layout || *layout == DataFileLayout::Dos1536)
        return {};
    std::vector<uint8_t> bytes(sizeOfLayout(*layout));
    std::ifstream stream(path, std::ios::binary);
    if (!stream)
        return {};
    stream.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // A short read gives an empty vector rather than a partly filled one.
    if (static_cast<std::size_t>(stream.gcount()) != bytes.size())
        return {};
    return bytes;
}

// Unpacks a copy with each password in turn; the file's bytes are never garbled by a failed attempt.
bool unpackWithAny(const std::vector<uint8_t>& packed, std::initializer_list<std::string_view> passwords,
                   std::vector<uint8_t>& record) {
    for (const std::string_view password : passwords) {
        record = packed;
        // Passwords shorter than two characters are never tried, which covers an empty fallback
        // when the default list is empty.
        if (password.size() >= 2 && UnpackRecord(record, password))
            return true;
    }
    return false;
}

}  // namespace

RecodeResult recodeDataFiles(Workspace& ws, std::string_view oldPassword, std::string_view newPassword) {
    RecodeResult result;
    std::vector<fs::path> files;
    std::error_code error;
    // A listing error ends the walk early; the files found so far are still processed.
    for (fs::directory_iterator it(ws.dataFolder, error), end; !error && it != end; it.increment(error)) {
        std::error_code typeError;
        if (isDataFileName(pathText(it->path().filename())) && it->is_regular_file(typeError)) {
            files.push_back(it->path());
        }
    }
    // Sorting makes the order of rewrites independent of the directory's order.
    std::sort(files.begin(), files.end());
    result.files = files.size();

    const std::string_view fallback = ws.secrets.defaultFilePasswords.empty()
                                          ? std::string_view{}
                                          : ws.secrets.defaultFilePasswords.front();
    for (const fs::path& file : files) {
        const std::vector<uint8_t> packed = readPackedFile(file);
        if (packed.empty())
            continue;
        std::vector<uint8_t> record;
        if (!unpackWithAny(packed, {oldPassword, fallback}, record))
            continue;
        if (PackRecord(record, newPassword) != PackStatus::Ok)
            continue;
        if (replaceFile(file, record, BackupRule::NoBackup, ws.fileWriteGate) == ReplaceOutcome::Ok) {
            ++result.rewritten;
        }
    }
    ws.trace("Re-code: " + std::to_string(result.rewritten) + "/" + std::to_string(result.files));
    return result;
}

}  // namespace panlink
