#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "installer/setup_texts.h"

namespace panlink::installer {

// Where the shortcuts of the current user go. On a freedesktop system: the applications folder of the menu,
// the desktop, and the icon theme folder for the program's icon. On Windows: the "Desktop" and "Programs"
// shell folders (the menu's shortcut goes into "Programs\Orvex").
struct ShortcutPlaces {
    std::filesystem::path applications;  // $XDG_DATA_HOME/applications (~/.local/share/applications)
    std::filesystem::path desktop;       // $XDG_DESKTOP_DIR, the user-dirs.dirs entry, or ~/Desktop
    std::filesystem::path icons;         // $XDG_DATA_HOME/icons/hicolor/scalable/apps
    std::filesystem::path programs;      // Windows: the Start menu's programs
};

// `environment` reads a variable (empty when unset); `readFile` the text of a file (empty when missing). On
// Windows the places are the shell's folders of the user.
ShortcutPlaces shortcutPlaces(const std::function<std::string(const char*)>& environment,
                              const std::function<std::string(const std::filesystem::path&)>& readFile);

// The desktop entry that starts the program in `target`, in the chosen language. The folder is quoted as the
// desktop entry format asks, so that blanks, quotes, "$" or "%" in it never become arguments or expansions.
std::string desktopEntry(const std::filesystem::path& target, Language language);

// Writes the chosen shortcuts: the icon and desktop entries ("panlink.desktop"), on Windows shell links
// ("panlink.lnk"); false with the reason when one fails.
struct ShortcutChoice {
    bool desktop = true;
    bool menu = true;
};
bool writeShortcuts(const ShortcutPlaces& places, const std::filesystem::path& target, Language language,
                    std::string_view iconSvg, ShortcutChoice choice, std::string& problem);

inline constexpr std::string_view kDesktopEntryName = "panlink.desktop";
inline constexpr std::string_view kIconName = "panlink.svg";

}  // namespace panlink::installer
