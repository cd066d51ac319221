/*
 * Reads the installer's INI text one line at a time and takes "path" and "regfile" only while
 * inside the "PLsetup" section. Section and key names are matched after foldCase; values are
 * trimmed and may lose one pair of enclosing quotes. Lines that cannot be read are skipped rather
 * than reported.
 */
#include "installer/setup_settings.h"

#include "installer/payload.h"

namespace panlink::installer {

namespace {

// CR is trimmed with the blanks, so CR LF line ends need no separate handling.
std::string_view trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t' || text.front() == '\r'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
        text.remove_suffix(1);
    return text;
}

}  // namespace

SetupSettings parseSetupSettings(std::string_view iniText) {
    SetupSettings settings;
    bool inSection = false;
    std::size_t start = 0;
    while (start < iniText.size()) {
        std::size_t end = iniText.find('\n', start);
        if (end == std::string_view::npos)
            end = iniText.size();
        const std::string_view line = trimmed(iniText.substr(start, end - start));
        start = end + 1;
        // Blank lines and lines starting with ";" are comments.
        if (line.empty() || line.front() == ';')
            continue;
        if (line.front() == '[') {
            const std::size_t close = line.find(']');
            // The name between "[" and the first "]" is trimmed and folded. Any other section, or
            // a header with no "]", ends the wanted section.
            inSection =
                close != std::string_view::npos && foldCase(trimmed(line.substr(1, close - 1))) == "plsetup";
            continue;
        }
        const std::size_t equals = line.find('=');
        // Lines before any header, or with no "=", are ignored.
        if (!inSection || equals == std::string_view::npos)
            continue;
        const std::string key = foldCase(trimmed(line.substr(0, equals)));
        std::string_view value = trimmed(line.substr(equals + 1));
        // Only a pair of quotes enclosing the whole value is removed: `path = "C:\a b"` gives
        // `C:\a b`, and a lone `"` stays.
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
            value = value.substr(1, value.size() - 2);
        // A later copy of a key overwrites an earlier one, and unknown keys are ignored.
        if (key == "path")
            settings.path = std::string(value);
        else if (key == "regfile")
            settings.regfile = std::string(value);
    }
    return settings;
}

}  // namespace panlink::installer
