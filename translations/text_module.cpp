/*
 * Chooses the language of the program's texts from the command line or from the English module
 * file beside the program, finds that module, and installs it into the application. Without a
 * usable "--lang" value, the choice rests only on whether the file exists beside the program.
 */
#include "translations/text_module.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTranslator>

namespace panlink {

LanguageChoice startLanguage(const QStringList& arguments, const QString& programFolder) {
    LanguageChoice choice;
    const auto index = arguments.indexOf(QStringLiteral("--lang"));
    if (index >= 0) {
        const QString value = index + 1 < arguments.size() ? arguments[index + 1] : QString();
        if (value == QLatin1String("en"))
            choice.language = TextLanguage::English;
        else if (value == QLatin1String("pl"))
            choice.language = TextLanguage::Polish;
        else
            choice.problem = QStringLiteral("--lang takes en or pl, not \"%1\"").arg(value);
        // A missing or unknown value keeps its problem text and falls through to the file check,
        // so the language is still decided.
        if (choice.problem.isEmpty())
            return choice;
    }
    // Only the copy beside the program counts here; the one in "translations/" is used only after
    // "--lang en".
    if (QFileInfo::exists(QDir(programFolder).filePath(QString::fromLatin1(kEnglishTextModule))))
        choice.language = TextLanguage::English;
    return choice;
}

QString englishTextModule(const QString& programFolder) {
    const QDir folder(programFolder);
    // The copy beside the program is tried before the "translations" folder.
    for (const QString& path :
         {folder.filePath(QString::fromLatin1(kEnglishTextModule)),
          folder.filePath(QStringLiteral("translations/") + QString::fromLatin1(kEnglishTextModule))}) {
        if (QFileInfo(path).isFile())
            return path;
    }
    return {};
}

bool installTextModule(QCoreApplication& app, QTranslator& translator, const QString& programFolder) {
    const QString module = englishTextModule(programFolder);
    if (module.isEmpty() || !translator.load(module))
        return false;
    return app.installTranslator(&translator);
}

}  // namespace panlink
