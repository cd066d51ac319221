#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/image.h"

namespace panlink {

// The developer tools of the service window ("Testy"), on files beside the program: turning a plain listing
// into a definition file or into the source text of a built-in definition set, dumping an image or a key
// table as text, and loading a raw image. The window and `panlink-cli` both call these.

// What a tool did: whether it wrote (or read) its file, and the text the window shows for it.
struct ToolOutcome {
    bool ok = false;
    std::string message;
};

// Bytes as the firmware sources take them: "$" and two hexadecimal digits followed by "," for each byte,
// `perLine` bytes a line (every line ends with CR LF).
std::string dollarHexText(std::span<const uint8_t> bytes, std::size_t perLine = 16);

// The source text that registers the declarations of a plain listing as a built-in definition set: one
// entry per named declaration with its name, its offset (raised over 256-byte pages as a definition file is)
// and its size (the "ds" count, 1 when it has none), in the form of the program's own built-in tables.
// `setName` names the array ("kVela"). Lines without " ds " are left out.
std::string definitionRegistrationSource(std::string_view listing, std::string_view setName,
                                         std::string_view sourceName);

// "dfd->dfc": the listing `source` as a definition file of the same base name with the extension ".dfc" in
// the same folder. The message is "OK" on success, else why not.
ToolOutcome convertListingToDefinitionFile(const std::filesystem::path& source);

// "Read Vela lst" / "Read Mira lst": the registration source of the listing `source`, written to the
// listing's name with "#" appended. On success the message is `doneText` ("Velav0 ok!").
ToolOutcome writeRegistrationSource(const std::filesystem::path& source, std::string_view setName,
                                    std::string_view doneText);

// "Read Vela kl": the binary key table `source` as "$hh," text in `target`.
ToolOutcome convertKeyTable(const std::filesystem::path& source, const std::filesystem::path& target);

// "SaveBin": the image as 1024 raw bytes in "Data.BIN" and as "$hh," text, sixteen a line, in
// "BinData.BIN", both in `folder`.
inline constexpr char kRawImageFile[] = "Data.BIN";
inline constexpr char kImageTextFile[] = "BinData.BIN";
ToolOutcome saveImageFiles(std::span<const uint8_t, kImageSize> image, const std::filesystem::path& folder);

// "read Mira bin": the first 1024 bytes of a raw file; nothing when it is shorter or cannot be read.
std::optional<std::array<uint8_t, kImageSize>> loadRawImage(const std::filesystem::path& file);

// A whole small file; nothing when it cannot be read or is larger than `limit` bytes.
std::optional<std::string> readSmallFile(const std::filesystem::path& file, std::size_t limit = 1 << 20);

}  // namespace panlink
