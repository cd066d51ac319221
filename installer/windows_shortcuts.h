#pragma once

#ifdef _WIN32

#include <filesystem>
#include <string>

#include "installer/shortcuts.h"

namespace panlink::installer {

// The current user's shell folders for shortcuts: "Desktop" and "Programs" (the Start menu's programs).
struct WindowsShortcutPlaces {
    std::filesystem::path desktop;
    std::filesystem::path programs;
};
WindowsShortcutPlaces windowsShortcutPlaces();

// A shell shortcut file at `link` that starts `program` with the arguments " " in `workingFolder`.
bool createShellLink(const std::filesystem::path& link, const std::filesystem::path& program,
                     const std::filesystem::path& workingFolder, std::string& problem);

// The program's shortcuts, named after the program file ("panlink.lnk"): on the desktop, and in the Start
// menu's "Orvex" folder, made when it is missing. Each points at the program in `target`, working there.
bool writeWindowsShortcuts(const WindowsShortcutPlaces& places, const std::filesystem::path& target,
                           ShortcutChoice choice, std::string& problem);

}  // namespace panlink::installer

#endif
