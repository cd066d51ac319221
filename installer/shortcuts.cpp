/*
 * Works out where the current user's shortcuts go and writes them. On Windows the places come from
 * windowsShortcutPlaces and the links are made by writeWindowsShortcuts. Elsewhere shortcutPlaces
 * follows the XDG variables and user-dirs.dirs through the environment and readFile callbacks.
 * desktopEntry builds a freedesktop entry whose Exec path is quoted and then string-escaped.
 * writeShortcuts writes the icon, then the menu entry, then the desktop entry, each through
 * writeText's temporary file and rename, and stops at the first failure.
 */
#include "installer/shortcuts.h"

#include <fstream>
#include <system_error>

#include "installer/install.h"
#include "installer/windows_shortcuts.h"

namespace panlink::installer {

namespace fs = std::filesystem;

namespace {

// The bytes of the UTF-8 form, used for entry text and problem messages.
std::string utf8(const fs::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

// The value of XDG_DESKTOP_DIR in user-dirs.dirs: `XDG_DESKTOP_DIR="$HOME/Pulpit"`.
[[maybe_unused]] std::string desktopFromUserDirs(std::string_view text, const std::string& home) {
    // The first line starting exactly with the key and holding a usable value wins. A "$HOME"
    // prefix is replaced by home and an absolute path is taken as it is; other values are passed
    // over. Example: home "/home/u" gives "/home/u/Pulpit".
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        constexpr std::string_view key = "XDG_DESKTOP_DIR=";
        if (line.substr(0, key.size()) != key)
            continue;
        line.remove_prefix(key.size());
        if (line.size() >= 2 && line.front() == '"' && line.back() == '"')
            line = line.substr(1, line.size() - 2);
        if (line.substr(0, 5) == "$HOME")
            return home + std::string(line.substr(5));
        if (!line.empty() && line.front() == '/')
            return std::string(line);
    }
    return {};
}

// A string value of a desktop entry: backslash and the control characters as its escapes.
std::string entryString(std::string_view text) {
    // The desktop entry format reads these escapes in string values before anything else, so this
    // step must be the outer one of the two.
    std::string out;
    for (char c : text) {
        switch (c) {
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\r':
                out += "\\r";
                break;
            default:
                out += c;
        }
    }
    return out;
}

// One quoted argument of the Exec key: inside the quotes '"', '`', '$' and '\' take a backslash, and '%' is
// doubled, since the launcher would expand a field code.
std::string execArgument(std::string_view text) {
    // Example: 50% becomes "50%%", and a$b becomes "a\$b".
    std::string quoted = "\"";
    for (char c : text) {
        if (c == '"' || c == '`' || c == '$' || c == '\\')
            quoted += '\\';
        if (c == '%')
            quoted += '%';
        quoted += c;
    }
    return quoted + "\"";
}

[[maybe_unused]] bool writeText(const fs::path& path, std::string_view text, bool executable,
                                std::string& problem) {
    // The error_code overloads keep every call below from throwing; a folder that could not be
    // made shows up when the file is opened.
    std::error_code error;
    fs::create_directories(path.parent_path(), error);
    // The temporary file sits in the same folder, for example panlink.desktop.setup-part, so the
    // rename stays on one file system and replaces the old file in one step.
    const fs::path part = path.parent_path() / (path.filename().native() + fs::path(".setup-part").native());
    {
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        out << text;
        out.flush();
        // The stream's own block closes the file before permissions and rename; an open or write
        // failure reports only the path.
        if (!out) {
            problem = utf8(path);
            fs::remove(part, error);
            return false;
        }
    }
    // Only the owner's execute bit is added; a failure here is not reported.
    if (executable)
        fs::permissions(part, fs::perms::owner_exec, fs::perm_options::add, error);
    fs::rename(part, path, error);
    // A failed rename reports the path with the system's message and removes the temporary file.
    if (error) {
        problem = utf8(path) + " (" + error.message() + ")";
        fs::remove(part, error);
        return false;
    }
    return true;
}

}  // namespace

ShortcutPlaces shortcutPlaces(const std::function<std::string(const char*)>& environment,
                              const std::function<std::string(const fs::path&)>& readFile) {
#ifdef _WIN32
    (void)environment;
    (void)readFile;
    const WindowsShortcutPlaces shell = windowsShortcutPlaces();
    ShortcutPlaces places;
    places.desktop = shell.desktop;
    places.programs = shell.programs;
    return places;
#else
    // With HOME "/home/u" and no XDG_DATA_HOME, the applications folder is
    // "/home/u/.local/share/applications".
    const std::string home = environment("HOME");
    std::string dataHome = environment("XDG_DATA_HOME");
    if (dataHome.empty())
        dataHome = home + "/.local/share";
    std::string configHome = environment("XDG_CONFIG_HOME");
    if (configHome.empty())
        configHome = home + "/.config";
    // The desktop comes from the variable, then from user-dirs.dirs in the config folder, then
    // from HOME/Desktop.
    std::string desktop = environment("XDG_DESKTOP_DIR");
    if (desktop.empty())
        desktop = desktopFromUserDirs(readFile(pathFromUtf8(configHome) / "user-dirs.dirs"), home);
    if (desktop.empty())
        desktop = home + "/Desktop";
    ShortcutPlaces places;
    places.applications = pathFromUtf8(dataHome) / "applications";
    places.desktop = pathFromUtf8(desktop);
    places.icons = pathFromUtf8(dataHome) / "icons" / "hicolor" / "scalable" / "apps";
    return places;
#endif
}

std::string desktopEntry(const fs::path& target, Language language) {
    const bool polish = language == Language::Polish;
    const std::string program = utf8(target / std::string(kProgramFile));
    std::string entry = "[Desktop Entry]\nType=Application\nVersion=1.0\nName=Panlink\n";
    entry += std::string("Comment=") +
             (polish ? "Program serwisowy central alarmowych Orvex"
                     : "Service software of Orvex security panels") +
             "\n";
    // Two layers of escaping apply: /opt/a$b is first quoted as "/opt/a\$b", then its backslash is
    // doubled to "/opt/a\\$b", which the launcher reads back as the quoted argument.
    entry += "Exec=" + entryString(execArgument(program)) + "\n";
    // Path is a plain string value, so only the string escapes apply.
    entry += "Path=" + entryString(utf8(target)) + "\n";
    entry += "Icon=panlink\nTerminal=false\nCategories=Utility;Electronics;\nStartupNotify=true\n";
    return entry;
}

bool writeShortcuts(const ShortcutPlaces& places, const fs::path& target, Language language,
                    std::string_view iconSvg, ShortcutChoice choice, std::string& problem) {
    // With nothing chosen the call succeeds and writes nothing, not even the icon.
    if (!choice.desktop && !choice.menu)
        return true;
#ifdef _WIN32
    (void)language;
    (void)iconSvg;
    return writeWindowsShortcuts({places.desktop, places.programs}, target, choice, problem);
#else
    // The icon goes first, whichever entries are chosen, and a failure stops before any entry is
    // written.
    if (!writeText(places.icons / std::string(kIconName), iconSvg, false, problem))
        return false;
    const std::string entry = desktopEntry(target, language);
    // The menu entry comes before the desktop one, so a desktop failure leaves the menu entry
    // written.
    if (choice.menu &&
        !writeText(places.applications / std::string(kDesktopEntryName), entry, false, problem))
        return false;
    // A launcher on the desktop must be executable before the file manager starts it.
    if (choice.desktop && !writeText(places.desktop / std::string(kDesktopEntryName), entry, true, problem))
        return false;
    return true;
#endif
}

}  // namespace panlink::installer
