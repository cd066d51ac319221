/*
 * Exercises the installer against temporary folders: the file list that names the payload and its
 * version, the mapping of list lines to payload resource names and target paths, the install that
 * copies, renames by language and reports status, lines and progress, and the reading of setup
 * settings, locale and desktop shortcuts. TablePayload serves a list from memory, giving each file
 * its own list line as content so a test can tell which source landed under which name.
 * ScratchFolder gives each test a fresh folder removed afterwards, and filesBelow and fileText
 * read back what install left.
 */
#include "installer/install.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>

#include "installer/payload.h"
#include "installer/setup_settings.h"
#include "installer/shortcuts.h"

namespace panlink::installer {
namespace {

namespace fs = std::filesystem;

// A payload from a table: each line of the list carries its own name as its bytes.
class TablePayload : public PayloadSource {
public:
    // The serialized list goes under kFileListResource; the kFileListLine entry is skipped so that
    // it is served as the list text, not as its own name.
    explicit TablePayload(FileList list) : list_(std::move(list)) {
        const std::string text = fileListText(list_);
        files_[std::string(kFileListResource)] = std::vector<uint8_t>(text.begin(), text.end());
        for (const std::string& line : list_.files) {
            if (line != kFileListLine)
                files_[foldCase(payloadName(line))] = std::vector<uint8_t>(line.begin(), line.end());
        }
    }
    // Keys and lookups are both case-folded, so install may ask for a resource in any case; an
    // unknown name gives nullopt.
    std::optional<std::vector<uint8_t>> read(std::string_view name) const override {
        const auto found = files_.find(foldCase(name));
        if (found == files_.end())
            return std::nullopt;
        return found->second;
    }

private:
    FileList list_;
    std::map<std::string, std::vector<uint8_t>> files_;
};

// Twenty-seven lines: .wze files that English installs put under the .wzr names, both help pages,
// the program, data files under Dane and file.lst itself; the progress and failure tests count on
// this order and number.
FileList thisBuildsList() {
    return {{"tarnv2.wzr",
             "tarnv3.wzr",
             "tarnv4.wze",
             "tarnv4.wzr",
             "tarnv5.wze",
             "tarnv5.wzr",
             "tarnv6.wze",
             "tarnv6.wzr",
             "tarn1.dfc",
             "tarn2.dfc",
             "tarn3.dfc",
             "vela0.dfc",
             "Velav1.wze",
             "Velav1.wzr",
             "mira2.dfc",
             "mirav2_3.wzr",
             "mirav4.wze",
             "mirav4.wzr",
             "Dane\\Tarn - kody monitorowania.prd",
             "Dane\\Mira - kody monitorowania.prd",
             "help\\index.html",
             "Panlink.e",
             std::string(kProgramFile),
             "help\\index_en.html",
             "file.lst",
             "Gatra.wze",
             "Gatra.wzr"},
            "0.1.0"};
}

struct ScratchFolder {
    // This object's address and the running test's name keep folders of concurrent tests apart; a
    // leftover of an earlier run is cleared first.
    ScratchFolder() {
        path = fs::temp_directory_path() /
               ("panlink-installer-" + std::to_string(reinterpret_cast<std::uintptr_t>(this)) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~ScratchFolder() {
        // The error_code overload keeps a failed cleanup from throwing out of the destructor.
        std::error_code error;
        fs::remove_all(path, error);
    }
    fs::path path;
};

// A missing file gives an empty string, since the stream fails and the iterator range is empty.
std::string fileText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void writeFile(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    // Parent folders are created first so a test can plant a file at any depth.
    std::ofstream(path, std::ios::binary) << text;
}

// Every file below the folder, as "a/b" paths.
std::set<std::string> filesBelow(const fs::path& folder) {
    std::set<std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file())
            files.insert(fs::relative(entry.path(), folder).generic_string());
    }
    return files;
}

TEST(FileList, readsCrLfLinesWithTheVersionLast) {
    // CRLF lines with the last non-empty one as the version; the trailing blank line is not a
    // file, plain LF lines read the same, and what fileListText writes parses back to the same
    // files.
    const FileList list =
        parseFileList("tarnv2.wzr\r\nDane\\Tarn - kody monitorowania.prd\r\nfile.lst\r\n1.00.028\r\n\r\n");
    EXPECT_EQ(list.files,
              (std::vector<std::string>{"tarnv2.wzr", "Dane\\Tarn - kody monitorowania.prd", "file.lst"}));
    EXPECT_EQ(list.version, "1.00.028");
    EXPECT_EQ(parseFileList(fileListText(list)).files, list.files);
    EXPECT_EQ(parseFileList("a\nb\n2.0").version, "2.0");
    EXPECT_TRUE(parseFileList("").files.empty());
}

TEST(FileList, payloadNamesReplaceBlanksDashesPointsAndBackslashes) {
    EXPECT_EQ(payloadName("tarnv2.wzr"), "tarnv2_wzr");
    // Backslash, blank, dash and blank each become one underscore, so " - " turns into three.
    EXPECT_EQ(payloadName("Dane\\Tarn - kody monitorowania.prd"), "Dane_Tarn___kody_monitorowania_prd");
    // file.lst maps to the resource that holds the list itself.
    EXPECT_EQ(payloadName("file.lst"), kFileListResource);
}

TEST(FileList, pathsThatWouldLeaveTheTargetFolderAreRefused) {
    for (const char* line : {"tarnv2.wzr", "Dane\\Tarn - kody monitorowania.prd", "help\\index.html"})
        EXPECT_TRUE(relativeTargetPath(line)) << line;
    // Refused: empty lines, any .. step, absolute and drive paths, doubled or trailing separators,
    // a leading .\, a line break and a colon.
    for (const char* line : {"", "..\\Panlink", "Dane\\..\\..\\x", "\\etc\\passwd", "/etc/passwd",
                             "C:\\x.exe", "Dane\\\\x", "a/../../b", ".\\x", "x\\", "a\nb", "x:stream"})
        EXPECT_FALSE(relativeTargetPath(line)) << line;
    // An accepted line comes back with its backslashes as path separators.
    EXPECT_EQ(relativeTargetPath("Dane\\Tarn.prd")->generic_string(), "Dane/Tarn.prd");
}

// Which files an installation leaves, by language: the other language's files are gone, the English ones
// took the Polish names, and the list itself is never left behind.
TEST(Install, leavesTheFilesOfTheChosenLanguage) {
    const std::set<std::string> common{"tarnv2.wzr",
                                       "tarnv3.wzr",
                                       "tarnv4.wzr",
                                       "tarnv5.wzr",
                                       "tarnv6.wzr",
                                       "tarn1.dfc",
                                       "tarn2.dfc",
                                       "tarn3.dfc",
                                       "vela0.dfc",
                                       "Velav1.wzr",
                                       "mira2.dfc",
                                       "mirav2_3.wzr",
                                       "mirav4.wzr",
                                       "Dane/Tarn - kody monitorowania.prd",
                                       "Dane/Mira - kody monitorowania.prd",
                                       "help/index.html",
                                       std::string(kProgramFile),
                                       "Gatra.wzr"};
    // English leaves one more file than Polish, kEnglishModule.
    std::set<std::string> english = common;
    english.insert(std::string(kEnglishModule));
    struct Case {
        Language language;
        std::set<std::string> files;
        std::string tarnTemplate;  // what "tarnv4.wzr" holds afterwards
        // What help/index.html holds afterwards: in English the English page under the Polish
        // name.
        std::string help;
    } cases[] = {{Language::Polish, common, "tarnv4.wzr", "help\\index.html"},
                 {Language::English, english, "tarnv4.wze", "help\\index_en.html"}};
    for (const Case& c : cases) {
        ScratchFolder scratch;
        // Two folder levels that do not exist yet, so install must create them.
        const fs::path target = scratch.path / "Orvex" / "Panlink";
        std::vector<std::pair<int, int>> progress;
        const InstallReport report =
            install(TablePayload(thisBuildsList()), target, c.language,
                    [&](int done, int total) { progress.emplace_back(done, total); });
        EXPECT_EQ(report.status, InstallStatus::Installed) << report.problem;
        EXPECT_EQ(report.lines.back(), c.language == Language::Polish ? "Program zainstalowano pomyślnie."
                                                                      : "Panlink installed successfully.");
        EXPECT_EQ(filesBelow(target), c.files);
        EXPECT_EQ(fileText(target / "tarnv4.wzr"), c.tarnTemplate);
        EXPECT_EQ(fileText(target / "help" / "index.html"), c.help);
        // One progress call per list line, ending at 27 of 27 for the 27 lines of thisBuildsList.
        ASSERT_EQ(progress.size(), thisBuildsList().files.size());
        EXPECT_EQ(progress.back(), std::make_pair(27, 27));
#ifndef _WIN32
        // Elsewhere than Windows the program file must be left executable by its owner.
        EXPECT_NE(fs::status(target / std::string(kProgramFile)).permissions() & fs::perms::owner_exec,
                  fs::perms::none);
#endif
    }
}

TEST(Install, polishOverEnglishRemovesTheEnglishFiles) {
    ScratchFolder scratch;
    const TablePayload payload(thisBuildsList());
    // English first, then Polish over it: the second install must remove the English-only files
    // and put the Polish contents back under the shared names.
    ASSERT_EQ(install(payload, scratch.path, Language::English).status, InstallStatus::Installed);
    ASSERT_EQ(install(payload, scratch.path, Language::Polish).status, InstallStatus::Installed);
    EXPECT_FALSE(fs::exists(scratch.path / std::string(kEnglishModule)));
    EXPECT_FALSE(fs::exists(scratch.path / "help" / "index_en.html"));
    EXPECT_EQ(fileText(scratch.path / "Gatra.wzr"), "Gatra.wzr");
    EXPECT_EQ(fileText(scratch.path / "help" / "index.html"), "help\\index.html");
}

TEST(Install, dataFilesTheUserHasAreLeftAlone) {
    ScratchFolder scratch;
    // An existing codes file under Dane is kept and reported in skippedDataFiles by its list line,
    // while the missing Mira file is written from the payload.
    writeFile(scratch.path / "Dane" / "Tarn - kody monitorowania.prd", "the installer's own codes");
    const InstallReport report = install(TablePayload(thisBuildsList()), scratch.path, Language::Polish);
    EXPECT_EQ(report.status, InstallStatus::Installed);
    EXPECT_EQ(fileText(scratch.path / "Dane" / "Tarn - kody monitorowania.prd"), "the installer's own codes");
    EXPECT_EQ(fileText(scratch.path / "Dane" / "Mira - kody monitorowania.prd"),
              "Dane\\Mira - kody monitorowania.prd");
    EXPECT_EQ(report.skippedDataFiles, std::vector<std::string>{"Dane\\Tarn - kody monitorowania.prd"});
}

// A file that cannot be written (here a folder stands in its place, as a running program would refuse its
// file on Windows) stops the copy with its name; nothing half-written stays, the later files are missing and
// in English the rename of "Gatra.wze" then fails.
TEST(Install, aFileThatCannotBeWrittenStopsTheCopy) {
    for (Language language : {Language::Polish, Language::English}) {
        ScratchFolder scratch;
        // A folder with a child inside sits where the program file goes, so the write cannot
        // replace it.
        fs::create_directories(scratch.path / std::string(kProgramFile) / "in-use");
        const InstallReport report = install(TablePayload(thisBuildsList()), scratch.path, language);
        EXPECT_EQ(report.status, InstallStatus::Failed);
        EXPECT_NE(report.problem.find(std::string(kProgramFile)), std::string::npos) << report.problem;
        // The problem leads the report lines, followed by the language's own two summary lines.
        EXPECT_EQ(report.lines.front(), report.problem);
        if (language == Language::Polish) {
            EXPECT_EQ(report.lines,
                      (std::vector<std::string>{report.problem, "Wystąpił błąd podczas kopiowania.",
                                                "Instalacja nie powiodła się."}));
        } else {
            EXPECT_EQ(report.lines,
                      (std::vector<std::string>{
                          report.problem, "Errors encountered during installing English language version.",
                          "Setup failed."}));
        }
        // Files listed before the program were copied, later ones such as Gatra.wzr were not,
        // file.lst is not left, and no temporary .setup-part file remains.
        EXPECT_TRUE(fs::exists(scratch.path / "tarnv2.wzr"));
        EXPECT_FALSE(fs::exists(scratch.path / "Gatra.wzr"));
        EXPECT_FALSE(fs::exists(scratch.path / "file.lst"));
        for (const std::string& file : filesBelow(scratch.path))
            EXPECT_EQ(file.find(".setup-part"), std::string::npos) << file;
    }
}

TEST(Install, aPayloadLineThatLeavesTheTargetIsRefused) {
    ScratchFolder scratch;
    const fs::path target = scratch.path / "target";
    // The second line climbs out of the target; install fails naming that line, and nothing
    // appears beside the target.
    FileList list{{"tarnv2.wzr", "..\\outside.txt", "file.lst"}, "1"};
    const InstallReport report = install(TablePayload(list), target, Language::English);
    EXPECT_EQ(report.status, InstallStatus::Failed);
    EXPECT_EQ(report.problem, "Invalid file name in the setup payload: ..\\outside.txt");
    EXPECT_FALSE(fs::exists(scratch.path / "outside.txt"));
}

TEST(Install, aTargetThatCannotBeMadeIsRefusedBeforeAnythingIsWritten) {
    ScratchFolder scratch;
    // A regular file stands where a parent folder of the target must be created.
    writeFile(scratch.path / "plik", "a file where a folder should be");
    const fs::path target = scratch.path / "plik" / "Panlink";
    const InstallReport report = install(TablePayload(thisBuildsList()), target, Language::Polish);
    EXPECT_EQ(report.status, InstallStatus::FolderNotCreated);
    // The Polish message carries the target path and a carriage return before its last words, and
    // nothing from the payload is written.
    EXPECT_EQ(report.lines, std::vector<std::string>{"Nie udało się utworzyć katalogu: " + target.string() +
                                                     ". \rWybierz inny."});
    EXPECT_FALSE(fs::exists(scratch.path / "tarnv2.wzr"));
}

TEST(SetupSettings, readsPathAndRegfileOfItsSection) {
    // Only the plsetup section counts, matched without regard to case as [PLsetup] shows; keys are
    // case-blind, blanks around values are trimmed and quotes removed.
    const SetupSettings settings = parseSetupSettings(
        "[Other]\r\npath=wrong\r\n[plsetup]\r\nPATH = D:\\Serwis\\Panlink \r\nregfile=\"panlink.ini\"\r\n");
    EXPECT_EQ(settings.path, "D:\\Serwis\\Panlink");
    EXPECT_EQ(settings.regfile, "panlink.ini");
    EXPECT_TRUE(parseSetupSettings("").path.empty());
    EXPECT_TRUE(parseSetupSettings("[PLsetup]\nregfile=\n").regfile.empty());
}

TEST(SetupTexts, startsInPolishOnlyOnAPolishSystem) {
    // The numeric locale 1045 and names whose language part is pl in either case start Polish;
    // plt, C, an empty name and the rest start English.
    for (const char* polish : {"1045", "pl", "pl_PL", "pl_PL.UTF-8", "PL-pl"})
        EXPECT_EQ(languageOfLocale(polish), Language::Polish) << polish;
    for (const char* other : {"1033", "en_US", "de_DE", "C", "", "plt"})
        EXPECT_EQ(languageOfLocale(other), Language::English) << other;
    EXPECT_EQ(welcomeText(Language::English, "0.1.0").back(), "version 0.1.0");
}

// Desktop entries are the freedesktop systems' shortcuts (windows_shortcuts_test.cpp has Windows' own).
#ifndef _WIN32
TEST(Shortcuts, placesFollowTheUsersFolders) {
    std::map<std::string, std::string> variables{{"HOME", "/home/jan"}};
    // A missing variable reads as empty, since operator[] inserts a blank entry.
    const auto environment = [&](const char* name) { return variables[name]; };
    // Only the user's user-dirs file has content, placing the desktop at $HOME/Pulpit, which must
    // come out with HOME expanded.
    const auto userDirs = [](const fs::path& path) {
        return path == fs::path("/home/jan/.config/user-dirs.dirs")
                   ? std::string("XDG_DESKTOP_DIR=\"$HOME/Pulpit\"\n")
                   : std::string();
    };
    ShortcutPlaces places = shortcutPlaces(environment, userDirs);
    EXPECT_EQ(places.applications.generic_string(), "/home/jan/.local/share/applications");
    EXPECT_EQ(places.desktop.generic_string(), "/home/jan/Pulpit");
    EXPECT_EQ(places.icons.generic_string(), "/home/jan/.local/share/icons/hicolor/scalable/apps");
    // XDG_DATA_HOME moves the applications folder, and with no user-dirs content the desktop falls
    // back to HOME's Desktop.
    variables["XDG_DATA_HOME"] = "/scratch/data";
    places = shortcutPlaces(environment, [](const fs::path&) { return std::string(); });
    EXPECT_EQ(places.applications.generic_string(), "/scratch/data/applications");
    EXPECT_EQ(places.desktop.generic_string(), "/home/jan/Desktop");
}

// The folder is the user's choice: its blanks, quotes, "$" and "%" must reach the program as one path.
TEST(Shortcuts, theEntryQuotesTheProgramsPath) {
    const std::string entry = desktopEntry(fs::path("/opt/my \"best\" $HOME 100%"), Language::English);
    // In the Exec value a quote and a dollar are backslash-escaped inside the quoted argument,
    // that backslash is doubled by the key file's string escaping, and % is doubled; the Path line
    // keeps the folder unescaped.
    const std::string exec =
        std::string("Exec=\"/opt/my \\\\\"best\\\\\" \\\\$HOME 100%%/") + std::string(kProgramFile) + "\"\n";
    EXPECT_NE(entry.find(exec), std::string::npos) << entry;
    EXPECT_NE(entry.find("Path=/opt/my \"best\" $HOME 100%\n"), std::string::npos) << entry;
    EXPECT_NE(entry.find("Icon=panlink\n"), std::string::npos);
}

TEST(Shortcuts, writesTheChosenEntriesAndTheIcon) {
    ScratchFolder scratch;
    const ShortcutPlaces places{scratch.path / "applications", scratch.path / "Desktop",
                                scratch.path / "icons", {}};
    std::string problem;
    // Only the menu entry is chosen, so the desktop folder stays empty and the files are that
    // entry and the SVG icon; the Polish entry carries the Polish comment.
    ASSERT_TRUE(writeShortcuts(places, "/opt/panlink", Language::Polish, "<svg/>",
                               {.desktop = false, .menu = true}, problem));
    EXPECT_EQ(filesBelow(scratch.path),
              (std::set<std::string>{"applications/panlink.desktop", "icons/panlink.svg"}));
    EXPECT_NE(fileText(places.applications / "panlink.desktop").find("Comment=Program serwisowy"),
              std::string::npos);
}

#endif

}  // namespace
}  // namespace panlink::installer
