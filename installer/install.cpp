/*
 * Installs the program from a payload into a target folder. install first makes sure the folder
 * exists and accepts a file, then reads the payload's file list and copies each listed file,
 * keeping data files that are already present and stopping at the first problem. It then removes
 * the other language's files and, for English, renames the carried English files onto the names
 * the program uses. The status is Installed only when both the copying and the renaming succeeded.
 * Each file is written under a temporary name and renamed into place.
 */
#include "installer/install.h"

#include <cerrno>
#include <fstream>
#include <system_error>

namespace panlink::installer {

namespace fs = std::filesystem;

namespace {

// Copies the char8_t text byte for byte into a std::string, for joining into message lines.
std::string utf8(const fs::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

struct ProblemTexts {
    const char* missing;
    const char* badName;
    const char* unwritable;
};

// Any language other than Polish gets the English texts.
const ProblemTexts& problemTexts(Language language) {
    static const ProblemTexts polish{
        "Brak pliku w pakiecie instalacyjnym: ", "Niedozwolona nazwa pliku w pakiecie instalacyjnym: ",
        "Nie można zapisać pliku: "};
    static const ProblemTexts english{"File missing from the setup payload: ",
                                      "Invalid file name in the setup payload: ", "Unable to write file: "};
    return language == Language::Polish ? polish : english;
}

// Writes the bytes beside the file under a temporary name and renames them into place, so that the file is
// either the old one or the whole new one. Returns the system's reason on failure.
std::string writeWholeFile(const fs::path& path, const std::vector<uint8_t>& bytes, bool executable) {
    // The temporary name adds ".setup-part" to the file name in the same folder, e.g. "a.dll"
    // becomes "a.dll.setup-part", so the final rename stays within one folder.
    const fs::path part = path.parent_path() / (path.filename().native() + fs::path(".setup-part").native());
    std::error_code error;
    {
        // The scope closes the stream before permissions are changed and the file is renamed.
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        if (!out)
            return std::generic_category().message(errno);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        // Flushing makes write failures show in the stream state checked next.
        out.flush();
        if (!out) {
            const std::string reason = std::generic_category().message(errno);
            out.close();
            fs::remove(part, error);
            return reason;
        }
    }
    // A failure to add the execute bits is not reported; the rename below sets error afresh.
    if (executable) {
        fs::permissions(part, fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec,
                        fs::perm_options::add, error);
    }
    // fs::rename replaces an existing file at path, so an earlier version is overwritten only once
    // the new one is complete.
    fs::rename(part, path, error);
    if (error) {
        const std::string reason = error.message();
        // The reason is taken before error is reused by the cleanup.
        fs::remove(part, error);
        return reason;
    }
    return {};
}

// A rename that, as the platform's, fails when the target exists or the source is missing.
bool renameFile(const fs::path& from, const fs::path& to) {
    std::error_code error;
    // fs::rename would replace an existing target, so an existing target or a missing source is
    // refused first.
    if (!fs::is_regular_file(from, error) || fs::exists(to, error))
        return false;
    fs::rename(from, to, error);
    return !error;
}

// Whether a file can be made in the folder: a folder the user may not write is refused before anything is
// written, rather than failing at its first file.
bool folderWritable(const fs::path& folder) {
    // The probe is created and removed at once; a failed removal is ignored.
    const fs::path probe = folder / ".panlink-setup-probe";
    std::error_code error;
    {
        std::ofstream out(probe, std::ios::binary | std::ios::trunc);
        if (!out)
            return false;
    }
    fs::remove(probe, error);
    return true;
}

}  // namespace

// The English module is listed for both languages: for Polish it is unwanted, and for English it
// is cleared so that the carried copy can be renamed onto it.
std::vector<std::string> otherLanguageFiles(Language language) {
    std::vector<std::string> files{std::string(kEnglishModule)};
    if (language == Language::Polish) {
        files.emplace_back(kCarriedEnglishModule);
        files.emplace_back(kEnglishHelp);
        for (std::string_view name : kBilingualTemplates)
            files.push_back(std::string(name) + ".wze");
    } else {
        files.emplace_back(kPolishHelp);
        for (std::string_view name : kBilingualTemplates)
            files.push_back(std::string(name) + ".wzr");
    }
    return files;
}

// These run after otherLanguageFiles' removals have cleared each target name, which renameFile
// needs because it refuses an existing target.
std::vector<Rename> englishRenames() {
    std::vector<Rename> renames{{std::string(kCarriedEnglishModule), std::string(kEnglishModule)}};
    for (std::string_view name : kBilingualTemplates)
        renames.push_back({std::string(name) + ".wze", std::string(name) + ".wzr"});
    renames.push_back({std::string(kEnglishHelp), std::string(kPolishHelp)});
    return renames;
}

FileList readFileList(const PayloadSource& source) {
    const auto bytes = source.read(kFileListResource);
    // A missing list resource gives an empty list, which install reports as the list file missing.
    if (!bytes)
        return {};
    return parseFileList(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
}

// Returns an empty string on success, or the message for the first bad name, missing payload entry
// or unwritable file. Skipped data files count towards progress too, so 10 listed files report
// 1/10 up to 10/10.
std::string copyPayload(const PayloadSource& source, const FileList& list, const fs::path& target,
                        Language language, std::vector<std::string>& skippedDataFiles,
                        const Progress& progress) {
    const ProblemTexts& texts = problemTexts(language);
    std::string problem;
    const int total = static_cast<int>(list.files.size());
    int done = 0;
    for (const std::string& line : list.files) {
        const auto relative = relativeTargetPath(line);
        if (!relative) {
            problem = texts.badName + line;
            break;
        }
        const fs::path path = target / *relative;
        std::error_code error;
        // A data file already in the target is not overwritten; its list line is recorded in
        // skippedDataFiles instead.
        if (isDataFile(line) && fs::exists(path, error)) {
            skippedDataFiles.push_back(line);
        } else {
            const auto bytes = source.read(payloadName(line));
            if (!bytes) {
                problem = texts.missing + line;
                break;
            }
            if (relative->has_parent_path())
                fs::create_directories(target / relative->parent_path(), error);
            // Only the program file gets the execute bits.
            const std::string reason = writeWholeFile(path, *bytes, line == kProgramFile);
            if (!reason.empty()) {
                problem = texts.unwritable + utf8(path) + " (" + reason + ")";
                break;
            }
        }
        ++done;
        if (progress)
            progress(done, total);
    }
    // Runs after a failure too, removing the list-file entry from the target.
    std::error_code error;
    fs::remove(target / std::string(kFileListLine), error);
    return problem;
}

// Returns a report only when the folder is refused; nullopt means the install can go on.
std::optional<InstallReport> prepareTarget(const fs::path& target, Language language) {
    const SetupTexts& texts = setupTexts(language);
    InstallReport report;
    std::error_code error;
    if (!fs::is_directory(target, error))
        fs::create_directories(target, error);
    // A failed create_directories is caught by checking again.
    if (!fs::is_directory(target, error)) {
        report.status = InstallStatus::FolderNotCreated;
        report.lines = {texts.folderNotCreated + utf8(target) + texts.folderChooseAnother};
        return report;
    }
    if (!folderWritable(target)) {
        report.status = InstallStatus::FolderNotWritable;
        report.lines = {texts.folderNotWritable + utf8(target) + texts.folderChooseAnother};
        return report;
    }
    return std::nullopt;
}

InstallReport install(const PayloadSource& source, const fs::path& target, Language language,
                      const Progress& progress) {
    if (auto refused = prepareTarget(target, language))
        return std::move(*refused);
    const SetupTexts& texts = setupTexts(language);
    InstallReport report;
    std::error_code error;
    const FileList list = readFileList(source);
    // An empty list is reported as the list file missing, and nothing is copied.
    report.problem = list.files.empty()
                         ? problemTexts(language).missing + std::string(kFileListLine)
                         : copyPayload(source, list, target, language, report.skippedDataFiles, progress);
    const bool copied = report.problem.empty();

    // Runs even after a failed copy; a failed removal is ignored.
    for (const std::string& line : otherLanguageFiles(language)) {
        if (const auto relative = relativeTargetPath(line))
            fs::remove(target / *relative, error);
    }
    bool renamed = true;
    if (language == Language::English) {
        for (const Rename& rename : englishRenames()) {
            const auto from = relativeTargetPath(rename.from);
            const auto to = relativeTargetPath(rename.to);
            // One failed pair marks the whole rename as failed, but the remaining pairs are still
            // tried.
            if (!from || !to || !renameFile(target / *from, target / *to))
                renamed = false;
        }
    }

    if (copied && renamed) {
        report.status = InstallStatus::Installed;
        // Four blank lines come before the success message.
        report.lines = {" ", " ", " ", " ", texts.installed};
        return report;
    }
    report.status = InstallStatus::Failed;
    if (!report.problem.empty())
        report.lines.push_back(report.problem);
    if (language == Language::Polish) {
        report.lines.push_back("Wystąpił błąd podczas kopiowania.");
        report.lines.push_back("Instalacja nie powiodła się.");
    } else {
        // The English messages tell a rename failure apart from a copy failure; the Polish ones
        // report a copy error in both cases.
        report.lines.push_back(!renamed ? "Errors encountered during installing English language version."
                                        : "Errors encountered during copying.");
        report.lines.push_back("Setup failed.");
    }
    return report;
}

// On Windows the base is the ProgramFiles variable, or "C:\Program Files" when it is unset;
// elsewhere it is HOME, or /tmp. The same two subfolders are added in both cases.
fs::path defaultTargetFolder(const std::function<std::string(const char*)>& environment) {
#ifdef _WIN32
    std::string programFiles = environment("ProgramFiles");
    if (programFiles.empty())
        programFiles = "C:\\Program Files";
    return pathFromUtf8(programFiles) / "Orvex" / "Panlink";
#else
    std::string home = environment("HOME");
    if (home.empty())
        home = "/tmp";
    return pathFromUtf8(home) / "Orvex" / "Panlink";
#endif
}

}  // namespace panlink::installer
