/*
 * Converts between paths and UTF-8 text by copying the code units of u8string byte for byte, in
 * both directions.
 */
#include "core/path_text.h"

namespace panlink {

std::string pathText(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

std::filesystem::path pathFromText(std::string_view utf8) {
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

}  // namespace panlink
