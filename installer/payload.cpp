/*
 * Reads and writes the payload's list text and turns its lines into resource names and checked
 * relative paths. parseFileList splits the text into lines and takes the last non-blank line as
 * the version; fileListText joins a list back with CR LF. payloadName and isDataFile work on the
 * raw list line, and isDataFile compares through foldCase so case does not matter.
 * relativeTargetPath splits a line at "\" and refuses any part that could lead outside the target
 * folder.
 */
#include "installer/payload.h"

#include <algorithm>

namespace panlink::installer {

FileList parseFileList(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    // Each pass cuts one line at LF and drops a CR before it, so CR LF and lone LF ends both work;
    // start moves past the LF, and past the end on the last line, which ends the loop.
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        lines.emplace_back(line);
        start = end + 1;
    }
    // Trailing blank lines go before the version is taken: "a\r\n1.0\r\n\r\n" gives files {"a"}
    // and version "1.0".
    while (!lines.empty() && lines.back().empty())
        lines.pop_back();

    FileList list;
    // Empty text gives no files and an empty version; a single line gives only a version.
    if (lines.empty())
        return list;
    list.version = lines.back();
    lines.pop_back();
    list.files = std::move(lines);
    return list;
}

std::string fileListText(const FileList& list) {
    std::string text;
    for (const std::string& file : list.files)
        text += file + "\r\n";
    // No line end follows the version: files {"a","b"} with version "1.0" give "a\r\nb\r\n1.0",
    // which parseFileList reads back unchanged.
    return text + list.version;
}

// Example: "Dane\a-b.txt" becomes "Dane_a_b_txt"; case is kept, and the lookup folds it.
std::string payloadName(std::string_view line) {
    std::string name(line);
    for (char& c : name) {
        if (c == ' ' || c == '-' || c == '.' || c == '\\')
            c = '_';
    }
    return name;
}

// Only ASCII A to Z change; bytes of UTF-8 letters stay as they are.
std::string foldCase(std::string_view text) {
    std::string folded(text);
    for (char& c : folded) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return folded;
}

std::filesystem::path pathFromUtf8(std::string_view text) {
    // Going through std::u8string makes the bytes count as UTF-8 whatever the system's narrow
    // encoding is.
    return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

std::optional<std::filesystem::path> relativeTargetPath(std::string_view line) {
    if (line.empty() || line.front() == '\\' || line.front() == '/')
        return std::nullopt;
    std::filesystem::path path;
    std::size_t start = 0;
    // The test is "<=" so that the part after the last "\" is read too; "a\" then gives an empty
    // last part and is refused, while "a\b" gives "a" then "b".
    while (start <= line.size()) {
        std::size_t end = line.find('\\', start);
        if (end == std::string_view::npos)
            end = line.size();
        const std::string_view part = line.substr(start, end - start);
        // "/" and ":" would name another folder or a drive (or a stream on Windows); control characters and
        // the characters Windows refuses make a name that is not the same file on every system.
        const bool badCharacter = std::any_of(part.begin(), part.end(), [](char c) {
            return static_cast<unsigned char>(c) < 32 ||
                   std::string_view("/:*?\"<>|").find(c) != std::string_view::npos;
        });
        // "a\..\b", "a\\b" and "C:\x" all give nothing, because of the "..", the empty part and
        // the ":".
        if (part.empty() || part == "." || part == ".." || badCharacter)
            return std::nullopt;
        path /= pathFromUtf8(part);
        start = end + 1;
    }
    return path;
}

bool isDataFile(std::string_view line) {
    const std::string folded = foldCase(line);
    const std::string prefix = foldCase(kDataFolder) + "\\";
    // The test is strictly longer, so the bare "Dane\" is not a data file; "DANE\x.dat" is one,
    // since both sides are folded.
    return folded.size() > prefix.size() && folded.compare(0, prefix.size(), prefix) == 0;
}

}  // namespace panlink::installer
