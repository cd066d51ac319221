#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace panlink {

// The engine keeps folders as std::filesystem::path and file names as UTF-8 text. These two functions are
// the only bridge between the two: on Windows a narrow string given to std::filesystem::path, or taken from
// path::string(), goes through the ANSI code page and loses every letter outside it ("Łódź" becomes
// "?ód?" on a Western code page), while UTF-8 round-trips on every system.

// A path as UTF-8 text, for messages, lists and names kept in the working state.
std::string pathText(const std::filesystem::path& path);

// A path from UTF-8 text (a file name of the working state, a command-line argument, a setting).
std::filesystem::path pathFromText(std::string_view utf8);

}  // namespace panlink
