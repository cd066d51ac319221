#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "installer/payload.h"
#include "installer/setup_texts.h"

namespace panlink::installer {

// The files of this build whose names the language adaptation knows. The program and the help are the
// platform's own ("panlink" and an HTML page here; "Panlink.exe" and WinHelp files once), the English text
// module is the compiled Qt translation, carried as "Panlink.e" and active beside the program under its own
// name, which an English installation gives it and a Polish one removes.
#ifdef _WIN32
inline constexpr std::string_view kProgramFile = "panlink.exe";
#else
inline constexpr std::string_view kProgramFile = "panlink";
#endif
inline constexpr std::string_view kCarriedEnglishModule = "Panlink.e";
inline constexpr std::string_view kEnglishModule = "panlink_en.qm";
inline constexpr std::string_view kPolishHelp = "help\\index.html";
inline constexpr std::string_view kEnglishHelp = "help\\index_en.html";

// The templates carried in both languages; the English one (".wze") takes the ".wzr" name in an English
// installation.
inline constexpr std::string_view kBilingualTemplates[] = {"mirav4", "tarnv4", "tarnv5",
                                                           "tarnv6", "Velav1", "Gatra"};

// What the language adaptation deletes (failures ignored) and, for English, renames (each attempted whatever
// the earlier ones gave). Paths are list lines, relative to the target folder.
std::vector<std::string> otherLanguageFiles(Language language);
struct Rename {
    std::string from;
    std::string to;
};
std::vector<Rename> englishRenames();

// How an installation ended.
enum class InstallStatus {
    Installed,
    FolderNotCreated,   // back to the choice of folder; nothing written
    FolderNotWritable,  // back to the choice of folder; nothing written
    Failed,             // the copy or the language adaptation failed; what was written stays
};

struct InstallReport {
    InstallStatus status = InstallStatus::Failed;
    // For Installed and Failed: the lines that follow the copy in the welcome text. For the folder errors:
    // the text of the error box.
    std::vector<std::string> lines;
    // The file the copy stopped at and why ("Nie można zapisać pliku: ..."), or empty.
    std::string problem;
    std::vector<std::string> skippedDataFiles;  // data files the user already had, left as they were
};

// Steps 3 and 4: makes the target folder with its missing parents and checks that a file can be made in it;
// the refusal (FolderNotCreated, FolderNotWritable) with the text of its error box, or nothing when it is
// fine.
std::optional<InstallReport> prepareTarget(const std::filesystem::path& target, Language language);

// Steps 3 to 9 of the installation: make the target folder, check that it can be written, write the
// payload, adapt the files to the language. `progress` hears (files done, files in all) after each file.
using Progress = std::function<void(int done, int total)>;
InstallReport install(const PayloadSource& source, const std::filesystem::path& target, Language language,
                      const Progress& progress = {});

// The copy alone: writes every file of the list into `target` (which exists), each through a temporary file
// renamed into place so that a failure leaves no half-written file, skips data files that exist, and deletes
// the written list at the end, after success and failure alike. Returns the problem, empty on success.
std::string copyPayload(const PayloadSource& source, const FileList& list,
                        const std::filesystem::path& target, Language language,
                        std::vector<std::string>& skippedDataFiles, const Progress& progress);

// The list the Setup program carries, read from its source (empty when it has none).
FileList readFileList(const PayloadSource& source);

// The default target folder when the settings give none: the program-files folder + "Orvex\Panlink" on
// Windows, "~/Orvex/Panlink" elsewhere. `environment` reads a variable (empty when unset).
std::filesystem::path defaultTargetFolder(const std::function<std::string(const char*)>& environment);

}  // namespace panlink::installer
