#pragma once

#include <QString>
#include <QStringList>

class QCoreApplication;
class QTranslator;

namespace panlink {

// The language of the program's texts. The Polish texts are the program's own; the English ones come from
// the English text module, the compiled translation "panlink_en.qm". Beside the program that module makes the
// program English (an English installation of Setup puts it there, a Polish one removes it); the build keeps
// it in "translations/" beside the program, where only "--lang en" takes it.
enum class TextLanguage { Polish, English };

inline constexpr const char* kEnglishTextModule = "panlink_en.qm";

struct LanguageChoice {
    TextLanguage language = TextLanguage::Polish;
    QString problem;  // an unknown "--lang" value, said on standard error
};

// "--lang en" or "--lang pl" decides; without it the module beside the program does.
LanguageChoice startLanguage(const QStringList& arguments, const QString& programFolder);

// The module for English: beside the program, else in its "translations" folder; empty when there is none.
QString englishTextModule(const QString& programFolder);

// Loads the English module into `translator` and installs it; false (the texts stay Polish) when there is no
// module or it does not load.
bool installTextModule(QCoreApplication& app, QTranslator& translator, const QString& programFolder);

// `EditionCode` for the language the texts are in.
inline const char* editionCode(TextLanguage language) {
    return language == TextLanguage::English ? "EN" : "PL";
}

}  // namespace panlink
