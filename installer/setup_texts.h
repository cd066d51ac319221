#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace panlink::installer {

// The language edition Setup installs, and the language of its own windows (0 Polish, 1 English).
enum class Language { Polish = 0, English = 1 };

// The texts of Setup's windows in one language.
struct SetupTexts {
    std::vector<std::string> welcomeLines;  // the welcome text without its version line
    std::string versionPrefix;              // "wersja " + `PayloadVersion`
    std::string languageGroup;
    std::string polishItem;
    std::string englishItem;
    std::string folderGroup;
    std::string browse;
    std::string next;
    std::string cancel;
    std::string exit;  // the cancel button after a failed installation
    std::string shortcutsCaption;
    std::string shortcutsGroup;
    std::string desktop;
    std::string startMenu;
    std::string yes;
    std::string no;
    std::string copying;
    std::string installed;
    std::string folderNotCreated;   // + folder + folderChooseAnother
    std::string folderNotWritable;  // + folder + folderChooseAnother
    std::string folderChooseAnother;
    std::string chooseFolder;  // the caption of the folder dialog
};

const SetupTexts& setupTexts(Language language);

// The welcome text, one item a line, with `PayloadVersion`.
std::vector<std::string> welcomeText(Language language, std::string_view version);

// The language Setup starts in: Polish on a system whose default locale is Polish (Windows locale 1045,
// "pl" or "pl_PL..." elsewhere), English on any other.
Language languageOfLocale(std::string_view localeName);

}  // namespace panlink::installer
