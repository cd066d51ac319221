/*
 * Converts a folder of DOS "*.sad" data files into current data files. importDosFolder lists and
 * sorts the matching regular files and reads each one through readDataFile. It keeps only the
 * files laid out as Dos1536, rebuilds their info text from the ten fixed-size info lines stored at
 * kDosInfoLines, and writes each record under a free name made from the first info line and the
 * image's extension. One record object serves every file, and the count of written files ends as
 * the workspace's pending information.
 */
#include "core/dos_import.h"

#include <algorithm>
#include <fstream>
#include <memory>
#include <vector>

#include "core/data_file.h"
#include "core/data_file_layouts.h"
#include "core/path_text.h"
#include "core/workspace.h"
#include "core/code_pages.h"

namespace panlink {

namespace fs = std::filesystem;
namespace rl = record_layout;

namespace {

// Only ASCII capitals are lowered, which is enough to match ".SAD", ".Sad" and ".sad" alike.
bool hasDosExtension(const fs::path& path) {
    std::string extension = pathText(path.extension());
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    return extension == ".sad";
}

std::vector<uint8_t> readDosInfoLines(const fs::path& path) {
    // A short file or a failed seek leaves the stream failed or gcount short, and the empty vector
    // tells the caller to skip the file.
    std::vector<uint8_t> lines(rl::kInfoLines * rl::kInfoLineSize);
    std::ifstream stream(path, std::ios::binary);
    stream.seekg(static_cast<std::streamoff>(kDosInfoLines));
    stream.read(reinterpret_cast<char*>(lines.data()), static_cast<std::streamsize>(lines.size()));
    if (!stream || static_cast<std::size_t>(stream.gcount()) != lines.size())
        return {};
    return lines;
}

// The data extension of the image's kind; for an image without a known kind, "C" and image bytes 4 and 5.
std::string extensionFor(const DataFileRecord& record) {
    const auto image = record.span(rl::kWorkImage, kImageSize);
    if (const auto kind = kindFromVersionDigits(image)) {
        if (std::string extension = dataExtension(*kind); !extension.empty())
            return extension;
    }
    // Fallback: "C" and bytes 4 and 5, with anything but an ASCII letter or digit turned into "_".
    // Bytes '0' and '0' read as kind 0, which has no extension, so they give "C00".
    std::string extension = "C";
    for (const std::size_t i : {std::size_t{4}, std::size_t{5}}) {
        const char c = static_cast<char>(image[i]);
        extension += (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ? c : '_';
    }
    return extension;
}

fs::path freeName(const fs::path& folder, const std::string& base, const std::string& extension) {
    fs::path candidate = folder / pathFromText(base + "." + extension);
    std::error_code error;
    // Tries "base.ext", then "base~1.ext", "base~2.ext" and so on until a name does not exist; an
    // error from exists counts as not existing and ends the search on that name.
    for (unsigned counter = 1; fs::exists(candidate, error); ++counter) {
        candidate = folder / pathFromText(base + "~" + std::to_string(counter) + "." + extension);
    }
    return candidate;
}

}  // namespace

std::string dosImportBaseName(std::string_view firstInfoLine) {
    std::string windows;
    for (const char c : firstInfoLine) {
        // Each byte is mapped from the DOS code page to Windows-1250 first, so the
        // forbidden-character test sees the converted character; the whole name becomes UTF-8 only
        // at the end.
        char converted = static_cast<char>(mazoviaToWindows1250(static_cast<uint8_t>(c)));
        if (std::string_view("*,./:<>?\\|").find(converted) != std::string_view::npos || converted == '\0') {
            converted = '_';
        }
        windows += converted;
    }
    return windows1250ToUtf8(windows);
}

DosImportResult importDosFolder(Workspace& ws, const fs::path& folder) {
    DosImportResult result;
    std::vector<fs::path> files;
    std::error_code error;
    // An iteration error stops the listing and keeps the files found so far.
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        std::error_code typeError;
        if (hasDosExtension(it->path()) && it->is_regular_file(typeError))
            files.push_back(it->path());
    }
    // Sorting makes the processing order, and so which clashing name gets "~1", independent of the
    // order the directory lists.
    std::sort(files.begin(), files.end());
    result.found = files.size();

    auto record = std::make_unique<DataFileRecord>();
    for (const fs::path& file : files) {
        DataFileLayout layout{};
        // Files that fail to read, or that read in any other layout, are skipped without a message
        // and count only toward found.
        if (!readDataFile(ws, file, ws.programPassword, ReadMode::Quiet, *record, &layout) ||
            layout != DataFileLayout::Dos1536) {
            continue;
        }
        const std::vector<uint8_t> lines = readDosInfoLines(file);
        if (lines.empty())
            continue;

        std::string text;
        // The lines are joined with CR LF and then cut to kInfoTextMaxChars.
        for (std::size_t i = 0; i < rl::kInfoLines; ++i) {
            if (i > 0)
                text += "\r\n";
            text += oldInfoLine(lines, i);
        }
        text.resize(std::min(text.size(), rl::kInfoTextMaxChars));
        auto info = record->span(rl::kInfoText, rl::kInfoTextSize);
        std::fill(info.begin(), info.end(), 0);
        // The area is zeroed and the text is copied from its second byte, leaving byte 0 zero; the
        // copy stays inside the area only while kInfoTextMaxChars + 1 does not exceed
        // kInfoTextSize.
        std::copy(text.begin(), text.end(), info.begin() + 1);

        const fs::path target =
            freeName(ws.dataFolder, dosImportBaseName(oldInfoLine(lines, 0)), extensionFor(*record));
        // Only an Ok write is counted; after a failed write the loop goes on with the next file.
        if (writeDataFile(ws, target, *record, ws.programPassword) == WriteStatus::Ok)
            ++result.written;
    }
    // The message reports the written count even when it is zero.
    ws.setPendingInfo(ws.tr("Przepisano") + " " + std::to_string(result.written) + " " + ws.tr("plików"));
    return result;
}

}  // namespace panlink
