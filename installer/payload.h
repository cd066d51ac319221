#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace panlink::installer {

// The list of the payload ("file.lst"): text lines separated by CR LF; every line but the last is a file path
// relative to the target folder, with "\" between folders, and the last line is `PayloadVersion`.
struct FileList {
    std::vector<std::string> files;
    std::string version;  // `PayloadVersion`
};

// The name under which the list itself is carried, and the line that names it in the list.
inline constexpr std::string_view kFileListResource = "file_lst";
inline constexpr std::string_view kFileListLine = "file.lst";

// Reads the list; lone LF line ends are taken too, and blank lines at the end are not lines of the list.
FileList parseFileList(std::string_view text);
std::string fileListText(const FileList& list);

// `PayloadName`: the line with every blank, "-", "." and "\" replaced by "_". Resources are found by it
// without regard to case.
std::string payloadName(std::string_view line);

// The path a line names below the target folder, or nothing when the line could leave it: an absolute path,
// a drive, a ".." part, an empty part or a character no file name may hold.
std::optional<std::filesystem::path> relativeTargetPath(std::string_view line);

// A path from UTF-8 text, on every system.
std::filesystem::path pathFromUtf8(std::string_view text);

// The folder of the sample data files (the program's default data folder). Files the user already has there
// are never replaced.
inline constexpr std::string_view kDataFolder = "Dane";
bool isDataFile(std::string_view line);

// Where the bytes of the payload come from: the Setup program's own resources, or a test's table.
class PayloadSource {
public:
    virtual ~PayloadSource() = default;
    // The bytes carried under a `PayloadName` (matched without regard to case), or nothing.
    virtual std::optional<std::vector<uint8_t>> read(std::string_view name) const = 0;
};

// Lower-case ASCII, for the case-blind match of payload names.
std::string foldCase(std::string_view text);

}  // namespace panlink::installer
