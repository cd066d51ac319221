#pragma once

#include <string>
#include <string_view>

namespace panlink {

// Case folding of the ASCII letters only, for names, file extensions, commands and hexadecimal text. The C
// library's tolower() follows the process locale, which the Qt programs take from the environment, so a
// single-byte locale would fold bytes of UTF-8 text too; the Polish letters have their own rule in
// upperCasePolish (core/code_pages.h).

constexpr char lowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

constexpr char upperAscii(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

inline std::string lowerAscii(std::string_view text) {
    std::string lower(text);
    for (char& c : lower)
        c = lowerAscii(c);
    return lower;
}

inline std::string upperAscii(std::string_view text) {
    std::string upper(text);
    for (char& c : upper)
        c = upperAscii(c);
    return upper;
}

constexpr bool startsWithIgnoringCase(std::string_view text, std::string_view prefix) {
    if (prefix.size() > text.size())
        return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (lowerAscii(text[i]) != lowerAscii(prefix[i]))
            return false;
    }
    return true;
}

constexpr bool equalsIgnoringCase(std::string_view left, std::string_view right) {
    return left.size() == right.size() && startsWithIgnoringCase(left, right);
}

}  // namespace panlink
