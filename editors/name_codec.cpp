#include "editors/name_codec.h"

#include "core/code_pages.h"

namespace panlink {

namespace {

// What a malformed UTF-8 sequence decodes to.
constexpr char32_t kReplacementCharacter = 0xFFFD;

bool fits(std::size_t memorySize, std::size_t offset) {
    return offset <= memorySize && kNameLength <= memorySize - offset;
}

uint8_t fromPanel(uint8_t byte, NameConversion conversion) {
    return conversion.mode == NameConversion::Mode::Raw ? byte
                                                        : panelToProgramByte(byte, conversion.editionCode);
}

uint8_t toPanel(uint8_t byte, NameConversion conversion) {
    return conversion.mode == NameConversion::Mode::Raw ? byte
                                                        : programToPanelByte(byte, conversion.editionCode);
}

std::size_t recordOffset(std::size_t base, int n) {
    // A record number below 1 has no place in the table; it is sent past any memory so the bounds check
    // refuses it.
    if (n < 1)
        return static_cast<std::size_t>(-1);
    return base + static_cast<std::size_t>(n - 1) * kNameLength;
}

}  // namespace

std::string readName(std::span<const uint8_t> memory, std::size_t offset, NameConversion conversion) {
    if (!fits(memory.size(), offset))
        return {};
    std::string text;
    for (std::size_t i = 0; i < kNameLength; ++i) {
        const uint8_t byte = fromPanel(memory[offset + i], conversion);
        if (byte >= 32)
            appendUtf8(text, windows1250ToUnicode(byte));
    }
    return text;
}

bool writeName(std::span<uint8_t> memory, std::size_t offset, std::string_view text,
               NameConversion conversion) {
    if (!fits(memory.size(), offset))
        return false;
    std::u32string characters = decodeUtf8(text);
    if (characters.size() < kNameLength)
        characters.resize(kNameLength, U' ');
    for (std::size_t i = 0; i < kNameLength; ++i) {
        const uint8_t byte = unicodeToWindows1250(characters[i]);
        if (byte >= 32)
            memory[offset + i] = toPanel(byte, conversion);
    }
    return true;
}

std::optional<char32_t> unstorableNameCharacter(std::string_view text, NameConversion) {
    // Every Windows-1250 character has a byte: the Polish letters are exchanged for their Mazovia codes and
    // the others pass unchanged, whatever the keypad makes of them. Only a character outside the code page
    // has nothing to store.
    for (char32_t character : decodeUtf8(text)) {
        if (character < 0x80)
            continue;
        const uint8_t byte = unicodeToWindows1250(character);
        if (byte == static_cast<uint8_t>('?') || character == kReplacementCharacter)
            return character;
    }
    return std::nullopt;
}

std::string NameFromPanel(std::span<const uint8_t> memory, std::size_t base, int n,
                          NameConversion conversion) {
    return readName(memory, recordOffset(base, n), conversion);
}

bool NameToPanel(std::span<uint8_t> memory, std::size_t base, int n, std::string_view text,
                 NameConversion conversion) {
    return writeName(memory, recordOffset(base, n), text, conversion);
}

}  // namespace panlink
