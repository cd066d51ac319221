/*
 * Holds the two fixed tables of Setup's window texts, Polish and English, and picks one by
 * language. welcomeText builds the welcome lines with the version appended. languageOfLocale
 * chooses the language Setup starts in from a locale name, with English for anything not
 * recognised as Polish. setupTexts returns references to the namespace-scope tables, so they stay
 * valid for the whole run of the program.
 */
#include "installer/setup_texts.h"

namespace panlink::installer {

namespace {

// Designated initializers must follow the field order of SetupTexts; a field left out would be an
// empty string.
const SetupTexts kPolish{
    .welcomeLines = {"Witamy w programie instalacyjnym", "oprogramowania serwisowego", "central alarmowych  ",
                     "Orvex Vela, Mira, Tarn", "Panlink.EXE"},
    .versionPrefix = "wersja ",
    .languageGroup = "Wersja językowa:",
    .polishItem = "polska",
    .englishItem = "angielska",
    .folderGroup = "Folder docelowy:",
    .browse = "Przeglądaj...",
    .next = "Dalej",
    .cancel = "Anuluj",
    .exit = "Koniec",
    .shortcutsCaption = "Skróty",
    .shortcutsGroup = "Utwórz skrót do programu:",
    .desktop = "na Pulpicie",
    .startMenu = "w Menu Start",
    .yes = "Tak",
    .no = "Nie",
    .copying = "Kopiuje pliki do katalogu docelowego...",
    .installed = "Program zainstalowano pomyślnie.",
    .folderNotCreated = "Nie udało się utworzyć katalogu: ",
    .folderNotWritable = "Brak prawa zapisu w katalogu: ",
    .folderChooseAnother = ". \rWybierz inny.",
    .chooseFolder = "Wybierz folder docelowy",
};

const SetupTexts kEnglish{
    .welcomeLines = {" ", "This will install service software", "of security system control panels",
                     "Orvex Vela, Mira, Tarn", "Panlink.EXE", " "},
    .versionPrefix = "version ",
    .languageGroup = "Language version:",
    .polishItem = "Polish",
    .englishItem = "English",
    .folderGroup = "Target folder:",
    .browse = "Browse...",
    .next = "Next",
    .cancel = "Cancel",
    .exit = "Exit",
    .shortcutsCaption = "Shorcut",
    .shortcutsGroup = "Create shortcut:",
    .desktop = "Desktop",
    .startMenu = "Start Menu",
    .yes = "Yes",
    .no = "No",
    .copying = "Copy files to target folder...",
    .installed = "Panlink installed successfully.",
    .folderNotCreated = "Unable to create folder: ",
    .folderNotWritable = "No right to write in folder: ",
    .folderChooseAnother = ". \rChose another one.",
    .chooseFolder = "Choose the target folder",
};

}  // namespace

const SetupTexts& setupTexts(Language language) {
    // Any value other than Polish gives English.
    return language == Language::Polish ? kPolish : kEnglish;
}

// The table's lines are copied and the version line is appended: English with version "2.1" ends
// with "version 2.1".
std::vector<std::string> welcomeText(Language language, std::string_view version) {
    const SetupTexts& texts = setupTexts(language);
    std::vector<std::string> lines = texts.welcomeLines;
    lines.push_back(texts.versionPrefix + std::string(version));
    return lines;
}

Language languageOfLocale(std::string_view localeName) {
    // Windows gives the locale as a number; this is the one the header names for Polish, matched
    // exactly.
    if (localeName == "1045")
        return Language::Polish;
    // The first two letters are compared without regard to case, then the name must end or go on
    // with "_", "-" or ".". "pl_PL.UTF-8" and "PL-pl" are Polish; "plx", "en_US" and "" are
    // English.
    const bool polish =
        localeName.size() >= 2 && (localeName[0] == 'p' || localeName[0] == 'P') &&
        (localeName[1] == 'l' || localeName[1] == 'L') &&
        (localeName.size() == 2 || localeName[2] == '_' || localeName[2] == '-' || localeName[2] == '.');
    return polish ? Language::Polish : Language::English;
}

}  // namespace panlink::installer
