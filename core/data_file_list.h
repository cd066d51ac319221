#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/data_file_record.h"
#include "core/device_kind.h"

namespace panlink {

class Workspace;

// What the file system says about a file without opening its content. Two stamps that differ mean the file
// was changed; equal ones mean it was not, unless it was changed again within the clock tick of its
// modification time (a few milliseconds on Linux, two seconds on a FAT stick), which `settled` rules out.
struct FileStamp {
    std::filesystem::file_time_type modified{};
    std::uintmax_t size = 0;
    int64_t statusChanged = 0;  // the system's change time where it keeps one (0 where it does not)
    uint64_t fileId = 0;        // inode or file index: a file replaced by a rename gets another one
    // The stamp was taken a whole clock tick after the modification: a later rewrite must change the time.
    bool settled = false;

    bool sameFile(const FileStamp& other) const {
        return modified == other.modified && size == other.size && statusChanged == other.statusChanged &&
               fileId == other.fileId;
    }
};

// The stamp of a file; empty when the file cannot be examined.
std::optional<FileStamp> fileStamp(const std::filesystem::path& path);

// One data file of the list: its kind, the 8 image bytes from its panel password field and the 8 from its
// computer password field (the fields lie at fixed offsets per family), and its file name.
struct DataFileListEntry {
    static constexpr std::size_t kPasswordFieldBytes = 8;

    DeviceKind kind = 0;
    std::array<uint8_t, kPasswordFieldBytes> panelPassword{};
    std::array<uint8_t, kPasswordFieldBytes> computerPassword{};
    std::string fileName;

    // The password fields as hexadecimal text, the form the password checks compare.
    std::string panelPasswordText() const;
    std::string computerPasswordText() const;
    // The file name without its extension, as the file choice window lists it.
    std::string shownName() const;
    // The stored form: the kind as two hexadecimal characters, 16 hexadecimal characters of each password
    // field, then the file name ("04A0A1A2A3A4A5A6A71011121314151617DOM.CT4").
    std::string text() const;
    static std::optional<DataFileListEntry> fromText(std::string_view text);

    bool operator==(const DataFileListEntry&) const = default;
};

// What the last build of the list learned about each file, so that a rebuild after a save opens only the
// files that changed since. A file counts as unchanged while its stamp does and the stamp had settled; a
// file this program writes is forgotten at once. The whole cache is dropped when the passwords it was built
// with change.
struct DataFileListCache {
    struct File {
        FileStamp stamp;
        std::optional<DataFileListEntry> entry;  // empty: the file does not open or its kind is left out
    };
    std::string passwords;  // the passwords the entries were read with
    std::map<std::string, File> files;
};

// The heading of the file choice window for a device that called in: "Odebrano zgłoszenie urządzenia" for
// the radio base (kind 225), "Odebrano zgłoszenie centrali:" for a panel.
std::string fileChoiceHeading(const Workspace& ws, DeviceKind kind);

// Whether a file name matches "*.C??", the pattern of data files (compared without regard to case).
bool isDataFileName(std::string_view name);

// The kind a data file stands for in the list: the image tag ("VER." and two hexadecimal characters, or
// "Velv" and the digit at offset 5) or the radio base's module tag; empty for kinds the list leaves out.
std::optional<DeviceKind> listKindOf(const DataFileRecord& record);

// The list entry of a record; empty for kinds the list leaves out.
std::optional<DataFileListEntry> dataFileListEntry(const DataFileRecord& record, std::string_view fileName);

// Rebuilds `Workspace::dataFileList` from every data file of the data folder that opens with the program
// password; files that do not open are left out without a word. Run at start, after every save and after
// every password change.
void rebuildDataFileList(Workspace& ws);

}  // namespace panlink
