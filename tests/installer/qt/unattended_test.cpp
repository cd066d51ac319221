// Setup --unattended with the payload this build carries, into scratch folders, with the user's folders
// (HOME, XDG) pointed there too.

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <set>

#include "translations/text_module.h"

namespace {

// Outcome of one Setup run: exit code plus stdout and stderr decoded as UTF-8.
struct SetupRun {
    int exitCode = -1;
    QString output;
    QString errors;
};

// Each Scratch owns a fresh temporary folder. It serves as HOME's parent and holds the settings
// file, so every run starts with empty user folders.
struct Scratch {
    QTemporaryDir dir;
    QString home() const { return dir.filePath(QStringLiteral("home")); }

    SetupRun run(const QStringList& arguments,
                 const QString& program = QStringLiteral(PANLINK_SETUP_PROGRAM)) const {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // HOME and both XDG folders point inside the scratch folder, so shortcuts and icons land
        // where the tests look.
        environment.insert(QStringLiteral("HOME"), home());
        environment.insert(QStringLiteral("XDG_DATA_HOME"), home() + QStringLiteral("/.local/share"));
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home() + QStringLiteral("/.config"));
        // With XDG_DESKTOP_DIR removed, the desktop launcher is expected under HOME/Desktop.
        environment.remove(QStringLiteral("XDG_DESKTOP_DIR"));
        // The settings file goes into the scratch folder, where the settings test reads it back
        // with QSettings.
        environment.insert(QStringLiteral("PANLINK_SETTINGS"), dir.filePath(QStringLiteral("panlink.ini")));
        process.setProcessEnvironment(environment);
        // "--unattended" always precedes the caller's arguments.
        process.start(program, QStringList{QStringLiteral("--unattended")} + arguments);
        // Waits up to 60 seconds for Setup to finish.
        process.waitForFinished(60000);
        return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
                QString::fromUtf8(process.readAllStandardError())};
    }
};

// Relative paths of every file below the folder, hidden ones included and subfolders entered, with
// "/" separators. This makes them directly comparable with the expected sets.
std::set<QString> filesBelow(const QString& folder) {
    std::set<QString> files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files.insert(QDir(folder).relativeFilePath(it.next()));
    return files;
}

// The list of this build for each language: the templates of the language under the ".wzr" names, the
// definition files, the sample data, the help of the language, the program and, in English, the text module.
TEST(SetupUnattended, installsExactlyTheListOfTheLanguage) {
    const std::set<QString> common{"tarnv2.wzr",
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
                                   "panlink",
                                   "Gatra.wzr"};
    // Only the English list adds the text module. Its presence beside the program is what makes
    // the installed program start in English.
    std::set<QString> english = common;
    english.insert(QStringLiteral("panlink_en.qm"));
    const struct {
        const char* lang;
        std::set<QString> files;
        const char* success;
        const char* helpLanguage;
        const char* keypadText;  // in the Tarn 4 template's keypad memory
    } cases[] = {{"pl", common, "Program zainstalowano pomyślnie.", "lang=\"pl\"", "System w normie"},
                 {"en", english, "Panlink installed successfully.", "lang=\"en\"", "System OK"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lang);
        // A new Scratch per language, so files from the other case cannot count.
        Scratch scratch;
        const QString target = scratch.dir.filePath(QStringLiteral("Orvex/Panlink"));
        const SetupRun run = scratch.run({"--lang", c.lang, "--target", target});
        EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
        EXPECT_EQ(run.output.trimmed(), QString::fromUtf8(c.success));
        // An exact set comparison, so any extra or missing file fails.
        EXPECT_EQ(filesBelow(target), c.files);
        QFile help(target + QStringLiteral("/help/index.html"));
        ASSERT_TRUE(help.open(QIODevice::ReadOnly));
        EXPECT_TRUE(help.readAll().contains(c.helpLanguage));
        QFile tarn(target + QStringLiteral("/tarnv4.wzr"));
        ASSERT_TRUE(tarn.open(QIODevice::ReadOnly));
        EXPECT_EQ(tarn.size(), 11754);
        EXPECT_TRUE(QFileInfo(target + QStringLiteral("/panlink")).isExecutable());
        // The installed program takes its language from what the installation left beside it.
        EXPECT_EQ(panlink::startLanguage({QStringLiteral("panlink")}, target).language,
                  QString::fromLatin1(c.lang) == QLatin1String("en") ? panlink::TextLanguage::English
                                                                     : panlink::TextLanguage::Polish);
        // The shortcuts: the menu entry, the launcher on the desktop and the icon.
        EXPECT_TRUE(
            QFile::exists(scratch.home() + QStringLiteral("/.local/share/applications/panlink.desktop")));
        // The desktop launcher must also be executable.
        EXPECT_TRUE(QFileInfo(scratch.home() + QStringLiteral("/Desktop/panlink.desktop")).isExecutable());
        EXPECT_TRUE(QFile::exists(scratch.home() +
                                  QStringLiteral("/.local/share/icons/hicolor/scalable/apps/panlink.svg")));
    }
}

// With "--no-shortcuts" the scratch home is never created. So nothing was written under the user's
// folders.
TEST(SetupUnattended, withoutShortcutsWritesNothingOutsideTheTarget) {
    Scratch scratch;
    const QString target = scratch.dir.filePath(QStringLiteral("Panlink"));
    EXPECT_EQ(scratch.run({"--lang", "pl", "--target", target, "--no-shortcuts"}).exitCode, 0);
    EXPECT_FALSE(QFileInfo::exists(scratch.home()));
}

TEST(SetupUnattended, aTargetWithoutWriteRightsIsRefusedWithAMessage) {
    Scratch scratch;
    QString target = scratch.dir.filePath(QStringLiteral("readonly"));
    ASSERT_TRUE(QDir().mkpath(target));
    // Read and execute for owner and group, no write for anyone.
    QFile::setPermissions(target, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup);
    // The super-user writes anywhere a mode allows nothing; /proc takes no file from anyone.
    if (QFileInfo(target).isWritable())
        target = QStringLiteral("/proc");
    const SetupRun run = scratch.run({"--lang", "en", "--target", target});
    // Refusal exits with 1 and puts the message on stderr.
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.errors.trimmed(), QStringLiteral("No right to write in folder: ") + target +
                                        QStringLiteral(". \nChose another one."));
    // The folder received no file. For /proc the listing is not checked.
    EXPECT_TRUE(QDir(target).entryList(QDir::Files).isEmpty() || target == QStringLiteral("/proc"));
    EXPECT_FALSE(QFileInfo::exists(scratch.home()));
}

// A data file already in the target keeps its contents. Setup still exits 0 and names the kept
// file on stderr in the payload's backslash form. The other data file is installed with its full
// size.
TEST(SetupUnattended, anExistingDataFileIsLeftAlone) {
    Scratch scratch;
    const QString target = scratch.dir.filePath(QStringLiteral("Panlink"));
    ASSERT_TRUE(QDir().mkpath(target + QStringLiteral("/Dane")));
    const QString own = target + QStringLiteral("/Dane/Tarn - kody monitorowania.prd");
    {
        QFile file(own);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("the installer's own monitoring codes");
    }
    const SetupRun run = scratch.run({"--lang", "pl", "--target", target, "--no-shortcuts"});
    EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
    QFile file(own);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("the installer's own monitoring codes"));
    EXPECT_TRUE(run.errors.contains(QStringLiteral("Dane\\Tarn - kody monitorowania.prd")));
    EXPECT_EQ(QFileInfo(target + QStringLiteral("/Dane/Mira - kody monitorowania.prd")).size(), 11754);
}

// "regfile" of pl.ini beside Setup names a settings file whose keys go into the program's settings after a
// successful installation.
TEST(SetupUnattended, theSettingsFileOfPlIniIsImported) {
    Scratch scratch;
    const QString folder = scratch.dir.filePath(QStringLiteral("nośnik"));
    ASSERT_TRUE(QDir().mkpath(folder));
    // Setup runs from a copy in its own folder, so pl.ini and the settings file sit beside it.
    ASSERT_TRUE(QFile::copy(QStringLiteral(PANLINK_SETUP_PROGRAM), folder + QStringLiteral("/Setup")));
    // The permissions are set explicitly so the copy can be executed.
    QFile::setPermissions(folder + QStringLiteral("/Setup"),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const auto write = [](const QString& path, const QByteArray& text) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    };
    // pl.ini uses CRLF line endings. regfile names serwis.ini, which is written next to Setup.
    write(folder + QStringLiteral("/pl.ini"), "[PLsetup]\r\npath=\r\nregfile=serwis.ini\r\n");
    write(folder + QStringLiteral("/serwis.ini"),
          "[PortMap]\nCom2=/dev/ttyUSB0\n[General]\nDataPath=/srv/dane\n");
    const QString target = scratch.dir.filePath(QStringLiteral("Panlink"));
    const SetupRun run = scratch.run({"--lang", "pl", "--target", target, "--no-shortcuts"},
                                     folder + QStringLiteral("/Setup"));
    EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
    // QSettings reads the [General] group as top-level keys, so DataPath is looked up without a
    // group prefix.
    const QSettings settings(scratch.dir.filePath(QStringLiteral("panlink.ini")), QSettings::IniFormat);
    EXPECT_EQ(settings.value(QStringLiteral("PortMap/Com2")).toString(), QStringLiteral("/dev/ttyUSB0"));
    EXPECT_EQ(settings.value(QStringLiteral("DataPath")).toString(), QStringLiteral("/srv/dane"));

    // Without "regfile" nothing is imported.
    Scratch plain;
    write(folder + QStringLiteral("/pl.ini"), "[PLsetup]\r\nregfile=\r\n");
    EXPECT_EQ(
        plain.run({"--lang", "pl", "--target", target, "--no-shortcuts"}, folder + QStringLiteral("/Setup"))
            .exitCode,
        0);
    EXPECT_FALSE(QFileInfo::exists(plain.dir.filePath(QStringLiteral("panlink.ini"))));
}

}  // namespace
