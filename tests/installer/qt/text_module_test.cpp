// The language of the program's texts: "--lang", the English text module beside the program (which an
// English installation of Setup leaves there), and the translator it installs.

#include "translations/text_module.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTranslator>

namespace panlink {
namespace {

// Creates a QApplication only when no application exists. It is never deleted, and argc and argv
// are static because Qt keeps referring to them.
void ensureApplication() {
    if (QCoreApplication::instance())
        return;
    static int argc = 1;
    static char name[] = "panlink";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);
}

TEST(TextModule, theLanguageFollowsTheOptionThenTheModuleBesideTheProgram) {
    QTemporaryDir withModule;
    QFile::copy(QStringLiteral(PANLINK_PROGRAM_FOLDER "/translations/panlink_en.qm"),
                withModule.filePath("panlink_en.qm"));
    QTemporaryDir without;
    // Each case gives arguments, the program's folder, the expected language and whether a problem
    // message is expected. "--lang en" or "--lang pl" outranks the folder. Without the option, the
    // module's presence picks English. An unknown or missing value reports a problem and falls
    // back to the folder's choice, e.g. "de" with no module gives Polish.
    const struct {
        QStringList arguments;
        QString folder;
        TextLanguage language;
        bool problem;
    } cases[] = {
        {{"panlink"}, without.path(), TextLanguage::Polish, false},
        {{"panlink"}, withModule.path(), TextLanguage::English, false},
        {{"panlink", "--lang", "en"}, without.path(), TextLanguage::English, false},
        {{"panlink", "--lang", "pl"}, withModule.path(), TextLanguage::Polish, false},
        {{"panlink", "--lang", "de"}, without.path(), TextLanguage::Polish, true},
        {{"panlink", "--lang"}, withModule.path(), TextLanguage::English, true},
    };
    for (const auto& c : cases) {
        const LanguageChoice choice = startLanguage(c.arguments, c.folder);
        EXPECT_EQ(choice.language, c.language) << c.arguments.join(' ').toStdString();
        // A non-empty problem string counts as a reported problem.
        EXPECT_EQ(!choice.problem.isEmpty(), c.problem) << c.arguments.join(' ').toStdString();
    }
    EXPECT_STREQ(editionCode(TextLanguage::English), "EN");
    EXPECT_STREQ(editionCode(TextLanguage::Polish), "PL");
}

// The build's module (in "translations" beside the programs) turns the windows' and the engine's texts
// English.
TEST(TextModule, theBuildsModuleTranslatesTheTexts) {
    // Installing a translator needs an application instance.
    ensureApplication();
    QTranslator translator;
    ASSERT_TRUE(
        installTextModule(*QCoreApplication::instance(), translator, QStringLiteral(PANLINK_PROGRAM_FOLDER)));
    // Both the default context and the "panlink" context are translated.
    EXPECT_EQ(QObject::tr("Odczyt zdarzeń"), QStringLiteral("Read events"));
    EXPECT_EQ(QCoreApplication::translate("panlink", "Nie odczytano danych."),
              QStringLiteral("No data read."));
    // Once removed, the Polish source text comes back unchanged.
    QCoreApplication::removeTranslator(&translator);
    EXPECT_EQ(QObject::tr("Odczyt zdarzeń"), QStringLiteral("Odczyt zdarzeń"));

    QTemporaryDir empty;
    QTranslator none;
    // A folder with no module installs nothing and returns false.
    EXPECT_FALSE(installTextModule(*QCoreApplication::instance(), none, empty.path()));
}

}  // namespace
}  // namespace panlink
