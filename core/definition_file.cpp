#include "core/definition_file.h"

#include <fstream>
#include <istream>
#include <limits>
#include <sstream>

#include "core/hex.h"

namespace panlink {

namespace {

// Reads one line of raw bytes; CR, LF and CR LF end a line. Only the first `limit` bytes are kept, the rest
// of a longer line is skipped. False at the end of the input when no line was started.
bool readRawLine(std::istream& in, std::string& line, std::size_t limit) {
    line.clear();
    std::streambuf* buffer = in.rdbuf();
    if (!buffer)
        return false;
    bool started = false;
    for (;;) {
        const auto next = buffer->sbumpc();
        if (next == std::char_traits<char>::eof()) {
            in.setstate(std::ios::eofbit);
            return started;
        }
        started = true;
        const char c = std::char_traits<char>::to_char_type(next);
        if (c == '\n')
            return true;
        if (c == '\r') {
            if (buffer->sgetc() == '\n')
                buffer->sbumpc();
            return true;
        }
        if (line.size() < limit)
            line.push_back(c);
    }
}

std::string descramble(std::string_view raw) {
    std::string line;
    line.reserve(raw.size());
    for (char c : raw)
        line.push_back(static_cast<char>(static_cast<uint8_t>(c) ^ kDefinitionFileKey));
    return line;
}

std::string_view trimLeadingSpaces(std::string_view text) {
    const auto first = text.find_first_not_of(' ');
    return first == std::string_view::npos ? std::string_view{} : text.substr(first);
}

std::string_view trimSpaces(std::string_view text) {
    text = trimLeadingSpaces(text);
    const auto last = text.find_last_not_of(' ');
    return last == std::string_view::npos ? std::string_view{} : text.substr(0, last + 1);
}

// The text after the first space; empty when there is none.
std::string_view afterFirstSpace(std::string_view text) {
    const auto space = text.find(' ');
    return space == std::string_view::npos ? std::string_view{} : text.substr(space + 1);
}

}  // namespace

std::optional<DeclarationLine> parseDeclarationLine(std::string_view line) {
    if (line.find(" ds ") == std::string_view::npos)
        return std::nullopt;

    // The first token is the listing's own line or location column; it is not examined.
    std::string_view text = trimLeadingSpaces(afterFirstSpace(trimSpaces(line)));

    // The address token is one leading character and the offset. The digits are taken up to and including
    // the character after the first space, which is why a listing keeps at least two spaces before the name.
    DeclarationLine declaration;
    const auto space = text.find(' ');
    const std::size_t end = space == std::string_view::npos ? 0 : std::min(space + 2, text.size());
    int digits = 0;
    for (std::size_t i = 1; i < end; ++i) {
        const int value = hexDigitValue(text[i]);
        if (value < 0)
            continue;
        ++digits;
        declaration.offset = declaration.offset * 16 + static_cast<uint64_t>(value);
    }
    if (digits > 7)
        declaration.offset = 0;

    text = trimLeadingSpaces(afterFirstSpace(text));
    const auto colon = text.find(':');
    if (colon != std::string_view::npos)
        declaration.name = trimLeadingSpaces(text.substr(0, colon));
    return declaration;
}

bool readDefinitionStream(std::istream& in, DefinitionTable& table) {
    table.markAllAbsent();
    uint64_t running = 0;
    std::string raw;
    while (readRawLine(in, raw, kDefinitionLineLimit)) {
        std::string line;
        for (char c : descramble(raw)) {
            if (c == '\t') {
                line.append(4, ' ');
            } else {
                line.push_back(c);
            }
        }
        const auto declaration = parseDeclarationLine(line);
        if (!declaration)
            continue;

        // The listing shows only the low part of an address that runs over several 256-byte pages.
        uint64_t offset = declaration->offset;
        if (offset < running)
            offset += (running - offset + 255) / 256 * 256;
        running = offset;

        // Outside data must not make the editors address outside the image: a field that would not lie
        // wholly inside it counts as absent.
        if (Dl_Dt* entry = table.find(declaration->name)) {
            entry->a = fitsInImage(offset, entry->size, entry->before) ? static_cast<uint16_t>(offset)
                                                                       : kAbsentOffset;
        }
    }
    return !in.bad();
}

bool readDefinitionFile(const std::filesystem::path& path, DefinitionTable& table) {
    table.markAllAbsent();
    std::ifstream in(path, std::ios::binary);
    if (!in.is_open())
        return false;
    return readDefinitionStream(in, table);
}

std::optional<std::vector<uint8_t>> encodeDefinitionListing(std::string_view listing, std::string& problem) {
    std::vector<uint8_t> bytes;
    bytes.reserve(listing.size() + listing.size() / 16);
    std::size_t lineNumber = 0;
    while (!listing.empty()) {
        ++lineNumber;
        const auto newline = listing.find('\n');
        std::string_view line = listing.substr(0, newline);
        listing = newline == std::string_view::npos ? std::string_view{} : listing.substr(newline + 1);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);

        if (line.size() > kDefinitionLineLimit) {
            problem = "line " + std::to_string(lineNumber) + " is longer than " +
                      std::to_string(kDefinitionLineLimit) + " characters";
            return std::nullopt;
        }
        for (char c : line) {
            const auto scrambled = static_cast<uint8_t>(static_cast<uint8_t>(c) ^ kDefinitionFileKey);
            if (scrambled == '\r' || scrambled == '\n') {
                problem =
                    "line " + std::to_string(lineNumber) + " holds a byte the key turns into a line break";
                return std::nullopt;
            }
            bytes.push_back(scrambled);
        }
        bytes.push_back('\r');
        bytes.push_back('\n');
    }
    return bytes;
}

std::string decodeDefinitionFile(std::string_view bytes) {
    std::istringstream in{std::string(bytes)};
    std::string listing;
    std::string raw;
    while (readRawLine(in, raw, std::numeric_limits<std::size_t>::max())) {
        listing += descramble(raw);
        listing += '\n';
    }
    return listing;
}

}  // namespace panlink
