#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "modules/receiver/remote_table.h"

namespace panlink::receiver {

// The data files of a receiver: the 341 entries, 17732 bytes, with the extension ".RD2" for a Radex-2 and
// ".RD4" for a Radex-4.
std::string_view remoteFileExtension(RadexVariant variant);
// The variant a file name's extension names (any case); empty for another extension.
std::optional<RadexVariant> variantOfRemoteFile(const std::filesystem::path& path);

enum class RemoteFileStatus { Ok, CannotRead, WrongSize, CannotWrite };

// Reads a data file into the table: every entry is taken as valid and written, not new, not deleted and
// without low battery; the variant comes from the extension (a Radex-4 for any other). Nothing changes unless
// the whole file is read.
RemoteFileStatus loadRemoteFile(const std::filesystem::path& path, RemoteTable& table);
// Writes the table; the previous file becomes the ".BAK" copy, and a failure leaves the old file in place.
RemoteFileStatus saveRemoteFile(const std::filesystem::path& path, const RemoteTable& table);

// The messages of the file commands: "Odczytano plik danych." / "Nie odczytano danych." on opening,
// "Zapisano dane." / "Nie zapisano danych." on saving.
std::string_view remoteFileMessage(RemoteFileStatus status, bool saving);

// `Plt.lst`: the names of remotes kept on the computer, by serial number. The file is a sequence of 52-byte
// entries of which only the serial number and the name are used; in memory the list is kept in the order of
// the serial numbers written in decimal, and written back in that order.
class NameList {
public:
    static constexpr std::string_view kFileName = "Plt.lst";

    // Reads the list; a missing file is an empty list, and a torn last record is passed over.
    bool load(const std::filesystem::path& path);
    bool save(const std::filesystem::path& path) const;

    std::optional<std::string> find(uint32_t serial) const;
    // Adds or updates a name (UTF-8).
    void set(uint32_t serial, std::string_view name);
    std::size_t size() const { return names_.size(); }

    // The name the table shows for a serial number: the listed one, else "Pilot nr " and the number.
    std::string nameFor(uint32_t serial) const;
    // Takes every named entry of a table into the list.
    void takeNamesFrom(const RemoteTable& table);

private:
    struct Named {
        uint32_t serial = 0;
        std::string name;
    };
    std::map<std::string, Named> names_;  // by the serial number in decimal
};

}  // namespace panlink::receiver
