/*
 * Each tool reads its input with `readSmallFile` and builds text or bytes from it. It then stores
 * them through `written`, which replaces the target without a backup and turns a failed replace
 * into a `ToolOutcome` naming the path and the reason. `dollarHexText` and
 * `definitionRegistrationSource` only build text and touch no files.
 */
#include "core/service_tools.h"

#include <fstream>
#include <iterator>

#include "core/definition_file.h"
#include "core/file_replace.h"
#include "core/path_text.h"

namespace panlink {

namespace {

// Indexed by a nibble, giving upper-case digits.
constexpr char kHexDigits[] = "0123456789ABCDEF";

ToolOutcome failed(std::string message) {
    return {false, std::move(message)};
}

ToolOutcome written(const std::filesystem::path& target, std::string_view text, std::string message) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    const ReplaceOutcome outcome = replaceFile(target, std::span<const uint8_t>(bytes, text.size()),
                                               BackupRule::NoBackup);
    if (outcome != ReplaceOutcome::Ok)
        return failed(pathText(target) + ": " + replaceOutcomeText(outcome));
    return {true, std::move(message)};
}

// The "ds" count of a declaration line: the decimal number after " ds ", 1 when there is none.
std::size_t declaredSize(std::string_view line) {
    const auto at = line.find(" ds ");
    std::size_t size = 0;
    bool digits = false;
    for (std::size_t i = at + 4; i < line.size(); ++i) {
        const char c = line[i];
        // Spaces before the first digit are skipped. Any other character ends the number, a space
        // after the digits included.
        if (c == ' ' && !digits)
            continue;
        if (c < '0' || c > '9')
            break;
        digits = true;
        size = size * 10 + static_cast<std::size_t>(c - '0');
        // Large counts stop here: " ds 70000" gives 65535.
        if (size > 0xFFFF)
            return 0xFFFF;
    }
    // A missing or zero count gives 1.
    return digits && size > 0 ? size : 1;
}

}  // namespace

std::string dollarHexText(std::span<const uint8_t> bytes, std::size_t perLine) {
    std::string text;
    // The reserve allows four characters a byte, CR LF for each full line and two more for a last
    // partial line. A perLine of 0 writes one line with no break and is kept out of the division.
    text.reserve(bytes.size() * 4 + bytes.size() / (perLine == 0 ? 1 : perLine) * 2 + 2);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        text += '$';
        text += kHexDigits[bytes[i] >> 4];
        text += kHexDigits[bytes[i] & 0x0F];
        text += ',';
        if (perLine != 0 && (i + 1) % perLine == 0)
            text += "\r\n";
    }
    // With 20 bytes at 16 a line, breaks follow byte 16 and byte 20; 32 bytes end with the break
    // after byte 32 and nothing more.
    if (perLine != 0 && bytes.size() % perLine != 0)
        text += "\r\n";
    return text;
}

std::string definitionRegistrationSource(std::string_view listing, std::string_view setName,
                                         std::string_view sourceName) {
    std::string text = "// Built from " + std::string(sourceName) +
                       " by the service window: the declarations of the listing as a built-in set.\n\n";
    text += "constexpr BuiltInDefinition " + std::string(setName) + "[] = {\n";
    uint64_t running = 0;
    while (!listing.empty()) {
        // Lines end at LF with an optional CR before it; a last line without LF is still read.
        const auto newline = listing.find('\n');
        std::string line(listing.substr(0, newline));
        listing = newline == std::string_view::npos ? std::string_view{} : listing.substr(newline + 1);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        std::string expanded;
        // The line is cut to kDefinitionLineLimit before each tab becomes four spaces, so the
        // expanded text can exceed the limit.
        for (char c : line.substr(0, kDefinitionLineLimit)) {
            if (c == '\t')
                expanded.append(4, ' ');
            else
                expanded.push_back(c);
        }
        const auto declaration = parseDeclarationLine(expanded);
        if (!declaration)
            continue;
        uint64_t offset = declaration->offset;
        // An offset below the running one is raised by whole 256-byte pages until it reaches it:
        // running 300 and offset 20 give 20 + 2 × 256 = 532.
        if (offset < running)
            offset += (running - offset + 255) / 256 * 256;
        // Unnamed declarations still move the running offset for later lines.
        running = offset;
        if (declaration->name.empty())
            continue;
        text += "    {\"" + declaration->name + "\", " + std::to_string(offset) + ", " +
                std::to_string(declaredSize(expanded)) + "},\n";
    }
    text += "};\n";
    return text;
}

std::optional<std::string> readSmallFile(const std::filesystem::path& file, std::size_t limit) {
    std::error_code error;
    const auto size = std::filesystem::file_size(file, error);
    // The size is checked before reading, so an oversized file is never loaded.
    if (error || size > limit)
        return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad())
        return std::nullopt;
    return content;
}

ToolOutcome convertListingToDefinitionFile(const std::filesystem::path& source) {
    const auto listing = readSmallFile(source);
    if (!listing)
        return failed(pathText(source) + ": cannot be read");
    std::string problem;
    const auto bytes = encodeDefinitionListing(*listing, problem);
    if (!bytes)
        return failed(pathText(source) + ": " + problem);
    std::filesystem::path target = source;
    target.replace_extension(".dfc");
    const std::string text(bytes->begin(), bytes->end());
    return written(target, text, "OK");
}

ToolOutcome writeRegistrationSource(const std::filesystem::path& source, std::string_view setName,
                                    std::string_view doneText) {
    const auto listing = readSmallFile(source);
    if (!listing)
        return failed(pathText(source) + ": cannot be read");
    std::filesystem::path target = source;
    // The "#" goes on the whole name, so "vela.lst" becomes "vela.lst#".
    target += "#";
    return written(target, definitionRegistrationSource(*listing, setName, pathText(source.filename())),
                   std::string(doneText));
}

ToolOutcome convertKeyTable(const std::filesystem::path& source, const std::filesystem::path& target) {
    const auto bytes = readSmallFile(source);
    if (!bytes)
        return failed(pathText(source) + ": cannot be read");
    const auto* data = reinterpret_cast<const uint8_t*>(bytes->data());
    return written(target, dollarHexText(std::span<const uint8_t>(data, bytes->size())), "OK");
}

ToolOutcome saveImageFiles(std::span<const uint8_t, kImageSize> image, const std::filesystem::path& folder) {
    const std::string raw(image.begin(), image.end());
    // The text file is written only after the raw file succeeds.
    if (ToolOutcome outcome = written(folder / kRawImageFile, raw, "OK"); !outcome.ok)
        return outcome;
    return written(folder / kImageTextFile, dollarHexText(image), "OK");
}

std::optional<std::array<uint8_t, kImageSize>> loadRawImage(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::array<uint8_t, kImageSize> image{};
    in.read(reinterpret_cast<char*>(image.data()), static_cast<std::streamsize>(image.size()));
    // A shorter file gives nothing; a longer one yields its first kImageSize bytes.
    if (in.gcount() != static_cast<std::streamsize>(image.size()))
        return std::nullopt;
    return image;
}

}  // namespace panlink
