/*
 * Compiles a template source text into a data file record, one statement at a time. Each writing
 * statement resolves a target (a named field through the local definition table, a working-image
 * offset or a keypad-memory offset), parses its values into bytes and writes them after a bounds
 * check. A "definitions" statement must come before any "set", because only it fills the table
 * that names resolve through. After the last line the working image is copied into the panel
 * image, and when "expect-kind" was given, the kind the image opens as is checked. The first error
 * stops compilation.
 */
#include "data/tools/template_source.h"

#include <cctype>
#include <charconv>
#include <optional>
#include <sstream>
#include <vector>

#include "core/definitions.h"
#include "core/device_kind.h"
#include "core/file_kind.h"
#include "core/image.h"

namespace panlink::datatool {

namespace {

namespace rl = record_layout;

// Each character is cast to unsigned char before std::isspace, so bytes above 0x7F are never
// passed as negative values.
std::string_view trim(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
        text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.remove_suffix(1);
    return text;
}

// Removes a comment: "#" outside a quoted text.
std::string_view withoutComment(std::string_view line) {
    // Each quote flips the quoted state, so in `"a # b"` the hash is kept, and everything after an
    // unpaired quote counts as quoted.
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '"')
            quoted = !quoted;
        if (line[i] == '#' && !quoted)
            return line.substr(0, i);
    }
    return line;
}

// Returns the first whitespace-delimited word and leaves `text` holding the trimmed rest; a blank
// text gives an empty word.
std::string_view takeWord(std::string_view& text) {
    text = trim(text);
    std::size_t end = 0;
    while (end < text.size() && !std::isspace(static_cast<unsigned char>(text[end])))
        ++end;
    const std::string_view word = text.substr(0, end);
    text = trim(text.substr(end));
    return word;
}

// The whole text must be consumed: "12" gives 12 and "0x1F" gives 31, while "12a", "0x" and ""
// give nothing.
std::optional<long> number(std::string_view text) {
    int base = 10;
    if (text.starts_with("0x") || text.starts_with("0X")) {
        text.remove_prefix(2);
        base = 16;
    }
    long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    if (error != std::errc() || end != text.data() + text.size() || text.empty())
        return std::nullopt;
    return value;
}

// Strips one pair of enclosing quotes after trimming; a text lacking either quote comes back
// trimmed but otherwise unchanged.
std::string unquoted(std::string_view text) {
    text = trim(text);
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"')
        text = text.substr(1, text.size() - 2);
    return std::string(text);
}

// Parses VALUES; empty with `error` set when a token is not understood.
std::vector<uint8_t> values(std::string_view text, std::string& error) {
    // Quoted text adds its characters as bytes with no terminator, "16*AA" adds sixteen 0xAA
    // bytes, and "4E" adds one byte.
    std::vector<uint8_t> bytes;
    text = trim(text);
    while (!text.empty()) {
        if (text.front() == '"') {
            // The text ends at the next quote, so a quoted text cannot itself contain a quote.
            const std::size_t close = text.find('"', 1);
            if (close == std::string_view::npos) {
                error = "unterminated text";
                return {};
            }
            for (const char c : text.substr(1, close - 1))
                bytes.push_back(static_cast<uint8_t>(c));
            text = trim(text.substr(close + 1));
            continue;
        }
        std::string_view token = takeWord(text);
        long count = 1;
        // The count before the star goes through number, so it may be decimal or "0x" hexadecimal,
        // and it must lie in 1..1024: "0x10*00" gives sixteen zero bytes.
        if (const std::size_t star = token.find('*'); star != std::string_view::npos) {
            const auto repeat = number(token.substr(0, star));
            if (!repeat || *repeat < 1 || *repeat > 1024) {
                error = "bad repetition in " + std::string(token);
                return {};
            }
            count = *repeat;
            token = token.substr(star + 1);
        }
        long byte = 0;
        const auto [end, parseError] = std::from_chars(token.data(), token.data() + token.size(), byte, 16);
        // A byte must be exactly two hexadecimal digits, so "A" and "0AB" are both rejected.
        if (token.size() != 2 || parseError != std::errc() || end != token.data() + token.size()) {
            error = "not a hexadecimal byte: " + std::string(token);
            return {};
        }
        bytes.insert(bytes.end(), static_cast<std::size_t>(count), static_cast<uint8_t>(byte));
    }
    return bytes;
}

}  // namespace

TemplateResult compileTemplate(std::string_view source, const std::filesystem::path& definitionsFolder) {
    TemplateResult result;
    auto record = std::make_unique<DataFileRecord>();
    DefinitionTable definitions;
    bool haveDefinitions = false;
    std::optional<DeviceKind> expectedKind;

    std::istringstream lines{std::string(source)};
    std::string rawLine;
    int lineNumber = 0;
    // Prefixes the current line number and moves the result out; the record has not yet been moved
    // into the result, so every failure returns without a record.
    const auto fail = [&](const std::string& message) {
        result.error = "line " + std::to_string(lineNumber) + ": " + message;
        return std::move(result);
    };
    while (std::getline(lines, rawLine)) {
        ++lineNumber;
        // The comment is removed before trimming, so a line holding only a comment is skipped as
        // blank.
        std::string_view line = trim(withoutComment(rawLine));
        if (line.empty())
            continue;
        const std::string_view keyword = takeWord(line);

        if (keyword == "definitions") {
            const std::string_view family = takeWord(line);
            if (family == "tarn") {
                definitions.buildTarn();
            } else if (family == "mira") {
                definitions.buildMira();
            } else if (family == "vela") {
                definitions.buildVela();
            } else {
                return fail("unknown family " + std::string(family));
            }
            // An optional definition file, named relative to the definitions folder, is read into
            // the table after the family's built-in set.
            if (const std::string_view file = takeWord(line); !file.empty()) {
                if (!readDefinitionFile(definitionsFolder / std::string(file), definitions)) {
                    return fail("cannot read " + std::string(file));
                }
            }
            haveDefinitions = true;
        } else if (keyword == "set" || keyword == "image" || keyword == "keypad") {
            const std::size_t equals = line.find('=');
            if (equals == std::string_view::npos)
                return fail("\"=\" missing");
            std::string_view target = trim(line.substr(0, equals));
            std::string error;
            // The values are parsed before the target is resolved, so a bad value is reported even
            // on a line whose target is also bad.
            const std::vector<uint8_t> bytes = values(line.substr(equals + 1), error);
            if (!error.empty())
                return fail(error);

            std::size_t offset = 0;
            // Image and set statements write into the working-image area; only a keypad statement
            // changes the area and its size.
            std::size_t area = rl::kWorkImage;
            std::size_t areaSize = kImageSize;
            if (keyword == "set") {
                if (!haveDefinitions)
                    return fail("\"definitions\" must come first");
                // With "NAME+N", N is added to the field's offset: a field at 100 with "+3" is
                // written from 103.
                long extra = 0;
                if (const std::size_t plus = target.find('+'); plus != std::string_view::npos) {
                    const auto parsed = number(trim(target.substr(plus + 1)));
                    if (!parsed || *parsed < 0)
                        return fail("bad offset after \"+\"");
                    extra = *parsed;
                    target = trim(target.substr(0, plus));
                }
                const uint16_t field = definitions.offset(target);
                // kAbsentOffset marks a name that the current definitions do not hold.
                if (field == kAbsentOffset)
                    return fail("no field " + std::string(target) + " in these definitions");
                offset = field + static_cast<std::size_t>(extra);
            } else {
                if (keyword == "keypad") {
                    // The keypad number is the first word of the target and the rest is the
                    // offset: "keypad 2 0x10" writes 16 bytes into the second keypad memory, whose
                    // area starts one kKeypadMemorySize past the first.
                    const auto keypad = number(takeWord(target));
                    if (!keypad || *keypad < 1 || *keypad > static_cast<long>(kKeypadCount))
                        return fail("keypad 1..4");
                    area = rl::kKeypadMemories + static_cast<std::size_t>(*keypad - 1) * kKeypadMemorySize;
                    areaSize = kKeypadMemorySize;
                }
                const auto parsed = number(target);
                if (!parsed || *parsed < 0)
                    return fail("bad offset " + std::string(target));
                offset = static_cast<std::size_t>(*parsed);
            }
            // The check compares the length with the room left, so an offset plus a size cannot
            // wrap; a write ending exactly at the area's end passes, such as two bytes at areaSize
            // - 2.
            if (offset > areaSize || bytes.size() > areaSize - offset)
                return fail("bytes run past the end");
            record->write(area + offset, bytes);
        } else if (keyword == "dial") {
            // Dial, Vela version and module tag go into their fixed short-string fields;
            // surrounding quotes are dropped only when both are present.
            writeShortString(*record, rl::kDialNumber, rl::kDialNumberSize, unquoted(line));
        } else if (keyword == "vela-version") {
            writeShortString(*record, rl::kVelaVersionText, rl::kVelaVersionTextSize, unquoted(line));
        } else if (keyword == "module-tag") {
            writeShortString(*record, rl::kModuleTag, rl::kModuleTagSize, unquoted(line));
        } else if (keyword == "info") {
            const std::string text = unquoted(line);
            // Only the characters are copied, starting one byte past the info field's start; this
            // statement never writes that first byte.
            if (text.size() > rl::kInfoTextMaxChars)
                return fail("info text longer than 500 characters");
            for (std::size_t i = 0; i < text.size(); ++i)
                record->at(rl::kInfoText + 1 + i) = static_cast<uint8_t>(text[i]);
        } else if (keyword == "expect-kind") {
            const std::string hex(takeWord(line));
            long kind = 0;
            const auto [end, error] = std::from_chars(hex.data(), hex.data() + hex.size(), kind, 16);
            // The kind is bare hexadecimal, with no "0x", and must fit in one byte.
            if (error != std::errc() || end != hex.data() + hex.size() || kind < 0 || kind > 0xFF)
                return fail("bad kind");
            expectedKind = static_cast<DeviceKind>(kind);
        } else {
            return fail("unknown statement " + std::string(keyword));
        }
    }

    // The copy is made after every statement has run, so the panel image matches the finished
    // working image.
    record->write(rl::kPanelImage, record->span(rl::kWorkImage, kImageSize));
    if (expectedKind) {
        // The kind is derived from the working image and the module tag, as for an opened data
        // file; a mismatch, or no kind at all, returns the error without a record.
        const auto kind = kindFromDataFileImage(record->span(rl::kWorkImage, kImageSize),
                                                readShortString(*record, rl::kModuleTag, rl::kModuleTagSize));
        if (kind != expectedKind) {
            result.error = "the template opens as kind " + (kind ? kindHex(*kind) : std::string("(none)")) +
                           ", not " + kindHex(*expectedKind);
            return result;
        }
    }
    result.record = std::move(record);
    return result;
}

}  // namespace panlink::datatool
